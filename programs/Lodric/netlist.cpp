// Lodric's declare part with its weight checks and report, its initial state and the multiplexers' error report.
#include "netlist.h"

#include <cmath>
#include <cstdio>

#include "Function/continuous.h"
#include "Function/normal.h"
#include "Resource/exit.h"
#include "Resource/exponent_printf.h"
#include "Resource/fprintf.h"
#include "Resource/simulator.h"
#include "declare_report.h"

// Static storage matters here: the exported variable list in constants.cpp keeps the address of
// ampldb, and main rewrites that field on each pass of the sweep.
LodricState lodric;

namespace {

// Upper limit of the random start phase. The phase step in netlist_state_init uses its own
// extended-precision constant instead.
constexpr double two_pi = 2 * 3.14159265358979323846;

// Where the main netlist instantiates the modulator, in the block of a failed
// weight check.
const char main_line[] = " -> at line  16 of main netlist\n";

}  // namespace

// Sets the parameters and makes the random draws in a fixed sequence: the phase, two integrator
// offsets, the first comparator offset, the third integrator offset, the second comparator offset.
// Adding or moving a draw changes the values that later ones receive.
void netlist_declare() {
    LodricState& s = lodric;
    // The cast makes the division a floating-point one, so the level rises by 1 dB per packet:
    // index 0 gives -80 dB, 1 gives -79 dB and 80 gives 0 dB. Index 81 gives +1 dB, which ends the
    // loop in main. The same formula is used there and the two must agree.
    s.ampldb = static_cast<double>(tool_index) / 80 * 80 - 80;
    // Decibels to peak amplitude: -80 dB gives 0.0001, -20 dB gives 0.1 and 0 dB gives 1.
    s.amplitude = std::pow(10.0, 0.05 * s.ampldb);
    s.frequency = 1234.56789;
    s.phase = rand_uniform(0.0, two_pi);

    s.sd__j1 = 1.0;
    s.sd__j2 = 2.0;
    s.sd__k1 = 0.5;
    s.sd__k2 = 0.5;
    s.sd__k3 = 1.0;
    s.c1a = 1.0;
    s.c1b = 1.0;
    s.d_var_A1 = 1000.0;
    s.cancel_factor = 2;

    s.d_var_Offs1 = 0 + rand_gaussian(0.003);
    s.x1_init = 0.0;
    s.inv1 = 1 / s.d_var_A1;
    s.G1 = s.inv1 + 1;
    // With a gain of 1000 and unit weights this is 1 / (0.002 + 1.001), about 0.99701; the loop
    // scales both the weighted inputs and the kept value by it.
    s.W1 = 1 / (s.inv1 * (s.c1a + s.c1b) + s.G1);

    const char net_23[] = " -> at line  23 of \"fennic.net\"\n";
    // The negated form also catches a NaN weight, which a plain test for zero or less would let
    // through.
    if (!(0.0 < s.sd__j1))
        declare_error(main_line, net_23, " -> at line  16 of \"/simulate/tavodos/net/integrator1/d2_a.net\"\n",
                      "\n    Condition  [ 0.0<sd__j1 ]  is not satisfied!\n");
    if (!(0.0 < s.sd__j2))
        declare_error(main_line, net_23, " -> at line  17 of \"/simulate/tavodos/net/integrator1/d2_a.net\"\n",
                      "\n    Condition  [ 0.0<sd__j2 ]  is not satisfied!\n");

    s.d_var_A2 = 1000.0;
    s.d_var_Offs2 = 0 + rand_gaussian(0.003);
    s.x2_init = 0.0;
    s.inv2 = 1 / s.d_var_A2;
    s.G2 = s.inv2 + 1;
    s.W2 = 1 / (s.inv2 * (s.sd__j1 + s.sd__j2) + s.G2);
    // No hysteresis: lo1 and hi1 both come out as the comparator offset.
    s.hyst1 = 0.0;

    s.cmp1_offset = 0 + rand_gaussian(0.002);

    const char net_27[] = " -> at line  27 of \"fennic.net\"\n";
    if (!(0.0 < s.sd__k1))
        declare_error(main_line, net_27, " -> at line  16 of \"/simulate/tavodos/net/integrator1/d3_a.net\"\n",
                      "\n    Condition  [ 0.0<sd__k1 ]  is not satisfied!\n");
    if (!(0.0 < s.sd__k2))
        declare_error(main_line, net_27, " -> at line  17 of \"/simulate/tavodos/net/integrator1/d3_a.net\"\n",
                      "\n    Condition  [ 0.0<sd__k2 ]  is not satisfied!\n");
    if (!(0.0 < s.sd__k3))
        declare_error(main_line, net_27, " -> at line  18 of \"/simulate/tavodos/net/integrator1/d3_a.net\"\n",
                      "\n    Condition  [ 0.0<sd__k3 ]  is not satisfied!\n");

    // Lower than the gain of the first two integrators, so this one leaks more: inv3 is 0.00125,
    // G3 is 1.00125 and W3 is 1 / 1.00375, about 0.99626.
    s.d_var_A3 = 800.0;
    s.d_var_Offs3 = 0 + rand_gaussian(0.003);
    s.x3_init = 0.0;
    s.inv3 = 1 / s.d_var_A3;
    s.G3 = s.inv3 + 1;
    s.W3 = 1 / (s.inv3 * ((s.sd__k1 + s.sd__k2) + s.sd__k3) + s.G3);
    s.hyst2 = 0.0;

    s.cmp2_offset = 0 + rand_gaussian(0.002);
    // This is 2 to the power 16: 32.768 ms of samples at 2 MHz, with bins about 30.5 Hz apart.
    s.points = 65536;

    declare_report_value(s.d_var_A1, " ", "d_var_A1");
    declare_report_value(s.d_var_A2, " ", "d_var_A2");
    declare_report_value(s.d_var_A3, " ", "d_var_A3");
    // This separator is passed both stderr and log_stream, while the closing newline below goes to
    // stderr alone.
    f2printf(stderr, log_stream, "\n");
    declare_report_value(s.d_var_Offs1, "V", "d_var_Offs1");
    declare_report_value(s.d_var_Offs2, "V", "d_var_Offs2");
    declare_report_value(s.d_var_Offs3, "V", "d_var_Offs3");
    std::fputs("\n", stderr);
}

// Needs the frequency, phase, offsets and widths from netlist_declare, so it has to run after it
// and before the first pass.
void netlist_state_init() {
    LodricState& s = lodric;
    s.y1_newer = s.y1_older = 0;
    s.s1_in = s.s1_fb = s.s2_in = s.s2_fb = s.s3_in = s.s3_fb1 = s.s3_fb2 = 0.0;
    s.u = 0.0;
    s.dac1 = s.dac2 = 0.0;
    s.sd__y1 = s.sd__y2 = 0;
    s.y2_previous = s.d_previous = 0;
    s.i_node_O2 = s.i_node_O3 = 0;

    const long double w = 2 * 3.14159265358979323846264338327950288L * s.frequency / 2000000.0L;
    s.osc_coefficient = 2 * std::cos(w);
    // The oscillator starts at the random phase with unit amplitude. The level is multiplied in
    // separately in the loop, so a new sweep level changes the size of the sine without breaking
    // its phase.
    s.osc_current = std::sin(static_cast<long double>(s.phase));
    // One step before the start, so that the first recursion result is sin(phase + w).
    s.osc_previous = std::sin(static_cast<long double>(s.phase) - w);

    s.x1 = s.x1_init;
    s.x2 = s.x2_init;
    s.x3 = s.x3_init;
    // The band is centred on the offset; taking the absolute width keeps lo1 from rising above
    // hi1.
    s.lo1 = s.cmp1_offset - std::fabs(s.hyst1) / 2;
    s.hi1 = s.cmp1_offset + std::fabs(s.hyst1) / 2;
    s.lo2 = s.cmp2_offset - std::fabs(s.hyst2) / 2;
    s.hi2 = s.cmp2_offset + std::fabs(s.hyst2) / 2;
    // Symmetric references put the comparators' common level at 0, and the loop feeds back -1 for
    // a decision of 1 and +1 for 0.
    s.ref_high = 1.0;
    s.ref_low = -1.0;
}

// Called from compare in main when a held decision is neither 0 nor 1. The caller supplies the
// netlist line and control name, and the run ends with status 1.
void lodric_mux_error(const char* netlist_line, const char* control, std::int64_t value) {
    std::fputs("\nTAVO Run Time Error:        (mux)\n", stderr);
    std::fputs(" -> at line  16 of main netlist\n", stderr);
    std::fputs(netlist_line, stderr);
    tavo_fprintf(stderr, "\n unexpected value <%lld> for control <%s>\n", static_cast<long long>(value), control);
    run_exit(1);
}
