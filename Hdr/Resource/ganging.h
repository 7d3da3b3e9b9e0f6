// Parameter pointer arrays of user-function instances, and parameter ganging.
#ifndef TAVO_RESOURCE_GANGING_H
#define TAVO_RESOURCE_GANGING_H

#include <cstdint>

#include "command.h"

// The name and formal-name tables hold pointers to constant texts, but the
// tables themselves must be writable: ganging reorders them in place.
struct PointerArray {
    char name[512];                 // empty (name[0] == 0) while not created
    const char** names;             // netlist names of the actual parameters
    const char** formal_names;      // formal names ("0", "1", ... when positional)
    std::int64_t** digital;         // count pointers to integer netlist variables
    double** analog;                // count pointers to double netlist variables
    char** strings;                 // count pointers to strings
    int ganging;                    // match parameters by name with the definition
    std::uint32_t count;
};

// Longest name an array keeps (the rest of a longer name is dropped).
constexpr int POINTER_ARRAY_NAME_MAX = 126;

// Most parameters a ganged array may have.
constexpr std::uint32_t GANGING_PARAMETER_LIMIT = 100;

// Generic manager: ALLOCATE (11), FREE (12) and RESET (14); other commands do
// nothing. Returns the command. The three pointer tables always have at least
// one slot, so entry 0 exists even for a count of 0. A failed allocation
// reports "(array of pointers)" and ends the run.
int pointer_array_manager(int command, PointerArray* array, std::uint32_t count, const char* name);

// Frees the three pointer tables of a created array and marks it not created.
void pointer_array_release(PointerArray* array);

// With ganging set, reorders the array into the definition's parameter order,
// or reports both name lists sorted and ends the run. A count that differs from
// expected, or one above GANGING_PARAMETER_LIMIT, also ends the run.
void rearrange_ganging_parameters(const char* function, const char* model, std::int64_t expected,
                                  const char** definition_names, PointerArray* array, int instance);

#endif
