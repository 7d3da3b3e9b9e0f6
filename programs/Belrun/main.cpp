// Belrun: the first-order sigma-delta modulator on a 2 MHz time base, and the histogram of a model output.
#include <cstdint>

#include "Function/random.h"
#include "Resource/exit.h"
#include "Resource/io.h"
#include "Resource/simulator.h"
#include "Tool/histo1.h"
#include "User/drim.h"
#include "User/drim_step.h"
#include "program.h"
#include "sd1_loop.h"
#include "sd1_netlist.h"
#include "sd1_state.h"
#include "tavo.h"
#include "frame_start.h"
#include "output_warning.h"

namespace {

long double tool_loop_index = 0;
double mux_input_copy = 0;  // the histogram's normalisation
// The loop's histogram adds (itool_histoval_add, instance 0), drained every
// 128 passes and at the end of the loop: nothing reads the counters before the
// tool's close, and a run that ends in the loop with an error writes none.
HistogramQueue<128> histogram_queue;

// The netlist's one rate and model call, as the shared pass takes them.
struct Sd1HistogramBuild {
    static constexpr double step_seconds = 5e-7;  // the one rate, 2 MHz
    // The model's step written into the loop: both halves of instance 0 and
    // its outputs, as duser_drim(0) makes them, without the call's look-up.
    static double model_step() {
        drim_step(drim_instances[0], drim_outputs[0]);
        return 1.0;
    }
    static double negative_feedback() { return -sd1.mux_input; }  // the multiplexer's input, negated
};

}  // namespace

int main(int, char**) {
    frame_start(ping_used_functions);
    netlist_declare();
    netlist_pointer_array_manager(ALLOCATE);
    netlist_state_init();
    mux_input_copy = 0;

    run_phase = PHASE_INIT_2;
    drim_fixed_step = 5e-7;  // the one rate, built in: no FSL check
    drim_check_options(0);
    itool_histoval_check("stdout", -3.0, 3.0, 100, 0);
    netlist_register_model();
    itool_histoval_open("stdout", "d_node_Ab", -3.0, 3.0, 100, 0);
    warn_if_no_explicit_output();

    run_phase = PHASE_LOOP;
    ToolControl* const tool = current_tool;
    // The step counters are whole numbers, kept as integers; simulator_index
    // and simulator_time (index x 5e-7, set at the top of every pass) are
    // formed from them where something reads them: the general model step,
    // an error, the end of the loop.
    std::int64_t step = static_cast<std::int64_t>(simulator_index);
    std::int64_t loop_step = static_cast<std::int64_t>(tool_loop_index);
    Sd1Fused fused;
    Sd1LoopHeld held = sd1_loop_enter(fused);
    do {
        // The run-local time is read by nothing.
        mux_input_copy = sd1.mux_input;
        sd1_model_pass<Sd1HistogramBuild>(held, fused, step);
        tool->result = packets_requested;
        if (histogram_queue.push(sd1.out_vb, mux_input_copy)) histogram_queue.drain(0);
        // The histogram never raises its result: every pass ends a run.
        sd1_end_of_run(tool, loop_step);
        ++loop_step;
        ++step;
    } while (step <= 9999999);
    histogram_queue.drain(0);
    sd1_loop_leave<Sd1HistogramBuild>(fused, held, step);
    tool_loop_index = static_cast<long double>(loop_step);

    run_phase = PHASE_CLOSE;
    drim_check_extracted(0);
    itool_histoval_close("stdout", 0);

    run_phase = PHASE_EXIT;
    run_exit(0);
}
