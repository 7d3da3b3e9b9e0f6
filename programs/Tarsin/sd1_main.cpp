// The generated main routine of the sigma-delta netlist: its phases and its loop in netlist order.
#include <cmath>

#include "Function/random.h"
#include "Resource/exit.h"
#include "Resource/exponent_printf.h"
#include "Resource/fsl.h"
#include "Resource/io.h"
#include "Resource/simulator.h"
#include "Tool/fft1.h"
#include "User/drim.h"
#include "program.h"
#include "sd1_loop.h"
#include "sd1_netlist.h"
#include "sd1_state.h"
#include "tavo.h"
#include "frame_start.h"
#include "output_warning.h"

namespace {

long double tool_loop_index = 0;

// The netlist's time base and model call, as the shared pass takes them.
struct Sd1FftBuild {
    static constexpr double step_seconds = 5e-10;  // segment 0's step; the tool's segment ticks every 1000th
    static double model_step() { return duser_drim(0); }
    static constexpr double negative_feedback() { return -1.0; }  // the multiplexer's second input, a constant
};

// The tool's sample on a 2 MHz tick, with the multiplexer control of the pass.
__attribute__((noinline)) Sd1LoopHeld tick_sample(Sd1LoopHeld held, std::int64_t step, std::int64_t mux_control) {
    sd1.s_cur = held.s_cur;
    sd1.s_prev = held.s_prev;
    sd1_form_index<Sd1FftBuild>(step);
    current_segment = 1;
    current_tool->result = packets_requested;
    sd1.packets = itool_fft_sample(static_cast<double>(mux_control), 1.0, 0);
    return held;
}

}  // namespace

void sd1_main() {
    frame_start(ping_used_functions);
    netlist_declare();
    netlist_pointer_array_manager(ALLOCATE);
    netlist_state_init();

    run_phase = PHASE_INIT_2;
    current_segment = 0;
    drim_check_options(0);
    if (!(static_cast<double>(FSL[0]) > 0)) fsl_unknown_error("drim");
    current_segment = 1;
    itool_fft_check(0.0, 1e6, static_cast<std::int32_t>(sd1.points), 0);
    current_segment = 0;
    netlist_register_model();
    current_segment = 1;
    itool_fft_open("stdout", 1.0, "i_node_Vout", 0.0, 1e6, static_cast<std::int32_t>(sd1.points), 0);
    warn_if_no_explicit_output();

    run_phase = PHASE_LOOP;
    ToolControl* const tool = current_tool;
    // The step counters are whole numbers, kept as integers; simulator_index
    // and simulator_time (index x 5e-10, set at the top of every pass) are
    // formed from them where something reads them: the tool on its ticks, the
    // general model step, an error, the end of the loop.
    std::int64_t step = static_cast<std::int64_t>(simulator_index);
    std::int64_t loop_step = static_cast<std::int64_t>(tool_loop_index);
    int step_mod_1000 = static_cast<int>(step % 1000);
    Sd1Fused fused;
    Sd1LoopHeld held = sd1_loop_enter(fused);
    do {
        // The run-local time is read by nothing.
        const bool tick = step_mod_1000 == 5;
        current_segment = 0;
        const std::int64_t mux_control = sd1_model_pass<Sd1FftBuild>(held, fused, step);
        if (tick) held = tick_sample(held, step, mux_control);
        sd1_end_of_run(tool, loop_step);
        current_segment = 1;
        ++step;
        ++loop_step;
        if (++step_mod_1000 == 1000) step_mod_1000 = 0;
    } while (tool_index <= 0);
    sd1_loop_leave<Sd1FftBuild>(fused, held, step);
    tool_loop_index = static_cast<long double>(loop_step);

    run_phase = PHASE_CLOSE;
    current_segment = 0;
    drim_check_extracted(0);
    current_segment = 1;
    itool_fft_close("stdout", 0);

    run_phase = PHASE_EXIT;
    run_exit(0);
}
