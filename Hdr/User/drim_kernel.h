// Unchanged-step products compiled for the small model sizes, in the order of the general path.
#ifndef TAVO_USER_DRIM_KERNEL_H
#define TAVO_USER_DRIM_KERNEL_H

struct DrimInstance;

// The two products of an unchanged step for one combination of sizes. Each
// gives bit for bit what the general matrix-vector products give: every
// element is summed from 0 over the columns in order, and the two products
// are added after both are formed.
// The product C x is kept in the instance's work_a1, so that the second half
// of an unchanged step, whose x and C are those of the first, reuses it.
struct DrimKernel {
    // x <- PHI x + drim_B u_old, then the outputs of the new x
    void (*state_update_and_outputs)(DrimInstance* instance);
    // y_lin <- C x + D u_old; y(i) <- y_lin(i)
    void (*linear_outputs)(DrimInstance* instance);
    // the same, with the C x of the last evaluation
    void (*linear_outputs_same_state)(DrimInstance* instance);
};

// The kernel for the instance's sizes when it has states, only linear outputs
// and sizes within the compiled range; otherwise null (the general path).
const DrimKernel* drim_find_kernel(const DrimInstance* instance);

#endif
