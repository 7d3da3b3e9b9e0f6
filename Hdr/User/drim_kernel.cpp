// Unchanged-step products compiled for the small model sizes, in the order of the general path.
#include "drim_kernel.h"

#include <array>
#include <cstddef>
#include <utility>

#include "drim_column.h"
#include "drim_model.h"
#include "drim_unchanged.h"

namespace {

constexpr int MAX_N = 6;  // states
constexpr int MAX_M = 4;  // input columns
constexpr int MAX_A = 4;  // linear outputs

// D u_old for the lanes of u_old, kept in work_a2 and marked current.
template <int A, int M>
DRIM_INLINE DrimColumn<A> input_part(DrimInstance* s, const DrimLanes<M>& u_old) {
    const DrimColumn<A> du = drim_product<A, M>(s->D.data(), u_old);
    drim_store_column<A>(s->work_a2.data(), du);
    s->input_part_current = 1;
    return du;
}

// D u_old, taken from work_a2 while D and u_old are those it was formed from.
template <int A, int M>
DRIM_INLINE DrimColumn<A> current_input_part(DrimInstance* s) {
    if (s->input_part_current) return drim_load_column<A>(s->work_a2.data());
    return input_part<A, M>(s, drim_lanes<M>(s->u_old.data()));
}

// C x for x held in registers, kept in work_a1.
template <int A, int N>
DRIM_INLINE DrimColumn<A> state_part(DrimInstance* s, const DrimColumn<N>& x) {
    const DrimColumn<A> cx = drim_product<A, N>(s->C.data(), drim_lanes<N>(x));
    drim_store_column<A>(s->work_a1.data(), cx);
    return cx;
}

// PHI x + drim_B u_old for the x in the instance: both products formed, then added.
template <int N, int M>
DRIM_INLINE DrimColumn<N> advanced_state(DrimInstance* s, const DrimLanes<M>& u_old) {
    const DrimColumn<N> x = drim_load_column<N>(s->x.data());
    const DrimColumn<N> first = drim_product<N, N>(s->PHI.data(), drim_lanes<N>(x));
    const DrimColumn<N> second = drim_product<N, M>(s->drim_B.data(), u_old);
    return drim_add<N>(first, second);
}

// y <- cx + du, published when asked. y_lin, a working vector of the general
// evaluation that nothing else reads, is not written.
template <int A>
DRIM_INLINE void linear_result(DrimInstance* s, const DrimColumn<A>& cx, const DrimColumn<A>& du, bool publish) {
    const DrimColumn<A> y = drim_add<A>(cx, du);
    drim_store_column<A>(s->output_values, y);
    if (publish) drim_scatter_column<A>(s->output_targets, y);
}

// u(i) <- *input_sources[i] (the unit column keeps its 1.0), u_old <- u,
// both element by element as the general path writes them; returns the
// lanes of the new u_old.
template <int M>
DRIM_INLINE DrimLanes<M> latch(DrimInstance* s) {
    double* u = s->u.data();
    double* u_old = s->u_old.data();
    double* const* sources = s->input_sources;
    const int count = s->input_count;
    DrimLanes<M> lanes;
#pragma GCC unroll 8
    for (int i = 0; i < M; ++i) {
        const double v = i < count ? *sources[i] : u[i];
        u[i] = v;
        u_old[i] = v;
        lanes.lane[i] = _mm_set1_pd(v);
    }
    return lanes;
}

template <int A, int N, int M>
void first_half(DrimInstance* s) {
    const DrimColumn<N> x = advanced_state<N, M>(s, drim_lanes<M>(s->u_old.data()));
    drim_store_column<N>(s->x.data(), x);
    const DrimColumn<A> cx = state_part<A, N>(s, x);
    linear_result<A>(s, cx, current_input_part<A, M>(s), true);
}

template <int A, int N, int M>
void linear_outputs(DrimInstance* s) {
    const DrimColumn<A> cx = state_part<A, N>(s, drim_load_column<N>(s->x.data()));
    linear_result<A>(s, cx, current_input_part<A, M>(s), false);
}

template <int A, int M>
void linear_outputs_same_state(DrimInstance* s) {
    linear_result<A>(s, drim_load_column<A>(s->work_a1.data()), current_input_part<A, M>(s), false);
}

// What the second half leaves besides its vectors when nothing changed.
// Two copies of the general path are left out, as their targets are read
// only by the parameter passes, after the same half of the general path has
// copied them afresh: x_prev <- x, and built_values <- values (values has not
// moved since the last copy either: only a change or a pass writes it).
DRIM_INLINE void unchanged_bookkeeping(DrimInstance* s) {
    s->last_passes = 0;
    s->last_flags = 0;
}

template <int A, int N, int M>
bool unchanged_second_half(DrimInstance* s) {
    if (!drim_nothing_changed(s)) return false;
    const DrimLanes<M> u_old = latch<M>(s);
    linear_result<A>(s, drim_load_column<A>(s->work_a1.data()), input_part<A, M>(s, u_old), true);
    unchanged_bookkeeping(s);
    return true;
}

template <int A, int N, int M>
bool unchanged_step(DrimInstance* s, double* copy) {
    if (!drim_nothing_changed(s)) return false;
    const DrimColumn<N> x = advanced_state<N, M>(s, drim_lanes<M>(s->u_old.data()));
    drim_store_column<N>(s->x.data(), x);
    const DrimColumn<A> cx = state_part<A, N>(s, x);
    const DrimLanes<M> u_old = latch<M>(s);
    // D u_old is not kept: the next step is mostly fused too, and never reads it.
    s->input_part_current = 0;
    const DrimColumn<A> y = drim_add<A>(cx, drim_product<A, M>(s->D.data(), u_old));
    drim_store_column<A>(s->output_values, y);
    drim_scatter_column<A>(s->output_targets, y);
    drim_store_column<A>(copy, y);
    unchanged_bookkeeping(s);
    return true;
}

template <int A, int N, int M>
constexpr DrimKernel make_kernel() {
    return DrimKernel{&first_half<A, N, M>, &linear_outputs<A, N, M>, &linear_outputs_same_state<A, M>,
                      &unchanged_second_half<A, N, M>, &unchanged_step<A, N, M>};
}

// Table index (a - 1) * MAX_N * MAX_M + (n - 1) * MAX_M + (m - 1).
template <std::size_t... I>
constexpr auto make_table(std::index_sequence<I...>) {
    return std::array<DrimKernel, sizeof...(I)>{
        make_kernel<static_cast<int>(I / (MAX_N * MAX_M)) + 1, static_cast<int>(I / MAX_M % MAX_N) + 1,
                    static_cast<int>(I % MAX_M) + 1>()...};
}

constexpr auto kernels = make_table(std::make_index_sequence<MAX_A * MAX_N * MAX_M>());

}  // namespace

const DrimKernel* drim_find_kernel(const DrimInstance* s) {
    if (s->no_states || s->b != 0 || s->c != 0 || s->d != 0 || s->energy_output != 0) return nullptr;
    if (s->n < 1 || s->n > MAX_N || s->m < 1 || s->m > MAX_M || s->a < 1 || s->a > MAX_A) return nullptr;
    return &kernels[static_cast<std::size_t>((s->a - 1) * MAX_N * MAX_M + (s->n - 1) * MAX_M + (s->m - 1))];
}
