// The tool bench netlist: its values and its generated routines.
#ifndef TAVO_TOOL_NETLIST_H
#define TAVO_TOOL_NETLIST_H

#include <cstdint>

// A sine recurrence at the loop's rate: next = coefficient * current - previous.
struct ToolOscillator {
    long double coefficient, previous, current;
};

struct ToolNetlist {
    double amplitude1, frequency1, phase1;  // the fundamental
    double amplitude2, frequency2, phase2;  // its third harmonic
    std::int64_t fft_points;
    double fft_band_top;
    std::int64_t band_points;
    double band_band_top;
    ToolOscillator osc1, osc2;
    double source1, source2;
    std::int64_t noise_flag;  // alternation of the noise source
    double noise_spare;       // the coordinate kept for the next pass
    double noise;             // volts
    double d_node_in;
};

extern ToolNetlist tool_netlist;

void netlist_declare();
void netlist_state_init();

// The noise source's next value: a polar pair on every other call, its own
// flag and spare (not the shared ones of the normal variates).
double tool_noise_next();

// Amplitude times the oscillator's value before the advance; then advances it.
double tool_oscillator_next(ToolOscillator& osc, double amplitude);

// The generated main routine; never returns.
[[noreturn]] void tool_main();

#endif
