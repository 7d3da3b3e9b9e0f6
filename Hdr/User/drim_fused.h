// The unchanged step of a small linear model carried by its caller's loop, its state held in registers.
#ifndef TAVO_USER_DRIM_FUSED_H
#define TAVO_USER_DRIM_FUSED_H

#include <emmintrin.h>

#include "drim_column.h"
#include "drim_model.h"
#include "drim_unchanged.h"

// The contract of a fused loop, for a model of A linear outputs, N states, M
// input columns (no unit input) and P parameters:
//
// - An unchanged step forms y = C x + D u and, on the same x and u, the state
//   that the next step's first half forms, PHI x + drim_B u: the rows of PHI
//   and C stacked, and those of drim_B and D, so that one product of each
//   serves both. Every row is formed as the general path forms it, with one
//   difference that changes no bit: the general path sums both products from
//   0 and then adds them; here the product over x is summed from its first
//   term (drim_product_unstarted), the product over u from 0, and then the
//   two are added. Only the advance of x is made one half-step early, with
//   the matrices that the next first half would use (a build happens in a
//   second half, after it).
// - Between enter() and leave() the loop holds that advanced state, each
//   element in both lanes of its register as the products take it. The
//   instance's x, u, u_old, output_values and output targets, and the
//   caller's copy of the outputs, are stale until leave(), which also marks
//   the instance's kept D u_old as stale.
// - Each pass, unchanged() tells, reading h and every parameter through its
//   pointer, whether DRIM_STEP_Tplus would find nothing changed. When it
//   does, step() makes the pass; when it does not, the loop calls leave(), the
//   general step (drim_step or duser_drim), then enter(), which copies the
//   new build's matrices.
// - enter() on an instance that cannot be fused (one that has not built yet,
//   or of other sizes, with a unit input, parameter passes or extra
//   parameters) reads nothing of it but its sizes and flags: unchanged() is
//   then false and leave() does nothing, so the first pass of a run always
//   takes the general step.
// - The held state stays in registers only while it does not live across a
//   call: a loop makes its calls through routines that take it and give it
//   back.
//
// The matrices are copied at enter() into aligned storage whose columns start
// on whole pairs, so that their loads fold into the multiplies.
template <int A, int N, int M, int P>
struct DrimFused {
    static_assert(M >= 1, "the product over u starts from 0");
    static constexpr int ROWS = N + A;                // the stacked rows: the state, then the outputs
    static constexpr int LDS = (ROWS + 1) / 2 * 2;    // column stride of the stacked matrices
    static constexpr int LDP = (P + 1) / 2 * 2;

    alignas(16) double over_x[N * LDS];  // PHI over C
    alignas(16) double over_u[M * LDS];  // drim_B over D
    alignas(16) double raw[LDP];         // raw_values of the build
    double state[N];                     // x of the last step (before the held advance)
    double inputs[M];                    // u of the last step
    double h;                            // the step of the build
    const double* h_source;
    double* const* sources;  // the parameter pointers
    const double* block;     // sources[0] when the parameters are P consecutive doubles, else null
    bool usable;

    // The matrices of the instance's build, and the advance of its state.
    DRIM_INLINE void enter(const DrimInstance* s, DrimLanes<N>& x) {
        copy_build(s);
        if (!usable) {
            // Its x and u_old may be of other sizes, its matrices not built.
            for (int i = 0; i < N; ++i) x.lane[i] = _mm_setzero_pd();
            return;
        }
        for (int i = 0; i < N; ++i) state[i] = s->x(i, 0);
        for (int i = 0; i < M; ++i) inputs[i] = s->u_old(i, 0);
        x = advanced(stacked(drim_lanes<N>(state), drim_lanes<M>(inputs)));
    }

    // Whether the second half of the next step would find nothing changed:
    // h and the parameters compared as the change detection compares them.
    // For a block of parameters one branch: h joins their comparisons (an
    // instance that cannot be fused holds h as a NaN, which compares unequal
    // to every step).
    DRIM_INLINE bool unchanged() const {
        __m128d differ = _mm_cmpneq_sd(_mm_load_sd(h_source), _mm_load_sd(&h));
        if (!block) return _mm_movemask_pd(differ) == 0 && scattered_unchanged();
        // The same values read as pairs: sources[i] is block + i.
#pragma GCC unroll 16
        for (int i = 0; i + 2 <= P; i += 2)
            differ = _mm_or_pd(differ, _mm_cmpneq_pd(_mm_loadu_pd(block + i), _mm_load_pd(raw + i)));
        if (P % 2) differ = _mm_or_pd(differ, _mm_cmpneq_sd(_mm_load_sd(block + P - 1), _mm_load_sd(raw + P - 1)));
        return _mm_movemask_pd(differ) == 0;
    }

    // unchanged() for parameters that are not one block, each read through its
    // own pointer. Out of line, so that the loads of the block's comparisons
    // stay folded into them.
    __attribute__((noinline)) bool scattered_unchanged() const { return drim_same_parameters(sources, raw, P); }

    // The rest of an unchanged step once its inputs u are latched (each in
    // both lanes): x, the advanced state held, is the step's state; returns
    // the stacked rows, y from row N on (output()), and holds the next
    // advance.
    DRIM_INLINE DrimColumn<ROWS> step(DrimLanes<N>& x, const DrimLanes<M>& u) {
#pragma GCC unroll 8
        for (int i = 0; i < N; ++i) _mm_store_sd(state + i, x.lane[i]);
#pragma GCC unroll 8
        for (int i = 0; i < M; ++i) _mm_store_sd(inputs + i, u.lane[i]);
        const DrimColumn<ROWS> rows = stacked(x, u);
        x = advanced(rows);
        return rows;
    }

    // Output I of the stacked rows of a step.
    template <int I>
    static DRIM_INLINE double output(const DrimColumn<ROWS>& rows) {
        return drim_element<N + I>(rows);
    }

    // Hands the state back: the instance as its own unchanged steps would
    // have left it, and outputs (the caller's copy of the published outputs,
    // as drim_step makes it) <- y of the last step, formed again.
    DRIM_INLINE void leave(DrimInstance* s, double* outputs) const {
        if (!usable) return;  // no step was fused since enter()
        const DrimColumn<ROWS> rows = stacked(drim_lanes<N>(state), drim_lanes<M>(inputs));
        double y[ROWS];
        drim_store_column<ROWS>(y, rows);
        for (int i = 0; i < N; ++i) s->x(i, 0) = state[i];
        for (int i = 0; i < M; ++i) s->u(i, 0) = s->u_old(i, 0) = inputs[i];
        for (int i = 0; i < A; ++i) {
            s->output_values[i] = y[N + i];
            *s->output_targets[i] = y[N + i];
            outputs[i] = y[N + i];
        }
        s->input_part_current = 0;
        s->last_passes = 0;
        s->last_flags = 0;
    }

    // Rows 0 to N-1: PHI x + drim_B u; rows N on: C x + D u. In every row the
    // product over x is summed from its first term, the product over u from
    // 0, then the first is added to the second. The product over x waits for
    // the held state, so it is the one spared the start from 0; the product
    // over u must keep it (drim_product_unstarted).
    DRIM_INLINE DrimColumn<ROWS> stacked(const DrimLanes<N>& x, const DrimLanes<M>& u) const {
        const DrimColumn<ROWS> first = drim_product_unstarted<ROWS, N, LDS>(over_x, x);
        const DrimColumn<ROWS> second = drim_product_aligned<ROWS, M, LDS>(over_u, u);
        return drim_add<ROWS>(first, second);
    }

    // The state rows of a stacked result, each in both lanes.
    static DRIM_INLINE DrimLanes<N> advanced(const DrimColumn<ROWS>& rows) {
        DrimLanes<N> l;
#pragma GCC unroll 8
        for (int j = 0; j < N; ++j)
            l.lane[j] = j % 2 ? _mm_unpackhi_pd(rows.pair[j / 2], rows.pair[j / 2])
                              : _mm_unpacklo_pd(rows.pair[j / 2], rows.pair[j / 2]);
        return l;
    }

    // Out of line: it runs once a build.
    __attribute__((noinline)) void copy_build(const DrimInstance* s) {
        usable = s->kernel != nullptr && s->a == A && s->n == N && s->m == M && s->unit_input == 0 &&
                 s->input_count == M && s->parameter_count == P && s->extra_count == 0 && s->extra_bound == 0 &&
                 s->max_iterations == 0 && s->pending_flags == 0;
        if (!usable) {
            h = __builtin_nan("");
            h_source = &h;
            for (int i = 0; i < LDP; ++i) raw[i] = 0.0;
            block = raw;  // read, but h already differs
            return;
        }
        stack_columns<N>(over_x, s->PHI.data(), s->C.data());
        stack_columns<M>(over_u, s->drim_B.data(), s->D.data());
        for (int i = 0; i < LDP; ++i) raw[i] = i < P ? s->raw_values[i] : 0.0;
        h = s->h;
        h_source = s->h_source;
        sources = s->parameter_sources;
        block = sources[0];
        for (int i = 1; i < P; ++i)
            if (sources[i] != sources[0] + i) block = nullptr;
    }

    // Column j of the N x K upper and A x K lower column-major matrices into
    // column j of to, LDS apart (the padding 0).
    template <int K>
    static void stack_columns(double* to, const double* upper, const double* lower) {
        for (int j = 0; j < K; ++j) {
            double* column = to + j * LDS;
            for (int i = 0; i < N; ++i) column[i] = upper[j * N + i];
            for (int i = 0; i < A; ++i) column[N + i] = lower[j * A + i];
            for (int i = ROWS; i < LDS; ++i) column[i] = 0.0;
        }
    }
};

#endif
