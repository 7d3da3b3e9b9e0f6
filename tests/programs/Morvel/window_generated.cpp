// Morvel's 4-term Blackman-Harris window on its own: its factors and its unit power.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "window_blackman_harris_4.h"

namespace {

// Weights of harmonics 0 to 3; c0² + (c1² + c2² + c3²) / 2 comes to 1, which gives the window its
// unit power.
const double c2 = 0.27816448363292823, c1 = 0.9613882765651368, c0 = 0.7063385369713548, c3 = 0.022996610764670168;

// One period in n entries, so harmonics 2 and 3 of point j are entries 2j and 3j modulo n.
std::vector<double> cosines(int n) {
    std::vector<double> c(n);
    for (int k = 0; k < n; ++k) c[k] = std::cos(2 * M_PI * k / n);
    return c;
}

TEST(BlackmanHarris4, FactorsOfFourPoints) {
    // Exact zeros, where std::cos would leave rounding residue and upset the EXPECT_EQ checks
    // below.
    const double table[4] = {1, 0, -1, 0};
    double x[4] = {1, 1, 1, 1};
    window_blackman_harris_4(x, 0, table, 4);
    EXPECT_EQ(x[0], ((c0 - c1 * 1) + c2 * 1 - c3 * 1) * 1);
    EXPECT_NEAR(x[0], 0.000118, 5e-7);
    // Point 1 reads entries 1, 2 and 3 (0, -1, 0), leaving c0 - c2 = 0.428174.
    EXPECT_EQ(x[1], ((c0 - c1 * 0) + c2 * -1 - c3 * 0) * 1);
    EXPECT_NEAR(x[1], 0.428174, 5e-7);
    EXPECT_NEAR(x[2], 1.968888, 5e-7);
    EXPECT_EQ(x[3], x[1]);
}

TEST(BlackmanHarris4, HasUnitPowerOverAPeriod) {
    // Squaring the window gives harmonics up to 6, which average to zero only when n exceeds 6;
    // hence 7 is the smallest length.
    for (int n : {7, 8, 64, 1000, 65536}) {
        const std::vector<double> c = cosines(n);
        std::vector<double> x(n, 1.0);
        window_blackman_harris_4(x.data(), 0, c.data(), n);
        long double sum = 0;
        for (double v : x) sum += static_cast<long double>(v) * v;
        EXPECT_NEAR(static_cast<double>(sum / n), 0.9999999999999938, 1e-12) << n;
    }
}

TEST(BlackmanHarris4, WeightsSamplesInPlaceAndLeavesEmptyInputAlone) {
    const std::vector<double> c = cosines(8);
    double x[8] = {2, 2, 2, 2, 2, 2, 2, 2};
    double y[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    window_blackman_harris_4_pair(x, nullptr, 0, c.data(), 8);
    window_blackman_harris_4_pair(nullptr, y, 0, c.data(), 8);
    // Doubling is exact in binary floating point, so equality can be strict.
    for (int j = 0; j < 8; ++j) EXPECT_EQ(x[j], 2 * y[j]) << j;
    double z[2] = {5, 6};
    window_blackman_harris_4(z, 0, c.data(), 0);
    window_blackman_harris_4(z, 0, c.data(), -3);
    EXPECT_EQ(z[0], 5);
    EXPECT_EQ(z[1], 6);
}

}  // namespace
