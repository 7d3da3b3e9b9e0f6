// What the loops of the sigma-delta netlist's builds share: the model's fused step, what a pass holds and the pass itself.
#ifndef TAVO_SD1_LOOP_H
#define TAVO_SD1_LOOP_H

#include <cstdint>

#include "Resource/simulator.h"
#include "User/drim.h"
#include "User/drim_fused.h"
#include "sd1_netlist.h"
#include "sd1_state.h"
#include "tavo.h"

// The fused step of the netlist's model (3 outputs, 5 states, 3 inputs, 10
// parameters).
typedef DrimFused<3, 5, 3, 10> Sd1Fused;

// What a loop carries from pass to pass in registers: the model's state
// advanced one half-step (the contract of DrimFused), the oscillator's two
// registers and its coefficient, the comparator's decision (sd1 keeps its
// copy for the readers outside the loop) and whether the slots read the
// outputs the fused step forms. The loop's calls go through routines that
// take and give it back, so that none of it lives across a call.
struct Sd1LoopHeld {
    DrimLanes<5> x;
    long double s_cur, s_prev;
    long double osc_coefficient;
    std::int64_t comparator;
    bool outputs_held;
};

// Whether the netlist's slots 1, 2 and 3 are resolved to the outputs V(Out),
// V(B) and V(A) of instance 0 (outputs 0, 2 and 1, its keyword table), so
// that an unchanged step may take them from the outputs it forms.
inline bool sd1_outputs_held() {
    return drim_slot_reads(1, 0, 0) && drim_slot_reads(2, 0, 2) && drim_slot_reads(3, 0, 1);
}

// What a build of the netlist gives the loop, as the static members of a type:
//   step_seconds        the loop's step (a double): simulator_time is the
//                       index times it
//   model_step()        the general step of instance 0; gives the model handle
//   negative_feedback() the multiplexer's output for control 1

// simulator_index and simulator_time of the pass at step.
template <class Build>
DRIM_INLINE void sd1_form_index(std::int64_t step) {
    simulator_index = static_cast<long double>(step);
    simulator_time = static_cast<long double>(step) * Build::step_seconds;
}

// The pass's reads of slots 1, 2 and 3 (V(Out), V(B), V(A)) into the netlist
// variables, and the comparator's decision on V(Out), held and in sd1.
DRIM_INLINE void sd1_take_outputs(Sd1LoopHeld& held, double vout, double vb, double va) {
    sd1.out_vout = vout;
    held.comparator = vout >= sd1.threshold ? 1 : 0;
    sd1.comparator = held.comparator;
    sd1.out_vb = vb;
    sd1.out_va = va;
}

// The model's general step, the reads of the output slots and the comparator,
// for a pass in which the fused step cannot serve (a change, a slot not yet
// resolved). Out of line, taking and giving back what the loop holds.
template <class Build>
__attribute__((noinline)) Sd1LoopHeld sd1_general_model_step(Sd1LoopHeld held, Sd1Fused& fused, std::int64_t step) {
    DrimInstance* const model = drim_instances[0];
    fused.leave(model, drim_outputs[0]);
    sd1_form_index<Build>(step);
    sd1.model_handle = Build::model_step();
    const std::int32_t handle = static_cast<std::int32_t>(sd1.model_handle);
    const double vout = drim_output(handle, 1);
    const double vb = drim_output(handle, 2);
    const double va = drim_output(handle, 3);
    sd1_take_outputs(held, vout, vb, va);
    fused.enter(model, held.x);
    held.outputs_held = sd1_outputs_held();
    return held;
}

// The loop's start: the oscillator and the decision taken from sd1, the
// model's state handed to the fused step; the first pass takes the general
// step. Inline, as are the loop's other helpers, so that the held values never
// have their address taken.
DRIM_INLINE Sd1LoopHeld sd1_loop_enter(Sd1Fused& fused) {
    Sd1LoopHeld held;
    held.s_cur = sd1.s_cur;
    held.s_prev = sd1.s_prev;
    held.osc_coefficient = sd1.osc_coefficient;
    held.comparator = sd1.comparator;
    held.outputs_held = false;
    fused.enter(drim_instances[0], held.x);
    return held;
}

// The loop's end after the pass before step: the model's state and the
// oscillator handed back, simulator_index and simulator_time those after it.
template <class Build>
DRIM_INLINE void sd1_loop_leave(const Sd1Fused& fused, const Sd1LoopHeld& held, std::int64_t step) {
    fused.leave(drim_instances[0], drim_outputs[0]);
    sd1.s_cur = held.s_cur;
    sd1.s_prev = held.s_prev;
    simulator_index = static_cast<long double>(step);
    simulator_time = static_cast<long double>(step - 1) * Build::step_seconds;  // that of the last pass
}

// The pass at step from the multiplexer's control to the comparator, in
// netlist order: the control (the previous pass's decision), the clock's
// count, the oscillator (the signal is its value before the advance), the
// clock's phase and the switches, the multiplexer, the model step and its
// output slots, the decision. Gives the control of the pass.
template <class Build>
DRIM_INLINE std::int64_t sd1_model_pass(Sd1LoopHeld& held, Sd1Fused& fused, std::int64_t step) {
    const std::int64_t mux_control = held.comparator;
    sd1.mux_control = mux_control;
    sd1.clock_counter = sd1.clock_counter + 1;
    const long double s_now = held.s_cur;
    held.s_cur = held.osc_coefficient * s_now - held.s_prev;
    held.s_prev = s_now;
    sd1.signal = static_cast<double>(sd1.amplitude * s_now);
    if (sd1.clock_counter >= sd1.clock_period) {
        sd1.phase_index = sd1.phase_index + 1;
        sd1.clock_counter = 0;
        if (sd1.phase_index > 1) sd1.phase_index = sd1.phase_reset;
    }
    sd1.switch_state = sd1.switch_table[sd1.phase_index];
    const bool first_phase = sd1.switch_state == 0;
    sd1.Phi1 = first_phase ? sd1.switch_closed : sd1.switch_open;
    sd1.Phi2 = first_phase ? sd1.switch_open : sd1.switch_closed;
    if (static_cast<std::uint64_t>(mux_control) > 1) {
        sd1_form_index<Build>(step);
        sd1_mux_error(mux_control);
    }
    sd1.feedback = mux_control == 0 ? sd1.mux_input : Build::negative_feedback();
    // While the slots read the model's outputs (sd1_outputs_held), an
    // unchanged step takes them from the outputs it forms. It is nearly every
    // pass, and laid out as the straight path.
    if (__builtin_expect(held.outputs_held && fused.unchanged(), 1)) {
        // the model step, its inputs in call order
        const DrimColumn<Sd1Fused::ROWS> rows = fused.step(
            held.x,
            DrimLanes<3>{{_mm_set1_pd(sd1.offset), _mm_set1_pd(sd1.feedback), _mm_set1_pd(sd1.signal)}});
        sd1.model_handle = 1.0;
        sd1_take_outputs(held, Sd1Fused::output<0>(rows), Sd1Fused::output<2>(rows), Sd1Fused::output<1>(rows));
    } else {
        held = sd1_general_model_step<Build>(held, fused, step);
    }
    return mux_control;
}

// The end-of-run test of a pass: a tool that reached the packets requested
// ends the run (tool_index, the next packet, the trigger) and restarts the
// run-local counter.
DRIM_INLINE void sd1_end_of_run(ToolControl* tool, std::int64_t& loop_step) {
    if (tool->result >= packets_requested) {
        tool_index = packets_requested;
        packets_requested = packets_requested + 1;
        tool->trigger = 1;
        loop_step = -1;
    }
}

#endif
