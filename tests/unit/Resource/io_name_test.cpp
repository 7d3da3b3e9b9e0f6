// Built names of I/O requests: default extensions, process streams, long names, case-blind equality.
#include "Resource/io_name.h"

#include <cstring>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

// Checks how a requested name and a default extension are joined into one bounded name, and how
// names are recognized and compared. The building tests go through this helper, which runs
// io_build_name on a buffer with guard bytes and returns the result as a string, so each also
// checks for an overrun. A table covers short names and the LongNames tests cover the limit, while
// the last two tests call their predicates directly.
std::string built(const std::string& name, const std::string& extension) {
    // Guard bytes after the 256 characters catch any write past the limit.
    char buffer[io_name_limit + 1 + 16];
    std::memset(buffer, '#', sizeof buffer);
    io_build_name(buffer, name.c_str(), extension.c_str());
    for (std::size_t i = io_name_limit + 1; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], '#') << "overrun at " << i;
    return buffer;
}

struct NameCase {
    const char* name;
    const char* extension;
    const char* expected;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name << " + " << c.extension; }

class ShortNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ShortNames, BuildAsRuled) {
    const NameCase& c = GetParam();
    EXPECT_EQ(built(c.name, c.extension), c.expected);
}

// A dot anywhere keeps the extension off, even in a folder part such as "run.d/" or "./". Stream
// names match by exact case, so "STDOUT" becomes "STDOUT.out". The percent signs must come through
// as plain text, not as a format.
INSTANTIATE_TEST_SUITE_P(
    DefaultExtension, ShortNames,
    ::testing::Values(NameCase{"results", ".out", "results.out"}, NameCase{"results.txt", ".out", "results.txt"},
                      NameCase{"./results", ".out", "./results"}, NameCase{"run.d/results", ".out", "run.d/results"},
                      NameCase{"results.", ".out", "results."}, NameCase{"data", "", "data"},
                      NameCase{"stdin", ".out", "stdin"}, NameCase{"stdout", ".out", "stdout"},
                      NameCase{"stderr", ".log", "stderr"}, NameCase{"STDOUT", ".out", "STDOUT.out"},
                      NameCase{"stdout2", ".out", "stdout2.out"}, NameCase{"100%s%n", ".out", "100%s%n.out"}));

TEST(LongNames, FitWithTheirExtensionUpTo254) {
    std::string name(250, 'a');
    EXPECT_EQ(built(name, ".out"), name + ".out");
    // 251 characters plus the 4 of ".out" make exactly 255, the longest result that loses nothing.
    EXPECT_EQ(built(name + "b", ".out").size(), 255u);
}

TEST(LongNames, WithoutDotKeepTheExtensionWithin255) {
    for (std::size_t length : {251u, 255u, 256u, 300u, 1000u}) {
        std::string name(length, 'a');
        // The name gives way, not the extension: 255 - 4 leaves 251 characters of it.
        EXPECT_EQ(built(name, ".out"), std::string(251, 'a') + ".out") << length;
    }
}

TEST(LongNames, WithDotInTheirFirst255AreCutThere) {
    std::string name = "run.d/" + std::string(400, 'x');
    EXPECT_EQ(built(name, ".out"), name.substr(0, 255));
    // A dot beyond the cut does not count: the cut name takes the extension.
    std::string late = std::string(300, 'y') + ".txt";
    EXPECT_EQ(built(late, ".out"), std::string(251, 'y') + ".out");
}

TEST(LongNames, AnOverlongExtensionStaysWithinTheLimit) {
    std::string extension(300, 'e');
    // The extension alone exceeds the limit, so only the total length is checked here.
    EXPECT_EQ(built("name", extension).size(), 255u);
    EXPECT_EQ(built("stdout", extension), "stdout");
}

TEST(ProcessStreams, AreTheThreeExactNames) {
    EXPECT_TRUE(io_is_process_stream("stdin"));
    EXPECT_TRUE(io_is_process_stream("stdout"));
    EXPECT_TRUE(io_is_process_stream("stderr"));
    EXPECT_FALSE(io_is_process_stream("Stdout"));
    EXPECT_FALSE(io_is_process_stream("stdout.out"));
    EXPECT_FALSE(io_is_process_stream(""));
}

TEST(NameEquality, IgnoresCaseOnly) {
    EXPECT_TRUE(io_same_name_ignoring_case("Data.out", "data.OUT"));
    EXPECT_TRUE(io_same_name_ignoring_case("", ""));
    // A name that is a prefix of the other is not equal to it, whichever comes first.
    EXPECT_FALSE(io_same_name_ignoring_case("data.out", "data.ou"));
    EXPECT_FALSE(io_same_name_ignoring_case("data.out", "data.out2"));
    std::string a(300, 'a'), b(300, 'A');
    b[280] = 'z';  // differs only after the first 255 characters
    EXPECT_TRUE(io_same_name_ignoring_case(a.c_str(), b.c_str()));
}

}  // namespace
