// Digit grouping by three against exact texts, the 64-bit range ends included.
#include "Resource/number3.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace {

// Compares the text of number3 with exact strings, from small numbers to both ends of the 64-bit
// range. The last test shows that the result lives in one buffer reused by the next call.
struct Number3Case {
    std::int64_t n;
    const char* expected;
};

class Number3Text : public ::testing::TestWithParam<Number3Case> {};

TEST_P(Number3Text, GivesExactText) {
    const Number3Case& c = GetParam();
    EXPECT_EQ(std::string(number3(c.n)), c.expected) << c.n;
}

// The first character is a sign column: a blank for zero and above, '-' below. Groups are counted
// from the right, so 12345678 splits as 12 345 678.
INSTANTIATE_TEST_SUITE_P(
    Groups, Number3Text,
    ::testing::Values(Number3Case{0, " 0"}, Number3Case{12, " 12"}, Number3Case{100, " 100"},
                      Number3Case{1000, " 1 000"}, Number3Case{1234, " 1 234"},
                      Number3Case{999999, " 999 999"}, Number3Case{1000000, " 1 000 000"},
                      Number3Case{12345678, " 12 345 678"}, Number3Case{-1, "-1"},
                      Number3Case{-1234567, "-1 234 567"}, Number3Case{-100000, "-100 000"}));

// INT64_MIN has no positive counterpart in 64 bits, so its digits cannot come from a plain
// negation.
INSTANTIATE_TEST_SUITE_P(
    RangeEnds, Number3Text,
    ::testing::Values(Number3Case{INT64_MAX, " 9 223 372 036 854 775 807"},
                      Number3Case{-INT64_MAX, "-9 223 372 036 854 775 807"},
                      Number3Case{INT64_MIN, "-9 223 372 036 854 775 808"}));

TEST(Number3, NextCallOverwritesTheBuffer) {
    const char* first = number3(1);
    const char* second = number3(-2000);
    // Equal addresses mean that the first text is gone; a caller that needs both must copy one.
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "-2 000");
}

}  // namespace
