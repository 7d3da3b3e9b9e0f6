// The netlist variables of the sigma-delta netlist, shared by its generated routines.
#ifndef TAVO_SD1_STATE_H
#define TAVO_SD1_STATE_H

#include <cstdint>

struct Sd1State {
    // Parameters bound by sd1__sdparm.
    double Ci, Cj, Cs, Cc, Aca, Aco, Agm, Agds, Phi1, Phi2;
    double switch_closed, switch_open;  // switch resistances, ohms
    // Comparator and multiplexer.
    std::int64_t comparator;   // 0 or 1
    std::int64_t mux_control;  // the comparator output of the previous step
    double feedback, mux_input;
    // Sine source: a two-term recursion, no sine call per step.
    long double s_prev, s_cur, osc_coefficient;
    double amplitude, signal, phase, frequency;
    // Two-phase clock of the switches.
    std::int32_t clock_counter, clock_period, phase_index, phase_reset;
    std::int64_t switch_table[2];
    std::int64_t switch_state;
    // Model call and its outputs.
    double model_handle, out_vout, out_vb, out_va;
    double offset, threshold;
    std::int64_t points;
    std::int64_t packets;
};

extern Sd1State sd1;

#endif
