// The register columns' products: the sum of a product without its start from 0 and one with it.
#include "User/drim_column.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

std::uint64_t bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

double from_bits(std::uint64_t b) {
    double v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

constexpr int R = 3;   // rows: a whole pair and a single last row
constexpr int K = 2;   // columns of each product
constexpr int LD = 4;  // leading dimension of the aligned storage

// Row i of F + G, the general way: each sum from 0, its terms in column
// order, then the two sums added.
double reference_row(const double* mf, const double* mg, const double* x, const double* u, int i) {
    double f = 0.0;
    double g = 0.0;
    for (int j = 0; j < K; ++j) f = f + mf[j * LD + i] * x[j];
    for (int j = 0; j < K; ++j) g = g + mg[j * LD + i] * u[j];
    return f + g;
}

TEST(DrimProductUnstarted, AddedToAProductFromZeroGivesTheBitsOfBothFromZero) {
    // Zeros of both signs, NaNs, infinities, values that cancel and values
    // whose products underflow to a signed zero.
    const double qnan_a = from_bits(0x7ff8000000000001ULL);
    const double qnan_b = from_bits(0xfff8000000000002ULL);
    const std::vector<double> values = {0.0,   -0.0,    1.0,          -1.0,   DBL_TRUE_MIN, -DBL_TRUE_MIN,
                                        HUGE_VAL, -HUGE_VAL, qnan_a, qnan_b, 1e-300,       -3.5};
    // Column-major, rows 0 to 2 of each column, then padding.
    alignas(16) const double mf[K * LD] = {1.0, -1.0, 0.0, 0.0, 1.0, 2.0, -0.0, 0.0};
    alignas(16) const double mg[K * LD] = {1.0, 0.5, 1e-300, 0.0, -1.0, -3.0, 0.0, 0.0};
    int mismatches = 0;
    for (double x0 : values)
        for (double x1 : values)
            for (double u0 : values)
                for (double u1 : values) {
                    const double x[K] = {x0, x1};
                    const double u[K] = {u0, u1};
                    const DrimLanes<K> xl = drim_lanes<K>(x);
                    const DrimLanes<K> ul = drim_lanes<K>(u);
                    const DrimColumn<R> fast =
                        drim_add<R>(drim_product_unstarted<R, K, LD>(mf, xl), drim_product_aligned<R, K, LD>(mg, ul));
                    double got[R];
                    drim_store_column<R>(got, fast);
                    for (int i = 0; i < R; ++i) {
                        // Which NaN a sum of two NaNs gives is the compiler's
                        // choice of operand order, here as in the general path.
                        const double want = reference_row(mf, mg, x, u, i);
                        const bool same = std::isnan(want) ? std::isnan(got[i]) : bits(got[i]) == bits(want);
                        if (!same) {
                            if (++mismatches <= 5)
                                ADD_FAILURE() << "row " << i << " x = (" << x0 << ", " << x1 << ") u = (" << u0
                                              << ", " << u1 << "): " << std::hex << bits(got[i]) << " for "
                                              << bits(want);
                        }
                    }
                }
    EXPECT_EQ(mismatches, 0);
}

TEST(DrimProductUnstarted, AloneKeepsTheSignOfAZeroSum) {
    // Without a product from 0 to add to, the difference shows: -0 stays -0,
    // where the sum from 0 gives +0.
    alignas(16) const double m[K * LD] = {1.0, 1.0, 1.0, 0.0, 1.0, 1.0, 1.0, 0.0};
    const double x[K] = {-0.0, -0.0};
    double unstarted[R], started[R];
    drim_store_column<R>(unstarted, drim_product_unstarted<R, K, LD>(m, drim_lanes<K>(x)));
    drim_store_column<R>(started, drim_product_aligned<R, K, LD>(m, drim_lanes<K>(x)));
    for (int i = 0; i < R; ++i) {
        EXPECT_EQ(bits(unstarted[i]), bits(-0.0)) << i;
        EXPECT_EQ(bits(started[i]), bits(0.0)) << i;
    }
}

}  // namespace
