// The DEBUG listing that a program's generated pointer-array manager prints.
#include "pointer_array_debug.h"

#include <cstring>

#include "exit.h"
#include "fprintf.h"
#include "simulator.h"

namespace {

const char* entry_name(const PointerArray* array, std::uint32_t i) {
    return array->names && array->names[i] ? array->names[i] : "";
}

void print_entry(const PointerArray* array, std::uint32_t i, PointerKind kind, int width) {
    const char* name = entry_name(array, i);
    switch (kind) {
        case POINTER_DIGITAL: {
            const std::int64_t* p = array->digital ? array->digital[i] : nullptr;
            if (p)
                f1printf(stderr, "  (digital)    %-*s = % 14lld\n", width, name, static_cast<long long>(*p));
            else
                f1printf(stderr, "  (digital)    %-*s = %14s\n", width, name, "NULL");
            break;
        }
        case POINTER_STRING: {
            const char* p = array->strings ? array->strings[i] : nullptr;
            f1printf(stderr, "  ( string)    %-*s = %s\n", width, name, p ? p : "NULL");
            break;
        }
        default: {
            const double* p = array->analog ? array->analog[i] : nullptr;
            if (p)
                f1printf(stderr, "  ( analog)    %-*s = % 14e\n", width, name, *p);
            else
                f1printf(stderr, "  ( analog)    %-*s = %14s\n", width, name, "NULL");
            break;
        }
    }
}

}  // namespace

void pointer_array_debug(const PointerArray* array, const PointerKind* kinds) {
    long long loop = static_cast<long long>(simulator_index);
    bool listing = run_phase >= PHASE_INIT_2 && run_phase <= PHASE_CLOSE && array && array->name[0] != 0;
    if (!listing) {
        f1printf(stderr, "\nTAVO Debug Information:     (array of pointers)\n");
        f1printf(stderr, "  simulation loop # %lld\n", loop);
        f1printf(stderr, "  the pointers of all arrays are currently pointing to NULL\n");
        return;
    }
    f1printf(stderr, "\nTAVO Debug Information:     (array of pointers: %s[%u])\n", array->name, array->count);
    f1printf(stderr, "  simulation loop # %lld\n", loop);
    int width = 0;
    for (std::uint32_t i = 0; i < array->count; ++i) {
        int length = static_cast<int>(std::strlen(entry_name(array, i)));
        if (length > width) width = length;
    }
    for (std::uint32_t i = 0; i < array->count; ++i)
        print_entry(array, i, kinds ? kinds[i] : POINTER_ANALOG, width);
    f1printf(stderr, "\n");
}
