// The commands of a netlist's parameter pointer array: one model instance's analog parameters.
#include "parameter_array.h"

#include "Resource/pointer_array_debug.h"

// Carries out one command on the array that p.array points to. ALLOCATE has pointer_array_manager
// set the array up before names and pointers go in; only this command reads values.
void netlist_parameter_array_command(int command, const NetlistParameterArray& p, double* const* values) {
    PointerArray& a = *p.array;
    switch (command) {
        case ALLOCATE:
            pointer_array_manager(ALLOCATE, &a, p.count, p.name);
            a.names = p.names;
            a.formal_names = p.formal_names;
            // Addresses are stored, not numbers, so the netlist's variables must outlive the
            // array's use.
            for (std::uint32_t i = 0; i < p.count; ++i) a.analog[i] = values[i];
            a.ganging = p.ganging;
            break;
        case RESET:
        case FREE:
            pointer_array_manager(command, &a, p.count, p.name);
            break;
        case DEBUG:
            pointer_array_debug(&a, nullptr);
            break;
        default:
            break;
    }
}
