// Small column vectors held in SSE2 registers, two rows a register, and the matrix-vector product on them.
#ifndef TAVO_USER_DRIM_COLUMN_H
#define TAVO_USER_DRIM_COLUMN_H

#include <emmintrin.h>

// Why these give the bits of the scalar code: each lane of a register is one
// row, and a packed multiply or add rounds each lane exactly as the scalar
// operation would (IEEE, no fusing, no reassociation). Every row therefore
// keeps its own sum in its own order; the rows merely proceed side by side.

#define DRIM_INLINE __attribute__((always_inline)) inline

// R doubles, rows 2p and 2p + 1 in pair[p]; an odd last row sits in the low
// lane of the last pair, its high lane unused.
template <int R>
struct DrimColumn {
    static constexpr int pairs = (R + 1) / 2;
    __m128d pair[pairs];
};

// K values, each in both lanes of its register: the multipliers of a product.
template <int K>
struct DrimLanes {
    __m128d lane[K];
};

// Loads and stores use the same widths (pairs, then a single last row), so a
// column written one way is read back without waiting for a split store.
template <int R>
DRIM_INLINE DrimColumn<R> drim_load_column(const double* p) {
    DrimColumn<R> c;
#pragma GCC unroll 8
    for (int i = 0; i < R / 2; ++i) c.pair[i] = _mm_loadu_pd(p + 2 * i);
    if (R % 2) c.pair[R / 2] = _mm_load_sd(p + R - 1);
    return c;
}

template <int R>
DRIM_INLINE void drim_store_column(double* p, const DrimColumn<R>& c) {
#pragma GCC unroll 8
    for (int i = 0; i < R / 2; ++i) _mm_storeu_pd(p + 2 * i, c.pair[i]);
    if (R % 2) _mm_store_sd(p + R - 1, c.pair[R / 2]);
}

// Element i of the column to *targets[i].
template <int R>
DRIM_INLINE void drim_scatter_column(double* const* targets, const DrimColumn<R>& c) {
#pragma GCC unroll 8
    for (int i = 0; i < R / 2; ++i) {
        _mm_store_sd(targets[2 * i], c.pair[i]);
        _mm_storeh_pd(targets[2 * i + 1], c.pair[i]);
    }
    if (R % 2) _mm_store_sd(targets[R - 1], c.pair[R / 2]);
}

// Element I of a column held in registers.
template <int I, int R>
DRIM_INLINE double drim_element(const DrimColumn<R>& c) {
    static_assert(I >= 0 && I < R, "an element of the column");
    const __m128d p = c.pair[I / 2];
    return _mm_cvtsd_f64(I % 2 ? _mm_unpackhi_pd(p, p) : p);
}

// r(i) <- a(i) + b(i).
template <int R>
DRIM_INLINE DrimColumn<R> drim_add(const DrimColumn<R>& a, const DrimColumn<R>& b) {
    DrimColumn<R> r;
#pragma GCC unroll 8
    for (int i = 0; i < R / 2; ++i) r.pair[i] = _mm_add_pd(a.pair[i], b.pair[i]);
    if (R % 2) r.pair[R / 2] = _mm_add_sd(a.pair[R / 2], b.pair[R / 2]);
    return r;
}

// The elements of a column held in registers, each spread over both lanes.
template <int K>
DRIM_INLINE DrimLanes<K> drim_lanes(const DrimColumn<K>& v) {
    DrimLanes<K> l;
#pragma GCC unroll 8
    for (int j = 0; j < K; ++j)
        l.lane[j] = j % 2 ? _mm_unpackhi_pd(v.pair[j / 2], v.pair[j / 2]) : _mm_unpacklo_pd(v.pair[j / 2], v.pair[j / 2]);
    return l;
}

// The same for K doubles in memory, read one by one.
template <int K>
DRIM_INLINE DrimLanes<K> drim_lanes(const double* v) {
    DrimLanes<K> l;
#pragma GCC unroll 8
    for (int j = 0; j < K; ++j) l.lane[j] = _mm_set1_pd(v[j]);
    return l;
}

// r <- M v for an R x K column-major M whose columns start LD doubles apart:
// every r(i) starts from 0 and adds M(i, j) v(j) for j = 0, 1, ... in turn, as
// the general product does. The columns are the outer loop, so each step adds
// one column to all rows. With ALIGNED (LD even, the storage 16-byte aligned)
// every pair is an aligned load, which the multiply takes as its operand.
// Without FROM_ZERO, r(i) starts from its first term M(i, 0) v(0) instead
// (drim_product_unstarted tells when that gives the same bits).
template <int R, int K, int LD, bool ALIGNED, bool FROM_ZERO = true>
DRIM_INLINE DrimColumn<R> drim_product_ld(const double* matrix, const DrimLanes<K>& v) {
    static_assert(LD >= R && (!ALIGNED || LD % 2 == 0), "columns of whole pairs");
    static_assert(FROM_ZERO || K >= 1, "a first term");
    DrimColumn<R> r;
#pragma GCC unroll 8
    for (int i = 0; i < DrimColumn<R>::pairs; ++i) r.pair[i] = _mm_setzero_pd();
#pragma GCC unroll 8
    for (int j = 0; j < K; ++j) {
        const double* column = matrix + j * LD;
        const bool first = !FROM_ZERO && j == 0;
#pragma GCC unroll 8
        for (int i = 0; i < R / 2; ++i) {
            const __m128d m = ALIGNED ? _mm_load_pd(column + 2 * i) : _mm_loadu_pd(column + 2 * i);
            const __m128d term = _mm_mul_pd(m, v.lane[j]);
            r.pair[i] = first ? term : _mm_add_pd(r.pair[i], term);
        }
        if (R % 2) {
            const __m128d term = _mm_mul_sd(_mm_load_sd(column + R - 1), v.lane[j]);
            r.pair[R / 2] = first ? term : _mm_add_sd(r.pair[R / 2], term);
        }
    }
    return r;
}

// The product over a dense R x K matrix (Eigen's storage).
template <int R, int K>
DRIM_INLINE DrimColumn<R> drim_product(const double* matrix, const DrimLanes<K>& v) {
    return drim_product_ld<R, K, R, false>(matrix, v);
}

// The product over kernel-private aligned storage of leading dimension LD.
template <int R, int K, int LD>
DRIM_INLINE DrimColumn<R> drim_product_aligned(const double* matrix, const DrimLanes<K>& v) {
    return drim_product_ld<R, K, LD, true>(matrix, v);
}

// The same without the start from 0: each r(i) starts from M(i, 0) v(0) and
// adds M(i, j) v(j) for j = 1, 2, ... in turn. Only for a product F whose one
// use is the sum F + G with a product G that did start from 0: F + G then has
// the bits of the general order, F' + G with F' the same product from 0:
// - F is the same sum started from -0, since -0 + t is t for every t. In
//   round-to-nearest a sum is -0 only when both its terms are -0, so F',
//   the same sum started from +0, differs from F only by being +0 where F
//   is -0.
// - For the same reason G, started from +0, is never -0.
// - So F and F' differ only as -0 against +0, and added to a G that is not
//   -0 they give the same bits (also when G is +0: -0 + +0 and +0 + +0 are
//   both +0).
// Summed without its start, G could be -0 and the sum -0 + -0 stay -0 where
// the general order gives +0: only one of the two products may do without.
// It spares the sum of F, whose terms a loop may wait for, one add.
template <int R, int K, int LD>
DRIM_INLINE DrimColumn<R> drim_product_unstarted(const double* matrix, const DrimLanes<K>& v) {
    return drim_product_ld<R, K, LD, true, false>(matrix, v);
}

#endif
