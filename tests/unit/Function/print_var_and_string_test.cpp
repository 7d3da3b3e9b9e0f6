// The line of characters: its length rule, the low byte and the shared buffer.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "Function/print_var_and_string.h"

namespace {

// Checks make_line_of_chars over a table of widths and fill characters, then checks that
// successive calls return the same buffer. The expected length is the width minus 5, held between
// 0 and 255, so 6 gives one character, 259 gives 254 and 260 gives 255.
struct Line {
    int width;
    int character;
    std::string expected;
};
const Line lines[] = {
    {20, '-', std::string(15, '-')},
    {6, '*', "*"},
    {5, '*', ""},
    {0, '*', ""},
    {-3, '*', ""},
    {INT_MIN, '*', ""},
    {259, '#', std::string(254, '#')},
    {260, '#', std::string(255, '#')},
    {1000, '=', std::string(255, '=')},
    {INT_MAX, '=', std::string(255, '=')},
    {8, 0x100 + 'x', "xxx"},  // the low byte only
};

TEST(LineOfChars, IsWidthLessFiveCopiesUpTo255) {
    for (const Line& l : lines) EXPECT_EQ(std::string(make_line_of_chars(l.width, l.character)), l.expected) << l.width;
}

TEST(LineOfChars, TwoCallsShareTheBuffer) {
    const char* first = make_line_of_chars(30, '-');
    EXPECT_EQ(std::string(first), std::string(25, '-'));
    const char* second = make_line_of_chars(10, '*');
    // Both pointers are equal, so the second call has already overwritten the 25 dashes.
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::string(first), "*****");
    make_line_of_chars(0, '*');
    EXPECT_EQ(std::string(first), "");
}

}  // namespace
