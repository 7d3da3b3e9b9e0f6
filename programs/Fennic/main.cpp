// Fennic: the third-order '2+1' sigma-delta modulator, its spectrum and the histograms of its integrators.
#include <cstdint>

#include "Function/random.h"
#include "Resource/exit.h"
#include "Resource/io.h"
#include "Resource/ping.h"
#include "Resource/simulator.h"
#include "Tool/fft1.h"
#include "Tool/histo1.h"
#include "netlist.h"
#include "program.h"
#include "tavo.h"
#include "frame_start.h"
#include "output_warning.h"
#include "tool_flush.h"

namespace {

// The loop counts in an integer copy, so this global keeps its starting value until the loop has
// ended and the count is written back.
long double tool_loop_index = 0;

// A quantizer with hysteresis: 1 from the upper level up, 0 below the lower
// one, its old value (which must be 0 or 1) in between.
inline std::int64_t quantize(double c, double upper, double lower, std::int64_t old, const char* line,
                             const char* control) {
    // The upper level is tested first. With a zero hysteresis width both levels are equal, so any
    // number is decided by these two tests and the old value is not needed. A NaN fails both and
    // keeps the old value.
    if (c >= upper) return 1;
    if (c < lower) return 0;
    // The old value is checked just before it is reused, so a bad one goes unreported while the
    // input lies outside the band.
    if (old != 0 && old != 1) fennic_mux_error(line, control, old);
    return old;
}

}  // namespace

// Control runs through declare, state, tool checks, tool opens, the sample loop and the closes.
// Record 0 belongs to the FFT and records 1 to 3 to histogram instances 0 to 2, in the order of
// program_tools, and current_tool is pointed at the matching record before each tool call.
int main(int, char**) {
    FennicState& s = fennic;
    ToolControl* const records = program_tool_controls;

    frame_start(ping_used_functions);
    netlist_declare();
    // Comes after netlist_declare, because the switching levels and integrator starts are computed
    // from the thresholds, widths and initial values set there.
    netlist_state_init();

    run_phase = PHASE_INIT_2;
    const std::int32_t points = static_cast<std::int32_t>(s.fft_points);
    current_tool = &records[0];
    itool_fft_check(1.0, 100000.0, points, 0);
    for (int k = 0; k < 3; ++k) {
        current_tool = &records[1 + k];
        itool_histoval_check("histo.out", -5.0, 5.0, 100, k);
    }
    current_tool = &records[0];
    itool_fft_open("fft.out", 1.0, "i_node_out", 1.0, 100000.0, points, 0);
    const char* const histogram_nodes[3] = {"d_node_A", "d_node_B", "d_node_C"};
    for (int k = 0; k < 3; ++k) {
        current_tool = &records[1 + k];
        itool_histoval_open("histo.out", histogram_nodes[k], -5.0, 5.0, 100, k);
    }
    warn_if_no_explicit_output();

    run_phase = PHASE_LOOP;
    // The step counters are whole numbers: kept as integers beside their
    // extended-precision globals (the same values, no addition chain).
    std::int64_t step = static_cast<std::int64_t>(simulator_index);
    std::int64_t loop_step = static_cast<std::int64_t>(tool_loop_index);
    do {
        // The older copy is taken first. By the output sum of pass n, y1_delayed_twice holds the
        // decision of pass n-2; swapping the two lines would shorten the delay to one pass.
        s.y1_delayed_twice = s.y1_delayed;
        s.y1_delayed = s.sd__y1;
        // The run-local time: read by nothing, so it stays a local value.
        const long double tool_loop_time = static_cast<long double>(loop_step) * 5e-7;
        (void)tool_loop_time;
        // Formed as a product so that rounding does not build up over the passes; step 3 gives 1.5
        // microseconds.
        simulator_time = static_cast<long double>(step) * 5e-7;

        // The sample is used before the oscillator advances, so the first pass sees 0.8 * sin(0) =
        // 0.
        s.u = static_cast<double>(0.8 * s.osc_current);
        // Uses sin((n+1)w) = 2cos(w) sin(nw) - sin((n-1)w). The result waits in a local because
        // osc_previous still needs the old osc_current.
        const long double next = s.osc_coefficient * s.osc_current - s.osc_previous;
        s.osc_previous = s.osc_current;
        s.osc_current = next;

        // The integrators read only the nodes of the previous pass.
        s.x1 = s.norm1 * ((s.g1a * s.n1a + s.g1b * s.n1b) + s.keep1 * s.x1);
        s.n1a = s.u + s.off1;
        // Must precede the updates of n2a and n3b below. Each integrator thus adds one pass of
        // delay: an input sample of pass n reaches x1 in pass n+1, x2 in n+2 and x3 in n+3.
        s.x2 = s.norm2 * ((s.sd__j1 * s.n2a + s.sd__j2 * s.n2b) + s.keep2 * s.x2);
        s.x3 = s.norm3 * (((s.sd__k1 * s.n3a + s.sd__k2 * s.n3b) + s.sd__k3 * s.n3c) + s.keep3 * s.x3);
        s.n2a = s.x1 + s.off2;
        s.n3b = s.x2 + s.off3;

        const double mid = (s.VH + s.VL) * 0.5;
        s.y2_old = s.sd__y2;
        s.sd__y2 = quantize(s.x3 - mid, s.upper2, s.lower2, s.sd__y2, " -> at line  29 of \"fennic.net\"\n", "sd__y2");
        // The feedback is negated so that adding it in the integrator subtracts the decision: 1
        // feeds back -1.0 V and 0 feeds back +1.0 V.
        s.f2 = s.sd__y2 == 1 ? -s.VH : -s.VL;
        s.n3c = s.f2 + s.off3;
        s.sd__y1 = quantize(s.x2 - mid, s.upper1, s.lower1, s.sd__y1, " -> at line  25 of \"fennic.net\"\n", "sd__y1");
        s.f1 = s.sd__y1 == 1 ? -s.VH : -s.VL;
        s.n1b = s.f1 + s.off1;
        s.n2b = s.f1 + s.off2;
        s.n3a = s.f1 + s.off3;

        // The digital combination: y1 delayed twice plus twice the second difference of y2.
        s.d1_old = s.d1;
        // For y2 = 0, 1, 0, 0 from a zero start, d1 runs 0, 1, -1, 0 and d2 runs 0, 1, -2, 1.
        s.d1 = s.sd__y2 - s.y2_old;
        s.d2 = s.d1 - s.d1_old;
        // d2 lies between -2 and 2, so with a factor of 2 the output is a whole number from -4 to
        // 5.
        s.i_node_out = s.y1_delayed_twice + s.output_factor * s.d2;

        current_tool = &records[0];
        // Preset to the requested packet, so this tool counts as finished in the test below unless
        // its call lowers the result.
        records[0].result = packets_requested;
        itool_fft_sample(static_cast<double>(s.i_node_out), 1.0, 0);
        const double histogram_values[3] = {s.x1, s.x2, s.x3};
        for (int k = 0; k < 3; ++k) {
            current_tool = &records[1 + k];
            records[1 + k].result = packets_requested;
            itool_histoval_add(histogram_values[k], 1.0, k);
        }

        if (records[0].result >= packets_requested && records[1].result >= packets_requested &&
            records[2].result >= packets_requested && records[3].result >= packets_requested) {
            flush_tool_streams();
            for (int k = 0; k < 4; ++k) records[k].trigger = 1;
            tool_index = packets_requested;
            packets_requested = packets_requested + 1;
            // The increment at the end of the pass turns this into 0, the first index of the next
            // run, while step keeps counting.
            loop_step = -1;
        }
        simulator_index = static_cast<long double>(++step);
        ++loop_step;
    } while (tool_index <= 0);
    tool_loop_index = static_cast<long double>(loop_step);

    run_phase = PHASE_CLOSE;
    current_tool = &records[0];
    itool_fft_close("fft.out", 0);
    current_tool = &records[3];
    itool_histoval_close("histo.out", 2);

    run_phase = PHASE_EXIT;
    run_exit(0);
}
