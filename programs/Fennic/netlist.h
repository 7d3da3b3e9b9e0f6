// The netlist variables of the third-order '2+1' modulator and its generated routines.
#ifndef TAVO_FENNIC_NETLIST_H
#define TAVO_FENNIC_NETLIST_H

#include <cstdint>

struct FennicState {
    // Op-amp gains and input gains of the three integrators.
    double A1, A2, A3;
    double g1a, g1b;                // integrator 1
    double sd__j1, sd__j2;          // integrator 2
    double sd__k1, sd__k2, sd__k3;  // integrator 3
    // Random parasitics: input offsets and comparator thresholds, volts.
    double off1, off2, off3;
    double t1, t2;
    double h1, h2;  // hysteresis widths
    double x1_init, x2_init, x3_init;
    std::int64_t output_factor;
    std::int64_t fft_points;
    // Finite-gain integrator constants: inv = 1/A, keep = inv + 1, norm.
    double inv1, keep1, norm1, inv2, keep2, norm2, inv3, keep3, norm3;
    // Comparator switching levels and the feedback levels.
    double upper1, lower1, upper2, lower2;
    double VH, VL;
    // Sine source: a two-term recursion in extended precision.
    long double osc_coefficient, osc_previous, osc_current;
    double u;
    double x1, x2, x3;  // d_node_A, d_node_B, d_node_C
    // Input nodes of the integrators, as the previous pass left them.
    double n1a, n1b, n2a, n2b, n3a, n3b, n3c;
    double f1, f2;
    std::int64_t sd__y1, sd__y2;
    std::int64_t y1_delayed, y1_delayed_twice;
    std::int64_t d1, d2, y2_old, d1_old;
    std::int64_t i_node_out;
};

extern FennicState fennic;

void netlist_declare();
void netlist_state_init();

// The multiplexer's report of a quantizer whose kept value is neither 0 nor
// 1; ends the run.
[[noreturn]] void fennic_mux_error(const char* netlist_line, const char* control, std::int64_t value);

#endif
