// The user function duser_drim: binding of model instances to the netlist, output slots and the checks of a call.
#ifndef TAVO_USER_DRIM_H
#define TAVO_USER_DRIM_H

#include <cstdint>

#include "drim_model.h"
#include "drim_step.h"
#include "Resource/ganging.h"

constexpr int DRIM_MAX_INSTANCES = 4;
constexpr int DRIM_MAX_INPUTS = 12;
constexpr int DRIM_MAX_OUTPUTS = 64;  // arrays of 64; at most 63 outputs are accepted
constexpr int DRIM_SLOT_COUNT = 64;   // output slots 0 to 63 (slot 0 is the model call)
constexpr int DRIM_TAG_CAPACITY = DRIM_MAX_INSTANCES + DRIM_SLOT_COUNT;

// How one instance is bound to the netlist.
struct DrimBinding {
    char function_name[128];  // "<name>()"
    PointerArray* pointer_array;
    double h;  // the step in seconds; the instance's h_source
    double* inputs[DRIM_MAX_INPUTS];
    double* targets[DRIM_MAX_OUTPUTS];
    double target_values[DRIM_MAX_OUTPUTS];
    std::int32_t segment;
    std::int32_t slot_output[DRIM_SLOT_COUNT];
};

extern DrimInstance* drim_instances[DRIM_MAX_INSTANCES];
extern double drim_outputs[DRIM_MAX_INSTANCES][DRIM_MAX_OUTPUTS];
extern DrimBinding drim_bindings[DRIM_MAX_INSTANCES];
extern std::int32_t drim_tag_count;
extern std::int32_t drim_tags[DRIM_TAG_CAPACITY];
extern std::int32_t drim_extracted[DRIM_MAX_INSTANCES];
extern std::int32_t drim_slot_resolved[DRIM_SLOT_COUNT];
extern double* drim_slot_value[DRIM_SLOT_COUNT];

// A program of a single rate sets its build-constant step (s) here before
// the checks and the registration; 0 (the default) takes the step from FSL of
// current_segment and lets drim_check_options test that entry.
extern double drim_fixed_step;
// 0 for a program generated without the model report at registration.
extern int drim_model_report;

// Phase 4: the options of the model call (table entry call).
void drim_check_options(std::int32_t call);

// Phase 4: builds the model with its factory and binds it as instance
// 0..3 with input_count of the twelve input sources, the parameter array and
// the segment's step; checks inputs, outputs and parameters; prints the model
// report.
void drim_register_instance(std::int32_t input_count, const char* name, DrimModelFactory factory,
                            PointerArray* pointer_array, double* input1, double* input2, double* input3,
                            double* input4, double* input5, double* input6, double* input7, double* input8,
                            double* input9, double* input10, double* input11, double* input12,
                            std::int32_t instance);


// The value of an output slot; the first read resolves the slot through the
// keyword table and caches it. The cached read is inline, as it runs once per
// slot and step.
double drim_output_resolve(std::int32_t handle, std::int32_t slot);
inline double drim_output(std::int32_t handle, std::int32_t slot) {
    if (static_cast<std::uint32_t>(slot) < static_cast<std::uint32_t>(DRIM_SLOT_COUNT) && drim_slot_resolved[slot])
        return *drim_slot_value[slot];
    return drim_output_resolve(handle, slot);
}
std::int32_t drim_find_output(std::int32_t instance, std::int32_t slot);
// Whether the slot is resolved to output `output` of the instance, so that
// drim_output(handle, slot) gives drim_outputs[instance][output]: a loop that
// holds the instance's outputs itself may then take that one instead.
inline bool drim_slot_reads(std::int32_t slot, std::int32_t instance, std::int32_t output) {
    return drim_slot_resolved[slot] && drim_slot_value[slot] == &drim_outputs[instance][output];
}

void drim_check_parameters(PointerArray* pointer_array, std::int32_t instance);
std::uint32_t drim_check_tag(std::uint32_t instance, std::int32_t slot);
[[noreturn]] void drim_tag_error(std::uint32_t instance, std::int32_t slot);
[[noreturn]] void drim_input_count_error(std::int32_t instance, std::int32_t count);
// Phase 6: warns when no output of the instance was ever read.
void drim_check_extracted(std::int32_t instance);
void drim_reset_slot(std::int32_t slot);

// The registered instance, or the report of a number outside the table or
// of an instance never registered (the run ends).
DrimInstance* drim_registered_instance(std::int32_t instance);
// The report of a number outside the table or of an instance never
// registered; the run ends.
[[noreturn]] void drim_unregistered_error(std::int32_t instance);

// One simulation step of the instance (both halves); its outputs are copied
// into its row of drim_outputs. Returns the handle, instance + 1. Inline, with
// the look-up of a registered instance in front, as it runs on every step.
inline double duser_drim(std::int32_t instance) {
    DrimInstance* s =
        static_cast<std::uint32_t>(instance) < static_cast<std::uint32_t>(DRIM_MAX_INSTANCES) ? drim_instances[instance]
                                                                                              : nullptr;
    if (s == nullptr) drim_unregistered_error(instance);
    drim_step(s, drim_outputs[instance]);  // the targets are the binding's own target_values
    return instance + 1;
}

#endif
