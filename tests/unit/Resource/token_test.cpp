// The tokenizer over tables of texts: token rules, fat tokens, n-th tokens, swallowing, counting and cut tokens.
#include "Resource/token.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// One row of a table: the input, the token expected in the buffer and the text expected to be left
// over.
struct TokenCase {
    const char* text;
    const char* token;
    const char* rest;
};

// The token and the rest of the text, with a buffer as large as the rule asks.
template <typename F>
void check_table(const std::vector<TokenCase>& cases, F take) {
    for (const auto& c : cases) {
        // An operator grows when it is copied: "?" becomes " ? ", so one character of text needs
        // three plus the terminator, which is length + 3. The nonzero fill means the terminator
        // has to come from the tokenizer and not from a zeroed vector.
        std::vector<char> token(std::strlen(c.text) + 3, '\x7f');
        const char* rest = take(c.text, token.data());
        EXPECT_EQ(std::string(token.data()), c.token) << "[" << c.text << "]";
        EXPECT_EQ(std::string(rest), c.rest) << "[" << c.text << "]";
        // The result has to point into the given text, at most at its terminator; a pointer to an
        // equal string elsewhere would pass the comparison above.
        EXPECT_GE(rest, c.text);
        EXPECT_LE(rest, c.text + std::strlen(c.text));
    }
}

TEST(GetToken, Table) {
    // Rows that look alike differ on purpose. "1-2" stays whole while "1+2" splits at the sign,
    // and a leading point makes ".5e-3" stop before its minus. Hexadecimal text is normalized:
    // "0XaBg" gives "0xAB" and leaves "g".
    check_table({{"  \"a b\" c", "\"a b\"", " c"},
                 {"\"abc", "\"abc", ""},
                 {"\"\"x", "\"\"", "x"},
                 {"?", " ? ", ""},
                 {":x", " : ", "x"},
                 {"%%", " % ", "%"},
                 {"a:b%c", "a:b%c", ""},
                 {"1.5e-3x", "1.5e-3", "x"},
                 {"2E", "2", "E"},
                 {"2e+", "2", "e+"},
                 {"2e+5 y", "2e+5", " y"},
                 {"3E7,", "3E7", ","},
                 {"10L", "10L", ""},
                 {"1.0F)", "1.0F", ")"},
                 {"-x", "-", "x"},
                 {"1-2", "1-2", ""},
                 {"1+2", "1", "+2"},
                 {".5e-3", ".5e", "-3"},
                 {"0x1f+", "0x1F", "+"},
                 {"0XaBg", "0xAB", "g"},
                 {"0X", "0x", ""},
                 {"0", "0", ""},
                 {"0.25", "0.25", ""},
                 {",a", ",", "a"},
                 {"+", "+", ""},
                 {"=b", "=", "b"},
                 {"\xe9z", "\xe9", "z"},
                 {"", "", ""},
                 {"   ", "", ""},
                 {"\t\r\n\v\fword_1#$'(x)@ next", "word_1#$'(x)@", " next"}},
                [](const char* text, char* token) { return get_token(text, token); });
}

TEST(GetToken, WalksALineByFeedingEachResultBack) {
    const char* p = "t 1.5 , \"q q\" ?";
    std::vector<std::string> tokens;
    char token[32];
    // The loop ends on the terminator. A trailing blank in the line would add an empty token, as
    // the row of three blanks above shows.
    while (*p) {
        p = get_token(p, token);
        tokens.push_back(token);
    }
    EXPECT_EQ(tokens, (std::vector<std::string>{"t", "1.5", ",", "\"q q\"", " ? "}));
}

TEST(GetToken, CutTokenConsumesAsMuchAsAFullOne) {
    std::string text = std::string(600, 'w') + " tail";
    char full[700];
    char cut[8];
    // Bytes 5 to 7 lie beyond the size passed below and are marked, so a write past the limit
    // shows.
    std::memset(cut + 5, '#', 3);
    const char* a = get_token(text.c_str(), full);
    const char* b = get_token(text.c_str(), cut, 5);
    EXPECT_EQ(a, b);
    EXPECT_STREQ(cut, "wwww");
    EXPECT_EQ(std::string(cut + 5, 3), "###");
    // Two bytes hold one character and the terminator, so " ? " is cut to its leading blank, yet
    // the "?" is still consumed.
    char operator_cut[2];
    EXPECT_STREQ(get_token("?x", operator_cut, sizeof operator_cut), "x");
    EXPECT_STREQ(operator_cut, " ");
}

TEST(GetFatToken, Table) {
    check_table({{"  ,", "  ", ","},
                 {",", ",", ""},
                 {"  ab c", "  ab", " c"},
                 {"\tx", " x", ""},
                 {"   ", "   ", ""},
                 {"", "", ""},
                 {" ?", "  ? ", ""}},
                [](const char* text, char* token) { return get_fat_token(text, token); });
    // The blanks before a comma form a token of their own; feeding the rest back then yields the
    // comma.
    char token[8];
    const char* rest = get_fat_token("  ,", token);
    get_fat_token(rest, token);
    EXPECT_STREQ(token, ",");
}

TEST(GetNthToken, Table) {
    struct Case {
        const char* text;
        int n;
        const char* token;
        const char* rest;
    };
    // Asking beyond the end repeats the last token ("a b", 3 gives "b"), but a trailing blank
    // counts as one more, empty token. With n below 1 or an empty text the buffer stays untouched,
    // which the preset "keep" makes visible.
    const Case cases[] = {{"a b c", 2, "b", " c"}, {"a b", 3, "b", ""},      {"a b ", 3, "", ""},
                          {"a b c", 1, "a", " b c"}, {"a b c", 0, "keep", "a b c"}, {"a b c", -1, "keep", "a b c"},
                          {"", 2, "keep", ""}};
    for (const auto& c : cases) {
        char token[16] = "keep";
        const char* rest = get_nth_token(c.text, token, c.n);
        EXPECT_STREQ(token, c.token) << c.text << " n=" << c.n;
        EXPECT_STREQ(rest, c.rest) << c.text << " n=" << c.n;
        EXPECT_STREQ(swallow_n_token(c.text, c.n), c.rest) << c.text << " n=" << c.n;
    }
}

TEST(SwallowToken, SameResultAsGetTokenWithoutAnyBuffer) {
    const char* texts[] = {"", "   ", "a b", "\"open quote", "0x1f+", "?y", ",z"};
    for (const char* text : texts) {
        char token[64];
        EXPECT_EQ(swallow_token(text), *text ? get_token(text, token) : text) << "[" << text << "]";
    }
    std::string longer = std::string(5000, '7') + "x";
    EXPECT_STREQ(swallow_token(longer.c_str()), "x");
    // The digits end at the "x", so the two tokens swallowed are the 5000 sevens and the "x", not
    // the two long halves.
    std::string two = longer + " " + longer;
    EXPECT_EQ(std::string(swallow_n_token(two.c_str(), 2)), " " + longer);
}

TEST(TokenCount, Table) {
    // Each run of blanks after the first token adds one, even at the end of the text. Leading
    // blanks and tabs add nothing, and an empty text still counts as 1.
    const struct {
        const char* text;
        int count;
    } cases[] = {{"", 1},     {"   ", 1},  {"a", 1},    {"a b", 2}, {"a   b", 2},
                 {"a b ", 3}, {"a\tb", 1}, {"  a b", 2}, {"a  b  c", 3}};
    for (const auto& c : cases) EXPECT_EQ(token_count(c.text), c.count) << "[" << c.text << "]";
}

}  // namespace
