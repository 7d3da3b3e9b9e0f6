// Line cleaning and separator stripping over tables of lines.
#include "Resource/line.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Feeds lines to functions that edit text in place, then compares the edited text and the return
// value. One table runner serves all three, taking the function under test as a parameter.
struct LineCase {
    const char* line;
    const char* expected;
    int result;
};

template <typename F>
void check_table(const std::vector<LineCase>& cases, F clean) {
    for (const auto& c : cases) {
        // Each case gets a writable copy including the terminator, since string literals must not
        // be modified.
        std::vector<char> buffer(c.line, c.line + std::strlen(c.line) + 1);
        int result = clean(buffer.data());
        EXPECT_EQ(std::string(buffer.data()), c.expected) << "[" << c.line << "]";
        EXPECT_EQ(result, c.result) << "[" << c.line << "]";
    }
}

TEST(CleanEol, Table) {
    // The result is 0 when nothing is left of the line. A # starts a comment only in the first
    // column.
    check_table({{"# comment", "", 0},
                 {"#", "", 0},
                 {"  # not a comment", "  # not a comment", 1},
                 {"1.0\t2.0   // tail", "1.0 2.0", 1},
                 {"a/b", "a/b", 1},
                 {"a/ /b", "a/ /b", 1},
                 {"\r\n", "", 0},
                 {"", "", 0},
                 {"   \t  ", "", 0},
                 {"// all comment", "", 0},
                 {"  x\v\fy\r\n", "  x  y", 1},
                 {"1 2 // a // b", "1 2", 1},
                 {"x#y", "x#y", 1},
                 {"1\t\t//", "1", 1}},
                clean_eol);
}

TEST(StripNonalumn, Table) {
    // Here an empty line gives 1; only a # in the first column gives 0.
    check_table({{"x_1,y;z", "x 1 y z", 1},
                 {"#x", "", 0},
                 {"", "", 1},
                 {"a:b\r", "a b ", 1},
                 {"+1.5e-3/\t\n", "+1.5e-3/\t\n", 1},
                 {"\xc3\xa9t\xe9", "  t ", 1},
                 {" #x", "  x", 1}},
                strip_nonalumn);
}

TEST(StripSeparator, EveryOccurrenceBecomesABlank) {
    // The lambda fixes the separator to fit the one-argument runner. The result is 0 whether or
    // not anything was replaced.
    check_table({{"a,b,,c", "a b  c", 0}, {"", "", 0}, {"abc", "abc", 0}},
                [](char* line) { return strip_separator(line, ','); });
    check_table({{"1;2;3", "1 2 3", 0}}, [](char* line) { return strip_separator(line, ';'); });
}

}  // namespace
