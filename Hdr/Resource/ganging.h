// Parameter pointer arrays of user-function instances, and parameter ganging.
#ifndef TAVO_RESOURCE_GANGING_H
#define TAVO_RESOURCE_GANGING_H

#include <cstdint>

#include "command.h"

struct PointerArray {
    char name[512];                 // empty (name[0] == 0) while not created
    const char* const* names;       // netlist names of the actual parameters
    const char* const* formal_names;  // formal names ("0", "1", ... when positional)
    std::int64_t** digital;         // count pointers to integer netlist variables
    double** analog;                // count pointers to double netlist variables
    char** strings;                 // count pointers to strings
    int ganging;                    // match parameters by name with the definition
    std::uint32_t count;
};

// Generic manager: ALLOCATE (11), FREE (12) and RESET (14); other commands do
// nothing. Returns the command.
int pointer_array_manager(int command, PointerArray* array, std::uint32_t count, const char* name);

// Frees the three pointer tables of a created array and marks it not created.
void pointer_array_release(PointerArray* array);

// With ganging set, reorders the array into the definition's parameter order,
// or reports both name lists sorted and ends the run.
void rearrange_ganging_parameters(const char* function, const char* model, std::int64_t expected,
                                  const char** definition_names, PointerArray* array, int instance);

#endif
