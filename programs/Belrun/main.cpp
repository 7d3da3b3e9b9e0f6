// Belrun: the first-order sigma-delta modulator on a 2 MHz time base, and the histogram of a model output.
#include <cstdint>

#include "Function/random.h"
#include "Resource/exit.h"
#include "Resource/io.h"
#include "Resource/simulator.h"
#include "Tool/histo1.h"
#include "User/drim.h"
#include "User/drim_step.h"
#include "Integrator2_NI.h"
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

// The model's general step and the reads of its output slots, for a pass in
// which the fused step cannot serve (a change, a slot not yet resolved).
// Out of line, taking and giving back what the loop holds: nothing the loop
// keeps in registers lives across a call.
__attribute__((noinline)) Sd1LoopHeld general_model_step(Sd1LoopHeld held, Sd1Fused& fused,
                                                      bool& outputs_held) {
    DrimInstance* const model = drim_instances[0];
    fused.leave(model, drim_outputs[0]);
    drim_step(model, drim_outputs[0]);
    sd1.model_handle = 1.0;
    sd1.out_vout = drim_output(1, 1);
    sd1.comparator = sd1.out_vout >= sd1.threshold ? 1 : 0;
    sd1.out_vb = drim_output(1, 2);
    sd1.out_va = drim_output(1, 3);
    fused.enter(model, held.x);
    outputs_held = sd1_outputs_held();
    return held;
}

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
    drim_register_instance(3, "Integrator2_NI", Integrator2_NI, &sd1__sdparm, &sd1.offset, &sd1.feedback,
                           &sd1.signal, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, 0);
    for (int slot = 1; slot <= 3; ++slot) drim_reset_slot(slot);
    itool_histoval_open("stdout", "d_node_Ab", -3.0, 3.0, 100, 0);
    warn_if_no_explicit_output();

    run_phase = PHASE_LOOP;
    ToolControl* const tool = current_tool;
    DrimInstance* const model = drim_instances[0];
    // The step counters are whole numbers, kept as integers; simulator_index
    // and simulator_time (index x 5e-7, set at the top of every pass) are
    // formed from them where something reads them: the general model step,
    // an error, the end of the loop.
    std::int64_t step = static_cast<std::int64_t>(simulator_index);
    std::int64_t loop_step = static_cast<std::int64_t>(tool_loop_index);
    const auto form_index = [&step]() {
        simulator_index = static_cast<long double>(step);
        simulator_time = static_cast<long double>(step) * 5e-7;
    };
    const long double osc_coefficient = sd1.osc_coefficient;
    Sd1Fused fused;
    Sd1LoopHeld held;
    held.s_cur = sd1.s_cur;
    held.s_prev = sd1.s_prev;
    fused.enter(model, held.x);
    bool outputs_held = false;
    do {
        sd1.clock_counter = sd1.clock_counter + 1;
        sd1.mux_control = sd1.comparator;
        // The run-local time is read by nothing.
        sd1.signal = static_cast<double>(sd1.amplitude * held.s_cur);
        const long double next = osc_coefficient * held.s_cur - held.s_prev;
        held.s_prev = held.s_cur;
        held.s_cur = next;
        mux_input_copy = sd1.mux_input;
        if (sd1.clock_counter >= sd1.clock_period) {
            sd1.clock_counter = 0;
            sd1.phase_index = sd1.phase_index + 1;
            if (sd1.phase_index > 1) sd1.phase_index = sd1.phase_reset;
        }
        sd1.switch_state = sd1.switch_table[sd1.phase_index];
        const bool clock_on = sd1.switch_state != 0;
        sd1.Phi2 = clock_on ? sd1.switch_closed : sd1.switch_open;
        sd1.Phi1 = clock_on ? sd1.switch_open : sd1.switch_closed;
        if (static_cast<std::uint64_t>(sd1.mux_control) > 1) {
            form_index();
            sd1_mux_error(sd1.mux_control);
        }
        sd1.feedback = sd1.mux_control == 0 ? sd1.mux_input : -sd1.mux_input;
        // While the slots read the model's outputs (sd1_outputs_held), an
        // unchanged step takes them from the outputs it forms.
        if (outputs_held && fused.unchanged()) {
            // drim_step, its inputs in call order
            const DrimColumn<Sd1Fused::ROWS> rows =
                fused.step(held.x, DrimLanes<3>{{_mm_set1_pd(sd1.offset), _mm_set1_pd(sd1.feedback),
                                                 _mm_set1_pd(sd1.signal)}});
            sd1.model_handle = 1.0;
            sd1.out_vout = Sd1Fused::output<0>(rows);
            sd1.comparator = sd1.out_vout >= sd1.threshold ? 1 : 0;
            sd1.out_vb = Sd1Fused::output<2>(rows);
            sd1.out_va = Sd1Fused::output<1>(rows);
        } else {
            form_index();
            held = general_model_step(held, fused, outputs_held);
        }
        tool->result = packets_requested;
        if (histogram_queue.push(sd1.out_vb, mux_input_copy)) histogram_queue.drain(0);
        // The histogram never raises its result: every pass ends a run.
        if (tool->result >= packets_requested) {
            tool->trigger = 1;
            tool_index = packets_requested;
            packets_requested = packets_requested + 1;
            loop_step = -1;
        }
        ++loop_step;
        ++step;
    } while (step <= 9999999);
    histogram_queue.drain(0);
    fused.leave(model, drim_outputs[0]);
    sd1.s_cur = held.s_cur;
    sd1.s_prev = held.s_prev;
    simulator_index = static_cast<long double>(step);
    simulator_time = static_cast<long double>(step - 1) * 5e-7;  // that of the last pass
    tool_loop_index = static_cast<long double>(loop_step);

    run_phase = PHASE_CLOSE;
    drim_check_extracted(0);
    itool_histoval_close("stdout", 0);

    run_phase = PHASE_EXIT;
    run_exit(0);
}
