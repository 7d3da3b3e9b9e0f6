// The spectrum tool itool_fft: its check, its result header and packet blocks, and whole small runs.
#include "Tool/fft1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "program.h"
#include "tavo.h"
#include "Resource/exit.h"
#include "Resource/exponent_printf.h"
#include "Resource/simulator.h"
#include "support/capture.h"
#include "support/temp_folder.h"
#include "support/test_program.h"

namespace {

// The end of an error report raised while run_phase is PHASE_INIT_2, which enter_phase_4 sets; the
// expected texts of the failing checks end with it.
const char* const trailer_phase4 =
    "\n\n ****  ERROR detected during the 2nd part of the initialization of the simulation.\n\n";

// ---- Options --------------------------------------------------------------

const char* const fft_functions[] = {"itool_fft"};
// The last two are not options of the tool: "delayed_node" makes the check tolerate leftover
// keywords, and "bogus" stands for an unknown one.
const char* const fft_keywords[] = {"window", "no_window",   "dB",           "linear", "psophometric",
                                    "audiometric", "no_filtering", "delayed_node", "bogus"};
constexpr int keyword_count = sizeof fft_keywords / sizeof fft_keywords[0];
// The table below points at this array, so give_options changes what the tool reads just by
// writing here.
int fft_flags[keyword_count];
KeywordTable fft_table = {fft_functions, 1, 1, fft_keywords, keyword_count, fft_flags};

// Gives instance 0 the options of the list (one flag each).
void give_options(const std::vector<std::string>& options) {
    // Every flag is rewritten, so nothing carries over from an earlier call. A name missing from
    // fft_keywords sets no flag and raises no error, so a new option must be added to that list
    // first.
    for (int k = 0; k < keyword_count; ++k) {
        fft_flags[k] = 0;
        for (const std::string& o : options)
            if (o == fft_keywords[k]) fft_flags[k] = 1;
    }
    test_keyword_table = &fft_table;
}

// Phase 4 of a Tarsin-like program: the tool's segment is 1 (2 MHz).
void enter_phase_4() {
    run_phase = PHASE_INIT_2;
    current_segment = 1;
    current_tool = &program_tool_controls[0];
    current_tool->trigger = 1;
}

// The body runs after the phase is set up, so it can still change the segment or the settings. The
// fields are printed after it returns; an empty output therefore shows that the check ended the
// run.
ChildResult check_in_child(std::function<void()> body) {
    return run_in_child([body] {
        enter_phase_4();
        body();
        const FftToolInstance& t = itool_fft_instances[0];
        std::printf("window_on=%d linear=%d filter=%d", t.window_on, t.linear, t.filter);
    });
}

// One rejected call: its arguments, the segment whose rate applies, and the lines expected between
// the report's heading and its trailer.
struct CheckError {
    const char* name;
    double fmin, fmax;
    int n, segment;
    const char* detail;
};

class FftCheckError : public ::testing::TestWithParam<CheckError> {};

TEST_P(FftCheckError, StopsTheRunWithItsDetail) {
    const CheckError c = GetParam();
    ChildResult r = check_in_child([c] {
        // This replaces the segment 1 that enter_phase_4 has just chosen.
        current_segment = c.segment;
        itool_fft_check(c.fmin, c.fmax, c.n, 0);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string("\nTAVO Run Time Error:        (fft[0])\n") + c.detail + trailer_phase4);
}

// The resolution is the rate over the points, 2 MHz / 8 = 250 kHz, and a band of exactly twice
// that is still refused. Segment 0 gives 2.5e8 Hz with 8 points, a rate of 2 GHz. The first two
// rows also have bands far below the 125 kHz resolution of 16 points, so they fix the order: an
// invalid band is reported before a narrow one.
INSTANTIATE_TEST_SUITE_P(
    Arguments, FftCheckError,
    ::testing::Values(
        CheckError{"NegativeFmin", -1, 1000, 16, 1, " Invalid bandwidth [-1 Hz .. 1000 Hz]\n"},
        CheckError{"EmptyBand", 5e5, 5e5, 16, 1, " Invalid bandwidth [500000 Hz .. 500000 Hz]\n"},
        CheckError{"SevenPoints", 0, 1e6, 7, 1, " A minimum of 8 points must be accumulated\n"},
        CheckError{"TwiceTheResolution", 0, 5e5, 8, 1,
                   " Bandwidth [0 Hz .. 500000 Hz] is far too narrow compared to resolution 250000 Hz\n"},
        CheckError{"FastSegment", 0, 1e6, 8, 0,
                   " Bandwidth [0 Hz .. 1e+006 Hz] is far too narrow compared to resolution 2.5e+008 Hz\n"}),
    [](const ::testing::TestParamInfo<CheckError>& info) { return std::string(info.param.name); });

// An accepted set of keywords and the line of instance fields that check_in_child prints for it.
struct OptionCase {
    const char* name;
    std::vector<std::string> options;
    const char* fields;
};

class FftCheckOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(FftCheckOptions, SetTheInstance) {
    const OptionCase c = GetParam();
    ChildResult r = check_in_child([c] {
        // The flags are set inside the child, before the check reads them, so the parent's table
        // is unaffected by the case.
        give_options(c.options);
        itool_fft_check(0, 1e6, 8, 0);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, c.fields);
}

// Without keywords the window is on, the scale is dB and no filter applies; filter 1 is
// psophometric and 2 audiometric. The last row holds the contradictory pair dB and linear, which
// stops the run when it stands alone. With delayed_node beside it the pair passes, and dB wins.
INSTANTIATE_TEST_SUITE_P(
    Options, FftCheckOptions,
    ::testing::Values(OptionCase{"None", {}, "window_on=1 linear=0 filter=0"},
                      OptionCase{"NoWindow", {"no_window"}, "window_on=0 linear=0 filter=0"},
                      OptionCase{"Window", {"window"}, "window_on=1 linear=0 filter=0"},
                      OptionCase{"Linear", {"linear"}, "window_on=1 linear=1 filter=0"},
                      OptionCase{"DB", {"dB"}, "window_on=1 linear=0 filter=0"},
                      OptionCase{"Psophometric", {"psophometric"}, "window_on=1 linear=0 filter=1"},
                      OptionCase{"Audiometric", {"audiometric"}, "window_on=1 linear=0 filter=2"},
                      OptionCase{"NoFilteringAlone", {"no_filtering"}, "window_on=1 linear=0 filter=0"},
                      OptionCase{"All", {"no_window", "linear", "audiometric"}, "window_on=0 linear=1 filter=2"},
                      OptionCase{"DelayedNodeLetsLeftoversPass",
                                 {"dB", "linear", "delayed_node"},
                                 "window_on=1 linear=0 filter=0"}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

// The same text answers contradictory and unknown keywords alike, so the tests below cannot tell
// from it which keyword was refused.
const char* const option_error =
    "\nTAVO Run Time Error:        (fft[0])\n"
    " Option is not valid\n"
    " Valid keywords are: (window) or (no_window),\n"
    "                     and (dB) or (linear), \n"
    "                     and (psophometric), (audiometric) or (no_filtering)\n\n";

class FftCheckBadOptions : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(FftCheckBadOptions, StopTheRun) {
    const std::vector<std::string> options = GetParam();
    ChildResult r = check_in_child([options] {
        give_options(options);
        itool_fft_check(0, 1e6, 8, 0);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string(option_error) + trailer_phase4);
}

// Two keywords of one group contradict each other, even when one just names the default, as
// no_filtering does beside audiometric.
INSTANTIATE_TEST_SUITE_P(Options, FftCheckBadOptions,
                         ::testing::Values(std::vector<std::string>{"dB", "linear"},
                                           std::vector<std::string>{"window", "no_window"},
                                           std::vector<std::string>{"psophometric", "audiometric"},
                                           std::vector<std::string>{"audiometric", "no_filtering"},
                                           std::vector<std::string>{"bogus"}));

TEST(FftCheck, ASegmentWithoutSamplingFrequencyStopsAfterTheOptions) {
    ChildResult r = check_in_child([] {
        // A rate of zero gives no resolution to compare the band with, so the run has to stop.
        // This report names the tool without its instance number, unlike the others.
        current_segment = 2;  // FSL 0
        itool_fft_check(0, 1e6, 8, 0);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string("\nTAVO Run Time Error:        (fft)\n"
                                 " Due to the netlist structure or the conditions of the simulation,\n"
                                 " the local sampling frequency FSL is unknown.\n") +
                         trailer_phase4);
}

TEST(FftCheck, TheReducedCheckReadsNoOptionAndUsesTheFixedRate) {
    ChildResult r = check_in_child([] {
        // These two settings select the fixed rate and skip the keywords.
        test_tool_settings.fs_from_segment = 0;
        test_tool_settings.fft_check_reads_options = 0;
        // Segment 2 has no rate and would stop the run if it were read; the contradictory keywords
        // on the next line would do the same. A clean exit with the default fields shows that
        // neither was looked at.
        current_segment = 2;  // not read
        give_options({"dB", "linear", "no_window"});
        itool_fft_check(0, 1e6, 16, 0);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "window_on=1 linear=0 filter=0");
    ChildResult narrow = check_in_child([] {
        test_tool_settings.fs_from_segment = 0;
        test_tool_settings.fft_check_reads_options = 0;
        // The narrow band is still refused, now from the fixed rate: 2 MHz / 16 = 125 kHz, and 250
        // kHz is exactly twice that.
        itool_fft_check(0, 2.5e5, 16, 0);
    });
    EXPECT_EQ(narrow.err, std::string("\nTAVO Run Time Error:        (fft[0])\n"
                                      " Bandwidth [0 Hz .. 250000 Hz] is far too narrow compared to resolution "
                                      "125000 Hz\n") +
                              trailer_phase4);
}

// ---- Whole runs -------------------------------------------------------------

constexpr int N = 16;

// The test signal: DC 2, a sine of amplitude 1 at bin 3 and a cosine of
// amplitude 0.5 at bin 5, all coherent with 16 points.
double signal(int j) {
    // The angle of one bin per sample. Multiples 3 and 5 complete whole periods in 16 samples, so
    // no energy leaks into other bins; at 125 kHz per bin the tones lie at 375 kHz and 625 kHz.
    const double w = 2 * 3.14159265358979323846 / N;
    return 2.0 + std::sin(3 * w * j) + 0.5 * std::cos(5 * w * j);
}

// RMS magnitude of bin k of x by a direct long-double transform.
long double reference_magnitude(const std::vector<double>& x, int k) {
    const long double pi = 3.14159265358979323846264338327950288L;
    long double re = 0, im = 0;
    for (int j = 0; j < N; ++j) {
        // The product is reduced modulo N first, which keeps the angle within one turn and the
        // cosine accurate.
        long double a = 2 * pi * ((static_cast<long>(j) * k) % N) / N;
        re += x[j] * std::cos(a);
        im += x[j] * std::sin(a);
    }
    // A sine of amplitude A sums to A * N / 2, so the factor sqrt(2) / N gives its RMS value, A /
    // sqrt(2). Bin 0 gets the same factor: DC 2 sums to 32 and comes out as 2.828, not 2.
    return std::sqrt(re * re + im * im) * 1.4142135623731L / N;
}

// The block line of bin m as the tool writes it, from the reference magnitude.
std::string reference_line(int packet, int m, long double magnitude, bool linear, bool peak) {
    double s = static_cast<double>(magnitude);
    // The two scales have different floors: 1e-15 for linear values, but 2e-15 for dB, which gives
    // -293.9794 dB. Both stop at 1e15, or 300 dB.
    double v = linear ? (s < 1e-15 ? 1e-15 : s > 1e15 ? 1e15 : s)
                      : 20.0 * std::log10(s < 2e-15 ? 2e-15 : s > 1e15 ? 1e15 : s);
    char line[128];
    // The frequency is m times 125 kHz. The program's own formatter is needed here because the
    // file carries three exponent digits, as in 9.030900e+000.
    tavo_snprintf(line, sizeof line, " %3d      % 14e % 14e   %02d   ", packet, m * 125000.0, v, peak ? 1 : 0);
    return line;
}

// The header with the two window lines makes 15 lines, so the first bin stands at index 15 of the
// split file in the tests below. The bandwidth text has to bring its own leading blank.
std::string header(const std::string& bandwidth, const std::string& window_lines, bool linear) {
    return "# unit test\n"
           "# (tool                ) fft\n"
           "# (compiler version    ) TAVO V4.02 for Win64\n"
           "# (source file         ) unit.tmp\n"
           "# (random seed         ) 12345\n"
           "# (normalization       ) Vout / 1\n"
           "# (bandwidth           )" +
           bandwidth +
           "\n"
           "# (samples             ) 16\n"
           "# (sampling frequency  ) 2.00000 MHz\n"
           "# (frequency resolution) 125.000 kHz\n" +
           window_lines +
           "# \n"
           "# Thu Jan  1 00:00:00 2026 by designer\n" +
           (linear ? "# packet   frequency(Hz)            mag   max? \n"
                   : "# packet   frequency(Hz)        mag(dB)   max? \n");
}

// The window lines when no window is installed: a resolution of four bins, 4 * 125 kHz.
const std::string rectangular =
    "# (window              ) Rectangular\n"
    "# (window resolution   ) 500.000 kHz\n";

// What the child printed and how it ended, next to the text of the file it wrote.
struct RunResult {
    ChildResult child;
    std::string file;
};

// Checks, opens, feeds `packets` packets of the samples (the trigger set again
// before each) and closes one instance writing into a file of a fresh
// directory, then ends the run normally, so that a block left in the DM
// manager would be reported.
RunResult whole_run(double fmin, double fmax, std::function<double(int)> value, int packets = 1,
                    std::function<void()> setup = [] {}) {
    // The folder belongs to the parent and lasts until this function returns, so the file has to
    // be read before that.
    const TempFolder folder;
    const std::string path = folder.path() + "/fft.out";
    RunResult result;
    result.child = run_in_child([&] {
        enter_phase_4();
        // The setup comes after the phase, so it can override the segment or the settings, and
        // before the check, which reads the keywords and the rate.
        setup();
        itool_fft_check(fmin, fmax, N, 0);
        itool_fft_open(path.c_str(), 1.0, "i_node_Vout", fmin, fmax, N, 0);
        run_phase = PHASE_LOOP;
        for (int p = 0; p < packets; ++p) {
            current_tool->trigger = 1;
            for (int j = 0; j < N; ++j) {
                // The step numbers are spaced so that each packet is recognizable: packet 0 covers
                // steps 5 to 20 and packet 1 steps 1005 to 1020. The progress lines quote the last
                // one.
                simulator_index = 1000 * p + 5 + j;
                current_tool->result = packets_requested;
                std::int64_t done = itool_fft_sample(value(j), 1.0, 0);
                // The return value is the number of finished packets, so it rises on the last
                // sample of a packet and not before. A mismatch is printed, which makes an empty
                // child output part of the proof.
                if (done != (j == N - 1 ? p + 1 : p)) std::printf("packet %d sample %d returned %lld\n", p, j,
                                                                  static_cast<long long>(done));
            }
        }
        run_phase = PHASE_CLOSE;
        itool_fft_close(path.c_str(), 0);
        run_phase = PHASE_EXIT;
        run_exit(0);
    });
    result.file = read_file(path);
    return result;
}

// The progress line written when a packet is transformed, with the step of its last sample. The
// end of the line is padded with 40 blanks, which belong to the exact comparison.
std::string process_line(int packet, long long step) {
    char line[160];
    tavo_snprintf(line, sizeof line, "TAVO Tools Information:     (            fft[0]) Process  # %03d      <- %-lld%*s\n",
                  packet, step, 40, " ");
    return line;
}

TEST(FftRun, ACoherentPacketGivesItsSpectrum) {
    RunResult r = whole_run(0, 1e6, signal);
    EXPECT_EQ(r.child.status, 0);
    EXPECT_EQ(r.child.out, "");
    EXPECT_EQ(r.child.err, process_line(0, 20));

    std::vector<double> x(N);
    for (int j = 0; j < N; ++j) x[j] = signal(j);
    std::string expected = header(" 0.00000  Hz .. 1.00000 MHz", rectangular, false);
    // Bin 3 is expected as the peak although bin 0 is larger (2.83 against 0.71), because the
    // search starts at bin 1.
    for (int m = 0; m < N / 2; ++m) expected += reference_line(0, m, reference_magnitude(x, m), false, m == 3) + "\n";
    expected += "# end\n";
    EXPECT_EQ(r.file, expected);

    // The same lines by hand: DC 2 (bin 0, never the peak), the sine at bin 3
    // (the peak), the cosine at bin 5, the floor elsewhere.
    std::vector<std::string> lines = split_lines(r.file);
    // 15 header lines, 8 bins and the end line.
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[15], "   0       0.000000e+000  9.030900e+000   00   ");
    EXPECT_EQ(lines[16], "   0       1.250000e+005 -2.939794e+002   00   ");
    EXPECT_EQ(lines[18], "   0       3.750000e+005 -3.010300e+000   01   ");
    EXPECT_EQ(lines[20], "   0       6.250000e+005 -9.030900e+000   00   ");
    EXPECT_EQ(lines[22], "   0       8.750000e+005 -2.939794e+002   00   ");
}

TEST(FftRun, LinearMagnitudesAndTheLaterBlocksSeparation) {
    RunResult r = whole_run(0, 1e6, signal, 2, [] { give_options({"linear"}); });
    EXPECT_EQ(r.child.status, 0);
    // The second packet ends at step 1000 + 5 + 15 = 1020.
    EXPECT_EQ(r.child.err, process_line(0, 20) + process_line(1, 1020));
    std::vector<double> x(N);
    for (int j = 0; j < N; ++j) x[j] = signal(j);
    std::string block[2];
    for (int p = 0; p < 2; ++p)
        for (int m = 0; m < N / 2; ++m)
            block[p] += reference_line(p, m, reference_magnitude(x, m), true, m == 3) + "\n";
    // Two empty lines separate the blocks. They come before a later block and not after each one,
    // so the last block is followed directly by the end line.
    EXPECT_EQ(r.file, header(" 0.00000  Hz .. 1.00000 MHz", rectangular, true) + block[0] + "\n\n" + block[1] +
                          "# end\n");
    std::vector<std::string> lines = split_lines(r.file);
    EXPECT_EQ(lines[16], "   0       1.250000e+005  1.000000e-015   00   ");
    EXPECT_EQ(lines[18], "   0       3.750000e+005  7.071068e-001   01   ");
    // The first block fills indexes 15 to 22, so the separation stands at 23 and 24 and the second
    // packet begins at 25.
    EXPECT_EQ(lines[23], "");
    EXPECT_EQ(lines[24], "");
    EXPECT_EQ(lines[25], "   1       0.000000e+000  2.828427e+000   00   ");
}

TEST(FftRun, ClampsAndPeakOfEqualBins) {
    // All zero: every bin at the floor, the marker on the first bin of the
    // search (K = 1), the first of equal maxima.
    RunResult zero = whole_run(0, 1e6, [](int) { return 0.0; });
    std::vector<std::string> lines = split_lines(zero.file);
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[15], "   0       0.000000e+000 -2.939794e+002   00   ");
    EXPECT_EQ(lines[16], "   0       1.250000e+005 -2.939794e+002   01   ");
    EXPECT_EQ(lines[17], "   0       2.500000e+005 -2.939794e+002   00   ");

    RunResult zero_linear = whole_run(0, 1e6, [](int) { return 0.0; }, 1, [] { give_options({"linear"}); });
    lines = split_lines(zero_linear.file);
    EXPECT_EQ(lines[16], "   0       1.250000e+005  1.000000e-015   01   ");

    // Not a number: below the floor in both forms, no peak moves.
    RunResult nan = whole_run(0, 1e6, [](int) { return std::nan(""); }, 1, [] { give_options({"linear"}); });
    lines = split_lines(nan.file);
    EXPECT_EQ(lines[15], "   0       0.000000e+000  1.000000e-015   00   ");
    EXPECT_EQ(lines[16], "   0       1.250000e+005  1.000000e-015   01   ");
    RunResult nan_db = whole_run(0, 1e6, [](int) { return std::nan(""); });
    lines = split_lines(nan_db.file);
    EXPECT_EQ(lines[22], "   0       8.750000e+005 -2.939794e+002   00   ");

    // Huge: 1e15 and 300 dB at most. A sine of amplitude 1e20 at bin 2.
    auto huge = [](int j) { return 1e20 * std::sin(2 * 2 * 3.14159265358979323846 / N * j); };
    RunResult big = whole_run(0, 1e6, huge, 1, [] { give_options({"linear"}); });
    lines = split_lines(big.file);
    EXPECT_EQ(lines[17], "   0       2.500000e+005  1.000000e+015   01   ");
    RunResult big_db = whole_run(0, 1e6, huge);
    lines = split_lines(big_db.file);
    EXPECT_EQ(lines[17], "   0       2.500000e+005  3.000000e+002   01   ");
}

TEST(FftRun, TheBandSelectsTheBins) {
    // 250 kHz to 800 kHz: bins 2 (250 kHz) to 6 (750 kHz), 6.4 truncated.
    RunResult r = whole_run(2.5e5, 8e5, signal);
    std::vector<std::string> lines = split_lines(r.file);
    EXPECT_EQ(lines[6], "# (bandwidth           ) 250.000 kHz .. 800.000 kHz");
    // 15 header lines, four bins and the end line: 800 kHz truncates to bin 6, and that bin is the
    // exclusive end, so the last line written is bin 5 at 625 kHz.
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[15].substr(0, 25), "   0       2.500000e+005 ");
    EXPECT_EQ(lines[18].substr(0, 25), "   0       6.250000e+005 ");
    // The marker keeps to the sine at bin 3, now the second line of the block.
    EXPECT_EQ(lines[16].substr(lines[16].size() - 8), "   01   ");
    EXPECT_EQ(lines[19], "# end");
}

TEST(FftRun, ABandAboveHalfTheRateIsCutThere) {
    // fmax above fs/2 ends at bin N/2 - 1, also when fmax is too large for
    // a bin number of 32 bits.
    for (double fmax : {1.5e6, 1e300, HUGE_VAL}) {
        // Infinity is among the values, so the limit has to be applied before the band edge
        // becomes an integer. The header shows the limited 1 MHz and not the value asked for.
        RunResult r = whole_run(0, fmax, signal);
        EXPECT_EQ(r.child.status, 0) << fmax;
        std::vector<std::string> lines = split_lines(r.file);
        EXPECT_EQ(lines[6], "# (bandwidth           ) 0.00000  Hz .. 1.00000 MHz") << fmax;
        ASSERT_EQ(lines.size(), 24u) << fmax;
        EXPECT_EQ(lines[22].substr(0, 25), "   0       8.750000e+005 ") << fmax;
    }
}

TEST(FftRun, ABandBeyondTheBinsWritesNoLine) {
    // Band edges beyond N/2 (the check does not see fs / 2): an empty block.
    RunResult r = whole_run(1.2e6, 1e300, signal);
    EXPECT_EQ(r.child.status, 0);
    std::vector<std::string> lines = split_lines(r.file);
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[14], "# packet   frequency(Hz)        mag(dB)   max? ");
    EXPECT_EQ(lines[15], "# end");
}

// A window stand-in: doubles every sample, after checking the tables it got.
void doubling_window(double* x, const double* sin_table, const double* cos_table, std::int32_t n) {
    // The first entries identify the tables: sine 0 and cosine 1. A swapped pair prints a message,
    // which the test then finds in the child's output.
    if (sin_table[0] != 0.0 || cos_table[0] != 1.0 || n != N) std::printf("window got the wrong tables\n");
    for (int j = 0; j < n; ++j) x[j] *= 2;
}

TEST(FftRun, TheProgramsWindowWeightsThePacket) {
    // Besides the function, the window brings the bin where the peak search starts, 5, and its
    // resolution in bins: 12 * 125 kHz = 1.5 MHz. The assignment runs within the child, so later
    // tests keep the default window.
    auto morvel_like = [] { test_window = {"5", doubling_window, 5, "Blackman Harris 4-Term", 12}; };
    RunResult r = whole_run(0, 1e6, signal, 1, morvel_like);
    EXPECT_EQ(r.child.out, "");
    std::vector<double> x(N);
    // Doubling the samples before the transform doubles each magnitude, about 6 dB, so a window
    // that is skipped or applied twice changes the lines.
    for (int j = 0; j < N; ++j) x[j] = 2 * signal(j);
    std::string expected = header(" 0.00000  Hz .. 1.00000 MHz",
                                  "# (window              ) Blackman Harris 4-Term\n"
                                  "# (window resolution   ) 1.50000 MHz\n",
                                  false);
    // The peak search starts at bin 5.
    for (int m = 0; m < N / 2; ++m) expected += reference_line(0, m, reference_magnitude(x, m), false, m == 5) + "\n";
    EXPECT_EQ(r.file, expected + "# end\n");

    // The keyword turns off the weighting and both window lines of the header. The peak search
    // still starts at the installed window's bin 5, so the marker stays where it was.
    RunResult off = whole_run(0, 1e6, signal, 1, [morvel_like] {
        morvel_like();
        give_options({"no_window"});
    });
    for (int j = 0; j < N; ++j) x[j] = signal(j);
    expected = header(" 0.00000  Hz .. 1.00000 MHz",
                      "# (window              ) None\n"
                      "# (window resolution   ) N.A.\n",
                      false);
    for (int m = 0; m < N / 2; ++m) expected += reference_line(0, m, reference_magnitude(x, m), false, m == 5) + "\n";
    EXPECT_EQ(off.file, expected + "# end\n");
}

TEST(FftRun, AFilterIsNamedAndWeightsTheBins) {
    // Both filters set the bins at 0 Hz to zero, and the psophometric one all
    // bins above 8 kHz: so here every bin lies at the floor.
    RunResult p = whole_run(0, 1e6, signal, 1, [] { give_options({"psophometric"}); });
    std::vector<std::string> lines = split_lines(p.file);
    // The filter is named at the end of the bandwidth line; the number of header lines does not
    // change, so the bins keep their indexes.
    EXPECT_EQ(lines[6], "# (bandwidth           ) 0.00000  Hz .. 1.00000 MHz, through a psophometric filter");
    EXPECT_EQ(lines[15], "   0       0.000000e+000 -2.939794e+002   00   ");
    // Bin 3 at 375 kHz holds the sine and would read -3.01 dB without the filter.
    EXPECT_EQ(lines[18], "   0       3.750000e+005 -2.939794e+002   00   ");
    RunResult a = whole_run(0, 1e6, signal, 1, [] { give_options({"audiometric"}); });
    lines = split_lines(a.file);
    EXPECT_EQ(lines[6], "# (bandwidth           ) 0.00000  Hz .. 1.00000 MHz, through an audiometric filter");
    EXPECT_EQ(lines[15], "   0       0.000000e+000 -2.939794e+002   00   ");
}

TEST(FftRun, TheToolProgramsFormWithItsFixedRate) {
    RunResult r = whole_run(0, 1e6, signal, 1, [] {
        // The rate is fixed at 2 MHz and the keywords are not read. Segment 0, with its 2 GHz,
        // would make this band far too narrow, so a normal run shows that the segment is ignored.
        test_tool_settings = {TOOL_PROGRESS_BENCH, nullptr, 0, 2e6, 0};
        current_segment = 0;  // not read
    });
    EXPECT_EQ(r.child.status, 0);
    // This progress form also reports the start of collecting, with step 5 of the first sample,
    // and the end of the tool. The other runs report just the processing.
    char collect[160];
    tavo_snprintf(collect, sizeof collect,
                  "TAVO Tools Information:     (            fft[0]) Collect  # 000.000  <- 5%*s\n", 40, " ");
    EXPECT_EQ(r.child.err, std::string(collect) + process_line(0, 20) +
                               "TAVO Tools Information:     (            fft[0]) End      # 000\n");
    std::vector<std::string> lines = split_lines(r.file);
    EXPECT_EQ(lines[8], "# (sampling frequency  ) 2.00000 MHz");
    EXPECT_EQ(lines[18], "   0       3.750000e+005 -3.010300e+000   01   ");
}

TEST(FftRun, TheStandardOutputTakesTheSameLines) {
    ChildResult r = run_in_child([] {
        enter_phase_4();
        itool_fft_check(0, 1e6, N, 0);
        // The name "stdout" stands in place of a path, and the close below is given the same name.
        // One packet needs no new trigger, since enter_phase_4 has set it.
        itool_fft_open("stdout", 1.0, "i_node_Vout", 0, 1e6, N, 0);
        for (int j = 0; j < N; ++j) itool_fft_sample(signal(j), 1.0, 0);
        itool_fft_close("stdout", 0);
        run_exit(0);
    });
    EXPECT_EQ(r.status, 0);
    RunResult file = whole_run(0, 1e6, signal);
    // The comparison is byte for byte with a run into a file, so nothing else may reach the
    // standard output.
    EXPECT_EQ(r.out, file.file);
}

TEST(FftRun, OpenLeavesTheRecordIdle) {
    const TempFolder folder;
    const std::string path = folder.path() + "/fft.out";
    ChildResult r = run_in_child([&] {
        enter_phase_4();
        // The record starts in another state on purpose; the 0 read back below then shows that it
        // was reset before the first sample.
        current_tool->state = TOOL_PROCESS;
        itool_fft_check(0, 1e6, N, 0);
        itool_fft_open(path.c_str(), 1.0, "i_node_Vout", 0, 1e6, N, 0);
        std::printf("state=%lld", static_cast<long long>(current_tool->state));
    });
    EXPECT_EQ(r.out, "state=0");
}

}  // namespace
