// The discretised state-space step in two halves, the rebuild on a change, and the matrix operations they use.
#ifndef TAVO_USER_DRIM_STEP_H
#define TAVO_USER_DRIM_STEP_H

#include "drim_kernel.h"
#include "drim_model.h"

// Moves x over the step with the inputs held (x <- PHI x + drim_B u_old),
// evaluates and publishes the outputs. Allocates nothing.
void DRIM_STEP_Tminus(DrimInstance* instance);

// Latches the inputs, advances the hold-error state, detects a change of the
// step or of a parameter, rebuilds and discretises on a change, runs the
// parameter passes, then evaluates and publishes the outputs. Allocates
// nothing once the instance exists (a model of more than 16 states excepted:
// its matrix exponential takes working storage).
void DRIM_STEP_Tplus(DrimInstance* instance);

// One step: DRIM_STEP_Tminus, then DRIM_STEP_Tplus, then outputs[j] <-
// *output_targets[j] for every output. A step in which nothing changed takes
// one pass through the compiled kernel, which does not form the first half's
// outputs and copies the second half's from its registers; so the output
// targets must be distinct and not among the instance's input, step or
// parameter sources (as in every duser_drim binding).
// The unchanged step is tried inline, so that a caller's loop reaches the
// kernel without the calls in between.
void drim_step_general(DrimInstance* instance, double* outputs);
inline void drim_step(DrimInstance* instance, double* outputs) {
    if (instance->kernel && instance->kernel->unchanged_step(instance, outputs)) return;
    drim_step_general(instance, outputs);
}

// Output evaluation into output_values; the hold-error positions are left alone.
void drim_evaluate_outputs(DrimInstance* instance);
// *output_targets[i] <- y(i) for every output.
void drim_publish_outputs(DrimInstance* instance);
// 0.5 * sum of ESE(i) * ((W_X x + W_U u_old)(i))^2 over the k elements.
double drim_stored_energy(DrimInstance* instance);
// PHI <- exp(A h); drim_B; drim_BE when the model has hold-error outputs.
void drim_discretise(DrimInstance* instance);
// result <- exp(a h) (a square), through working storage of fixed size for
// up to 16 rows; the same bits as exp of the dynamic matrix.
void drim_matrix_exp(const Eigen::MatrixXd& a, double h, Eigen::MatrixXd& result);

#endif
