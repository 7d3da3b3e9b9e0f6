// The unchanged step of a small linear model carried by its caller's loop, its state held in registers.
#ifndef TAVO_USER_DRIM_FUSED_H
#define TAVO_USER_DRIM_FUSED_H

#include <emmintrin.h>

#include "drim_column.h"
#include "drim_model.h"

// The contract of a fused loop, for a model of A linear outputs, N states, M
// input columns (no unit input) and P parameters:
//
// - Between enter() and leave() the loop owns the model's state x (each
//   element in both lanes of its register, as the products take it), its
//   held inputs u_old (the same) and its outputs y, in values of its own; the
//   instance's x, u, u_old, output_values and output targets, and the
//   caller's copy of the outputs, are stale until leave().
// - Each pass, unchanged() tells, reading h and every parameter through its
//   pointer, whether DRIM_STEP_Tplus would find nothing changed. When it does,
//   step() makes both halves with the operations of the general path in their
//   order (PHI x and drim_B u_old formed, then added; C x and D u formed, then
//   added), so every output bit is the same. When it does not, the loop calls
//   leave(), the general step (drim_step or duser_drim), then enter(), which
//   copies the new build's matrices.
// - The first pass of a run always takes the general step: enter() on an
//   instance that has not built yet, or on one that cannot be fused (other
//   sizes, a unit input, parameter passes, extra parameters), makes
//   unchanged() false.
// - The values stay in registers only while none of them lives across a
//   call: a loop makes its calls through routines that take them and give
//   them back.
//
// The matrices are copied at enter() into aligned storage whose columns start
// on whole pairs, so that their loads fold into the multiplies.
template <int A, int N, int M, int P>
struct DrimFused {
    static constexpr int LDN = (N + 1) / 2 * 2;
    static constexpr int LDA = (A + 1) / 2 * 2;
    static constexpr int LDP = (P + 1) / 2 * 2;

    alignas(16) double phi[N * LDN];
    alignas(16) double drim_b[M * LDN];
    alignas(16) double c[N * LDA];
    alignas(16) double d[M * LDA];
    alignas(16) double raw[LDP];  // raw_values of the build
    double h;                     // the step of the build
    const double* h_source;
    double* const* sources;  // the parameter pointers
    const double* block;     // sources[0] when the parameters are P consecutive doubles, else null
    bool usable;

    // The state, held inputs and outputs of the instance, and its matrices.
    DRIM_INLINE void enter(const DrimInstance* s, DrimLanes<N>& x, DrimLanes<M>& u_old, DrimColumn<A>& y) {
        copy_build(s);
        x = drim_lanes<N>(s->x.data());
        u_old = drim_lanes<M>(s->u_old.data());
        y = drim_load_column<A>(s->output_values);
    }

    // Whether the second half of the next step would find nothing changed:
    // h and the parameters compared as the change detection compares them.
    DRIM_INLINE bool unchanged() const {
        if (!usable || !(*h_source == h)) return false;
        __m128d differ = _mm_setzero_pd();
        if (block) {
            // The same values read as pairs: sources[i] is block + i.
#pragma GCC unroll 16
            for (int i = 0; i + 2 <= P; i += 2)
                differ = _mm_or_pd(differ, _mm_cmpneq_pd(_mm_loadu_pd(block + i), _mm_load_pd(raw + i)));
            if (P % 2) differ = _mm_or_pd(differ, _mm_cmpneq_sd(_mm_load_sd(block + P - 1), _mm_load_sd(raw + P - 1)));
        } else {
#pragma GCC unroll 16
            for (int i = 0; i + 2 <= P; i += 2) {
                const __m128d v = _mm_loadh_pd(_mm_load_sd(sources[i]), sources[i + 1]);
                differ = _mm_or_pd(differ, _mm_cmpneq_pd(v, _mm_load_pd(raw + i)));
            }
            if (P % 2)
                differ = _mm_or_pd(differ, _mm_cmpneq_sd(_mm_load_sd(sources[P - 1]), _mm_load_sd(raw + P - 1)));
        }
        return _mm_movemask_pd(differ) == 0;
    }

    // Both halves of an unchanged step: x <- PHI x + drim_B u_old; u_old <- u
    // (the inputs latched, each in both lanes); returns y = C x + D u_old.
    DRIM_INLINE DrimColumn<A> step(DrimLanes<N>& x, DrimLanes<M>& u_old, const DrimLanes<M>& u) const {
        const DrimColumn<N> first = drim_product_aligned<N, N, LDN>(phi, x);
        const DrimColumn<N> second = drim_product_aligned<N, M, LDN>(drim_b, u_old);
        x = drim_lanes<N>(drim_add<N>(first, second));
        const DrimColumn<A> cx = drim_product_aligned<A, N, LDA>(c, x);
        u_old = u;
        return drim_add<A>(cx, drim_product_aligned<A, M, LDA>(d, u_old));
    }

    // Hands the state back: the instance as its own unchanged steps would
    // have left it, and outputs (the caller's copy of the published outputs,
    // as drim_step makes it) <- y.
    DRIM_INLINE void leave(DrimInstance* s, const DrimLanes<N>& x, const DrimLanes<M>& u_old, const DrimColumn<A>& y,
                           double* outputs) const {
        double* state = s->x.data();
#pragma GCC unroll 8
        for (int i = 0; i < N; ++i) _mm_store_sd(state + i, x.lane[i]);
        double* u = s->u.data();
        double* held = s->u_old.data();
#pragma GCC unroll 8
        for (int i = 0; i < M; ++i) {
            _mm_store_sd(u + i, u_old.lane[i]);
            _mm_store_sd(held + i, u_old.lane[i]);
        }
        drim_store_column<A>(s->output_values, y);
        drim_scatter_column<A>(s->output_targets, y);
        drim_store_column<A>(outputs, y);
        s->input_part_current = 0;
        s->last_passes = 0;
        s->last_flags = 0;
    }

    // Out of line: it runs once a build.
    __attribute__((noinline)) void copy_build(const DrimInstance* s) {
        usable = s->kernel != nullptr && s->a == A && s->n == N && s->m == M && s->unit_input == 0 &&
                 s->input_count == M && s->parameter_count == P && s->extra_count == 0 && s->extra_bound == 0 &&
                 s->max_iterations == 0 && s->pending_flags == 0;
        if (!usable) return;
        copy_columns<N, N, LDN>(phi, s->PHI.data());
        copy_columns<N, M, LDN>(drim_b, s->drim_B.data());
        copy_columns<A, N, LDA>(c, s->C.data());
        copy_columns<A, M, LDA>(d, s->D.data());
        for (int i = 0; i < LDP; ++i) raw[i] = i < P ? s->raw_values[i] : 0.0;
        h = s->h;
        h_source = s->h_source;
        sources = s->parameter_sources;
        block = sources[0];
        for (int i = 1; i < P; ++i)
            if (sources[i] != sources[0] + i) block = nullptr;
    }

    // An R x K column-major matrix into columns LD apart (the padding 0).
    template <int R, int K, int LD>
    static void copy_columns(double* to, const double* from) {
        for (int j = 0; j < K; ++j)
            for (int i = 0; i < LD; ++i) to[j * LD + i] = i < R ? from[j * R + i] : 0.0;
    }
};

#endif
