// Transfer of sign over a table of cases, signed zeros, infinities and NaN included.
#include "Function/isign.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

namespace {

// Gives the representation of x as an integer, because == calls 0.0 and -0.0 equal and a NaN
// unequal to itself.
std::uint64_t bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

TEST(Isign, AbsoluteValueWithTheSignOfTheSecond) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        // The sign of b is not simply its sign bit: -0.0 counts as non-negative, so {5, -0.0}
        // wants 5, while a NaN of either sign gives a negative result.
        double a, b, want;
    } cases[] = {
        {-2, 0, 2},          {2, -0.5, -2},      {-2, -0.5, -2},   {3.5, 7, 3.5},      {-3.5, 1e-300, 3.5},
        {5, -0.0, 5},        {-5, -0.0, 5},      {5, NAN, -5},     {-5, -NAN, -5},     {-1, inf, 1},
        {1, -inf, -1},       {-inf, 2, inf},     {inf, -2, -inf},  {0.0, -1, -0.0},    {-0.0, 1, 0.0},
        {-0.0, 0.0, 0.0},    {0.0, NAN, -0.0},
    };
    for (const auto& c : cases) EXPECT_EQ(bits(isign(c.a, c.b)), bits(c.want)) << c.a << ", " << c.b;
    EXPECT_TRUE(std::isnan(isign(NAN, 1)));
    // A NaN first argument stays NaN but still takes the sign.
    EXPECT_TRUE(std::signbit(isign(NAN, -1)));
    EXPECT_FALSE(std::signbit(isign(-NAN, 1)));
}

}  // namespace
