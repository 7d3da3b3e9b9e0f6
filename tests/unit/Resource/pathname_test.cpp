// Lexical path simplification and shortening against exact texts, overlong paths included.
#include "Resource/pathname.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

// Checks simplify_pathname and shorten_pathname by the exact text they return. Both work on the
// characters alone, so the paths need not exist. Tables hold the ordinary cases, and extra tests
// cover null, results passed back in as input, separate buffers and paths longer than 1023
// characters.
struct SimplifyCase {
    const char* path;
    const char* expected;
};

class SimplifyPathname : public ::testing::TestWithParam<SimplifyCase> {};

TEST_P(SimplifyPathname, GivesExactText) {
    const SimplifyCase& c = GetParam();
    EXPECT_STREQ(simplify_pathname(c.path), c.expected) << "[" << c.path << "]";
}

// A ".." removes the name before it, stays when there is none, and vanishes at the root:
// "a/../../b" gives "../b" but "/../a" gives "/a". A backslash is an ordinary character here, so
// "a\\b" is one name.
INSTANTIATE_TEST_SUITE_P(
    Paths, SimplifyPathname,
    ::testing::Values(SimplifyCase{"a/b/../c", "a/c"}, SimplifyCase{"/a/./b//", "/a/b"},
                      SimplifyCase{"/../a", "/a"}, SimplifyCase{"../a", "../a"},
                      SimplifyCase{"a/../../b", "../b"}, SimplifyCase{"a/..", "."}, SimplifyCase{"/", "/"},
                      SimplifyCase{"", "."}, SimplifyCase{".", "."}, SimplifyCase{"./", "."},
                      SimplifyCase{"//", "/"}, SimplifyCase{"/..", "/"}, SimplifyCase{"/a/..", "/"},
                      SimplifyCase{"../..", "../.."}, SimplifyCase{"../../a/..", "../.."},
                      SimplifyCase{"x/../..", ".."}, SimplifyCase{"...", "..."},
                      SimplifyCase{".hidden/./x", ".hidden/x"}, SimplifyCase{"..a/b", "..a/b"},
                      SimplifyCase{"a\\b/../c", "c"}, SimplifyCase{"a\\..\\b", "a\\..\\b"},
                      SimplifyCase{"/a/b/c/../../d", "/a/d"}, SimplifyCase{"a//b", "a/b"},
                      SimplifyCase{"a/./../b", "b"}, SimplifyCase{"./a/", "a"},
                      SimplifyCase{"Quenby.log", "Quenby.log"}, SimplifyCase{"../a/../b", "../b"}));

TEST(SimplifyPathnameExtra, NullGivesNull) { EXPECT_EQ(simplify_pathname(nullptr), nullptr); }

TEST(SimplifyPathnameExtra, AcceptsItsOwnResult) {
    char* r = simplify_pathname("a/./b/../c//d");
    EXPECT_STREQ(r, "a/c/d");
    // The input is the pointer returned by the previous call, so the function must cope with a
    // source that is its own result.
    EXPECT_STREQ(simplify_pathname(r), "a/c/d");
}

TEST(SimplifyPathnameExtra, OnlyTheFirst1023CharactersOfALongPathAreRead) {
    const std::string rooted = "/" + std::string(3000, 'x');
    EXPECT_EQ(std::string(simplify_pathname(rooted.c_str())), "/" + std::string(1022, 'x'));
    std::string parts;
    for (int i = 0; i < 1000; ++i) parts += "abc/";
    // 1023 is 255 * 4 + 3, so the part that is read ends right after an "abc" and needs no further
    // change.
    EXPECT_EQ(std::string(simplify_pathname(parts.c_str())), parts.substr(0, 1023));
    std::string dotted;
    for (int i = 0; i < 2000; ++i) dotted += "./";
    // The first 1023 characters hold only "./" pairs and a last dot; "name" starts at 4000 and is
    // not reached.
    EXPECT_STREQ(simplify_pathname((dotted + "name").c_str()), ".");
}

struct ShortenCase {
    const char* path;
    int n;
    const char* expected;
};

class ShortenPathname : public ::testing::TestWithParam<ShortenCase> {};

TEST_P(ShortenPathname, GivesExactText) {
    const ShortenCase& c = GetParam();
    EXPECT_STREQ(shorten_pathname(c.path, c.n), c.expected) << "[" << c.path << "] " << c.n;
}

// The path is simplified first. If it is longer than n, the last n + 1 characters remain, cut
// further to the last separator among them, here '/' or '\\': "abc/defgh" with 6 leaves "c/defgh"
// and then "/defgh". A negative n gives the whole path.
INSTANTIATE_TEST_SUITE_P(
    Paths, ShortenPathname,
    ::testing::Values(ShortenCase{"a/b", 10, "a/b"}, ShortenCase{"a/./b", 3, "a/b"},
                      ShortenCase{"a/./b", -1, "a/b"}, ShortenCase{"/usr/local/share/data/output_file.txt", 29,
                                                                   "/output_file.txt"},
                      ShortenCase{"abcdefghij", 4, "fghij"}, ShortenCase{"dir\\sub\\file.txt", 9, "\\file.txt"},
                      ShortenCase{"a/b/../c/./longname", 5, "ngname"}, ShortenCase{"abc/defgh", 6, "/defgh"},
                      ShortenCase{"abc/defgh", 5, "/defgh"}, ShortenCase{"abc", 0, "c"},
                      ShortenCase{"a/b/c", 1, "/c"}, ShortenCase{"x/y\\z", 2, "\\z"}));

TEST(ShortenPathnameExtra, OwnsItsBuffer) {
    char* s = shorten_pathname("a/b/c", 1);
    // This call would overwrite s if the two functions shared a buffer.
    simplify_pathname("other/path");
    EXPECT_STREQ(s, "/c");
    EXPECT_STREQ(shorten_pathname(s, 1), "/c");
}

TEST(ShortenPathnameExtra, LongPathStaysInsideItsBuffer) {
    const std::string path = "/data/" + std::string(5000, 'y') + "/tail";
    const std::string s = shorten_pathname(path.c_str(), 29);
    // Of the 5011 characters 1023 are read, which end among the y's, so "/tail" is lost and 29 + 1
    // of them remain.
    EXPECT_EQ(s.size(), 30u);
    EXPECT_EQ(s, std::string(30, 'y'));
    EXPECT_EQ(std::string(shorten_pathname(path.c_str(), 2000)).size(), 1023u);
}

}  // namespace
