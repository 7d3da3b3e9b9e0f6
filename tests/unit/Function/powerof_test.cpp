// Integer powers and power tests over tables of cases, and their errors in child processes.
#include "Function/powerof.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "support/capture.h"

namespace {

// base^e by repeated multiplication, or 0 when it passes 2^63.
std::uint64_t slow_power(std::uint64_t base, int e) {
    // The empty product, so e = 0 gives 1 for every base.
    std::uint64_t r = 1;
    for (int i = 0; i < e; ++i) {
        // Tested before multiplying, so r never overflows. For base 2 and r = 2^62 the quotient is
        // 2^62 as well, and 2^63 is still reached; one more step returns 0. The base must not be 0
        // because of this division; the callers pass 2 or more, for which 0 cannot be a genuine
        // power.
        if (r > (std::uint64_t{1} << 63) / base) return 0;
        r *= base;
    }
    return r;
}

TEST(Powerof, ValuesAtAndBelowTheBound) {
    const struct {
        std::int64_t base;
        std::int32_t e;
        // Unsigned, because the largest result, 2^63, is one more than a signed 64-bit integer can
        // hold.
        std::uint64_t want;
    } cases[] = {
        {10, 18, 1000000000000000000ULL},
        {10, 0, 1},
        {2, 63, 9223372036854775808ULL},
        {2, 62, 4611686018427387904ULL},
        {8, 21, 9223372036854775808ULL},
        {128, 9, 9223372036854775808ULL},
        {512, 7, 9223372036854775808ULL},
        {3, 39, 4052555153018976267ULL},
        {7, 22, 3909821048582988049ULL},
        {2147483647, 2, 4611686014132420609ULL},
        {2147483647, 0, 1},
        {4294967296LL, 1, 4294967296ULL},
        {3037000499LL, 2, 9223372030926249001ULL},
        {std::numeric_limits<std::int64_t>::max(), 1, 9223372036854775807ULL},
    };
    for (const auto& c : cases) EXPECT_EQ(powerof(c.base, c.e), c.want) << c.base << "^" << c.e;
}

// Every base of a range up to its bound, which is the largest exponent that stays within 2^63.
TEST(Powerof, TheBoundIsTheLastExponentWithin2To63) {
    for (std::int64_t base = 2; base < 3000; ++base) {
        // Becomes the largest exponent whose power does not pass 2^63: 63 for base 2, and 18 for
        // base 10, as 10^19 is too large.
        int top = 0;
        while (slow_power(base, top + 1) != 0) ++top;
        for (int e = 0; e <= top; ++e) ASSERT_EQ(powerof(base, e), slow_power(base, e)) << base << "^" << e;
        // One step past the bound must end the process, hence the child.
        ChildResult r = run_in_child([&] { powerof(base, top + 1); });
        ASSERT_EQ(r.status, 1) << base << " admits " << top + 1;
        // The interval is half open, so its upper end is the first refused exponent: base 10
        // prints [0, 19[ and refuses 19.
        ASSERT_EQ(r.err, "\nTAVO Run Time Error:        (powerof)\n exponent (" + std::to_string(top + 1) +
                             ") must be an integer in interval [0, " + std::to_string(top + 1) +
                             "[\n\n\n ****  ERROR detected \n\n");
        // The loop's increment follows, so the bases tried are 2 to 200 and then 2901 to 2999.
        if (base == 200) base = 2900;  // the bound changes slowly above
    }
}

TEST(PowerofSmall, Powerof2AndPowerof10) {
    for (std::uint32_t e = 0; e <= 63; ++e) EXPECT_EQ(powerof2(e), slow_power(2, e)) << e;
    // A literal, so that this value does not rest on slow_power() alone.
    EXPECT_EQ(powerof2(63), 9223372036854775808ULL);
    std::uint64_t ten = 1;
    // 18 is the last exponent allowed. The final ten *= 10 makes 10^19, which still fits an
    // unsigned 64-bit integer.
    for (std::uint32_t e = 0; e <= 18; ++e, ten *= 10) EXPECT_EQ(powerof10(e), ten) << e;
}

TEST(PowerTests, Ispowerof) {
    // Being divisible by the base is not enough: 98 = 2 * 49 and 432 = 2 * 6^3 are refused. 1 is a
    // power of every base, base 1 has no other power, and zero or negative x give 0 without an
    // error.
    const struct {
        std::int64_t base, x;
        std::int32_t want;
    } cases[] = {
        {3, 81, 1},   {3, 80, 0},   {3, 0, 0},    {3, -81, 0}, {3, 1, 1},   {2, 1024, 1}, {2, 1023, 0},
        {10, 1, 1},   {7, 49, 1},   {7, 98, 0},   {1, 1, 1},   {1, 5, 0},   {1, std::numeric_limits<std::int64_t>::max(), 0},
        {5, 5, 1},    {1000, 1000000000000000000LL, 1},          {2, 4611686018427387904LL, 1},
        {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max(), 1},
        {6, 36 * 6 * 2, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ispowerof(c.base, c.x), c.want) << c.base << ", " << c.x;
}

TEST(PowerTests, Ispowerof2AndIspowerof10) {
    const struct {
        // Unsigned, so 2^63 can be asked about; its neighbour 2^63 + 1 and the value with all bits
        // set are refused.
        std::uint64_t x;
        std::int32_t want;
    } twos[] = {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {6, 0}, {1ULL << 63, 1}, {(1ULL << 63) + 1, 0}, {~0ULL, 0}};
    for (const auto& c : twos) EXPECT_EQ(ispowerof2(c.x), c.want) << c.x;
    const struct {
        // Signed here, so negative values are tried as well; 20 and 110 are multiples of 10 but no
        // powers of it.
        std::int64_t x;
        std::int32_t want;
    } tens[] = {{1, 1},   {10, 1},  {100, 1}, {0, 0}, {-10, 0}, {-1, 0}, {20, 0}, {110, 0},
                {1000000000000000000LL, 1}, {std::numeric_limits<std::int64_t>::max(), 0}, {5, 0}};
    for (const auto& c : tens) EXPECT_EQ(ispowerof10(c.x), c.want) << c.x;
}

// Common end of the blocks, added to each expected text at the comparison.
const char* const trailer = "\n\n ****  ERROR detected \n\n";

TEST(PowerErrors, ChecksPrintTheirBlock) {
    // A base below 2 is reported by logn, which powerof asks for its bound with 2^63 as the
    // argument, printed as 9.22337e+018. The cases append the base and the closing bracket. The
    // base is shown as a 32-bit number, so -2^32 + 3 appears as 3.
    const std::string base_line = "\nTAVO Run Time Error:        (logn)\n Illegal value in base of logn(9.22337e+018, ";
    const struct {
        const char* what;
        std::function<void()> call;
        // Text of the block without the trailer. powerof2 and powerof10 take an unsigned exponent
        // but print it as signed, so the converted -1 shows as -1 and not as 4294967295.
        std::string err;
    } cases[] = {
        {"powerof 10, 19", [] { powerof(10, 19); },
         "\nTAVO Run Time Error:        (powerof)\n exponent (19) must be an integer in interval [0, 19[\n"},
        {"powerof 2, 64", [] { powerof(2, 64); },
         "\nTAVO Run Time Error:        (powerof)\n exponent (64) must be an integer in interval [0, 64[\n"},
        {"powerof 3, 40", [] { powerof(3, 40); },
         "\nTAVO Run Time Error:        (powerof)\n exponent (40) must be an integer in interval [0, 40[\n"},
        {"powerof 3, -1", [] { powerof(3, -1); },
         "\nTAVO Run Time Error:        (powerof)\n exponent (-1) must be an integer in interval [0, 40[\n"},
        {"powerof 1, 0", [] { powerof(1, 0); }, base_line + "1)\n"},
        {"powerof 0, 2", [] { powerof(0, 2); }, base_line + "0)\n"},
        {"powerof -2, 2", [] { powerof(-2, 2); }, base_line + "-2)\n"},
        {"powerof min, 1", [] { powerof(std::numeric_limits<std::int32_t>::min(), 1); }, base_line + "-2147483648)\n"},
        // Beyond the 32-bit range: larger bases get their exact bound, smaller ones are refused.
        {"powerof 2^31, 3", [] { powerof(2147483648LL, 3); },
         "\nTAVO Run Time Error:        (powerof)\n exponent (3) must be an integer in interval [0, 3[\n"},
        {"powerof 3037000500, 2", [] { powerof(3037000500LL, 2); },
         "\nTAVO Run Time Error:        (powerof)\n exponent (2) must be an integer in interval [0, 2[\n"},
        {"powerof 2^32 + 5, 3", [] { powerof(4294967301LL, 3); },
         "\nTAVO Run Time Error:        (powerof)\n exponent (3) must be an integer in interval [0, 2[\n"},
        {"powerof -2^32 + 3, 2", [] { powerof(-4294967293LL, 2); }, base_line + "3)\n"},
        {"powerof2 64", [] { powerof2(64); },
         "\nTAVO Run Time Error:        (powerof2)\n exponent (64) must be an integer in interval [0, 64[\n"},
        {"powerof2 -1", [] { powerof2(static_cast<std::uint32_t>(-1)); },
         "\nTAVO Run Time Error:        (powerof2)\n exponent (-1) must be an integer in interval [0, 64[\n"},
        {"powerof10 19", [] { powerof10(19); },
         "\nTAVO Run Time Error:        (powerof10)\n Exponent (19) must be an integer in interval [0, 19[\n"},
        {"powerof10 -5", [] { powerof10(static_cast<std::uint32_t>(-5)); },
         "\nTAVO Run Time Error:        (powerof10)\n Exponent (-5) must be an integer in interval [0, 19[\n"},
        {"ispowerof 0, 8", [] { ispowerof(0, 8); },
         "\nTAVO Run Time Error:        (ispowerof)\n the base <0> must be strictly positive\n"},
        {"ispowerof min, 0", [] { ispowerof(std::numeric_limits<std::int64_t>::min(), 0); },
         "\nTAVO Run Time Error:        (ispowerof)\n the base <-9223372036854775808> must be strictly positive\n"},
    };
    for (const auto& c : cases) {
        ChildResult r = run_in_child([&] {
            c.call();
            // Shows up in the output if the check lets the call through.
            std::fputs("returned", stdout);
        });
        EXPECT_TRUE(r.exited) << c.what;
        EXPECT_EQ(r.status, 1) << c.what;
        // The full text is compared, so a second block printed after the first would fail as well.
        EXPECT_EQ(r.err, c.err + trailer) << c.what;
        EXPECT_EQ(r.out, "") << c.what;
    }
}

}  // namespace
