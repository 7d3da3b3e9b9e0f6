// The first-order sigma-delta netlist that Tarsin and Morvel are generated from: its generated routines.
#ifndef TAVO_SD1_NETLIST_H
#define TAVO_SD1_NETLIST_H

#include <cstdint>

#include "Resource/ganging.h"
#include "Resource/ping.h"

// What the builds of the netlist generated differently.
struct Sd1Build {
    const PingEntry* ping_list;  // the names the netlist uses
    int ping_count;
    int coherent_input;          // 1: the input frequency is moved to the coherent one
    const char* mux_line;        // " -> at line  NN of main netlist\n" of the multiplexer
    long double step_rate;       // Hz: the rate of the loop's steps, which the oscillator advances by
    std::int32_t clock_period;   // steps of one phase of the two-phase clock
};

// Each program defines its build.
extern const Sd1Build sd1_build;

extern PointerArray sd1__sdparm;

void ping_used_functions(int force);
void netlist_declare();
void netlist_pointer_array_manager(int command);
void netlist_state_init();
// Phase 4: instance 0 of Integrator2_NI registered with its inputs (the
// offset, the feedback, the signal) and the output slots 1 to 3 reset.
void netlist_register_model();
// The index of the largest of values[from .. to-1], the first of equal ones,
// searched from first_bin on; -1 when nothing is left to search.
std::int32_t find_peak_bin(const double* values, std::int32_t from, std::int32_t to, std::int32_t first_bin);

// The multiplexer's report of a control that is neither 0 nor 1; ends the run.
[[noreturn]] void sd1_mux_error(std::int64_t control);

// The generated main routine; never returns.
[[noreturn]] void sd1_main();

#endif
