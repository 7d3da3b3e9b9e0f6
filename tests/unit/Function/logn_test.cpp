// Logarithms to integer bases over a table of cases, and their errors in child processes.
#include "Function/logn.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "support/capture.h"

namespace {

TEST(Logn, QuotientOfNaturalLogarithms) {
    // The wanted values use the same quotient, log(x) / log(n), so exact equality can be asked
    // even where the result is rounded.
    const struct {
        double x;
        std::int32_t n;
        double want;
    } cases[] = {
        {8, 2, std::log(8.0) / std::log(2.0)},
        {1, 7, 0.0},
        {1e-3, 10, std::log(1e-3) / std::log(10.0)},
        {std::numeric_limits<double>::infinity(), 3, std::numeric_limits<double>::infinity()},
        {9.223372036854776e18, 2147483647, std::log(9.223372036854776e18) / std::log(2147483647.0)},
    };
    for (const auto& c : cases) EXPECT_EQ(logn(c.x, c.n), c.want) << c.x << ", " << c.n;
    // Against the mathematical value a tolerance is needed, since dividing two rounded logarithms
    // need not give exactly 3.
    EXPECT_NEAR(logn(8, 2), 3.0, 1e-15);
    EXPECT_NEAR(logn(1e6, 10), 6.0, 1e-14);
    EXPECT_TRUE(std::isnan(logn(NAN, 2)));  // the ordered test lets NaN through
}

TEST(Logn, BaseAndArgumentErrors) {
    const struct {
        const char* what;
        std::function<void()> call;
        // Second line of the error block. With both arguments illegal, as in logn(-1, 0), the
        // block names the base, which fixes the order of the two checks.
        const char* detail;
    } cases[] = {
        {"8, 1", [] { logn(8, 1); }, " Illegal value in base of logn(8, 1)\n"},
        {"-1, 0: the base first", [] { logn(-1, 0); }, " Illegal value in base of logn(-1, 0)\n"},
        {"2.5, min", [] { logn(2.5, std::numeric_limits<std::int32_t>::min()); },
         " Illegal value in base of logn(2.5, -2147483648)\n"},
        {"0, 2", [] { logn(0, 2); }, " Non positive value in argument of logn(0, 2)\n"},
        {"-1e-300, 10", [] { logn(-1e-300, 10); }, " Non positive value in argument of logn(-1e-300, 10)\n"},
        {"-inf, 3", [] { logn(-std::numeric_limits<double>::infinity(), 3); },
         " Non positive value in argument of logn(-inf, 3)\n"},
    };
    for (const auto& c : cases) {
        // A failed check ends the process with status 1, so the call runs in a child and the test
        // goes on.
        ChildResult r = run_in_child([&] {
            c.call();
            // Reached when the call comes back; the empty output expected below then fails.
            std::fputs("returned", stdout);
        });
        EXPECT_TRUE(r.exited) << c.what;
        EXPECT_EQ(r.status, 1) << c.what;
        // Comparing the whole text also pins the blank lines and the spacing of the block.
        EXPECT_EQ(r.err, std::string("\nTAVO Run Time Error:        (logn)\n") + c.detail +
                             "\n\n ****  ERROR detected \n\n")
            << c.what;
        EXPECT_EQ(r.out, "") << c.what;
    }
}

}  // namespace
