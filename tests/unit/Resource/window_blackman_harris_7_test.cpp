// The 7-term Blackman-Harris window: its factors, its unit power and its edge cases.
#include "Resource/window_blackman_harris_7.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Resource/command.h"
#include "Resource/sc.h"

namespace {

const long double pi = 3.14159265358979323846264338327950288L;

// cos(2 pi k / n), k < n, in long double rounded once.
std::vector<double> cosine_table(int n) {
    // One full turn in n steps is enough for a window of n points, since cos(2 pi m j / n) equals
    // entry m * j mod n.
    std::vector<double> c(n);
    for (int k = 0; k < n; ++k) c[k] = static_cast<double>(std::cos(2 * pi * k / n));
    return c;
}

// The weight of sample j straight from its definition, in long double.
long double reference_weight(int j, int n) {
    // The odd terms are subtracted, so the sum nearly cancels at j = 0 and every term adds up at j
    // = n / 2.
    long double w = 0;
    for (int m = 0; m < 7; ++m) {
        long double term = blackman_harris_7_coefficients[m] * std::cos(2 * pi * m * j / n);
        w += (m % 2 ? -term : term);
    }
    return w;
}

// Weighting a signal of ones returns the weights themselves. The sine table is passed as null, so
// these tests also require that the window works from the cosines alone.
std::vector<double> weights(int n) {
    std::vector<double> c = cosine_table(n);
    std::vector<double> x(n, 1.0);
    window_blackman_harris_7(x.data(), nullptr, c.data(), n);
    return x;
}

TEST(BlackmanHarris7, CoefficientsAreThePublishedOnesAtUnitPower) {
    // The published coefficients a0 .. a6 of the 7-term window.
    const double published[7] = {0.27105140069342, 0.43329793923448, 0.21812299954311, 0.06592544638803,
                                 0.01081174209837, 0.00077658482522, 0.00001388721735};
    const double* c = blackman_harris_7_coefficients;
    // Ratios to the first coefficient are compared because the stored set is the published one
    // scaled to unit power.
    for (int m = 0; m < 7; ++m) EXPECT_NEAR(c[m] / c[0], published[m] / published[0], 1e-12) << m;
    // The mean square of a constant plus cosines is the constant squared plus half the square of
    // each amplitude.
    long double power = static_cast<long double>(c[0]) * c[0];
    for (int m = 1; m < 7; ++m) power += 0.5L * c[m] * c[m];
    // The coefficients as they stand give 1 + 1.8e-14.
    EXPECT_NEAR(static_cast<double>(power), 1.0, 5e-14);
    EXPECT_EQ(c[0], 0.6164032131405066);
    EXPECT_EQ(c[6], 0.000031581188567106335);
}

TEST(BlackmanHarris7, WeightsFollowTheDefinition) {
    for (int n : {7, 16, 17, 100, 1024}) {
        std::vector<double> w = weights(n);
        for (int j = 0; j < n; ++j)
            EXPECT_NEAR(w[j], static_cast<double>(reference_weight(j, n)), 4e-16 * 8) << n << " " << j;
    }
}

TEST(BlackmanHarris7, SixteenPoints) {
    std::vector<double> w = weights(16);
    // The terms are of order 1 and cancel to about 1e-7. Ordinary rounding errors near 1e-16 would
    // miss the 1e-20 allowed here, so a reordered or simplified sum can fail on this line alone.
    EXPECT_NEAR(w[0], 1.344107184644223e-07, 1e-20);
    EXPECT_NEAR(w[8], 2.27411926875706, 1e-14);
    // Mirrored samples must agree to the last bit, not just within a tolerance.
    for (int j = 1; j < 8; ++j) EXPECT_EQ(w[j], w[16 - j]) << j;
    for (int j = 1; j <= 8; ++j) EXPECT_GT(w[j], w[j - 1]) << j;
}

TEST(BlackmanHarris7, CoherentGainAndUnitPower) {
    for (int n : {7, 13, 16, 64, 1000, 4096}) {
        std::vector<double> w = weights(n);
        long double sum = 0, squares = 0;
        for (double v : w) {
            sum += v;
            squares += static_cast<long double>(v) * v;
        }
        EXPECT_NEAR(static_cast<double>(sum / n), 0.6164032131405066, 1e-14) << n;
        // Squaring produces cosines up to multiple 12, which average to zero once n is at least
        // 13. The mean above needs just n >= 7, as its highest multiple is 6.
        if (n >= 13) {
            EXPECT_NEAR(static_cast<double>(squares / n), 1.0, 5e-14) << n;
        }
    }
    // With 8 points, products such as those of terms 2 and 6 fold back onto the constant, so the
    // power is slightly off 1.
    std::vector<double> w8 = weights(8);
    long double squares = 0;
    for (double v : w8) squares += static_cast<long double>(v) * v;
    EXPECT_NEAR(static_cast<double>(squares / 8), 1.0005827002469063, 1e-14);
}

TEST(BlackmanHarris7, WeightsInPlaceWithTheSharedTables) {
    const int n = 64;
    double* s = nullptr;
    double* c = nullptr;
    ASSERT_EQ(SC_MANAGER(ALLOCATE, &s, &c, n, "lodric"), n);
    std::vector<double> x(n);
    // The ramp runs from -3 to 12.75 and passes zero at j = 12, so both signs are weighted.
    for (int j = 0; j < n; ++j) x[j] = 0.25 * j - 3;
    std::vector<double> original = x;
    window_blackman_harris_7(x.data(), s, c, n);
    for (int j = 0; j < n; ++j)
        EXPECT_NEAR(x[j], original[j] * static_cast<double>(reference_weight(j, n)), 1e-14) << j;
    EXPECT_EQ(SC_MANAGER(FREE, &s, &c, n, "lodric"), 0);
}

TEST(BlackmanHarris7, NoPointsAndOnePoint) {
    double x[2] = {3.0, 5.0};
    // Zero and negative counts must return before the samples or the null tables are touched.
    window_blackman_harris_7(x, nullptr, nullptr, 0);
    window_blackman_harris_7(x, nullptr, nullptr, -4);
    EXPECT_EQ(x[0], 3.0);
    EXPECT_EQ(x[1], 5.0);
    // A single point is sample j = 0, so it gets the tiny edge weight and not 1.
    const double one[1] = {1.0};
    double y[1] = {2.0};
    window_blackman_harris_7(y, nullptr, one, 1);
    EXPECT_NEAR(y[0], 2 * 1.344107184644223e-07, 1e-21);
}

TEST(BlackmanHarris7, PairWeightsEachArrayThatIsGiven) {
    std::vector<double> c = cosine_table(16);
    // With both arrays null there is nothing to weight, and the call must simply return.
    window_blackman_harris_7_pair(nullptr, nullptr, nullptr, c.data(), 16);
    std::vector<double> a(16, 1.0), b(16, 2.0);
    window_blackman_harris_7_pair(nullptr, b.data(), nullptr, c.data(), 16);
    std::vector<double> w = weights(16);
    for (int j = 0; j < 16; ++j) EXPECT_EQ(b[j], 2.0 * w[j]) << j;
    // This is the second pass over b, hence the squared weight expected for it below, while a is
    // weighted once.
    window_blackman_harris_7_pair(a.data(), b.data(), nullptr, c.data(), 16);
    for (int j = 0; j < 16; ++j) {
        EXPECT_EQ(a[j], w[j]) << j;
        EXPECT_EQ(b[j], 2.0 * w[j] * w[j]) << j;
    }
}

}  // namespace
