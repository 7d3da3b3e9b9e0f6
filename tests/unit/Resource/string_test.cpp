// Compaction, joins, line extraction, replacement and trims against exact texts, overlong inputs included.
#include "Resource/string.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Each test gives literal texts to the string routines and compares the whole result, often with
// the returned pointer as well. compact_spaces, replace_string, ltrim and rtrim change the text
// they are given, so literals are first copied into writable arrays. The joins hand back a buffer
// that the next call of the same routine overwrites, so long results are copied into std::string
// before another join. extract_line writes one line to the caller's buffer and returns a pointer
// into the source text, from which the next call goes on.
std::string compacted(const char* text) {
    std::vector<char> buffer(text, text + std::strlen(text) + 1);
    return compact_spaces(buffer.data());
}

// A run of white space, vertical tab and form feed included, shrinks to one space, and runs at
// either end vanish: two spaces, a, two spaces, b, newline, space, c, space, return gives "a b c".
TEST(CompactSpaces, Table) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {{" \t \t", ""},          {"", ""},          {"a\tb", "a b"},
                 {"  a  b\n c \r", "a b c"}, {"word", "word"}, {"\va\fb\v", "a b"}};
    for (const auto& c : cases) EXPECT_EQ(compacted(c.text), c.expected) << "[" << c.text << "]";
}

TEST(CompactSpaces, ReturnsItsArgumentAndNullForNull) {
    char text[] = " x ";
    EXPECT_EQ(compact_spaces(text), text);
    EXPECT_EQ(compact_spaces(nullptr), nullptr);
}

TEST(JoinStrings, JoinsInOrder) {
    EXPECT_STREQ(join_2_strings("ab", "cd"), "abcd");
    EXPECT_STREQ(join_2_strings("", ""), "");
    EXPECT_STREQ(join_3_strings("Quenby", ".", "log"), "Quenby.log");
    EXPECT_STREQ(join_3_strings("", "x", ""), "x");
}

// The second join_2_strings call returns the same pointer as the first, so an earlier result lasts
// only until the next call. The untouched "cde" shows that join_3_strings writes elsewhere.
TEST(JoinStrings, EachRoutineOwnsOneBuffer) {
    char* two = join_2_strings("a", "b");
    char* three = join_3_strings("c", "d", "e");
    EXPECT_NE(two, three);
    EXPECT_STREQ(two, "ab");
    EXPECT_EQ(join_2_strings("x", "y"), two);
    EXPECT_STREQ(three, "cde");
}

// Here the arguments lie in the very buffer that receives the result. Writing "<" first would
// destroy the "1" of s before it is read, so the join has to be complete before the buffer
// changes.
TEST(JoinStrings, AcceptsItsOwnResultAsArgument) {
    char* r = join_2_strings("ab", "cd");
    EXPECT_STREQ(join_2_strings(r, r), "abcdabcd");
    char* s = join_3_strings("1", "2", "3");
    EXPECT_STREQ(join_3_strings("<", s, s), "<123123");
}

// The limit holds for the joined text, not for each argument: 400 a's leave room for 110 b's, and
// nothing of c fits. In the last call the first argument alone passes the limit.
TEST(JoinStrings, OverlongTextsAreCutTo510Characters) {
    const std::string a(400, 'a'), b(400, 'b'), c(5000, 'c');
    const std::string two = join_2_strings(a.c_str(), b.c_str());
    EXPECT_EQ(two, (a + b).substr(0, 510));
    const std::string three = join_3_strings(a.c_str(), b.c_str(), c.c_str());
    EXPECT_EQ(three, (a + b + c).substr(0, 510));
    EXPECT_EQ(std::string(join_3_strings(c.c_str(), "", "")), c.substr(0, 510));
}

struct LineCase {
    const char* text;
    const char* line;
    const char* rest;
};

// A line ends at a real newline or at the two characters backslash and n. A backslash before
// anything else is plain text: in a, backslash, backslash, n, b the first backslash stays in the
// line and the second ends it with the n.
TEST(ExtractLine, SplitsAtNewlineOrBackslashN) {
    const LineCase cases[] = {
        {"first\nsecond", "first", "second"}, {"first\\nsecond", "first", "second"},
        {"last", "last", ""},                 {"", "", ""},
        {"\nx", "", "x"},                     {"\\nx", "", "x"},
        {"a\\b\\nc", "a\\b", "c"},            {"ab\\", "ab\\", ""},
        {"a\\\\nb", "a\\", "b"},              {"n\\m\n", "n\\m", ""},
    };
    for (const LineCase& c : cases) {
        char line[64];
        std::memset(line, 'z', sizeof line);
        const char* rest = extract_line(c.text, line, sizeof line);
        EXPECT_STREQ(line, c.line) << "[" << c.text << "]";
        EXPECT_STREQ(rest, c.rest) << "[" << c.text << "]";
        // The rest must point into the source, at the latest at its terminator, or a following
        // call could not continue from it.
        EXPECT_TRUE(rest >= c.text && rest <= c.text + std::strlen(c.text));
    }
}

TEST(ExtractLine, SuccessiveCallsWalkTheLines) {
    const char* text = "one\\ntwo\nthree";
    char line[16];
    const char* rest = extract_line(text, line, sizeof line);
    EXPECT_STREQ(line, "one");
    rest = extract_line(rest, line, sizeof line);
    EXPECT_STREQ(line, "two");
    rest = extract_line(rest, line, sizeof line);
    EXPECT_STREQ(line, "three");
    // After the last line the rest is the terminator of the text itself, so a caller's loop can
    // stop on an empty rest.
    EXPECT_EQ(rest, text + std::strlen(text));
    EXPECT_EQ(*rest, 0);
}

// The size counts the terminator, so 4 keeps "abc". The cut-off "def" is dropped and does not turn
// up as the next line.
TEST(ExtractLine, LongLineIsCutAndTheRestStartsAfterItsEnd) {
    const struct {
        const char* text;
        int size;
        const char* line;
        const char* rest;
    } cases[] = {{"abcdef\nrest", 4, "abc", "rest"},
                 {"abcdef\\nrest", 4, "abc", "rest"},
                 {"abc\nrest", 4, "abc", "rest"},
                 {"abcdef", 1, "", ""},
                 {"abcdef\nrest", 1, "", "rest"}};
    for (const auto& c : cases) {
        char line[8];
        std::memset(line, 'z', sizeof line);
        const char* rest = extract_line(c.text, line, c.size);
        EXPECT_STREQ(line, c.line) << c.text << " in " << c.size;
        EXPECT_STREQ(rest, c.rest) << c.text << " in " << c.size;
        // Bytes from the given size on must keep their filler, even though the array is larger.
        for (int i = c.size; i < static_cast<int>(sizeof line); ++i) EXPECT_EQ(line[i], 'z');
    }
    // With size 0 not even a terminator is written, yet the line is still skipped.
    char untouched[2] = {'z', 'z'};
    EXPECT_STREQ(extract_line("ab\ncd", untouched, 0), "cd");
    EXPECT_EQ(untouched[0], 'z');

    const std::string huge = std::string(10000, 'x') + "\nnext";
    std::vector<char> line(512, 'z');
    const char* rest = extract_line(huge.c_str(), line.data(), 511);
    EXPECT_EQ(std::string(line.data()), std::string(510, 'x'));
    EXPECT_EQ(line[511], 'z');
    EXPECT_STREQ(rest, "next");
}

struct ReplaceCase {
    const char* text;
    const char* pattern;
    const char* replacement;
    const char* expected;
};

class ReplaceString : public ::testing::TestWithParam<ReplaceCase> {};

// The return value is null for replaced and refused calls alike, so only the text tells them
// apart.
TEST_P(ReplaceString, GivesExactText) {
    const ReplaceCase& c = GetParam();
    char text[256];
    std::strcpy(text, c.text);
    EXPECT_EQ(replace_string(text, sizeof text, c.pattern, c.replacement), nullptr);
    EXPECT_STREQ(text, c.expected) << "[" << c.text << "] " << c.pattern << " -> " << c.replacement;
}

// The result is searched again after a replacement: "abb" becomes "xab", whose new "ab" gives
// "xxa".
INSTANTIATE_TEST_SUITE_P(
    Replaces, ReplaceString,
    ::testing::Values(ReplaceCase{"a-b-c", "-", "+", "a+b+c"}, ReplaceCase{"hello", "z", "y", "hello"},
                      ReplaceCase{"a.b", ".", "---", "a---b"}, ReplaceCase{"aaaa", "a", "", ""},
                      ReplaceCase{"", "a", "b", ""}, ReplaceCase{"xyz", "xyz", "", ""},
                      // Occurrences formed across the joins are replaced as well.
                      ReplaceCase{"abb", "ab", "xa", "xxa"}, ReplaceCase{"aab", "ab", "b", "b"},
                      ReplaceCase{"bbbbaaaa", "ba", "ab", "aaaabbbb"},
                      ReplaceCase{"%DIR%/%FILE%", "%DIR%", "/tmp", "/tmp/%FILE%"}));

// Calls that would never end are refused and leave the text alone.
INSTANTIATE_TEST_SUITE_P(
    Refused, ReplaceString,
    ::testing::Values(ReplaceCase{"abc", "", "x", "abc"}, ReplaceCase{"abc", "b", "bb", "abc"},
                      ReplaceCase{"abc", "b", "b", "abc"}, ReplaceCase{"abc", "b", "xbx", "abc"}));

// Eight x's need nine bytes with the terminator. At size 8 the text stays whole instead of being
// replaced in part.
TEST(ReplaceStringBounds, GrowthBeyondTheCallersBufferLeavesTextUnchanged) {
    char text[9] = "aaaa";
    replace_string(text, 8, "a", "xx");
    EXPECT_STREQ(text, "aaaa");
    replace_string(text, 9, "a", "xx");
    EXPECT_STREQ(text, "xxxxxxxx");
}

// The caller's 10000 bytes would hold the 6000 characters, so a separate, smaller limit refuses
// them; 2047 a's, doubled to 4094, still fit.
TEST(ReplaceStringBounds, GrowthBeyondTheWorkBufferLeavesTextUnchanged) {
    std::vector<char> text(10000, 0);
    std::memset(text.data(), 'a', 3000);
    replace_string(text.data(), static_cast<int>(text.size()), "a", "xx");
    EXPECT_EQ(std::string(text.data()), std::string(3000, 'a'));

    std::memset(text.data(), 'a', 2047);
    text[2047] = 0;
    replace_string(text.data(), static_cast<int>(text.size()), "a", "xx");
    EXPECT_EQ(std::string(text.data()), std::string(4094, 'x'));
}

// The replacement is as long as the pattern, so the length of the text alone causes the refusal.
TEST(ReplaceStringBounds, TextLongerThanTheWorkBufferIsLeftAlone) {
    std::string original = std::string(5000, 'a') + "b";
    std::vector<char> text(original.begin(), original.end());
    text.push_back(0);
    replace_string(text.data(), static_cast<int>(text.size()), "b", "c");
    EXPECT_EQ(std::string(text.data()), original);
}

TEST(ReplaceStringBounds, NullArgumentsAreRefused) {
    char text[8] = "abc";
    EXPECT_EQ(replace_string(text, sizeof text, nullptr, "x"), nullptr);
    EXPECT_EQ(replace_string(text, sizeof text, "b", nullptr), nullptr);
    EXPECT_EQ(replace_string(nullptr, 8, "b", "x"), nullptr);
    EXPECT_STREQ(text, "abc");
}

// Unlike compact_spaces, the trims leave vertical tabs and form feeds in place.
TEST(Trims, Table) {
    const struct {
        const char* text;
        const char* left;
        const char* right;
    } cases[] = {{"  a b  ", "a b  ", "  a b"}, {"\t\n\r", "", ""}, {"", "", ""},
                 {"ab", "ab", "ab"},           {"\va\f", "a\f", "\va"}};
    for (const auto& c : cases) {
        char left[32], right[32];
        std::strcpy(left, c.text);
        std::strcpy(right, c.text);
        // ltrim returns its argument, so it has to move the text to the front; a pointer past the
        // blanks would fail here.
        EXPECT_EQ(ltrim(left), left);
        EXPECT_EQ(rtrim(right), right);
        EXPECT_STREQ(left, c.left) << "[" << c.text << "]";
        EXPECT_STREQ(right, c.right) << "[" << c.text << "]";
    }
    EXPECT_EQ(ltrim(nullptr), nullptr);
    EXPECT_EQ(rtrim(nullptr), nullptr);
}

}  // namespace
