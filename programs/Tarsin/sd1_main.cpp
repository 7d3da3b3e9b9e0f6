// The generated main routine of the sigma-delta netlist: its phases and its loop in netlist order.
#include <cmath>
#include <cstring>

#include "Function/random.h"
#include "Resource/exit.h"
#include "Resource/exponent_printf.h"
#include "Resource/fsl.h"
#include "Resource/io.h"
#include "Resource/simulator.h"
#include "Tool/fft1.h"
#include "User/drim.h"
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

// dst <- v, the store left out when dst already holds v's bits: the model
// reads its parameters through pointers right after, and a load of an
// unchanged value then need not wait for a fresh store.
inline void set_double(double& dst, double v) {
    std::uint64_t old_bits, new_bits;
    std::memcpy(&old_bits, &dst, sizeof old_bits);
    std::memcpy(&new_bits, &v, sizeof new_bits);
    if (old_bits != new_bits) dst = v;
}

// simulator_index and simulator_time of the pass at step.
void form_index(std::int64_t step) {
    simulator_index = static_cast<long double>(step);
    simulator_time = static_cast<long double>(step) * 5e-10;
}

// duser_drim(0), the reads of the output slots and the comparator, for a
// pass in which the fused step cannot serve (a change, a slot not yet
// resolved).
__attribute__((noinline)) Sd1LoopHeld general_model_step(Sd1LoopHeld held, Sd1Fused& fused,
                                                      bool& outputs_held, std::int64_t step,
                                                      std::int64_t& comparator) {
    DrimInstance* const model = drim_instances[0];
    fused.leave(model, drim_outputs[0]);
    form_index(step);
    sd1.model_handle = duser_drim(0);
    const std::int32_t handle = static_cast<std::int32_t>(sd1.model_handle);
    sd1.out_vout = drim_output(handle, 1);
    comparator = sd1.out_vout >= sd1.threshold ? 1 : 0;
    sd1.comparator = comparator;
    sd1.out_vb = drim_output(handle, 2);
    sd1.out_va = drim_output(handle, 3);
    fused.enter(model, held.x);
    outputs_held = sd1_outputs_held();
    return held;
}

// The tool's sample on a 2 MHz tick, with the multiplexer control of the pass.
__attribute__((noinline)) Sd1LoopHeld tick_sample(Sd1LoopHeld held, std::int64_t step, std::int64_t mux_control) {
    sd1.s_cur = held.s_cur;
    sd1.s_prev = held.s_prev;
    form_index(step);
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
    drim_register_instance(3, "Integrator2_NI", Integrator2_NI, &sd1__sdparm, &sd1.offset, &sd1.feedback,
                           &sd1.signal, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, 0);
    for (int slot = 1; slot <= 3; ++slot) drim_reset_slot(slot);
    current_segment = 1;
    itool_fft_open("stdout", 1.0, "i_node_Vout", 0.0, 1e6, static_cast<std::int32_t>(sd1.points), 0);
    warn_if_no_explicit_output();

    run_phase = PHASE_LOOP;
    ToolControl* const tool = current_tool;
    DrimInstance* const model = drim_instances[0];
    // The step counters are whole numbers, kept as integers; simulator_index
    // and simulator_time (index x 5e-10, set at the top of every pass) are
    // formed from them where something reads them: the tool on its ticks, the
    // general model step, an error, the end of the loop.
    std::int64_t step = static_cast<std::int64_t>(simulator_index);
    std::int64_t loop_step = static_cast<std::int64_t>(tool_loop_index);
    int step_mod_1000 = static_cast<int>(step % 1000);
    const long double osc_coefficient = sd1.osc_coefficient;
    // The comparator's decision, carried to the next pass in a register (sd1
    // keeps its copy for the readers outside the loop).
    std::int64_t comparator = sd1.comparator;
    Sd1Fused fused;
    Sd1LoopHeld held;
    held.s_cur = sd1.s_cur;
    held.s_prev = sd1.s_prev;
    fused.enter(model, held.x);
    bool outputs_held = false;
    do {
        // The run-local time is read by nothing.
        const bool tick = step_mod_1000 == 5;
        current_segment = 0;
        const std::int64_t mux_control = comparator;
        sd1.mux_control = mux_control;
        sd1.clock_counter = sd1.clock_counter + 1;
        const long double s_now = held.s_cur;
        held.s_cur = osc_coefficient * s_now - held.s_prev;
        held.s_prev = s_now;
        sd1.signal = static_cast<double>(sd1.amplitude * s_now);
        if (sd1.clock_counter >= sd1.clock_period) {
            sd1.phase_index = sd1.phase_index + 1;
            sd1.clock_counter = 0;
            if (sd1.phase_index > 1) sd1.phase_index = sd1.phase_reset;
        }
        sd1.switch_state = sd1.switch_table[sd1.phase_index];
        const bool first_phase = sd1.switch_state == 0;
        set_double(sd1.Phi1, first_phase ? sd1.switch_closed : sd1.switch_open);
        set_double(sd1.Phi2, first_phase ? sd1.switch_open : sd1.switch_closed);
        if (static_cast<std::uint64_t>(mux_control) > 1) {
            form_index(step);
            sd1_mux_error(mux_control);
        }
        sd1.feedback = mux_control == 0 ? sd1.mux_input : -1.0;
        // While the slots read the model's outputs (sd1_outputs_held), an
        // unchanged step takes them from the outputs it forms.
        if (outputs_held && fused.unchanged()) {
            // duser_drim(0), its inputs in call order
            const DrimColumn<Sd1Fused::ROWS> rows =
                fused.step(held.x, DrimLanes<3>{{_mm_set1_pd(sd1.offset), _mm_set1_pd(sd1.feedback),
                                                 _mm_set1_pd(sd1.signal)}});
            sd1.model_handle = 1.0;
            sd1.out_vout = Sd1Fused::output<0>(rows);
            comparator = sd1.out_vout >= sd1.threshold ? 1 : 0;
            sd1.comparator = comparator;
            sd1.out_vb = Sd1Fused::output<2>(rows);
            sd1.out_va = Sd1Fused::output<1>(rows);
        } else {
            held = general_model_step(held, fused, outputs_held, step, comparator);
        }
        if (tick) held = tick_sample(held, step, mux_control);
        if (tool->result >= packets_requested) {
            tool_index = packets_requested;
            packets_requested = packets_requested + 1;
            tool->trigger = 1;
            loop_step = -1;
        }
        current_segment = 1;
        ++step;
        ++loop_step;
        if (++step_mod_1000 == 1000) step_mod_1000 = 0;
    } while (tool_index <= 0);
    fused.leave(model, drim_outputs[0]);
    sd1.s_cur = held.s_cur;
    sd1.s_prev = held.s_prev;
    simulator_index = static_cast<long double>(step);
    simulator_time = static_cast<long double>(step - 1) * 5e-10;  // that of the last pass
    tool_loop_index = static_cast<long double>(loop_step);

    run_phase = PHASE_CLOSE;
    current_segment = 0;
    drim_check_extracted(0);
    current_segment = 1;
    itool_fft_close("stdout", 0);

    run_phase = PHASE_EXIT;
    run_exit(0);
}
