// The switched-capacitor integrator netlist that Quenby is generated from: its values and generated routines.
#ifndef TAVO_QUENBY_NETLIST_H
#define TAVO_QUENBY_NETLIST_H

#include <cstdint>

#include "Resource/ganging.h"

// A two-phase clock: the phase table is stepped every period passes.
struct QuenbyClock {
    std::int32_t counter;
    std::int32_t period;
    std::int32_t phase_index;
    std::int32_t phase_reset;
    std::int64_t phase_table[2];
};

// The netlist's values, with its own names where it has them.
struct QuenbyNetlist {
    const char* pwl_file;
    double int__C0, int__C1, int__C2, int__Cload;
    double int__EA, int__RDS, int__OFFS;
    double switch_on, switch_off;
    double int__rsw1, int__rsw2;
    double initvalue;  // the model's input "VC2"
    double pwl_time;   // max(0, t)
    double In;         // the model's input "IN"
    double model_handle;
    double O, A, B;  // output slots 1, 2, 3
    std::int64_t Clk1, Clk2;
    QuenbyClock clock1, clock2;
};

extern QuenbyNetlist quenby;
extern PointerArray int__parm;

void ping_used_functions(int force);
void netlist_declare();
void netlist_pointer_array_manager(int command);
void netlist_state_init();
// In phase 4 the header, in phase 6 the trailer, of the time-domain output.
void write_time_domain_header();

#endif
