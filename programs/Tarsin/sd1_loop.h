// What the fused loops of the sigma-delta netlist's builds share: the model's fused step and what a pass holds.
#ifndef TAVO_SD1_LOOP_H
#define TAVO_SD1_LOOP_H

#include "User/drim.h"
#include "User/drim_fused.h"

// The fused step of the netlist's model (3 outputs, 5 states, 3 inputs, 10
// parameters).
typedef DrimFused<3, 5, 3, 10> Sd1Fused;

// What a loop carries from pass to pass in registers: the model's state
// advanced one half-step (the contract of DrimFused) and the oscillator's two
// registers. The loop's calls go through routines that take and give it
// back, so that none of it lives across a call.
struct Sd1LoopHeld {
    DrimLanes<5> x;
    long double s_cur, s_prev;
};

// Whether the netlist's slots 1, 2 and 3 are resolved to the outputs V(Out),
// V(B) and V(A) of instance 0 (outputs 0, 2 and 1, its keyword table), so
// that an unchanged step may take them from the outputs it forms.
inline bool sd1_outputs_held() {
    return drim_slot_reads(1, 0, 0) && drim_slot_reads(2, 0, 2) && drim_slot_reads(3, 0, 1);
}

#endif
