// Lodric: the MASH 2+1 switched-capacitor modulator swept over input levels, its band SNRs joined into one output.
#include <cmath>
#include <cstdint>

#include "Post/join.h"
#include "Resource/exit.h"
#include "Resource/io.h"
#include "Resource/ping.h"
#include "Resource/simulator.h"
#include "Tool/fft2.h"
#include "frame_start.h"
#include "output_warning.h"
#include "tool_flush.h"
#include "netlist.h"
#include "program.h"
#include "tavo.h"

namespace {

// A comparator with hysteresis: 1 from the upper threshold up, 0 below the
// lower one, its old value (which must be 0 or 1) in between.
inline std::int64_t compare(double v, double upper, double lower, std::int64_t old, const char* line,
                            const char* control) {
    if (v >= upper) return 1;
    if (v < lower) return 0;
    if (old != 0 && old != 1) lodric_mux_error(line, control, old);
    return old;
}

}  // namespace

int main(int, char**) {
    LodricState& s = lodric;
    ToolControl* const records = program_tool_controls;

    frame_start(ping_used_functions);
    netlist_declare();
    netlist_state_init();

    run_phase = PHASE_INIT_2;
    const std::int32_t points = static_cast<std::int32_t>(s.points);
    current_tool = &records[0];
    itool_lodric_check(10, 16000, points, 0);
    current_tool = &records[1];
    itool_lodric_check(10, 16000, points, 1);
    current_tool = &records[0];
    itool_lodric_open("tmp2.out", 1.0, "i_node_O2", 10, 16000, points, 0);
    current_tool = &records[1];
    itool_lodric_open("tmp3.out", 1.0, "i_node_O3", 10, 16000, points, 1);
    post_join_open("lodric", "tmp2.out", "stdout", 0);
    post_join_open("lodric", "tmp3.out", "stdout", 1);
    warn_if_no_explicit_output();

    run_phase = PHASE_LOOP;
    // The step counters are whole numbers: kept as integers beside their
    // extended-precision globals (the same values, no addition chain).
    std::int64_t step = static_cast<std::int64_t>(simulator_index);
    std::int64_t loop_step = 0;
    do {
        // The run-local time: read by nothing, so it stays a local value.
        const long double tool_loop_time = static_cast<long double>(loop_step) * 5e-7;
        (void)tool_loop_time;
        simulator_time = static_cast<long double>(step) * 5e-7;

        s.ampldb = static_cast<double>(tool_index) / 80 * 80 - 80;
        s.amplitude = std::pow(10.0, 0.05 * s.ampldb);

        s.y1_older = s.y1_newer;
        s.y1_newer = s.sd__y1;

        s.u = static_cast<double>(s.amplitude * s.osc_current);
        const long double next = s.osc_coefficient * s.osc_current - s.osc_previous;
        s.osc_previous = s.osc_current;
        s.osc_current = next;

        // The integrators read only the nodes of the previous pass.
        s.x1 = s.W1 * ((s.c1a * s.s1_in + s.c1b * s.s1_fb) + s.G1 * s.x1);
        s.x2 = s.W2 * ((s.sd__j1 * s.s2_in + s.sd__j2 * s.s2_fb) + s.G2 * s.x2);
        s.x3 = s.W3 * (((s.sd__k1 * s.s3_fb1 + s.sd__k2 * s.s3_in) + s.sd__k3 * s.s3_fb2) + s.G3 * s.x3);
        s.s1_in = s.u + s.d_var_Offs1;
        s.s2_in = s.x1 + s.d_var_Offs2;
        s.s3_in = s.x2 + s.d_var_Offs3;

        const double common = (s.ref_high + s.ref_low) / 2;
        s.sd__y2 = compare(s.x3 - common, s.hi2, s.lo2, s.sd__y2, " -> at line  29 of \"fennic.net\"\n", "sd__y2");
        s.dac2 = s.sd__y2 == 1 ? -s.ref_high : -s.ref_low;
        s.s3_fb2 = s.dac2 + s.d_var_Offs3;
        s.sd__y1 = compare(s.x2 - common, s.hi1, s.lo1, s.sd__y1, " -> at line  25 of \"fennic.net\"\n", "sd__y1");
        s.dac1 = s.sd__y1 == 1 ? -s.ref_high : -s.ref_low;

        // Cancellation: y1 two passes late plus twice the second difference of y2.
        const std::int64_t d = s.sd__y2 - s.y2_previous;
        const std::int64_t dd = d - s.d_previous;
        s.y2_previous = s.sd__y2;
        s.d_previous = d;
        s.i_node_O3 = s.y1_older + s.cancel_factor * dd;
        s.i_node_O2 = s.sd__y1;

        s.s3_fb1 = s.dac1 + s.d_var_Offs3;
        s.s2_fb = s.dac1 + s.d_var_Offs2;
        s.s1_fb = s.dac1 + s.d_var_Offs1;

        current_tool = &records[0];
        records[0].result = packets_requested;
        itool_lodric_sample(static_cast<double>(s.i_node_O2), 1.0, 0);
        current_tool = &records[1];
        records[1].result = packets_requested;
        itool_lodric_sample(static_cast<double>(s.i_node_O3), 1.0, 1);

        if (records[0].result >= packets_requested && records[1].result >= packets_requested) {
            flush_tool_streams();
            records[0].trigger = 1;
            records[1].trigger = 1;
            tool_index = packets_requested;
            packets_requested = packets_requested + 1;
            loop_step = -1;
        }
        simulator_index = static_cast<long double>(++step);
        ++loop_step;
    } while (!(s.ampldb > 0));

    run_phase = PHASE_CLOSE;
    current_tool = &records[0];
    itool_lodric_close("tmp2.out", 0);
    current_tool = &records[1];
    itool_lodric_close("tmp3.out", 1);
    post_join_close("lodric", "stdout", 0);
    post_join_close("lodric", "stdout", 1);

    run_phase = PHASE_EXIT;
    run_exit(0);
}
