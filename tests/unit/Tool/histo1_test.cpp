// The histogram tool itool_histoval: its check, its binning, the shared file of several instances and whole runs.
#include "Tool/histo1.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "program.h"
#include "Resource/dm.h"
#include "Resource/exit.h"
#include "Resource/simulator.h"
#include "support/capture.h"
#include "support/temp_folder.h"
#include "support/test_program.h"

namespace {

// Ends the error text of a run stopped during PHASE_INIT_2, so each test that expects it sets
// run_phase first.
const char* const trailer_phase4 =
    "\n\n ****  ERROR detected during the 2nd part of the initialization of the simulation.\n\n";

// ---- Options --------------------------------------------------------------

const char* const histo_functions[] = {"itool_histoval"};
// The position of a keyword here is its index k in the flag array, so the order must match the way
// give_options fills it.
const char* const histo_keywords[] = {"delayed_node", "bogus"};
constexpr int keyword_count = 2;
constexpr int table_instances = 3;
// One row of flags per instance: keyword k of instance i sits at k + 2 * i, so "bogus" of instance
// 1 is element 3 of the 6.
int histo_flags[keyword_count * table_instances];
KeywordTable histo_table = {histo_functions, 1, table_instances, histo_keywords, keyword_count, histo_flags};

// Gives an instance the options of the list (one flag each).
void give_options(int instance, const std::vector<std::string>& options) {
    for (int k = 0; k < keyword_count; ++k) {
        // Clearing first makes a call replace the earlier options of the instance. A name that is
        // not among the keywords is silently ignored, and the instance must be below
        // table_instances.
        histo_flags[k + keyword_count * instance] = 0;
        for (const std::string& o : options)
            if (o == histo_keywords[k]) histo_flags[k + keyword_count * instance] = 1;
    }
    test_keyword_table = &histo_table;
}

// ---- Check ----------------------------------------------------------------

// One call of the check: the arguments of one instance.
struct CheckCall {
    const char* file;
    double min, max;
    int bins;
};

// One sequence of checks that must stop at its last call. The name becomes part of the test name,
// so it has to be unique and made of letters, digits or underscores.
struct CheckError {
    const char* name;
    std::vector<CheckCall> calls;  // instances 0, 1, ... in turn; the last one fails
    const char* title;
    const char* detail;
};

class HistoCheckError : public ::testing::TestWithParam<CheckError> {};

TEST_P(HistoCheckError, StopsTheRunWithItsDetail) {
    const CheckError c = GetParam();
    ChildResult r = run_in_child([c] {
        run_phase = PHASE_INIT_2;
        // The number of instances is set before the first check, as it would be fixed in a whole
        // program.
        test_histoval_settings.calls = static_cast<int>(c.calls.size());
        for (std::size_t i = 0; i < c.calls.size(); ++i) {
            itool_histoval_check(c.calls[i].file, c.calls[i].min, c.calls[i].max, c.calls[i].bins,
                                 static_cast<int>(i));
            // Reached only when the check returns, so the output tells which call stopped the run.
            std::printf("passed %d;", static_cast<int>(i));
        }
    });
    EXPECT_EQ(r.status, 1);
    std::string passed;
    // The last call is left out because it must fail. Writing i + 1 < size instead of i < size - 1
    // keeps the unsigned arithmetic from wrapping on an empty list.
    for (std::size_t i = 0; i + 1 < c.calls.size(); ++i) passed += "passed " + std::to_string(i) + ";";
    EXPECT_EQ(r.out, passed);
    EXPECT_EQ(r.err, std::string("\nTAVO Run Time Error:        (") + c.title + ")\n" + c.detail + trailer_phase4);
}

const double nan_value = std::nan("");

// Several cases break two rules at once to pin the order of the tests: the file name comes before
// the bins, and the bins before the limits. Later instances must match exactly: "H.out" differs
// from "h.out", and 3.0000001 differs from 3 because no tolerance is applied.
INSTANTIATE_TEST_SUITE_P(
    Arguments, HistoCheckError,
    ::testing::Values(
        CheckError{"OneBin", {{"h.out", -3, 3, 1}}, "histoval[0]", " A minimum of 2 bins is requested...\n"},
        CheckError{"NegativeBinsBeforeLimits", {{"h.out", 3, -3, -5}}, "histoval[0]",
                   " A minimum of 2 bins is requested...\n"},
        CheckError{"EqualLimits", {{"h.out", 1, 1, 2}}, "histoval[0]",
                   " Max boundary <1> must be larger than min boundary <1>\n"},
        CheckError{"SwappedLimits", {{"h.out", 3, -3, 100}}, "histoval[0]",
                   " Max boundary <-3> must be larger than min boundary <3>\n"},
        CheckError{"LaterFileName", {{"h.out", -3, 3, 100}, {"h.out", -3, 3, 100}, {"H.out", -3, 3, 100}},
                   "histoval[2]", " Output file must be unique for all HISTOVAL tools\n"},
        CheckError{"FileNameBeforeBins", {{"h.out", -3, 3, 100}, {"g.out", -3, 3, 50}}, "histoval[1]",
                   " Output file must be unique for all HISTOVAL tools\n"},
        CheckError{"LaterBins", {{"h.out", -3, 3, 100}, {"h.out", 0, 1, 99}}, "histoval[1]",
                   " Number of bins is not compatible with other histogram call\n"},
        CheckError{"LaterMin", {{"h.out", -3, 3, 100}, {"h.out", -2.5, 3, 100}}, "histoval[1]",
                   " Limits are not compatible with other histogram calls\n"},
        CheckError{"LaterMax", {{"h.out", -3, 3, 100}, {"h.out", -3, 3.0000001, 100}}, "histoval[1]",
                   " Limits are not compatible with other histogram calls\n"},
        // A limit that is not a number passes the ordered test of instance 0
        // but never matches at a later instance, not even itself.
        CheckError{"NotANumberNeverMatches", {{"h.out", nan_value, 3, 100}, {"h.out", nan_value, 3, 100}},
                   "histoval[1]", " Limits are not compatible with other histogram calls\n"}),
    [](const ::testing::TestParamInfo<CheckError>& info) { return std::string(info.param.name); });

struct OptionCase {
    const char* name;
    std::vector<std::string> options;
    // Second member of test_histoval_settings. With 0 the option test is skipped, so even "bogus"
    // passes.
    int reads_options;
    bool fails;
};

class HistoCheckOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(HistoCheckOptions, AreRefusedUnlessDelayedNode) {
    const OptionCase c = GetParam();
    ChildResult r = run_in_child([c] {
        run_phase = PHASE_INIT_2;
        test_histoval_settings = {2, c.reads_options};
        // Instance 0 is kept free of options so that its check passes and an error can only name
        // histoval[1].
        give_options(0, {});
        give_options(1, c.options);
        itool_histoval_check("stdout", -3, 3, 100, 0);
        itool_histoval_check("stdout", -3, 3, 100, 1);
        // Printed only when both checks return, which is why a refused option must leave standard
        // output empty.
        std::printf("checked");
    });
    if (c.fails) {
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string("\nTAVO Run Time Error:        (histoval[1])\n"
                                     " No qualifier is currently accepted\n") +
                             trailer_phase4);
    } else {
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "checked");
        EXPECT_EQ(r.err, "");
    }
}

// "delayed_node" is accepted and also stops the complaint about other options of the same
// instance; "bogus" on its own is refused.
INSTANTIATE_TEST_SUITE_P(Options, HistoCheckOptions,
                         ::testing::Values(OptionCase{"None", {}, 1, false},
                                           OptionCase{"AnyOther", {"bogus"}, 1, true},
                                           OptionCase{"DelayedNodeAlone", {"delayed_node"}, 1, false},
                                           OptionCase{"DelayedNodeLetsLeftoversPass", {"bogus", "delayed_node"}, 1,
                                                      false},
                                           OptionCase{"NoOptionTestInTheProgram", {"bogus"}, 0, false}),
                         [](const ::testing::TestParamInfo<OptionCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(HistoCheck, TheLimitErrorComesBeforeTheOptionTest) {
    ChildResult r = run_in_child([] {
        run_phase = PHASE_INIT_2;
        // The single call carries both a bad option and swapped limits. The first error ends the
        // run, so the text shows which test comes first.
        give_options(0, {"bogus"});
        itool_histoval_check("stdout", 2, 1, 10, 0);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string("\nTAVO Run Time Error:        (histoval[0])\n"
                                 " Max boundary <1> must be larger than min boundary <2>\n") +
                         trailer_phase4);
}

TEST(HistoCheck, StoresTheReferenceOfInstanceZero) {
    ChildResult r = run_in_child([] {
        run_phase = PHASE_INIT_2;
        // The name is longer than what is stored: 127 of its 200 characters are kept, while bins
        // and limits are kept as given.
        std::string long_name(200, 'x');
        itool_histoval_check(long_name.c_str(), -5, 5, 100, 0);
        const HistogramTool& h = itool_histoval_tool;
        std::printf("%zu %d %g %g", std::string(h.reference_file).size(), h.reference_bins, h.reference_min,
                    h.reference_max);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "127 100 -5 5");
}

// ---- Binning --------------------------------------------------------------

// Opens `calls` instances on [min, max] with N bins into a fresh file and
// runs body; the blocks are not freed (the child never exits normally).
ChildResult with_open_instances(double min, double max, int bins, int calls, std::function<void()> body) {
    // The folder is removed when this function returns, after the child has ended. Callers can
    // therefore use only the captured output, not the file.
    const TempFolder folder;
    const std::string path = folder.path() + "/h.out";
    return run_in_child([=] {
        run_phase = PHASE_INIT_2;
        test_histoval_settings.calls = calls;
        // All checks run before the first open, and the number of calls is set before both,
        // because the open of the last instance is the one that creates the file.
        for (int k = 0; k < calls; ++k) itool_histoval_check(path.c_str(), min, max, bins, k);
        for (int k = 0; k < calls; ++k) itool_histoval_open(path.c_str(), "d_node_x", min, max, bins, k);
        run_phase = PHASE_LOOP;
        body();
    });
}

// A value is binned as value / normalization. The index runs from 0 to N, where N is the extra
// counter for values that round past the last bin.
struct BinCase {
    double value;
    double normalization;
    long long index;
};

// Adds every value of the table to instance 0 and prints the returned
// indices, then the counters 0, 1, 50, 99 and 100.
std::string bin_indices(double min, double max, int bins, const std::vector<BinCase>& cases) {
    // Each index is printed with a blank after it, the same layout that expected_indices builds.
    ChildResult r = with_open_instances(min, max, bins, 1, [=] {
        for (const BinCase& c : cases)
            std::printf("%lld ", static_cast<long long>(itool_histoval_add(c.value, c.normalization, 0)));
    });
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    return r.out;
}

std::string expected_indices(const std::vector<BinCase>& cases) {
    std::string text;
    for (const BinCase& c : cases) text += std::to_string(c.index) + " ";
    return text;
}

TEST(HistoAdd, RoundsToTheNearestBinAndClampsAtTheLimits) {
    // [-3, 3] in 100 bins of 0.06.
    const std::vector<BinCase> cases = {
        {-3.5, 1, 0},  {-3, 1, 0},     {-2.98, 1, 0}, {-2.96, 1, 1},   {0, 1, 50},   {2.95, 1, 99},
        {2.98, 1, 100}, {3, 1, 99},    {4, 1, 99},    {-6, 2, 0},      {5.9, 2, 99}, {1.5, 0.5, 99},
        {HUGE_VAL, 1, 99}, {-HUGE_VAL, 1, 0}, {1, 0, 99}, {-1, 0, 0}};
    // Inside the limits the index is (v - min) / width rounded to nearest: -2.98 gives 0.33 and
    // bin 0, -2.96 gives 0.67 and bin 1, 2.98 gives 99.67 and the overflow counter 100. At or
    // beyond the high limit the index is 99 instead, so 3 lands below 2.98. Dividing by a zero
    // normalization gives an infinity, which is clamped by its sign.
    EXPECT_EQ(bin_indices(-3, 3, 100, cases), expected_indices(cases));
}

TEST(HistoAdd, HalfABinRoundsAwayFromTheLowLimit) {
    // [0, 1] in 4 bins of 0.25: exact halves.
    const std::vector<BinCase> cases = {{0.125, 1, 1}, {0.375, 1, 2}, {0.625, 1, 3}, {0.875, 1, 4},
                                        {0.124999, 1, 0}, {0.874999, 1, 3}};
    // Limits and width are powers of two, so the halves are exact: 0.125 / 0.25 = 0.5 goes up to
    // 1, and 0.875 gives 3.5 and goes to the overflow counter 4. Just below, 0.874999 stays in bin
    // 3.
    EXPECT_EQ(bin_indices(0, 1, 4, cases), expected_indices(cases));
}

TEST(HistoAdd, NotANumberCountsInBinZero) {
    const std::vector<BinCase> cases = {{std::nan(""), 1, 0}, {0, 0, 0}, {1, std::nan(""), 0},
                                        {HUGE_VAL, HUGE_VAL, 0}};
    // Besides a plain NaN, the table reaches one through 0 / 0, 1 / NaN and infinity / infinity.
    EXPECT_EQ(bin_indices(-3, 3, 100, cases), expected_indices(cases));
    // Limits that are not numbers (instance 0's check lets them pass): every
    // value in bin 0.
    EXPECT_EQ(bin_indices(std::nan(""), 3, 100, {{1, 1, 0}, {-10, 1, 0}}), "0 0 ");
    EXPECT_EQ(bin_indices(-3, std::nan(""), 100, {{1, 1, 0}, {10, 1, 0}}), "0 0 ");
}

TEST(HistoAdd, DegenerateWidthsKeepTheIndexInTheBlock) {
    // A bin width that underflows to 0: values inside the limits would give
    // an infinite t; they go to the overflow counter.
    const double tiny = 4 * DBL_TRUE_MIN;
    // The width is 4 / 100 of the smallest double and rounds to 0. The value 0 equals the low
    // limit, so it is clamped to bin 0 before the width matters.
    EXPECT_EQ(bin_indices(0, tiny, 100, {{DBL_TRUE_MIN, 1, 100}, {3 * DBL_TRUE_MIN, 1, 100}, {0, 1, 0}}),
              "100 100 0 ");
    // Limits whose difference overflows: an infinite width puts inner values
    // at t = 0, or t not a number when v - min overflows too.
    EXPECT_EQ(bin_indices(-DBL_MAX, DBL_MAX, 100, {{1, 1, 0}, {0.75 * DBL_MAX, 1, 0}, {DBL_MAX, 1, 99}}),
              "0 0 99 ");
}

TEST(HistoAdd, CountsPerInstanceAndSaturatesAFullCounter) {
    ChildResult r = with_open_instances(0, 1, 4, 2, [] {
        itool_histoval_add(0.5, 1, 0);
        itool_histoval_add(0.5, 1, 0);
        itool_histoval_add(0.9, 1, 0);  // overflow counter
        itool_histoval_add(0, 1, 1);
        // The pointers go straight to the blocks of the two instances. The values 0.5, 0.5 and 0.9
        // give indices 2, 2 and 4 in the first, and 0 gives index 0 in the second.
        std::int32_t* c0 = itool_histoval_instances[0].counters;
        std::int32_t* c1 = itool_histoval_instances[1].counters;
        std::printf("%d %d %d %d %d | %d %d %d %d %d\n", c0[0], c0[1], c0[2], c0[3], c0[4], c1[0], c1[1], c1[2],
                    c1[3], c1[4]);
        // The first add reaches INT_MAX and the second must leave it there, since one more
        // increment would overflow a signed 32-bit counter.
        c0[1] = INT_MAX - 1;
        itool_histoval_add(0.25, 1, 0);
        itool_histoval_add(0.25, 1, 0);
        std::printf("%d", c0[1]);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "0 0 2 0 1 | 1 0 0 0 0\n" + std::to_string(INT_MAX));
}

TEST(HistoQueue, CountsNothingUntilDrainedThenEachValueWithItsOwnNormalization) {
    ChildResult r = with_open_instances(0, 1, 4, 2, [] {
        // [0, 1] in 4 bins; each value is binned as value / normalization.
        HistogramQueue<3> queue;
        const std::int32_t* c1 = itool_histoval_instances[1].counters;
        // The order in which the two arguments are evaluated is unspecified, but it does not
        // matter: neither push fills the queue, and both values are counted in the same drain.
        std::printf("%d%d", queue.push(1.0, 2.0), queue.push(0.25, 1.0));
        std::printf(" %d %d %d %d %d;", c1[0], c1[1], c1[2], c1[3], c1[4]);
        // The third push returns 1 because it takes the last free place. Its value is still
        // stored: 3 / 4 = 0.75 appears in bin 3 after the drain, beside 1 / 2 in bin 2 and 0.25 in
        // bin 1.
        std::printf("%d", queue.push(3.0, 4.0));  // full
        queue.drain(1);
        std::printf(" %d %d %d %d %d;", c1[0], c1[1], c1[2], c1[3], c1[4]);
        // A drained queue starts again from its first place; an empty drain
        // counts nothing.
        std::printf("%d", queue.push(0.9, 1.0));
        queue.drain(1);
        // The counters after this second drain must still show 0.9 counted once, in the overflow
        // counter 4.
        queue.drain(1);
        // The last number belongs to instance 0 and must stay 0, since the queue was drained into
        // instance 1.
        std::printf(" %d %d %d %d %d | %d", c1[0], c1[1], c1[2], c1[3], c1[4],
                    itool_histoval_instances[0].counters[2]);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "00 0 0 0 0 0;1 0 1 1 1 0;0 0 1 1 1 1 | 0");
}

TEST(HistoClear, ClearsTheFirstCountersAndNoMore) {
    ChildResult r = with_open_instances(0, 1, 4, 1, [] {
        std::int32_t* c = itool_histoval_instances[0].counters;
        auto fill = [c] {
            for (int i = 0; i < 5; ++i) c[i] = i + 1;
        };
        auto show = [c] { std::printf("%d%d%d%d%d ", c[0], c[1], c[2], c[3], c[4]); };
        fill();
        // The first argument is how many counters to clear from the start, so 12345 becomes 00345.
        itool_histoval_clear(2, 0);
        show();
        // Zero and negative counts must change nothing, which the second 00345 shows.
        itool_histoval_clear(0, 0);
        itool_histoval_clear(-3, 0);
        show();
        itool_histoval_clear(INT_MAX, 0);  // bounded to the N + 1 counters of the block
        show();
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "00345 00345 00000 ");
}

// ---- Open and close -------------------------------------------------------

std::string opening_header(const std::string& bins, const std::string& low, const std::string& high,
                           const std::string& width) {
    return "# unit test\n"
           "# (tool                ) histoval\n"
           "# (compiler version    ) TAVO V4.02 for Win64\n"
           "# (source file         ) unit.tmp\n"
           "# (random seed         ) 12345\n"
           "# (number of bins      ) " + bins + "\n"
           "# (limit low           ) " + low + "\n"
           "# (limit high          ) " + high + "\n"
           "# (bin width           ) " + width + "\n"
           "# (sampling frequency  ) 2.00000 MHz\n"
           "# (sampling period     ) 500.000 ns\n";
}

// The four lines written at close, between the opening header and the rows. Each title is
// right-aligned in 15 characters, to stand above its column of densities.
std::string closing_header(const std::string& counter, const std::string& titles) {
    return "# (simulation counter  ) " + counter + "\n"
           "# \n"
           "# Thu Jan  1 00:00:00 2026 by designer\n"
           "#        xvalue" + titles + "\n";
}

TEST(HistoOpen, TakesTheBlocksAndOnlyTheLastInstanceOpensTheFile) {
    const TempFolder folder;
    const std::string path = folder.path() + "/histo.out";
    ChildResult r = run_in_child([path] {
        run_phase = PHASE_INIT_2;
        test_histoval_settings.calls = 3;
        // The first seven characters, "d_node_" or "i_node_", are dropped to form the title. The
        // third name leaves 21 characters, more than a column holds, and must be stored whole.
        const char* nodes[] = {"d_node_A", "d_node_B", "i_node_" "C23456789012345678901"};
        for (int k = 0; k < 3; ++k) itool_histoval_check(path.c_str(), -5, 5, 100, k);
        for (int k = 0; k < 2; ++k) itool_histoval_open(path.c_str(), nodes[k], -5, 5, 100, k);
        const HistogramTool& h = itool_histoval_tool;
        // Before the last open the shared state must be untouched: no stream, no bins, no explicit
        // output. An empty file would also print "absent" here.
        std::printf("before last: file %s, bins %d, stream %s, explicit %d\n",
                    read_file(path).empty() ? "absent" : "present", h.bins, h.stream ? "open" : "null",
                    explicit_output);
        // This call has the highest instance number, so it opens the file, writes the header and
        // fills in the shared bins, limits and width of 10 / 100 = 0.1.
        itool_histoval_open(path.c_str(), nodes[2], -5, 5, 100, 2);
        std::printf("last: bins %d min %g max %g width %g explicit %d\n", h.bins, h.min, h.max, h.width,
                    explicit_output);
        for (int k = 0; k < 3; ++k) std::printf("title %d <%s>\n", k, itool_histoval_instances[k].title);
        // Six blocks: counters and title of each instance in turn.
        for (int i = 0; i < dm_records_taken(); ++i) {
            const DmRecord* d = dm_record_at(i);
            std::printf("block %lld x %lld type %d %s\n", static_cast<long long>(d->elements),
                        static_cast<long long>(d->bytes / d->elements), d->type, d->tag);
        }
        // The header may still sit in the stream's buffer, and read_file would then miss it.
        std::fflush(h.stream);
        std::fputs(read_file(path).c_str(), stdout);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    std::string blocks;
    // 101 elements are the 100 bins plus the overflow counter, and 128 are the 127 characters of a
    // title plus its terminator.
    for (int k = 0; k < 3; ++k) blocks += "block 101 x 8 type 8 histoval\nblock 128 x 1 type 2 histoval\n";
    EXPECT_EQ(r.out, "before last: file absent, bins 0, stream null, explicit 0\n"
                     "last: bins 100 min -5 max 5 width 0.1 explicit 1\n"
                     "title 0 <A>\n"
                     "title 1 <B>\n"
                     "title 2 <C23456789012345678901>\n" +
                         blocks +
                         opening_header("100", "-5.000000e+000", " 5.000000e+000", " 1.000000e-001"));
}

TEST(HistoOpen, TheTitleIsCutTo127Characters) {
    ChildResult r = run_in_child([] {
        run_phase = PHASE_INIT_2;
        std::string name = "i_node_" + std::string(300, 'n');
        itool_histoval_check("stdout", 0, 1, 2, 0);
        itool_histoval_open("stdout", name.c_str(), 0, 1, 2, 0);
        // The length goes to standard error because the tool writes its header to standard output
        // in this test.
        std::fprintf(stderr, "%zu", std::string(itool_histoval_instances[0].title).size());
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "127");
}

// The captured output of the child and the final content of the histogram file, which stays empty
// when the name is "stdout".
struct RunResult {
    ChildResult child;
    std::string file;
};

// Checks and opens the instances into path (a file of a fresh directory, or
// "stdout"), adds values[k] to instance k, closes every instance in turn with
// simulator_index at `counter`, and ends the run normally, so that a block
// left in the DM manager would be reported.
RunResult whole_run(const std::string& name, double min, double max, int bins,
                    const std::vector<std::vector<BinCase>>& values, long double counter) {
    // The outer list sets the number of instances, and an empty inner list still makes one. The
    // array of node names below holds four, so there can be at most four.
    const int calls = static_cast<int>(values.size());
    const TempFolder folder;
    const std::string path = name == "stdout" ? name : folder.path() + "/" + name;
    RunResult result;
    result.child = run_in_child([&] {
        run_phase = PHASE_INIT_2;
        test_histoval_settings.calls = calls;
        const char* nodes[] = {"d_node_A", "d_node_B", "d_node_C", "d_node_D"};
        for (int k = 0; k < calls; ++k) itool_histoval_check(path.c_str(), min, max, bins, k);
        for (int k = 0; k < calls; ++k) itool_histoval_open(path.c_str(), nodes[k], min, max, bins, k);
        run_phase = PHASE_LOOP;
        for (int k = 0; k < calls; ++k)
            for (const BinCase& c : values[k]) itool_histoval_add(c.value, c.normalization, k);
        // Set after the values are added and before the closes, because the closing header prints
        // it.
        simulator_index = counter;
        run_phase = PHASE_CLOSE;
        for (int k = 0; k < calls - 1; ++k) {
            itool_histoval_close(path.c_str(), k);
            // The counters of an instance must survive its own close: the last close writes one
            // table with a column for each instance and needs them all.
            if (itool_histoval_instances[k].counters == nullptr) std::printf("instance %d freed early\n", k);
        }
        // What the file holds now: the closes above wrote nothing.
        if (path != "stdout") {
            // Flushing makes sure the file shows everything written so far. The child's output
            // must then hold the opening header and nothing more.
            std::fflush(itool_histoval_tool.stream);
            std::printf("%s", read_file(path).c_str());
        }
        // The last close writes the closing header and the rows, then frees the blocks of all
        // instances, which the loop below checks through their pointers.
        itool_histoval_close(path.c_str(), calls - 1);
        for (int k = 0; k < calls; ++k)
            if (itool_histoval_instances[k].counters || itool_histoval_instances[k].title)
                std::printf("instance %d kept\n", k);
        run_phase = PHASE_EXIT;
        run_exit(0);
    });
    // Read before returning, because the folder and its file disappear with this scope.
    if (path != "stdout") result.file = read_file(path);
    return result;
}

TEST(HistoRun, OneInstanceWritesItsDensities) {
    // [0, 1] in 4 bins of 0.25. Bin 0: -1, 0, 0.1, NaN; bin 1: 0.2, 0.3;
    // bin 2: 0.5, 0.6, 1/2; bin 3: 0.8, 1, 5; 0.9 rounds to 4 and is left
    // out. Total 12, factor 2 / (12 * 0.25) = 2/3.
    const std::vector<BinCase> values = {{-1, 1, 0},  {0, 1, 0},   {0.1, 1, 0}, {std::nan(""), 1, 0},
                                         {0.2, 1, 1}, {0.3, 1, 1}, {0.5, 1, 2}, {0.6, 1, 2},
                                         {1, 2, 2},   {0.8, 1, 3}, {1, 1, 3},   {5, 1, 3}, {0.9, 1, 4}};
    // With the factor 2/3, counts 4, 2, 3 and 3 become 2.666667, 1.333333, 2 and 2. The counter
    // 7.9 passed below is written as 7: its fraction is dropped, not rounded.
    const std::string expected = opening_header("4", " 0.000000e+000", " 1.000000e+000", " 2.500000e-001") +
                                 closing_header("7", "              A") +
                                 "  0.000000e+000  2.666667e+000 \n"
                                 "  2.500000e-001  1.333333e+000 \n"
                                 "  5.000000e-001  2.000000e+000 \n"
                                 "  7.500000e-001  2.000000e+000 \n"
                                 "# end\n";
    RunResult file = whole_run("histo.out", 0, 1, 4, {values}, 7.9L);
    EXPECT_EQ(file.child.status, 0);
    EXPECT_EQ(file.child.err, "");
    EXPECT_EQ(file.child.out, opening_header("4", " 0.000000e+000", " 1.000000e+000", " 2.500000e-001"));
    std::vector<std::string> got = split_lines(file.file), want = split_lines(expected);
    ASSERT_EQ(got.size(), want.size());
    // Comparing line by line makes a failure name the row that differs, and the ASSERT above keeps
    // the index valid in both lists.
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;

    // The same run on standard output must produce the same text, this time captured whole from
    // the child.
    RunResult out = whole_run("stdout", 0, 1, 4, {values}, 7.9L);
    EXPECT_EQ(out.child.status, 0);
    EXPECT_EQ(out.child.err, "");
    EXPECT_EQ(out.child.out, expected);
}

TEST(HistoRun, ThreeInstancesShareOneFileWithAColumnEach) {
    // [-1, 1] in 4 bins of 0.5. Instance 0: bins 0 and 2, total 2, factor 2.
    // Instance 1: nothing, factor infinite, every density not a number.
    // Instance 2: bin 1 once, bin 3 four times (0.5, 0.5, 0.5, 0.6), total 5,
    // factor 0.8.
    const std::vector<std::vector<BinCase>> values = {
        {{-1, 1, 0}, {0, 1, 2}},
        {},
        {{0.5, 1, 3}, {0.5, 1, 3}, {0.5, 1, 3}, {0.6, 1, 3}, {-0.5, 1, 1}}};
    // The large counter checks that it is written with all its digits, not in exponent form.
    RunResult r = whole_run("histo.out", -1, 1, 4, values, 10000000.0L);
    EXPECT_EQ(r.child.status, 0);
    EXPECT_EQ(r.child.err, "");
    const std::string opening = opening_header("4", "-1.000000e+000", " 1.000000e+000", " 5.000000e-001");
    EXPECT_EQ(r.child.out, opening);
    // Instance 1 has total 0, so its factor is 2 / 0 and each density is 0 times infinity, printed
    // as "-nan". Instance 2 shows 4 * 0.8 = 3.2 in bin 3 and 1 * 0.8 in bin 1.
    const std::string expected =
        opening +
        closing_header("10000000", "              A              B              C") +
        " -1.000000e+000  2.000000e+000           -nan  0.000000e+000 \n"
        " -5.000000e-001  0.000000e+000           -nan  8.000000e-001 \n"
        "  0.000000e+000  2.000000e+000           -nan  0.000000e+000 \n"
        "  5.000000e-001  0.000000e+000           -nan  3.200000e+000 \n"
        "# end\n";
    std::vector<std::string> got = split_lines(r.file), want = split_lines(expected);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
}

TEST(HistoRun, TotalsOfFullCountersDoNotOverflow) {
    // Two bins each at the largest count: the total 2 * (2^31 - 1) needs more
    // than 32 bits; each density is 2 / (2 M * 0.5) * M = 2 (a 32-bit total
    // would wrap to -2 and give negative densities).
    const TempFolder folder;
    const std::string path = folder.path() + "/h.out";
    ChildResult r = run_in_child([path] {
        run_phase = PHASE_INIT_2;
        test_histoval_settings.calls = 1;
        itool_histoval_check(path.c_str(), 0, 1, 2, 0);
        itool_histoval_open(path.c_str(), "d_node_A", 0, 1, 2, 0);
        // The counters are written directly, as reaching this count through itool_histoval_add
        // would take over two billion calls for each bin.
        itool_histoval_instances[0].counters[0] = INT_MAX;
        itool_histoval_instances[0].counters[1] = INT_MAX;
        itool_histoval_close(path.c_str(), 0);
        run_exit(0);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    std::vector<std::string> lines = split_lines(read_file(path));
    // Eleven opening lines, four closing header lines, two rows and the end line make 18, so the
    // rows sit at indices 15 and 16.
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[15], "  0.000000e+000  2.000000e+000 ");
    EXPECT_EQ(lines[16], "  5.000000e-001  2.000000e+000 ");
}

}  // namespace
