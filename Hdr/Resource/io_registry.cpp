// The table of registered I/O streams, kept in registration order.
#include "io_registry.h"

#include <cstdlib>
#include <cstring>

#include "io_name.h"

namespace {

// Keeps the run's streams in a fixed array whose first entry_count slots are the registered ones.
// A new name is reserved in the slot after them and counts only once committed, so lookups cannot
// find it before that. Purging compacts the array, so pointers to entries must not be kept across
// it.
IoStreamEntry entries[io_registry_capacity];
int entry_count = 0;

bool removed_by_purge(int mode) { return mode == CLOSE || mode == DELETE || mode == 0; }

}  // namespace

int io_registry_count() { return entry_count; }

const IoStreamEntry* io_registry_entry(int index) {
    return index >= 0 && index < entry_count ? &entries[index] : nullptr;
}

IoStreamEntry* io_registry_find(const char* name) {
    for (int i = 0; i < entry_count; ++i)
        if (io_same_name_ignoring_case(entries[i].name, name)) return &entries[i];
    return nullptr;
}

bool io_registry_full() { return entry_count >= io_registry_usable; }

IoStreamEntry* io_registry_reserve(const char* name) {
    IoStreamEntry& entry = entries[entry_count];
    std::free(entry.name);  // left by a reservation that was never committed
    std::size_t size = std::strlen(name) + 1;
    char* copy = static_cast<char*>(std::malloc(size));
    entry = IoStreamEntry{nullptr, copy, 0, 0, 0};
    if (!copy) return nullptr;
    std::memcpy(copy, name, size);
    return &entry;
}

void io_registry_commit() { ++entry_count; }

void io_registry_purge() {
    int kept = 0;
    for (int i = 0; i < entry_count; ++i) {
        if (removed_by_purge(entries[i].mode)) {
            std::free(entries[i].name);
        } else {
            entries[kept++] = entries[i];
        }
    }
    for (int i = kept; i < io_registry_capacity; ++i) {
        // Slots below entry_count had their name freed or kept above: with open, closed, open, the
        // third entry moves to slot 1 and slot 2 still shares its pointer. Only a later slot can
        // own a name, from an uncommitted reservation.
        if (i >= entry_count) std::free(entries[i].name);
        entries[i] = IoStreamEntry{nullptr, nullptr, 0, 0, 0};
    }
    entry_count = kept;
}
