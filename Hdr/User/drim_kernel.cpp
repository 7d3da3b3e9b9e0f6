// Unchanged-step products compiled for the small model sizes, in the order of the general path.
#include "drim_kernel.h"

#include <array>
#include <cstddef>
#include <utility>

#include "drim_model.h"

namespace {

constexpr int MAX_N = 6;  // states
constexpr int MAX_M = 4;  // input columns
constexpr int MAX_A = 4;  // linear outputs

// r <- M v for an R x K column-major M: every r(i) summed from 0 over the
// columns in order, as the general matrix-vector product does.
template <int R, int K>
__attribute__((always_inline)) inline void product(const double* __restrict matrix, const double* __restrict v, double* __restrict r) {
    // Columns outer and rows inner: each r(i) still adds its terms in column
    // order, while the rows' sums proceed side by side.
#pragma GCC unroll 8
    for (int i = 0; i < R; ++i) r[i] = 0.0;
#pragma GCC unroll 8
    for (int j = 0; j < K; ++j) {
        const double vj = v[j];
#pragma GCC unroll 8
        for (int i = 0; i < R; ++i) r[i] += matrix[i + j * R] * vj;
    }
}

// y_lin <- cx + D u_old and y(i) <- y_lin(i), cx being C x.
template <int A, int M>
__attribute__((always_inline)) inline void add_input_part(DrimInstance* s, const double* cx) {
    double du[A];
    product<A, M>(s->D.data(), s->u_old.data(), du);
    double* y_lin = s->y_lin.data();
    double* y = s->output_values;
#pragma GCC unroll 8
    for (int i = 0; i < A; ++i) {
        y_lin[i] = cx[i] + du[i];
        y[i] = y_lin[i];
    }
}

// Scalar code: the vectors are written element by element just before, and
// wide loads of them would wait for those stores.
template <int A, int N, int M>
__attribute__((optimize("no-tree-vectorize"))) void state_update_and_outputs(DrimInstance* s) {
    double first[N], second[N], x[N];
    product<N, N>(s->PHI.data(), s->x.data(), first);
    product<N, M>(s->drim_B.data(), s->u_old.data(), second);
    double* stored = s->x.data();
#pragma GCC unroll 8
    for (int i = 0; i < N; ++i) stored[i] = x[i] = first[i] + second[i];
    double* cx = s->work_a1.data();
    product<A, N>(s->C.data(), x, cx);
    add_input_part<A, M>(s, cx);
}

template <int A, int N, int M>
__attribute__((optimize("no-tree-vectorize"))) void linear_outputs(DrimInstance* s) {
    double* cx = s->work_a1.data();
    product<A, N>(s->C.data(), s->x.data(), cx);
    add_input_part<A, M>(s, cx);
}

template <int A, int M>
__attribute__((optimize("no-tree-vectorize"))) void linear_outputs_same_state(DrimInstance* s) {
    add_input_part<A, M>(s, s->work_a1.data());
}

template <int A, int N, int M>
constexpr DrimKernel make_kernel() {
    return DrimKernel{&state_update_and_outputs<A, N, M>, &linear_outputs<A, N, M>,
                      &linear_outputs_same_state<A, M>};
}

// Table index (a - 1) * MAX_N * MAX_M + (n - 1) * MAX_M + (m - 1).
template <std::size_t... I>
constexpr auto make_table(std::index_sequence<I...>) {
    return std::array<DrimKernel, sizeof...(I)>{
        make_kernel<static_cast<int>(I / (MAX_N * MAX_M)) + 1, static_cast<int>(I / MAX_M % MAX_N) + 1,
                    static_cast<int>(I % MAX_M) + 1>()...};
}

}  // namespace

namespace {
constexpr auto kernels = make_table(std::make_index_sequence<MAX_A * MAX_N * MAX_M>());
}

const DrimKernel* drim_find_kernel(const DrimInstance* s) {
    if (s->no_states || s->b != 0 || s->c != 0 || s->d != 0 || s->energy_output != 0) return nullptr;
    if (s->n < 1 || s->n > MAX_N || s->m < 1 || s->m > MAX_M || s->a < 1 || s->a > MAX_A) return nullptr;
    return &kernels[static_cast<std::size_t>((s->a - 1) * MAX_N * MAX_M + (s->n - 1) * MAX_M + (s->m - 1))];
}
