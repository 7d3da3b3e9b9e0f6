// Unchanged-step products compiled for the small model sizes, in the order of the general path.
#ifndef TAVO_USER_DRIM_KERNEL_H
#define TAVO_USER_DRIM_KERNEL_H

struct DrimInstance;

// The step of a small model with only linear outputs, for one combination of
// sizes. Each gives bit for bit what the general matrix-vector products give:
// every element is summed from 0 over the columns in order, and the two
// products of a sum are added after both are formed.
// Two products are kept for reuse: C x in work_a1, for the second half of an
// unchanged step, whose x and C are those of the first; and D u_old in
// work_a2 while input_part_current is set, for the first half of the next
// step, whose D and u_old are those of the last evaluation unless a latch or
// a rebuild came in between (each clears the mark).
struct DrimKernel {
    // x <- PHI x + drim_B u_old, then the outputs of the new x, published
    void (*first_half)(DrimInstance* instance);
    // y <- C x + D u_old (y_lin, a working vector of the general
    // evaluation that nothing else reads, is left alone)
    void (*linear_outputs)(DrimInstance* instance);
    // the same, with the C x of the last evaluation
    void (*linear_outputs_same_state)(DrimInstance* instance);
    // The second half when nothing changed (drim_nothing_changed): latch,
    // u_old <- u, the outputs with the kept C x, published.
    // False, with nothing done, when something changed.
    bool (*unchanged_second_half)(DrimInstance* instance);
    // Both halves when nothing changed, or false with nothing done; the
    // published outputs also go to copy. The outputs of the first half are
    // not formed: the second half overwrites them before anyone reads them,
    // as long as the output targets are not among the step's sources.
    bool (*unchanged_step)(DrimInstance* instance, double* copy);
};

// The kernel for the instance's sizes when it has states, only linear outputs
// and sizes within the compiled range; otherwise null (the general path).
const DrimKernel* drim_find_kernel(const DrimInstance* instance);

#endif
