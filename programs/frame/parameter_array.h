// The commands of a netlist's parameter pointer array: one model instance's analog parameters.
#ifndef TAVO_FRAME_PARAMETER_ARRAY_H
#define TAVO_FRAME_PARAMETER_ARRAY_H

#include <cstdint>

#include "Resource/ganging.h"

// What a netlist binds into its array: its name, its count of analog
// parameters, their netlist and formal names (count each) and whether the
// model matches them by name.
struct NetlistParameterArray {
    PointerArray* array;
    const char* name;
    std::uint32_t count;
    const char** names;
    const char** formal_names;
    int ganging;
};

// ALLOCATE creates the array and binds values[0 .. count) (the addresses of
// the netlist's variables) as its analog pointers, with the names and the
// ganging; RESET and FREE go to pointer_array_manager; DEBUG prints the
// array's listing; any other command does nothing.
void netlist_parameter_array_command(int command, const NetlistParameterArray& p, double* const* values);

#endif
