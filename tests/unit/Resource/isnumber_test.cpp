// The number tests over a table of texts: forms strtod reads, white space, 64-bit integer range.
#include "Resource/isnumber.h"

#include <gtest/gtest.h>

namespace {

// Runs is_a_number and is_an_integer_number over one table of texts, where the whole text must
// form a number without surrounding white space.
TEST(IsNumber, Table) {
    // The integer column judges the value, not the spelling: 1e3 and 0x1.8p1 (3) count, and 1e-400
    // underflows to 0. The 64-bit limit is exact: 9223372036854775808 is one too large.
    const struct {
        const char* text;
        int number;
        int integer;
    } cases[] = {
        {"1e3", 1, 1},       {"2.5", 1, 0},      {" 1", 0, 0},        {"1 ", 0, 0},      {"\t5", 0, 0},
        {"5\n", 0, 0},       {"", 0, 0},         {"abc", 0, 0},       {"1.5x", 0, 0},    {".", 0, 0},
        {"-", 0, 0},         {"0", 1, 1},        {"-3.0", 1, 1},      {"+7", 1, 1},      {".5", 1, 0},
        {"0x1A", 1, 1},      {"0x1.8p1", 1, 1},  {"inf", 1, 0},       {"-Infinity", 1, 0}, {"nan", 1, 0},
        {"1e999", 1, 0},     {"1e19", 1, 0},     {"-9223372036854775808", 1, 1},
        {"9223372036854775808", 1, 0},           {"9007199254740992", 1, 1}, {"1e-400", 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_a_number(c.text), c.number) << "[" << c.text << "]";
        EXPECT_EQ(is_an_integer_number(c.text), c.integer) << "[" << c.text << "]";
    }
}

TEST(IsNumber, NullIsNotANumber) {
    EXPECT_EQ(is_a_number(nullptr), 0);
    EXPECT_EQ(is_an_integer_number(nullptr), 0);
}

}  // namespace
