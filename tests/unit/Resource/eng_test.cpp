// Engineering notation against exact texts: prefixes, tolerance at the prefix edges, range ends.
#include "Resource/eng.h"

#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

// Checks the text eng gives for a number and a count of significant digits: a blank or minus sign,
// the scaled number, a blank, then a prefix letter or one more blank. The table cases all go
// through GivesExactText, which compares whole strings, so one misplaced blank fails a case. The
// plain tests cover what the table leaves out: the length limit and the buffer that successive
// calls share.
struct EngCase {
    double x;
    int digits;
    const char* expected;
};

class EngText : public ::testing::TestWithParam<EngCase> {};

TEST_P(EngText, GivesExactText) {
    const EngCase& c = GetParam();
    EXPECT_EQ(std::string(eng(c.x, c.digits)), c.expected) << c.x << " with " << c.digits << " digits";
}

// Scaling goes by 1000, not 1024: 65536 becomes 65.536, and six digits leave four decimals,
// "65.5360 k". Negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Prefixes, EngText,
    ::testing::Values(EngCase{0.0, 6, " 0.00000  "}, EngCase{0.0, 3, " 0.00  "},
                      EngCase{1234.5678, 4, " 1.235 k"}, EngCase{-0.000123, 6, "-123.000 u"},
                      EngCase{2e6, 6, " 2.00000 M"}, EngCase{65536, 6, " 65.5360 k"},
                      EngCase{1.0, 6, " 1.00000  "}, EngCase{1e-3, 6, " 1.00000 m"},
                      EngCase{1.23456789e-9, 9, " 1.23456789 n"}, EngCase{4.7e-12, 4, " 4.700 p"},
                      EngCase{-15e3, 4, "-15.00 k"}, EngCase{250e9, 6, " 250.000 G"},
                      EngCase{3.3e12, 4, " 3.300 T"}, EngCase{1e15, 4, " 1.000 P"},
                      EngCase{1e18, 4, " 1.000 E"}, EngCase{1e21, 4, " 1.000 Z"},
                      EngCase{1e-15, 4, " 1.000 f"}, EngCase{1e-18, 4, " 1.000 a"},
                      EngCase{1e-21, 4, " 1.000 z"}, EngCase{-0.0, 4, " 0.000  "}));

INSTANTIATE_TEST_SUITE_P(
    ThreeDigitsOrFewer, EngText,
    ::testing::Values(EngCase{123.4, 3, " 123  "}, EngCase{12.34, 3, " 12.3  "},
                      EngCase{1.234, 3, " 1.23  "}, EngCase{1234.5, 2, " 1.23 k"},
                      EngCase{999.96, 3, " 1.00 k"}, EngCase{0.5, 3, " 500 m"},
                      // A count below one is taken as one: three significant digits.
                      EngCase{1234.5678, 0, " 1.23 k"}, EngCase{1234.5678, -5, " 1.23 k"}));

// The prefix must suit the rounded number: 999.9999 at four digits would read 1000, so it turns
// into 1.000 k, while 999.4 stays unscaled. Above Y the number itself grows, as in 1000.0 Y.
INSTANTIATE_TEST_SUITE_P(
    PrefixEdges, EngText,
    ::testing::Values(EngCase{999.9999, 4, " 1.000 k"}, EngCase{999.4, 4, " 999.4  "},
                      EngCase{0.99999999, 6, " 1.00000  "}, EngCase{1.0000001, 4, " 1.000  "},
                      EngCase{1e-24, 4, " 1.000 y"}, EngCase{1e27, 4, " 1000.0 Y"}));

// A tiny negative value keeps its minus at -1e-30 but not at -1e-40. Infinity carries the largest
// prefix, NaN a blank.
INSTANTIATE_TEST_SUITE_P(
    RangeEnds, EngText,
    ::testing::Values(EngCase{1e30, 4, " 1000000.0 Y"}, EngCase{-1e30, 4, "-1000000.0 Y"},
                      EngCase{1e-30, 6, " 0.00000 y"}, EngCase{-1e-30, 6, "-0.00000 y"},
                      EngCase{-1e-40, 6, " 0.00000 y"}, EngCase{INFINITY, 4, " inf Y"},
                      EngCase{NAN, 4, " nan  "}));

TEST(Eng, ZeroIsTenCharactersEndingInTwoBlanks) {
    const char* text = eng(0.0, 6);
    ASSERT_EQ(std::strlen(text), 10u);
    EXPECT_EQ(text[8], ' ');
    EXPECT_EQ(text[9], ' ');
}

TEST(Eng, LongTextIsCutTo62Characters) {
    const std::string text = eng(1.5, 1000);
    ASSERT_EQ(text.size(), 62u);
    EXPECT_EQ(text.substr(0, 4), " 1.5");
    EXPECT_EQ(text.find_first_not_of('0', 4), std::string::npos);
    // In units of Y this is 1e276, 277 digits before the point, so the cut falls inside the
    // integer part and the prefix is lost.
    const std::string huge = eng(1e300, 4);
    ASSERT_EQ(huge.size(), 62u);
    EXPECT_EQ(huge[0], ' ');
}

// A caller that needs two results at once must copy the first before asking for the second.
TEST(Eng, NextCallOverwritesTheBuffer) {
    const char* first = eng(1.0, 4);
    const char* second = eng(2e3, 4);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, " 2.000 k");
}

}  // namespace
