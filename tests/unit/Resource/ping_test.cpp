// Ping lines, the once-unless-forced list and the stub table (the unit tests' ping width is 19).
#include "Resource/ping.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program.h"
#include "support/capture.h"

namespace {

// Checks the lines that the ping functions print to stderr and the table of stubs behind them.
// Every printing test runs its calls in a child and compares the captured text. One group covers
// the line format and the rule that a list prints once unless forced; the other ties
// ping_stub_table to header_counts, to the generated stub functions and to the totals of seven
// programs. A new stub therefore changes the table counts as well as the expected totals here.
const std::string label = "TAVO Ping Information:     ";

// Tarsin's list: its longest name, Integrator2_NI, sets the width 19.
const PingEntry tarsin_list[] = {
    {"duser_drim", "/Simulate/TavoDos/Hdr/User/drim"},
    {"itool_fft", "/Simulate/TavoDos/Hdr/Tool/fft1"},
    {"Integrator2_NI", "MIMO_Integrator2_NI"},
    {"coherent", "/Simulate/TavoDos/Hdr/Function/coherent"},
    {"rand_normal", "/Simulate/TavoDos/Hdr/Function/random"},
    {"rand_uniform", "/Simulate/TavoDos/Hdr/Function/random"},
};

// The blanks fill the name with its "()'" up to 19 columns: "Integrator2_NI()'" has 17 characters
// and gets two, "coherent()'" has 11 and gets eight.
const std::string tarsin_text =
    "\n\n"
    "TAVO Ping Information:     function 'duser_drim()'      from file \"/Simulate/TavoDos/Hdr/User/drim\"\n"
    "TAVO Ping Information:     function 'itool_fft()'       from file \"/Simulate/TavoDos/Hdr/Tool/fft1\"\n"
    "TAVO Ping Information:     function 'Integrator2_NI()'  from file \"MIMO_Integrator2_NI\"\n"
    "TAVO Ping Information:     function 'coherent()'        from file \"/Simulate/TavoDos/Hdr/Function/coherent\"\n"
    "TAVO Ping Information:     function 'rand_normal()'     from file \"/Simulate/TavoDos/Hdr/Function/random\"\n"
    "TAVO Ping Information:     function 'rand_uniform()'    from file \"/Simulate/TavoDos/Hdr/Function/random\"\n";

TEST(PingLine, EngStubGivesTarsinsLine) {
    // The blanks in the expected texts are counted for this width, so another value stops the test
    // here. For eng, "eng()'" takes 6 columns and 13 blanks complete the 19.
    ASSERT_EQ(ping_width, 19);
    ChildResult r = run_in_child([] { ping_eng(); });
    EXPECT_EQ(r.err, label + "function 'eng()'" + std::string(13, ' ') +
                         "from file \"/Simulate/TavoDos/Hdr/./Resource/eng\"\n");
    EXPECT_EQ(r.out, "");
}

TEST(PingLine, NameAtOrBeyondTheWidthIsFollowedDirectlyByTheHeader) {
    ChildResult r = run_in_child([] {
        // Sixteen letters and "()'" leave no room for a blank. The longer name in the next call
        // shows that a field beyond the width is neither cut nor separated.
        ping_line("abcdefghijklmnop", "h");  // with "()'" exactly 19 characters
        ping_rearrange_ganging_parameters();
    });
    EXPECT_EQ(r.err, label + "function 'abcdefghijklmnop()'from file \"h\"\n" + label +
                         "function 'rearrange_ganging_parameters()'from file "
                         "\"C:/Simulate/TavoDos/Hdr/Resource/ganging\"\n");
}

TEST(PingLine, LongestNameOfTheListHasExactlyTwoBlanks) {
    ChildResult r = run_in_child([] { ping_list(tarsin_list, 6, 1); });
    EXPECT_EQ(r.err, tarsin_text);
    std::vector<std::string> lines = split_lines(r.err);
    // The two opening line ends count as empty lines, so six entries give eight lines and the
    // third entry is lines[4].
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_NE(lines[4].find("Integrator2_NI()'  from file"), std::string::npos);
}

TEST(PingList, PrintedOnceUnlessForced) {
    ChildResult r = run_in_child([] {
        ping_list(tarsin_list, 6, 0);  // first call prints even unforced
        // The bars mark where each call ends in the captured text. Nothing stands between the
        // first two, which proves the second call silent, and nothing follows the third.
        std::fputs("|", stderr);
        ping_list(tarsin_list, 6, 0);
        std::fputs("|", stderr);
        ping_list(tarsin_list, 6, 1);
        std::fputs("|", stderr);
        ping_list(tarsin_list, 6, 0);
    });
    EXPECT_EQ(r.err, tarsin_text + "||" + tarsin_text + "|");
}

TEST(PingList, ForcedFirstCallThenUnforcedPrintsOnce) {
    ChildResult r = run_in_child([] {
        // A forced print also counts as the first one, so the unforced call after it adds nothing.
        ping_list(tarsin_list, 6, 1);
        ping_list(tarsin_list, 6, 0);
    });
    EXPECT_EQ(r.err, tarsin_text);
}

TEST(PingList, EmptyListStillOpensWithTwoLineEnds) {
    // A count of 0 goes with a null list; the two line ends do not depend on an entry.
    ChildResult r = run_in_child([] { ping_list(nullptr, 0, 1); });
    EXPECT_EQ(r.err, "\n\n");
}

// The number of names of every header, in table order.
const std::vector<std::pair<std::string, int>> header_counts = {
    {"/Simulate/TavoDos/Hdr/./Resource/help", 1},
    {"/Simulate/TavoDos/Hdr/./Resource/eng", 1},
    {"/Simulate/TavoDos/Hdr/./Resource/number3", 1},
    {"/Simulate/TavoDos/Hdr/./Resource/time", 1},
    {"/Simulate/TavoDos/Hdr/./Resource/fprintf", 4},
    {"/Simulate/TavoDos/Hdr/./Resource/string", 11},
    {"/Simulate/TavoDos/Hdr/./Resource/pathname", 2},
    {"/Simulate/TavoDos/Hdr/tavo", 3},
    {"C:/Simulate/TavoDos/Hdr/Resource/coherent_freq", 2},
    {"/Simulate/TavoDos/Hdr/Function/coherent", 5},
    {"/Simulate/TavoDos/Hdr/Function/random", 51},
    {"/Simulate/TavoDos/Hdr/Tool/fft1", 2},
    {"C:/Simulate/TavoDos/Hdr/Resource/isnumber", 2},
    {"C:/Simulate/TavoDos/Hdr/Resource/check_period", 1},
    {"C:/Simulate/TavoDos/Hdr/Resource/format", 3},
    {"C:/Simulate/TavoDos/Hdr/Resource/debug", 1},
    {"C:/Simulate/TavoDos/Hdr/Resource/cast", 1},
    {"C:/Simulate/TavoDos/Hdr/Resource/dm", 9},
    {"C:/Simulate/TavoDos/Hdr/Resource/FFT", 3},
    {"C:/Simulate/TavoDos/Hdr/Function/powerof", 11},
    {"C:/Simulate/TavoDos/Hdr/Function/logn", 2},
    {"C:/Simulate/TavoDos/Hdr/Resource/psophometric", 1},
    {"C:/Simulate/TavoDos/Hdr/Resource/sc", 1},
    {"C:/Simulate/TavoDos/Hdr/Resource/window", 2},
    {"C:/Simulate/TavoDos/Hdr/Resource/metaphone", 2},
    {"/Simulate/Tavodos/Hdr/Function/isign", 2},
    {"C:/Simulate/TavoDos/Hdr/Resource/ganging", 1},
    {"C:/Simulate/TavoDos/Hdr/Resource/sort_strings", 1},
    {"/Simulate/TavoDos/Hdr/User/drim", 1},
    {"MIMO_Integrator2_NI", 1},
    {"/Simulate/TavoDos/Hdr/Function/switch", 2},
    {"/Simulate/TavoDos/Hdr/Function/print_var_and_string", 11},
    {"/Simulate/TavoDos/Hdr/User/pwl", 2},
    {"C:/Simulate/TavoDos/Hdr/Resource/read", 1},
    {"C:/Simulate/TavoDos/Hdr/Resource/line", 3},
    {"C:/Simulate/TavoDos/Hdr/Resource/token", 7},
    {"/Simulate/TavoDos/Hdr/Models/SWC_Integrator/MIMO_Quenby_Integrator1_NI", 1},
    {"/Simulate/TavoDos/Hdr/Tool/histo1", 2},
    {"/Simulate/TavoDos/Hdr/Post/join", 1},
    {"/Simulate/TavoDos/Hdr/Tool/fft2", 2},
    {"C:/Simulate/TavoDos/Hdr/Resource/clipping_line", 1},
    {"C:/Simulate/TavoDos/Hdr/Resource/nicetics", 1},
};

TEST(PingStubs, TableHoldsEveryHeaderInOrderWithItsNames) {
    // 163 is the sum of the counts in header_counts. The later tests use the same number for the
    // last index and for the lines printed.
    ASSERT_EQ(ping_stub_count, 163);
    std::vector<std::pair<std::string, int>> runs;
    for (int i = 0; i < ping_stub_count; ++i) {
        // A new run starts whenever the header differs from the one before. Entries of one header
        // that are not adjacent would form two runs, so the comparison checks the grouping as well
        // as the order and the counts.
        if (runs.empty() || runs.back().first != ping_stub_table[i].header)
            runs.push_back({ping_stub_table[i].header, 0});
        ++runs.back().second;
    }
    EXPECT_EQ(runs, header_counts);
}

TEST(PingStubs, NamesAreUniqueAndSampledEntriesSitWhereTheyBelong) {
    std::map<std::string, std::string> header_of;
    // The second member of the result is false when the name is already in the map, so a name
    // listed twice fails even under another header.
    for (int i = 0; i < ping_stub_count; ++i)
        EXPECT_TRUE(header_of.emplace(ping_stub_table[i].name, ping_stub_table[i].header).second)
            << ping_stub_table[i].name;
    EXPECT_STREQ(ping_stub_table[0].name, "HELP");
    EXPECT_STREQ(ping_stub_table[162].name, "nicetics");
    // This header is spelled with a small d in Tavodos, unlike the others, and the spelling is
    // part of the expected text.
    EXPECT_EQ(header_of["isign"], "/Simulate/Tavodos/Hdr/Function/isign");
    EXPECT_EQ(header_of["rand_tdist"], "/Simulate/TavoDos/Hdr/Function/random");
    EXPECT_EQ(header_of["RAND_UNIFORM_X"], "/Simulate/TavoDos/Hdr/Function/random");
    EXPECT_EQ(header_of["check_coherent_sampling"], "C:/Simulate/TavoDos/Hdr/Resource/coherent_freq");
    EXPECT_EQ(header_of["tavo_logfile_banner"], "/Simulate/TavoDos/Hdr/tavo");
    EXPECT_EQ(header_of["token_count"], "C:/Simulate/TavoDos/Hdr/Resource/token");
}

TEST(PingStubs, EveryStubPrintsTheLineOfItsOwnName) {
    ChildResult r = run_in_child([] {
// TAVO_PING_NAMES applies the macro to each of its pairs, and each pair becomes a call such as
// ping_eng(). The header argument is not used, since the stub must print its own.
#define CALL_STUB(name, header) ping_##name();
        TAVO_PING_NAMES(CALL_STUB)
#undef CALL_STUB
    });
    std::vector<std::string> lines = split_lines(r.err);
    // Stubs called directly print one line each, without the two line ends that open a list.
    ASSERT_EQ(lines.size(), 163u);
    for (int i = 0; i < ping_stub_count; ++i) {
        std::string field = std::string(ping_stub_table[i].name) + "()'";
        // The test on the size is needed because 19 - field.size() is unsigned and would wrap to a
        // huge count for a longer name.
        if (field.size() < 19) field.append(19 - field.size(), ' ');
        EXPECT_EQ(lines[i], label + "function '" + field + "from file \"" + ping_stub_table[i].header + "\"");
    }
}

// The programs that carry each header (in the order of header_counts) give
// the stub counts of the programs: Tarsin, Morvel, Quenby, Belrun, Lodric, tool, Fennic.
TEST(PingStubs, HeaderSetsOfTheProgramsGiveTheirStubCounts) {
    // One bit per program, in the order of the expected totals: bit p belongs to expected[p], and
    // ALL is the sum of the seven.
    enum { T = 1, M = 2, Q = 4, B = 8, L = 16, O = 32, F = 64, ALL = 127 };
    // Entry h goes with header_counts[h], so a header added there needs its programs added here at
    // the same place.
    const int carried_by[] = {ALL, ALL, ALL, ALL, ALL, ALL, ALL, ALL,   // help .. tavo
                              T, T, ALL, T | M | O | F, ALL, ALL, ALL,  // coherent_freq .. format
                              T | M | L | O | F, ALL, ALL,              // debug, cast, dm
                              T | M | L | O | F, T | M | L | O | F, T | M | L | O | F, T | M | L | O | F,
                              T | M | L | O | F, T | M | L | O | F, T | M | L | O | F,  // FFT .. metaphone
                              T | M | Q | B, T | M | Q | B, T | M | Q | B, T | M | Q | B,  // isign .. drim
                              T | M | B, Q, Q | L, Q, Q, Q, Q | L, Q,  // Integrator2_NI .. Quenby model
                              B | F, L, L | O, L | O, L | O};          // histo1 .. nicetics
    // Equal lengths keep the shared index h inside both tables.
    ASSERT_EQ(sizeof carried_by / sizeof carried_by[0], header_counts.size());
    // Tarsin carries the first thirty headers, whose counts add up to 129. Morvel lacks
    // coherent_freq with 2 names and coherent with 5, which gives 122.
    const int expected[] = {129, 122, 123, 99, 137, 120, 118};
    for (int p = 0; p < 7; ++p) {
        int count = 0;
        for (size_t h = 0; h < header_counts.size(); ++h)
            if (carried_by[h] & (1 << p)) count += header_counts[h].second;
        EXPECT_EQ(count, expected[p]) << "program " << p;
    }
}

}  // namespace
