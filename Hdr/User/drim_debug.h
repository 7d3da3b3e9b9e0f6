// Readable reports of a registered model instance: the model report and the trace printers.
#ifndef TAVO_USER_DRIM_DEBUG_H
#define TAVO_USER_DRIM_DEBUG_H

#include <cstdint>

// All print through f2printf to the standard error stream and the log, and
// read the bound pointers: call them only after registration.
void drim_debug_model(std::int32_t instance);
void drim_debug_rate(std::int32_t instance);
void drim_debug_parameter(std::int32_t parameter, std::int32_t instance);
void drim_debug_loop(std::int32_t instance);
// type 1: before DRIM_STEP_Tminus, 2: between the halves, 3: after
// DRIM_STEP_Tplus, 0: no marker; each then lists the parameters. Any other
// type prints nothing.
void drim_debug_step(std::int32_t instance, std::int32_t type);
void drim_debug_input(std::int32_t input, std::int32_t instance);
void drim_debug_output(std::int32_t output, std::int32_t instance);
void drim_debug_inputs(std::int32_t instance);
void drim_debug_outputs(std::int32_t instance);

#endif
