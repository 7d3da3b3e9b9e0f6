// Parameter pointer arrays of user-function instances, and parameter ganging.
#include "ganging.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "exit.h"
#include "exponent_printf.h"
#include "sort_strings.h"

namespace {

// Each table gets one slot per parameter, and never fewer than one: entry 0,
// which creation and RESET clear, must exist also for an empty array.
template <typename T>
T** allocate_table(std::uint32_t count) {
    std::size_t slots = count > 0 ? count : 1;
    // calloc leaves the slots zeroed; a null result is left for create to test.
    return static_cast<T**>(std::calloc(slots, sizeof(T*)));
}

// The name is stored before the tables because pointer_array_release and reset take an empty name
// to mean that no array is held. The name is cut to POINTER_ARRAY_NAME_MAX characters, and the
// terminator needs one byte more.
void create(PointerArray* array, std::uint32_t count, const char* name) {
    std::size_t length = name ? std::strlen(name) : 0;
    if (length > static_cast<std::size_t>(POINTER_ARRAY_NAME_MAX)) length = POINTER_ARRAY_NAME_MAX;
    if (length > 0) std::memcpy(array->name, name, length);
    array->name[length] = 0;
    array->count = count;
    // Stored at once, so that the end handler frees whatever was obtained
    // when a later allocation fails.
    array->digital = allocate_table<std::int64_t>(count);
    array->analog = allocate_table<double>(count);
    array->strings = allocate_table<char>(count);
    if (!array->digital || !array->analog || !array->strings) {
        std::fputs("\nTAVO Run Time Error:        (array of pointers)\n", stderr);
        tavo_fprintf(stderr, " Dynamic memory allocation error for <%s[%u]>\n", array->name, count);
        run_exit(1);
    }
    array->digital[0] = nullptr;
    array->analog[0] = nullptr;
    array->strings[0] = nullptr;
}

// Only entry 0 of each table is cleared; the tables stay allocated and the other entries keep
// their pointers.
void reset(PointerArray* array) {
    if (array->name[0] == 0) return;
    if (array->digital) array->digital[0] = nullptr;
    if (array->analog) array->analog[0] = nullptr;
    if (array->strings) array->strings[0] = nullptr;
}

void print_title(const char* function, const char* model, int instance) {
    tavo_fprintf(stderr, "\nTAVO Run Time Error:        (%15s[%d]),   function '%s'\n", function, instance, model);
}

// "  { a, b }\n" with every name right-aligned in width characters.
void print_list(const char* const* list, std::uint32_t count, int width) {
    std::fputs("  { ", stderr);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (i > 0) std::fputs(", ", stderr);
        tavo_fprintf(stderr, "%*s", width, list[i]);
    }
    std::fputs(" }\n", stderr);
}

}  // namespace

// count and name matter only to ALLOCATE. An unknown command changes nothing and is returned like
// the others.
int pointer_array_manager(int command, PointerArray* array, std::uint32_t count, const char* name) {
    switch (command) {
        case ALLOCATE: create(array, count, name); break;
        case FREE: pointer_array_release(array); break;
        case RESET: reset(array); break;
        default: break;
    }
    return command;
}

void pointer_array_release(PointerArray* array) {
    if (array->name[0] == 0) return;
    // Clearing the name first marks the array as released, so a second call returns at once
    // instead of freeing again.
    array->name[0] = 0;
    std::free(array->digital);
    std::free(array->analog);
    std::free(array->strings);
    array->digital = nullptr;
    array->analog = nullptr;
    array->strings = nullptr;
}

void rearrange_ganging_parameters(const char* function, const char* model, std::int64_t expected,
                                  const char** definition_names, PointerArray* array, int instance) {
    // Without ganging the parameters keep their positions and no names or counts are compared.
    if (array->ganging == 0) return;
    const std::uint32_t count = array->count;
    // This must precede the name loops, which index definition_names up to the array's own count.
    if (static_cast<std::int64_t>(count) != expected) {
        print_title(function, model, instance);
        tavo_fprintf(stderr, " the number of parameters <%u> of the instantiation does not\n", count);
        tavo_fprintf(stderr, " match the expected number of parameters <%lld> of the definition\n",
                     static_cast<long long>(expected));
        run_exit(1);
    }
    // The local tables below have GANGING_PARAMETER_LIMIT entries, so a larger count has to stop
    // here.
    if (count > GANGING_PARAMETER_LIMIT) {
        print_title(function, model, instance);
        tavo_fprintf(stderr, " too many parameters (%u), currently limited to 100\n", count);
        run_exit(1);
    }
    if (count == 0) return;

    const char** formal = array->formal_names;
    // The width of the longest name in either list, used only when a mismatch is printed, so that
    // both lists line up.
    int width = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        int a = static_cast<int>(std::strlen(formal[i]));
        int b = static_cast<int>(std::strlen(definition_names[i]));
        if (a > width) width = a;
        if (b > width) width = b;
    }

    // served_by[j]: the instantiation position that serves definition
    // position j; serves[i]: the definition position that i serves. A later
    // equal name overrides an earlier one.
    int served_by[GANGING_PARAMETER_LIMIT];
    int serves[GANGING_PARAMETER_LIMIT];
    // -1 stands for a position without a partner.
    for (std::uint32_t k = 0; k < count; ++k) served_by[k] = serves[k] = -1;
    for (std::uint32_t i = 0; i < count; ++i)
        for (std::uint32_t j = 0; j < count; ++j)
            if (std::strcmp(formal[i], definition_names[j]) == 0) {
                // A repeated name leaves another position unserved: formal names {a, a} against
                // {a, b} set served_by[0] to 1 while served_by[1] stays -1, so the lists do not
                // match.
                served_by[j] = static_cast<int>(i);
                serves[i] = static_cast<int>(j);
            }
    // Both directions are checked, so a definition name nobody serves and an instantiation name
    // without a place each reject the list.
    bool matched = true;
    for (std::uint32_t k = 0; k < count; ++k)
        if (served_by[k] < 0 || serves[k] < 0) matched = false;

    if (matched) {
        const char* names[GANGING_PARAMETER_LIMIT];
        const char* formals[GANGING_PARAMETER_LIMIT];
        std::int64_t* digital[GANGING_PARAMETER_LIMIT];
        double* analog[GANGING_PARAMETER_LIMIT];
        char* strings[GANGING_PARAMETER_LIMIT];
        // The old rows are copied first because the reordering writes into the same arrays it
        // reads from. Only pointers move, not the values behind them.
        for (std::uint32_t k = 0; k < count; ++k) {
            names[k] = array->names[k];
            formals[k] = formal[k];
            digital[k] = array->digital[k];
            analog[k] = array->analog[k];
            strings[k] = array->strings[k];
        }
        for (std::uint32_t k = 0; k < count; ++k) {
            // With formal names {W, L} and definition {L, W}, served_by is {1, 0}: slot 0 takes
            // old row 1 and slot 1 takes old row 0. The formal names move along, so they then
            // agree with the definition order.
            int from = served_by[k];
            array->names[k] = names[from];
            formal[k] = formals[from];
            array->digital[k] = digital[from];
            array->analog[k] = analog[from];
            array->strings[k] = strings[from];
        }
        return;
    }

    // The callers' own pointer arrays are passed for sorting, not copies. That is acceptable only
    // on this path, where the run ends after the two lists are printed.
    sort_strings(static_cast<int>(count), definition_names);
    sort_strings(static_cast<int>(count), formal);
    print_title(function, model, instance);
    std::fputs(" the list of parameters of the instantiation:  ", stderr);
    print_list(formal, count, width);
    std::fputs(" does not match the definition of the circuit: ", stderr);
    print_list(definition_names, count, width);
    run_exit(1);
}
