// Fennic's declare part with its parameter checks, its initial state and the quantizers' error report.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Function/normal.h"
#include "Resource/exit.h"
#include "Resource/exponent_printf.h"
#include "declare_report.h"
#include "netlist.h"

// Shared by the whole program: netlist_declare fills the parameters, netlist_state_init derives
// levels and starting values from them, and the loop in main then updates the signals in place.
FennicState fennic;

namespace {

// Where the main netlist instantiates the modulator, in the block of a failed
// parameter check.
const char main_line[] = " -> at line  10 of main netlist\n";
// The d2 pair belongs to the two weights of integrator 2 and the d3 trio to those of integrator 3,
// one netlist line per weight.
const char d2_line_16[] = " -> at line  16 of \"/simulate/tavodos/net/integrator1/d2_a.net\"\n";
const char d2_line_17[] = " -> at line  17 of \"/simulate/tavodos/net/integrator1/d2_a.net\"\n";
const char d3_line_16[] = " -> at line  16 of \"/simulate/tavodos/net/integrator1/d3_a.net\"\n";
const char d3_line_17[] = " -> at line  17 of \"/simulate/tavodos/net/integrator1/d3_a.net\"\n";
const char d3_line_18[] = " -> at line  18 of \"/simulate/tavodos/net/integrator1/d3_a.net\"\n";

}  // namespace

void netlist_declare() {
    FennicState& s = fennic;
    s.A1 = 1000.0;
    s.A2 = 1000.0;
    s.A3 = 1000.0;
    s.g1a = 1.0;
    s.g1b = 1.0;
    s.sd__j1 = 1.0;
    s.sd__j2 = 2.0;
    s.sd__k1 = 0.5;
    s.sd__k2 = 0.5;
    s.sd__k3 = 1.0;
    s.output_factor = 2;

    // The order of the five draws (three polar pairs) fixes every parasitic of the run.
    s.off1 = rand_normal(0.0, 0.003);
    s.x1_init = 0.0;
    // The finite gain makes the integrator leak slightly. For A1 = 1000 and two unit weights, inv1
    // is 0.001, keep1 is 1.001 and norm1 is 1 / 1.003, about 0.99701. The gain must not be zero.
    s.inv1 = 1 / s.A1;
    s.keep1 = s.inv1 + 1;
    s.norm1 = 1 / (s.inv1 * (s.g1a + s.g1b) + s.keep1);

    const char net_23[] = " -> at line  23 of \"fennic.net\"\n";
    // Written as a negated comparison so that a NaN weight is rejected together with zero and
    // negative ones.
    if (!(0.0 < s.sd__j1))
        declare_error(main_line, net_23, d2_line_16, "\n    Condition  [ 0.0<sd__j1 ]  is not satisfied!\n");
    if (!(0.0 < s.sd__j2))
        declare_error(main_line, net_23, d2_line_17, "\n    Condition  [ 0.0<sd__j2 ]  is not satisfied!\n");

    s.off2 = rand_normal(0.0, 0.003);
    s.x2_init = 0.0;
    // A width of zero makes upper1 and lower1 both equal t1, which leaves no band where the old
    // decision is held.
    s.h1 = 0.0;
    s.inv2 = 1 / s.A2;
    s.keep2 = s.inv2 + 1;
    s.norm2 = 1 / (s.inv2 * (s.sd__j1 + s.sd__j2) + s.keep2);

    // The third draw, between the offsets of integrators 2 and 3; moving it would hand different
    // random values to t1 and off3.
    s.t1 = rand_normal(0.0, 0.002);

    const char net_27[] = " -> at line  27 of \"fennic.net\"\n";
    if (!(0.0 < s.sd__k1))
        declare_error(main_line, net_27, d3_line_16, "\n    Condition  [ 0.0<sd__k1 ]  is not satisfied!\n");
    if (!(0.0 < s.sd__k2))
        declare_error(main_line, net_27, d3_line_17, "\n    Condition  [ 0.0<sd__k2 ]  is not satisfied!\n");
    if (!(0.0 < s.sd__k3))
        declare_error(main_line, net_27, d3_line_18, "\n    Condition  [ 0.0<sd__k3 ]  is not satisfied!\n");

    s.off3 = rand_normal(0.0, 0.003);
    s.x3_init = 0.0;
    s.h2 = 0.0;
    s.inv3 = 1 / s.A3;
    s.keep3 = s.inv3 + 1;
    s.norm3 = 1 / (s.inv3 * ((s.sd__k1 + s.sd__k2) + s.sd__k3) + s.keep3);

    s.t2 = rand_normal(0.0, 0.002);
    // This is 2 to the power 20. At 2 MHz that many samples last 0.524288 s, which gives bins
    // about 1.907 Hz apart. The value has to fit the 32-bit integer main converts it to.
    s.fft_points = 1048576;
    std::fputs("\n", stderr);
}

void netlist_state_init() {
    FennicState& s = fennic;
    // Half the width goes to each side of the threshold: t1 = 0.001 and h1 = 0.01 would give 0.006
    // and -0.004. The absolute value keeps upper at or above lower even for a negative width.
    s.upper1 = s.t1 + 0.5 * std::fabs(s.h1);
    s.lower1 = s.t1 - 0.5 * std::fabs(s.h1);
    s.upper2 = s.t2 + 0.5 * std::fabs(s.h2);
    s.lower2 = s.t2 - 0.5 * std::fabs(s.h2);
    s.VH = 1.0;
    s.VL = -1.0;
    s.x1 = s.x1_init;
    s.x2 = s.x2_init;
    s.x3 = s.x3_init;
    // Phase advance per sample in radians, about 0.0038785 for this tone at the 2 MHz rate.
    const long double w = 2 * 3.14159265358979323846264338327950288L * 1234.56789 / 2000000.0L;
    s.osc_coefficient = 2 * std::cos(w);
    s.osc_current = std::sin(0.0L);
    // The recursion needs the sample one step before the start; its first result is then 0 -
    // sin(-w) = sin(w).
    s.osc_previous = std::sin(0.0L - w);
    s.u = 0.0;
    s.n1a = s.n1b = s.n2a = s.n2b = s.n3a = s.n3b = s.n3c = 0.0;
    s.f1 = s.f2 = 0.0;
    // Zero is a valid decision, so the hold check in quantize accepts this starting value.
    s.sd__y1 = s.sd__y2 = 0;
    s.y1_delayed = s.y1_delayed_twice = 0;
    s.d1 = s.d2 = s.y2_old = s.d1_old = 0;
    s.i_node_out = 0;
}

// Writes the position from the main netlist inwards, then the offending value, and ends the run
// with status 1. The cast matches the %lld format whatever type std::int64_t is.
void fennic_mux_error(const char* netlist_line, const char* control, std::int64_t value) {
    std::fputs("\nTAVO Run Time Error:        (mux)\n", stderr);
    std::fputs(" -> at line  10 of main netlist\n", stderr);
    std::fputs(netlist_line, stderr);
    tavo_fprintf(stderr, "\n unexpected value <%lld> for control <%s>\n", static_cast<long long>(value), control);
    run_exit(1);
}
