// Nice numbers and axis ticks over tables of ranges, including the degenerate tick counts.
#include "Resource/nicetics.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

// Runs nicenum and nicetics over tables of inputs and compares the results exactly. The first
// table fixes how one number is turned into a nice one, the second fixes the bounds, range and
// step built for an axis. Separate tests cover what a table cannot show well: the sign of a zero,
// the lowest tick count and data that is not finite.
struct NicenumCase {
    double x;
    int rounded;
    double expected;
};

class Nicenum : public ::testing::TestWithParam<NicenumCase> {};

TEST_P(Nicenum, GivesNiceNumber) {
    const NicenumCase& c = GetParam();
    EXPECT_EQ(nicenum(c.x, c.rounded), c.expected) << c.x << " rounded " << c.rounded;
}

// With rounded set, the switch points show at 1.5 and 7: 1.49 gives 1 and 1.5 gives 2. Without it
// the value goes up to the next of 1, 2, 5 and 10, so 5.01 gives 10. Zero and negative input give
// 1e-15.
INSTANTIATE_TEST_SUITE_P(
    Table, Nicenum,
    ::testing::Values(NicenumCase{1.5, 1, 2.0}, NicenumCase{1.5, 0, 2.0}, NicenumCase{7.0, 1, 10.0},
                      NicenumCase{6.99, 1, 5.0}, NicenumCase{1.49, 1, 1.0}, NicenumCase{2.99, 1, 2.0},
                      NicenumCase{1.0, 0, 1.0}, NicenumCase{1.01, 0, 2.0}, NicenumCase{2.0, 0, 2.0},
                      NicenumCase{5.0, 0, 5.0}, NicenumCase{5.01, 0, 10.0}, NicenumCase{61.7, 0, 100.0},
                      NicenumCase{25.0, 1, 20.0}, NicenumCase{0.25, 1, 0.2}, NicenumCase{0.0, 1, 1e-15},
                      NicenumCase{0.0, 0, 1e-15}, NicenumCase{-3.0, 1, 1e-15}, NicenumCase{-3.0, 0, 1e-15},
                      NicenumCase{3e7, 0, 5e7}));

struct TicsCase {
    double min;
    double max;
    int nticks;
    double graph_min;
    double graph_max;
    double range;
    double step;
};

class Nicetics : public ::testing::TestWithParam<TicsCase> {};

TEST_P(Nicetics, GivesBoundsRangeAndStep) {
    const TicsCase& c = GetParam();
    // No expected value is 99, so an output that nicetics leaves unwritten fails, also in the
    // cases that expect zeros.
    double gmin = 99, gmax = 99, range = 99, step = 99;
    nicetics(c.min, c.max, c.nticks, &gmin, &gmax, &range, &step);
    EXPECT_EQ(gmin, c.graph_min);
    EXPECT_EQ(gmax, c.graph_max);
    EXPECT_EQ(range, c.range);
    EXPECT_EQ(step, c.step);
}

// For -63.2 to -1.5 the width 61.7 becomes 100, 100 / 4 = 25 becomes the step 20, and the bounds
// are the multiples of 20 around the data.
INSTANTIATE_TEST_SUITE_P(
    Table, Nicetics,
    ::testing::Values(TicsCase{0, 1, 5, 0, 1, 1, 0.2}, TicsCase{0, 95, 11, 0, 100, 100, 10},
                      TicsCase{-63.2, -1.5, 5, -80, 0, 100, 20}, TicsCase{3, 7, 1, 0, 0, 0, 0},
                      TicsCase{3, 7, 0, 0, 0, 0, 0}, TicsCase{3, 7, -5, 0, 0, 0, 0},
                      TicsCase{0, 0, 5, 0, 0, 1e-15, 1e-15}));

TEST(Nicetics, UpperBoundOfNegativeRangeIsNegativeZero) {
    double gmin, gmax, range, step;
    nicetics(-63.2, -1.5, 5, &gmin, &gmax, &range, &step);
    // The table cannot tell this apart, because -0.0 == 0 holds.
    EXPECT_TRUE(std::signbit(gmax));
}

TEST(Nicetics, MostNegativeTickCountGivesZeros) {
    double gmin = 1, gmax = 1, range = 1, step = 1;
    nicetics(0, 1, std::numeric_limits<std::int32_t>::min(), &gmin, &gmax, &range, &step);
    EXPECT_EQ(gmin, 0);
    EXPECT_EQ(gmax, 0);
    EXPECT_EQ(range, 0);
    EXPECT_EQ(step, 0);
}

// Infinite or NaN data would give NaN bounds through an infinite or NaN step.
TEST(Nicetics, NonFiniteDataGivesZeroBounds) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double ranges[][2] = {{0, inf}, {-inf, 0}, {nan, 1}, {0, nan}};
    for (const auto& r : ranges) {
        double gmin = 1, gmax = 1, range, step;
        nicetics(r[0], r[1], 5, &gmin, &gmax, &range, &step);
        EXPECT_EQ(gmin, 0) << r[0] << " " << r[1];
        EXPECT_EQ(gmax, 0) << r[0] << " " << r[1];
    }
}

}  // namespace
