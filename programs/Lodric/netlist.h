// The netlist variables of the MASH 2+1 switched-capacitor modulator and its generated routines.
#ifndef TAVO_LODRIC_NETLIST_H
#define TAVO_LODRIC_NETLIST_H

#include <cstdint>

struct LodricState {
    double ampldb;     // input level, dB; exported to both band tools
    double amplitude;  // peak of the input sine
    double frequency, phase;
    // Open-loop gains and input offsets (volts) of the three integrators.
    double d_var_A1, d_var_A2, d_var_A3;
    double d_var_Offs1, d_var_Offs2, d_var_Offs3;
    double c1a, c1b;                // integrator 1: input branch, feedback branch
    double sd__j1, sd__j2;          // integrator 2
    double sd__k1, sd__k2, sd__k3;  // integrator 3
    // Finite-gain integrator constants: inv = 1/A, G = inv + 1, W.
    double inv1, G1, W1, inv2, G2, W2, inv3, G3, W3;
    double x1_init, x2_init, x3_init;
    // Comparators: offsets, hysteresis widths, switching thresholds.
    double cmp1_offset, cmp2_offset, hyst1, hyst2;
    double lo1, hi1, lo2, hi2;
    double ref_high, ref_low;
    std::int64_t cancel_factor;
    std::int64_t points;
    // Sine source: a two-term recursion in extended precision.
    long double osc_coefficient, osc_current, osc_previous;
    double u;
    double x1, x2, x3;
    // The summing nodes, as the previous pass left them.
    double s1_in, s1_fb, s2_in, s2_fb, s3_in, s3_fb1, s3_fb2;
    double dac1, dac2;
    std::int64_t sd__y1, sd__y2;
    std::int64_t y1_newer, y1_older;
    std::int64_t y2_previous, d_previous;
    std::int64_t i_node_O2, i_node_O3;
};

extern LodricState lodric;

void netlist_declare();
void netlist_state_init();

// The multiplexer's report of a comparator whose kept value is neither 0 nor
// 1; ends the run.
[[noreturn]] void lodric_mux_error(const char* netlist_line, const char* control, std::int64_t value);

#endif
