// tool: the generated main routine, two spectral tools on one 2 MHz node over three runs.
#include "Function/random.h"
#include "Resource/exit.h"
#include "Resource/io.h"
#include "Resource/ping.h"
#include "Resource/simulator.h"
#include "Tool/fft1.h"
#include "Tool/fft2.h"
#include "netlist.h"
#include "program.h"
#include "tavo.h"
#include "frame_start.h"
#include "output_warning.h"
#include "tool_flush.h"

namespace {

// Feeds the same noisy two-sine sample to two spectral tools on every pass, and starts the next
// run only once both have completed the current one. The run-local index restarts with each run,
// while simulator_index and the oscillators carry on across runs.
long double tool_loop_index = 0;
long double tool_loop_time = 0;

}  // namespace

int main(int, char**) {
    ToolNetlist& n = tool_netlist;
    ToolControl* const fft = &program_tool_controls[0];
    ToolControl* const band = &program_tool_controls[1];

    // The order matters: this seeds the engine, netlist_declare draws the phases from it, and
    // netlist_state_init builds the oscillators from those phases.
    frame_start(ping_used_functions);
    netlist_declare();
    netlist_state_init();

    run_phase = PHASE_INIT_2;
    const std::int32_t fft_points = static_cast<std::int32_t>(n.fft_points);
    const std::int32_t band_points = static_cast<std::int32_t>(n.band_points);
    current_tool = fft;
    itool_fft_check(0.0, n.fft_band_top, fft_points, 0);
    current_tool = band;
    itool_lodric_check(0.0, n.band_band_top, band_points, 0);
    current_tool = fft;
    itool_fft_open("fft.out", 1.0, "d_node_in", 0.0, n.fft_band_top, fft_points, 0);
    current_tool = band;
    itool_lodric_open("lodric.out", 1.0, "d_node_in", 0.0, n.band_band_top, band_points, 0);
    warn_if_no_explicit_output();

    run_phase = PHASE_LOOP;
    do {
        tool_loop_time = tool_loop_index * 5e-7L;
        // Time is formed from the index rather than summed, so rounding does not build up: index
        // 2000 gives 1 ms.
        simulator_time = simulator_index * 5e-7L;
        tool_noise_next();
        current_tool = fft;
        // Preset before the sample call, so the test below holds unless the call changes it.
        fft->result = packets_requested;
        n.source1 = tool_oscillator_next(n.osc1, n.amplitude1);
        n.source2 = tool_oscillator_next(n.osc2, n.amplitude2);
        n.d_node_in = (n.noise + n.source1) + n.source2;
        itool_fft_sample(n.d_node_in, 1.0, 0);
        current_tool = band;
        band->result = packets_requested;
        itool_lodric_sample(n.d_node_in, 1.0, 0);
        if (fft->result >= packets_requested && band->result >= packets_requested) {
            // Flushed before the triggers are set, since a failed flush ends the run here.
            flush_tool_streams();
            fft->trigger = 1;
            band->trigger = 1;
            // Takes the finished number before the request moves on: finishing 2 leaves the loop
            // running, finishing 3 ends it.
            tool_index = packets_requested;
            packets_requested = packets_requested + 1;
            tool_loop_index = 0;
        } else {
            tool_loop_index = tool_loop_index + 1;
        }
        simulator_index = simulator_index + 1;
    } while (tool_index <= 2);

    run_phase = PHASE_CLOSE;
    current_tool = fft;
    itool_fft_close("fft.out", 0);
    current_tool = band;
    itool_lodric_close("lodric.out", 0);

    run_phase = PHASE_EXIT;
    run_exit(0);
}
