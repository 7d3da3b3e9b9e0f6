// The band signal-to-noise tool itool_lodric: its check errors, its options and the filter-range warning.
#include "Tool/fft2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "program.h"
#include "tavo.h"
#include "Resource/exit.h"
#include "Resource/simulator.h"
#include "support/capture.h"
#include "support/test_program.h"

namespace {

// Closes the expected text of the failing checks below. It matches because check_in_child sets
// run_phase to PHASE_INIT_2 before the check runs; the wording follows the phase.
const char* const trailer_phase4 =
    "\n\n ****  ERROR detected during the 2nd part of the initialization of the simulation.\n\n";

const char* const lodric_functions[] = {"itool_lodric"};
// A keyword's position here is also its column in lodric_flags. "bogus" stands for a keyword the
// tool does not accept.
const char* const lodric_keywords[] = {"psophometric", "audiometric", "no_filtering", "window",
                                       "no_window",    "template",    "no_template",  "delayed_node",
                                       "bogus"};
constexpr int keyword_count = sizeof lodric_keywords / sizeof lodric_keywords[0];
// One row of nine flags per instance, for instances 0 and 1. Keyword k of instance i sits at k + 9
// * i, so "no_window" (k = 4) of instance 1 is element 13.
int lodric_flags[2 * keyword_count];
// The 2 is the number of instances and must agree with the rows of lodric_flags.
KeywordTable lodric_table = {lodric_functions, 1, 2, lodric_keywords, keyword_count, lodric_flags};

// Gives the instance the options of the list (one flag each).
void give_options(const std::vector<std::string>& options, int instance = 0) {
    for (int k = 0; k < keyword_count; ++k) {
        // Cleared first, so that nothing from an earlier list stays set. The other instance's row
        // is left alone.
        lodric_flags[k + keyword_count * instance] = 0;
        // A name missing from lodric_keywords sets no flag and raises no error, so a misspelt
        // option in a test would act like no option.
        for (const std::string& o : options)
            if (o == lodric_keywords[k]) lodric_flags[k + keyword_count * instance] = 1;
    }
    // The table is installed only here; a body that skips give_options runs without these
    // keywords.
    test_keyword_table = &lodric_table;
}

// Phase 4 of a program whose tools sample at 2 MHz.
ChildResult check_in_child(std::function<void()> body, int instance = 0) {
    // Body and instance are captured by value, so the lambda does not depend on this function's
    // parameters.
    return run_in_child([body, instance] {
        // Phase, segment and current tool must be in place before body runs: the check takes its
        // sampling frequency from the segment and its error trailer from the phase. A body may
        // still override them, as the FSL 0 test does.
        run_phase = PHASE_INIT_2;
        current_segment = 1;
        current_tool = &program_tool_controls[0];
        body();
        const LodricInstance& t = itool_lodric_instances[instance];
        // Reached only when the check returns. A check that stops the run therefore leaves the
        // output empty, which the error tests rely on.
        std::printf("filter=%d window_on=%d template_on=%d", t.filter, t.window_on, t.template_on);
    });
}

struct CheckError {
    const char* name;
    double fmin, fmax;
    int n;
    const char* detail;
};

class LodricCheckError : public ::testing::TestWithParam<CheckError> {};

TEST_P(LodricCheckError, StopsTheRunWithItsDetail) {
    const CheckError c = GetParam();
    // Instance 1 is used so that the expected title "(lodric[1])" proves the index is passed
    // through to the message.
    ChildResult r = check_in_child([c] { itool_lodric_check(c.fmin, c.fmax, c.n, 1); });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string("\nTAVO Run Time Error:        (lodric[1])\n") + c.detail + trailer_phase4);
}

// The resolution is 2 MHz / n, and a band of exactly two bins is still refused: with 65536 points
// 2 * 30.517578125 + 10 = 71.03515625, and with 8 points 2 * 250000 = 500000. Ordered comparisons
// with NaN are false, so rejecting fmin >= fmax alone would let the NaN edges through. The
// seven-point band spans 3.5 bins, so its count is what fails, not its width.
INSTANTIATE_TEST_SUITE_P(
    Arguments, LodricCheckError,
    ::testing::Values(
        CheckError{"NegativeFmin", -1, 16000, 65536, " Invalid bandwidth [-1 Hz .. 16000 Hz]\n"},
        CheckError{"EqualEdges", 1000, 1000, 65536, " Invalid bandwidth [1000 Hz .. 1000 Hz]\n"},
        CheckError{"ReversedEdges", 2000, 1000, 65536, " Invalid bandwidth [2000 Hz .. 1000 Hz]\n"},
        CheckError{"FminNotANumber", std::nan(""), 16000, 65536, " Invalid bandwidth [nan Hz .. 16000 Hz]\n"},
        CheckError{"FmaxNotANumber", 10, std::nan(""), 65536, " Invalid bandwidth [10 Hz .. nan Hz]\n"},
        CheckError{"SevenPoints", 0, 1e6, 7, " A minimum of 8 points must be accumulated\n"},
        CheckError{"TwiceTheResolution", 10, 71.03515625, 65536,
                   " Bandwidth [10 Hz .. 71.0352 Hz] is far too narrow compared to resolution 30.5176 Hz\n"},
        CheckError{"EightPointsFullBand", 0, 5e5, 8,
                   " Bandwidth [0 Hz .. 500000 Hz] is far too narrow compared to resolution 250000 Hz\n"}),
    [](const ::testing::TestParamInfo<CheckError>& info) { return std::string(info.param.name); });

TEST(LodricCheck, ValidArgumentsPass) {
    for (int n : {8, 65536}) {
        // Eight points give bins of 250 kHz, so 16 kHz would be too narrow; the full 1 MHz spans
        // four bins.
        double fmax = n == 8 ? 1e6 : 16000;
        ChildResult r = check_in_child([n, fmax] { itool_lodric_check(0, fmax, n, 0); });
        EXPECT_EQ(r.status, 0) << n;
        EXPECT_EQ(r.err, "") << n;
    }
    // Just past two bins wide, the smallest step beyond the refused TwiceTheResolution case, which
    // pins the limit from the other side.
    ChildResult r = check_in_child([] { itool_lodric_check(10, 71.03515625 + 1e-9, 65536, 0); });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

TEST(LodricCheck, ASamplingFrequencyOfZeroStopsAfterTheOptions) {
    ChildResult r = check_in_child([] {
        current_segment = 2;  // FSL 0
        // Both faults are present at once. Getting the option message shows that the options are
        // examined before the sampling frequency.
        give_options({"bogus"});
        itool_lodric_check(0, 1e6, 8, 0);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("(lodric[0])\n Option is not valid\n"), std::string::npos);
    ChildResult plain = check_in_child([] {
        current_segment = 2;
        itool_lodric_check(0, 1e6, 8, 0);
    });
    EXPECT_EQ(plain.status, 1);
    // Unlike the option error, this title carries no instance index.
    EXPECT_EQ(plain.err, std::string("\nTAVO Run Time Error:        (lodric)\n"
                                     " Due to the netlist structure or the conditions of the simulation,\n"
                                     " the local sampling frequency FSL is unknown.\n") +
                             trailer_phase4);
}

struct OptionCase {
    const char* name;
    std::vector<std::string> options;
    const char* fields;
};

class LodricCheckOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(LodricCheckOptions, SetTheInstance) {
    const OptionCase c = GetParam();
    ChildResult r = check_in_child(
        [c] {
            // Flags go to row 1 and the check runs on instance 1, while row 0 stays zero. Reading
            // the wrong row would show up as default fields.
            give_options(c.options, 1);
            itool_lodric_check(10, 16000, 65536, 1);
        },
        1);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, c.fields);
}

// With no options the result is no filter, window on, template off; "no_filtering", "window" and
// "no_template" just restate that. Adding "delayed_node" lets the two filters pass together, with
// psophometric taking effect, whereas the same pair alone stops the run in LodricCheckBadOptions.
INSTANTIATE_TEST_SUITE_P(
    Options, LodricCheckOptions,
    ::testing::Values(
        OptionCase{"None", {}, "filter=0 window_on=1 template_on=0"},
        OptionCase{"Psophometric", {"psophometric"}, "filter=1 window_on=1 template_on=0"},
        OptionCase{"Audiometric", {"audiometric"}, "filter=2 window_on=1 template_on=0"},
        OptionCase{"NoFiltering", {"no_filtering"}, "filter=0 window_on=1 template_on=0"},
        OptionCase{"Window", {"window"}, "filter=0 window_on=1 template_on=0"},
        OptionCase{"NoWindow", {"no_window"}, "filter=0 window_on=0 template_on=0"},
        OptionCase{"Template", {"template"}, "filter=0 window_on=1 template_on=1"},
        OptionCase{"NoTemplate", {"no_template"}, "filter=0 window_on=1 template_on=0"},
        OptionCase{"Lodric", {"psophometric", "template"}, "filter=1 window_on=1 template_on=1"},
        OptionCase{"All", {"audiometric", "no_window", "template"}, "filter=2 window_on=0 template_on=1"},
        OptionCase{"DelayedNodeLetsLeftoversPass",
                   {"psophometric", "audiometric", "delayed_node"},
                   "filter=1 window_on=1 template_on=0"}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

// The title names instance 0, so the tests using this text must check that instance.
const char* const option_error =
    "\nTAVO Run Time Error:        (lodric[0])\n"
    " Option is not valid\n"
    " Valid keywords are: (window) or (no_window),\n"
    "                     (template) or (no_template)\n"
    "                     (psophometric), (audiometric) or (no_filtering)\n\n";

class LodricCheckBadOptions : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(LodricCheckBadOptions, StopTheRun) {
    const std::vector<std::string> options = GetParam();
    ChildResult r = check_in_child([options] {
        give_options(options);
        itool_lodric_check(10, 16000, 65536, 0);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string(option_error) + trailer_phase4);
}

// Four contradictory pairs, one in reverse order to the keyword table, and one unknown keyword;
// all give the same message.
INSTANTIATE_TEST_SUITE_P(Options, LodricCheckBadOptions,
                         ::testing::Values(std::vector<std::string>{"psophometric", "audiometric"},
                                           std::vector<std::string>{"audiometric", "no_filtering"},
                                           std::vector<std::string>{"window", "no_window"},
                                           std::vector<std::string>{"no_template", "template"},
                                           std::vector<std::string>{"bogus"}));

struct RangeCase {
    const char* name;
    const char* filter;
    double fmin, fmax;
    // Compared with the whole error output, so "" also demands silence.
    const char* warning;  // "" for none
};

class LodricFilterRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(LodricFilterRange, WarnsAndGoesOn) {
    const RangeCase c = GetParam();
    ChildResult r = check_in_child([c] {
        give_options({c.filter});
        itool_lodric_check(c.fmin, c.fmax, 65536, 0);
    });
    // Status 0 shows that an unsuitable band is reported but does not stop the run.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, c.warning);
}

// The filter range includes its ends: 10 .. 100000 Hz is silent, while 5 Hz below or 200000 Hz
// above warns. Without a filter the range is not applied, so 0 .. 200000 Hz stays silent.
INSTANTIATE_TEST_SUITE_P(
    Bands, LodricFilterRange,
    ::testing::Values(
        RangeCase{"PsophometricInside", "psophometric", 10, 16000, ""},
        RangeCase{"PsophometricWholeRange", "psophometric", 10, 100000, ""},
        RangeCase{"PsophometricBelow", "psophometric", 5, 16000,
                  "\nTAVO Run Time Warning:      (         lodric[0])\n"
                  " Bandwidth [5 Hz .. 16000 Hz] is NOT compatible to"
                  " psophometric filter defined between [10 Hz .. 100000 Hz]\n"},
        RangeCase{"PsophometricAbove", "psophometric", 10, 200000,
                  "\nTAVO Run Time Warning:      (         lodric[0])\n"
                  " Bandwidth [10 Hz .. 200000 Hz] is NOT compatible to"
                  " psophometric filter defined between [10 Hz .. 100000 Hz]\n"},
        RangeCase{"AudiometricBelow", "audiometric", 0, 16000,
                  "\nTAVO Run Time Warning:      (         lodric[0])\n"
                  " Bandwidth [0 Hz .. 16000 Hz] is NOT compatible to"
                  " audiometric filter defined between [10 Hz .. 100000 Hz]\n"},
        RangeCase{"NoFilterNoWarning", "no_filtering", 0, 200000, ""}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

}  // namespace
