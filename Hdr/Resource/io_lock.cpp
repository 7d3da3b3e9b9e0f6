// Exclusive advisory locks on the files that a run writes by name, held until the process ends.
#include "io_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "io_name.h"

namespace {

// A lock belongs to the open file description of its descriptor: a second
// descriptor of the same process conflicts with it, so the run remembers
// every name it holds and never locks one twice.
struct HeldLock {
    int descriptor;
    char name[io_name_limit + 1];  // the built name it was taken under
};

HeldLock* held = nullptr;
int held_count = 0;
int held_capacity = 0;

HeldLock* held_under(const char* name) {
    for (int i = 0; i < held_count; ++i)
        if (std::strcmp(held[i].name, name) == 0) return &held[i];
    return nullptr;
}

bool make_room() {
    if (held_count < held_capacity) return true;
    const int capacity = held_capacity == 0 ? 8 : 2 * held_capacity;
    void* grown = std::realloc(held, sizeof(HeldLock) * static_cast<std::size_t>(capacity));
    if (!grown) return false;
    held = static_cast<HeldLock*>(grown);
    held_capacity = capacity;
    return true;
}

// True when descriptor is open on a file that the run already holds under
// another name (a path through another folder, a link): the lock that refused
// it is the run's own.
bool held_by_this_run(int descriptor) {
    struct stat file;
    if (fstat(descriptor, &file) != 0) return false;
    for (int i = 0; i < held_count; ++i) {
        struct stat other;
        if (fstat(held[i].descriptor, &other) == 0 && other.st_dev == file.st_dev && other.st_ino == file.st_ino)
            return true;
    }
    return false;
}

}  // namespace

IoLockOutcome io_lock_for_writing(const char* name) {
    if (held_under(name)) return IO_LOCK_HELD;
    if (!make_room()) return IO_LOCK_NO_MEMORY;
    // Opened for writing, as a lock emulated over a network file system
    // needs, but never truncated: that is for the caller's open, once the lock
    // is held. Not kept across an exec; no wait on a pipe without a reader.
    const int descriptor = open(name, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (descriptor < 0) return IO_LOCK_HELD;
    int locked;
    do {
        locked = flock(descriptor, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        HeldLock& lock = held[held_count++];
        lock.descriptor = descriptor;
        std::strncpy(lock.name, name, io_name_limit);
        lock.name[io_name_limit] = '\0';
        return IO_LOCK_HELD;
    }
    // Only a lock held elsewhere refuses the file; a file system without
    // locks (ENOLCK, EOPNOTSUPP, EINVAL) leaves the run as it was without them.
    const bool in_use = errno == EWOULDBLOCK && !held_by_this_run(descriptor);
    close(descriptor);
    return in_use ? IO_LOCK_IN_USE : IO_LOCK_HELD;
}

void io_lock_release(const char* name) {
    HeldLock* lock = held_under(name);
    if (!lock) return;
    close(lock->descriptor);
    *lock = held[--held_count];
}
