// The band signal-to-noise tool itool_lodric: whole small runs against an independent measurement, the
// band-edge warnings, the band limits and the measurement's own limits.
#include "Tool/fft2.h"

#include <gtest/gtest.h>

#include <cfloat>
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
#include "Resource/window_blackman_harris_7.h"
#include "support/capture.h"
#include "support/temp_folder.h"
#include "support/test_program.h"

namespace {

constexpr int N = 128;  // 15625 Hz per bin at 2 MHz
constexpr double fs = 2e6;
const long double pi = 3.14159265358979323846264338327950288L;

const char* const lodric_functions[] = {"itool_lodric"};
const char* const lodric_keywords[] = {"psophometric", "no_window", "template"};
int lodric_flags[3];
KeywordTable lodric_table = {lodric_functions, 1, 1, lodric_keywords, 3, lodric_flags};

void give_options(const std::vector<std::string>& options) {
    for (int k = 0; k < 3; ++k) {
        lodric_flags[k] = 0;
        for (const std::string& o : options)
            if (o == lodric_keywords[k]) lodric_flags[k] = 1;
    }
    test_keyword_table = &lodric_table;
}

// A coherent sine of the given amplitude at bin k.
std::function<double(int)> tone(double amplitude, int k) {
    return [amplitude, k](int j) {
        return amplitude * static_cast<double>(std::sin(2 * pi * ((static_cast<long>(k) * j) % N) / N));
    };
}

std::function<double(int)> two_tones(double a1, int k1, double a2, int k2) {
    auto first = tone(a1, k1), second = tone(a2, k2);
    return [first, second](int j) { return first(j) + second(j); };
}

// ---- The independent measurement ----------------------------------------------------

// RMS magnitudes of bins 0 .. N/2 of x, weighted by the window from its
// definition, by a direct long-double transform.
std::vector<long double> reference_spectrum(const std::function<double(int)>& value, bool window_on) {
    std::vector<long double> x(N);
    for (int j = 0; j < N; ++j) {
        long double w = 1;
        if (window_on) {
            w = 0;
            for (int m = 0; m < 7; ++m) {
                long double term = blackman_harris_7_coefficients[m] * std::cos(2 * pi * ((m * j) % N) / N);
                w += m % 2 ? -term : term;
            }
        }
        x[j] = w * value(j);
    }
    std::vector<long double> s(N / 2 + 1);
    for (int k = 0; k <= N / 2; ++k) {
        long double re = 0, im = 0;
        for (int j = 0; j < N; ++j) {
            long double a = 2 * pi * ((static_cast<long>(j) * k) % N) / N;
            re += x[j] * std::cos(a);
            im += x[j] * std::sin(a);
        }
        s[k] = std::sqrt(re * re + im * im) * 1.4142135623731L / N;
    }
    return s;
}

struct Measure {
    int peak;
    long double signal, noise;  // powers, noise scaled to the band
};

Measure reference_measure(const std::vector<long double>& s, int b, int e) {
    int lo = b > 7 ? b : 7;
    Measure r{lo, 0, 0};
    for (int k = lo; k < e; ++k)
        if (s[k] > s[r.peak]) r.peak = k;
    long double noise = 0;
    for (int k = lo; k < e; ++k) {
        if (k >= r.peak - 8 && k <= r.peak + 8) {
            r.signal += s[k] * s[k];
        } else {
            noise += s[k] * s[k];
        }
    }
    r.noise = noise * (e - b) / (e - b - 17);
    return r;
}

double db(long double power) {
    double p = static_cast<double>(power);
    return 10 * std::log10(p < 2e-15 ? 2e-15 : p > 1e30 ? 1e30 : p);
}

std::string measured_line(int packet, const Measure& m, const std::string& exported = "") {
    double sig = db(m.signal), noise = db(m.noise);
    char line[200];
    tavo_snprintf(line, sizeof line, " %3d      % 14e % 14e % 14e % 14e", packet, m.peak * fs / N, sig, noise,
                  sig - noise);
    return line + exported + "\n";
}

std::string unmeasured_line(int packet, const std::string& exported = "") {
    char line[100];
    std::snprintf(line, sizeof line, " %3d                   ?              ?              ?              ?", packet);
    return line + exported + "\n";
}

std::string header(const std::string& bandwidth, bool window_on, const std::string& columns = "") {
    return "# unit test\n"
           "# (tool                ) lodric - frequency domain analysis\n"
           "# (compiler version    ) TAVO V4.02 for Win64\n"
           "# (source file         ) unit.tmp\n"
           "# (random seed         ) 12345\n"
           "# (normalization       ) O3 / 1\n"
           "# (bandwidth           )" +
           bandwidth +
           "\n"
           "# (samples             ) 128\n"
           "# (sampling frequency  ) 2.00000 MHz\n"
           "# (frequency resolution) 15.6250 kHz\n" +
           (window_on ? "# (window              ) Blackman Harris 7-Term\n"
                        "# (window resolution   ) 250.000 kHz\n"
                      : "# (window              ) None as specified\n"
                        "# (window resolution   ) N.A.\n") +
           "# \n"
           "# Thu Jan  1 00:00:00 2026 by designer\n"
           "# packet   frequency(Hz)    sig_RMS(dB)  noise_RMS(dB)       lodric(dB)" +
           columns + "\n";
}

// ---- Whole runs ----------------------------------------------------------------

struct RunResult {
    ChildResult child;
    std::string file;
};

// Checks, opens, feeds one packet of each signal (the trigger set again
// before each, the step 1000 * p + 5 + j) and closes instance 0 writing into a
// file of a fresh directory, then ends the run normally so that a block left
// in the DM manager would be reported. The child prints, after the run,
// whether the template is due.
RunResult whole_run(double fmin, double fmax, const std::vector<std::function<double(int)>>& packets,
                    std::function<void()> setup = [] {}) {
    const TempFolder folder;
    const std::string path = folder.path() + "/lodric.out";
    RunResult result;
    result.child = run_in_child([&] {
        run_phase = PHASE_INIT_2;
        current_segment = 1;
        current_tool = &program_tool_controls[0];
        setup();
        itool_lodric_check(fmin, fmax, N, 0);
        itool_lodric_open(path.c_str(), 1.0, "i_node_O3", fmin, fmax, N, 0);
        run_phase = PHASE_LOOP;
        for (std::size_t p = 0; p < packets.size(); ++p) {
            current_tool->trigger = 1;
            for (int j = 0; j < N; ++j) {
                simulator_index = 1000 * p + 5 + j;
                current_tool->result = packets_requested;
                std::int64_t done = itool_lodric_sample(packets[p](j), 1.0, 0);
                std::int64_t expected = j == N - 1 ? p + 1 : p;
                if (done != expected || current_tool->result != expected)
                    std::printf("packet %zu sample %d returned %lld\n", p, j, static_cast<long long>(done));
            }
            // An idle instance ignores further samples until it is triggered again.
            if (itool_lodric_sample(99.0, 1.0, 0) != static_cast<std::int64_t>(p + 1)) std::printf("idle moved\n");
        }
        std::printf("template due %d", itool_lodric_template_due(0));
        run_phase = PHASE_CLOSE;
        itool_lodric_close(path.c_str(), 0);
        run_phase = PHASE_EXIT;
        run_exit(0);
    });
    result.file = read_file(path);
    return result;
}

TEST(LodricRun, ATonePlusASecondToneOfTheNoiseRange) {
    // The tone at bin 20 (312.5 kHz), a tone 40 dB lower at bin 45 counting as noise.
    auto signal = two_tones(1.0, 20, 0.01, 45);
    RunResult r = whole_run(0, 1e6, {signal});
    EXPECT_EQ(r.child.status, 0);
    EXPECT_EQ(r.child.err, "");
    EXPECT_EQ(r.child.out, "template due 0");
    Measure m = reference_measure(reference_spectrum(signal, true), 0, 64);
    EXPECT_EQ(m.peak, 20);
    EXPECT_EQ(r.file, header(" 0.00000  Hz .. 1.00000 MHz", true) + measured_line(0, m) + "# end\n");

    // The same by hand: the window keeps each tone's power, 1/2 and 0.5e-4;
    // the noise is scaled by the band's 64 bins over the 47 it may have.
    std::vector<std::string> lines = split_lines(r.file);
    ASSERT_EQ(lines.size(), 17u);
    double frequency, sig, noise, ratio;
    ASSERT_EQ(std::sscanf(lines[15].c_str(), "%*d %lf %lf %lf %lf", &frequency, &sig, &noise, &ratio), 4);
    EXPECT_EQ(frequency, 312500.0);
    EXPECT_NEAR(sig, 10 * std::log10(0.5), 1e-5);
    EXPECT_NEAR(noise, 10 * std::log10(0.5e-4 * 64 / 47), 1e-5);
    EXPECT_NEAR(ratio, 40 - 10 * std::log10(64.0 / 47), 1e-5);
}

TEST(LodricRun, WithoutWindowAndWithTheExportedColumns) {
    double level = -80;
    static const double* value = &level;
    static ToolExportedVariable columns[] = {{"            ampldb", nullptr}, {"              gain", nullptr}};
    columns[0].value = value;
    columns[1].value = value;
    auto first = two_tones(1.0, 30, 0.001, 50);
    auto second = two_tones(0.5, 30, 0.001, 50);
    RunResult r = whole_run(0, 9e5, {first, second, tone(1.0, 7)}, [] {
        give_options({"no_window", "template"});
        test_exported_variables = {columns, 2};
    });
    EXPECT_EQ(r.child.status, 0);
    EXPECT_EQ(r.child.err,
              "    Warning! Signal detected below frequency boundary                  \r"
              "TAVO Tools Information:     (         lodric[0]) Appending ad hoc template to lodric data\n");
    EXPECT_EQ(r.child.out, "template due 1");
    // 9e5 Hz is bin 57.6: the band's bins are 0 .. 56.
    const std::string exported = " -8.000000000e+001 -8.000000000e+001";
    std::string expected = header(" 0.00000  Hz .. 900.000 kHz", false, "            ampldb              gain") +
                           measured_line(0, reference_measure(reference_spectrum(first, false), 0, 57), exported) +
                           measured_line(1, reference_measure(reference_spectrum(second, false), 0, 57), exported) +
                           unmeasured_line(2, exported);
    // The template, due at close, comes between the packet lines and "# end".
    ASSERT_EQ(r.file.substr(0, expected.size()), expected);
    const std::string block = r.file.substr(expected.size());
    EXPECT_EQ(block.substr(0, 27), "\n\n# Ad Hoc LODRIC template\n");
    EXPECT_NE(block.find("\n# (viewport rectangle  ) {{-10 dB, 52 dB}, {-3 dB, 59 dB}}\n"), std::string::npos);
    EXPECT_EQ(block.substr(block.size() - 6), "# end\n");
}

TEST(LodricRun, TheTemplateIsDueOnlyForSpreadExtents) {
    // No measured packet, one, and two of one level: never due.
    EXPECT_EQ(whole_run(0, 1e6, {}, [] { give_options({"template"}); }).child.out, "template due 0");
    EXPECT_EQ(whole_run(0, 1e6, {tone(1, 20)}, [] { give_options({"template"}); }).child.out, "template due 0");
    EXPECT_EQ(whole_run(0, 1e6, {tone(1, 20), tone(1, 20)}, [] { give_options({"template"}); }).child.out,
              "template due 0");
    EXPECT_EQ(whole_run(0, 1e6, {tone(1, 20), tone(0.1, 20)}, [] { give_options({"template"}); }).child.out,
              "template due 1");
    EXPECT_EQ(whole_run(0, 1e6, {tone(1, 20), tone(0.1, 20)}).child.out, "template due 0");
}

struct EdgeCase {
    const char* name;
    int bin;
    const char* warning;  // "" for a measured packet
};

class LodricBandEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(LodricBandEdges, WarnWithACarriageReturnAndWriteAQuestionLine) {
    // Band 0 .. 900 kHz: lowest_bin 7, band_end_bin 57 (57.6 truncated), so
    // that no tone's image beyond N/2 reaches into the band.
    const EdgeCase c = GetParam();
    auto signal = tone(1.0, c.bin);
    RunResult r = whole_run(0, 9e5, {signal});
    EXPECT_EQ(r.child.status, 0);
    EXPECT_EQ(r.child.err, c.warning);
    std::vector<std::string> lines = split_lines(r.file);
    ASSERT_EQ(lines.size(), 17u);
    if (*c.warning) {
        EXPECT_EQ(lines[15] + "\n", unmeasured_line(0));
    } else {
        Measure m = reference_measure(reference_spectrum(signal, true), 0, 57);
        EXPECT_EQ(m.peak, c.bin);
        EXPECT_EQ(lines[15] + "\n", measured_line(0, m));
        // No noise in the band: the noise level is the floor.
        EXPECT_EQ(lines[15].substr(39, 16), " -1.469897e+002 ");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Peaks, LodricBandEdges,
    ::testing::Values(
        EdgeCase{"OnTheLowestBin", 7, "    Warning! Signal detected below frequency boundary                  \r"},
        EdgeCase{"BelowTheLowestBin", 3, "    Warning! Signal detected below frequency boundary                  \r"},
        EdgeCase{"SevenAbove", 14, "    Warning! Signal detected extending below frequency boundary        \r"},
        EdgeCase{"EightAbove", 15, ""}, EdgeCase{"NineBelowTheTop", 48, ""},
        EdgeCase{"EightBelowTheTop", 49, "    Warning! Signal detected extending above frequency boundary        \r"},
        EdgeCase{"OnTheTop", 56, "    Warning! Signal detected above frequency boundary                  \r"}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

TEST(LodricRun, ASilentPacketPeaksOnTheLowestBin) {
    RunResult r = whole_run(0, 1e6, {[](int) { return 0.0; }, tone(1, 20)});
    EXPECT_EQ(r.child.status, 0);
    EXPECT_EQ(r.child.err, "    Warning! Signal detected below frequency boundary                  \r");
    std::vector<std::string> lines = split_lines(r.file);
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[15] + "\n", unmeasured_line(0));
    EXPECT_EQ(lines[16].substr(0, 25), "   1       3.125000e+005 ");
}

TEST(LodricRun, ThePsophometricFilterIsNamedAndWeightsTheBand) {
    // At 128 points of 2 MHz every bin lies at or below 16.66 Hz (bin 0) or
    // above the filter's 8 kHz end: the weighted band is silent.
    RunResult r = whole_run(0, 1e6, {tone(1, 20)}, [] { give_options({"psophometric"}); });
    EXPECT_EQ(r.child.status, 0);
    EXPECT_EQ(r.child.err,
              "\nTAVO Run Time Warning:      (         lodric[0])\n"
              " Bandwidth [0 Hz .. 1e+006 Hz] is NOT compatible to"
              " psophometric filter defined between [10 Hz .. 100000 Hz]\n"
              "    Warning! Signal detected below frequency boundary                  \r");
    std::vector<std::string> lines = split_lines(r.file);
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[6], "# (bandwidth           ) 0.00000  Hz .. 1.00000 MHz, through a psophometric filter");
}

TEST(LodricRun, TheBenchFormPrintsCollectProcessAndEnd) {
    RunResult r = whole_run(0, 1e6, {tone(1, 20)}, [] { test_tool_settings.progress_form = TOOL_PROGRESS_BENCH; });
    EXPECT_EQ(r.child.status, 0);
    const std::string title = "TAVO Tools Information:     (         lodric[0])";
    const std::string blanks(40, ' ');
    EXPECT_EQ(r.child.err, title + " Collect  # 000.000  <- 5" + blanks + "\n" + title + " Process  # 000      <- 132" +
                               blanks + "\n" + title + " End      # 000\n");
}

TEST(LodricRun, TheDelayedFormOfOtherProgramsStillStartsAtOnce) {
    RunResult r = whole_run(0, 1e6, {tone(1, 20)}, [] { test_tool_start_delay[1] = 3; });
    EXPECT_EQ(r.child.status, 0);
    EXPECT_EQ(r.child.err, "");
    std::vector<std::string> lines = split_lines(r.file);
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[15].substr(0, 25), "   0       3.125000e+005 ");
}

class LodricAboveNyquist : public ::testing::TestWithParam<double> {};

TEST_P(LodricAboveNyquist, StopsAtTheFirstPacket) {
    const double fmax = GetParam();
    RunResult r = whole_run(0, fmax, {tone(1, 20)});
    EXPECT_EQ(r.child.status, 1);
    char detail[200];
    tavo_snprintf(detail, sizeof detail,
                  " Bandwidth [0 Hz .. %g Hz] is not compatible with Nyquist frequency [1e+006 Hz]\n", fmax);
    EXPECT_EQ(r.child.err, std::string("\nTAVO Run Time Error:        (lodric[0])\n") + detail +
                               "\n\n ****  ERROR detected at loop #132 during the simulation.\n\n");
    std::vector<std::string> lines = split_lines(r.file);
    ASSERT_GE(lines.size(), 15u);
    EXPECT_EQ(lines[6], "# (bandwidth           ) 0.00000  Hz .. 1.00000 MHz");
}

// One bin above N/2, 1.5 MHz, and edges too large for a bin number of 32 bits.
INSTANTIATE_TEST_SUITE_P(Edges, LodricAboveNyquist, ::testing::Values(1e6 + 15625, 1.5e6, 1e300, HUGE_VAL));

// ---- The measurement on given magnitudes ----------------------------------------

// Runs itool_lodric_compute on instance 0 (band fmin .. fmax for the
// messages, 2 MHz) in a child; prints the result and the four outputs.
ChildResult compute_in_child(std::vector<double> s, int b, int e, double fmin = 0, double fmax = 1e6) {
    return run_in_child([=] {
        run_phase = PHASE_LOOP;
        current_segment = 1;
        simulator_index = 7;
        itool_lodric_instances[0].fmin = fmin;
        itool_lodric_instances[0].fmax = fmax;
        double f = -1, sig = -1, noise = -1, ratio = -1;
        int measured = itool_lodric_compute(s.data(), &f, &sig, &noise, &ratio, b, e, N, 0);
        tavo_fprintf(stdout, "%d %.17g %.17g %.17g %.17g", measured, f, sig, noise, ratio);
    });
}

TEST(LodricCompute, EqualBinsTakeTheLowerOne) {
    std::vector<double> s(N / 2 + 1, 0.0);
    s[20] = s[40] = 0.5;
    ChildResult r = compute_in_child(s, 0, 64);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // Signal 0.25, noise 0.25 * 64 / 47.
    double noise_db = 10 * std::log10(0.25 * (64.0 / 47));
    double sig_db = 10 * std::log10(0.25);
    char expected[200];
    tavo_snprintf(expected, sizeof expected, "1 %.17g %.17g %.17g %.17g", 312500.0, sig_db, noise_db,
                  sig_db - noise_db);
    EXPECT_EQ(r.out, expected);
}

TEST(LodricCompute, LevelsAndRatioAreLimited) {
    std::vector<double> s(N / 2 + 1, 0.0);
    // A pure tone: the noise at the floor; the ratio the plain difference.
    s[30] = 1.0;
    char expected[200];
    const double floor_db = 10 * std::log10(2e-15);
    tavo_snprintf(expected, sizeof expected, "1 %.17g %.17g %.17g %.17g", 468750.0, 0.0, floor_db, -floor_db);
    EXPECT_EQ(compute_in_child(s, 0, 64).out, expected);
    // Above 1e30: 300 dB, the ratio limited to 300 and the frequency 0.
    s[30] = 1e20;
    tavo_snprintf(expected, sizeof expected, "1 %.17g %.17g %.17g %.17g", 0.0, 300.0, floor_db, 300.0);
    EXPECT_EQ(compute_in_child(s, 0, 64).out, expected);
    // Noise that is not a number counts as the floor.
    s[30] = 1.0;
    s[50] = std::nan("");
    tavo_snprintf(expected, sizeof expected, "1 %.17g %.17g %.17g %.17g", 468750.0, 0.0, floor_db, -floor_db);
    EXPECT_EQ(compute_in_child(s, 0, 64).out, expected);
    // A lowest bin that is not a number is never replaced: an edge packet.
    std::vector<double> nan_bins(N / 2 + 1, std::nan(""));
    ChildResult r = compute_in_child(nan_bins, 0, 64);
    EXPECT_EQ(r.err, "    Warning! Signal detected below frequency boundary                  \r");
    EXPECT_EQ(r.out.substr(0, 2), "0 ");
}

TEST(LodricCompute, TooNarrowBandsStopTheRun) {
    std::vector<double> s(N / 2 + 1, 0.0);
    const std::string trailer = "\n\n ****  ERROR detected at loop #7 during the simulation.\n\n";
    // Bins 7 .. 22 above lowest_bin: 16 only.
    ChildResult narrow = compute_in_child(s, 0, 23, 0, 360000);
    EXPECT_EQ(narrow.status, 1);
    EXPECT_EQ(narrow.err, "\nTAVO Run Time Error:        (lodric[0])\n"
                          " Too narrow bandwidth [0 Hz .. 360000 Hz] prevents to compute LODRIC\n"
                          " Current frequency resolution is 15.6 kHz\n" +
                              trailer);
    // A band of exactly 17 bins from bin 8: its middle bin is measurable and
    // the noise scale divides by zero.
    s[16] = 1.0;
    ChildResult zero = compute_in_child(s, 8, 25);
    EXPECT_EQ(zero.status, 1);
    EXPECT_EQ(zero.err, "\nTAVO Run Time Error:        (lodric[0])\n"
                        " Division by zero. Too narrow bandwidth prevents to compute LODRIC\n"
                        " Current frequency resolution is 15.6 kHz\n" +
                            trailer);
    // The same band with its peak off the middle is an edge packet.
    s[16] = 0;
    s[17] = 1.0;
    ChildResult edge = compute_in_child(s, 8, 25);
    EXPECT_EQ(edge.status, 0);
    EXPECT_EQ(edge.err, "    Warning! Signal detected extending above frequency boundary        \r");
}

TEST(LodricCompute, LodricsBandCountsTheBinsBelowTheLowestInItsWidth) {
    // 65536 points, 10 Hz .. 16 kHz: bins 0 .. 523, lowest_bin 7, the tone at
    // bin 40; the noise sums bins 7 .. 31 and 49 .. 523 (500 bins) and is
    // scaled by 524 / 507.
    std::vector<double> s(65536 / 2 + 1, 1e-3);
    s[40] = 1.0;
    ChildResult r = run_in_child([s] {
        current_segment = 1;
        itool_lodric_instances[0].fmin = 10;
        itool_lodric_instances[0].fmax = 16000;
        double f, sig, noise, ratio;
        int measured = itool_lodric_compute(s.data(), &f, &sig, &noise, &ratio, 0, 524, 65536, 0);
        tavo_fprintf(stdout, "%d %.17g %.17g %.17g %.17g", measured, f, sig, noise, ratio);
    });
    // The sums in increasing bin order, as the tool adds them.
    double signal = 0;
    for (int k = 32; k <= 48; ++k) signal += s[k] * s[k];
    double noise_sum = 0;
    for (int k = 0; k < 500; ++k) noise_sum += 1e-3 * 1e-3;
    const double sig_db = 10 * std::log10(signal);
    const double noise_db = 10 * std::log10(noise_sum * (524.0 / 507));
    char expected[200];
    tavo_snprintf(expected, sizeof expected, "1 %.17g %.17g %.17g %.17g", 1220.703125, sig_db, noise_db,
                  sig_db - noise_db);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, expected);
}

TEST(LodricRun, LodricsInstanceMeasuresItsTone) {
    // 65536 points with the psophometric filter, a coherent tone at bin 41
    // (1251.220703125 Hz), 10 Hz .. 16 kHz.
    const int n = 65536;
    const TempFolder folder;
    const std::string path = folder.path() + "/tmp2.out";
    ChildResult r = run_in_child([&] {
        run_phase = PHASE_INIT_2;
        current_segment = 1;
        current_tool = &program_tool_controls[0];
        give_options({"psophometric", "template"});
        itool_lodric_check(10, 16000, n, 0);
        itool_lodric_open(path.c_str(), 1.0, "i_node_O2", 10, 16000, n, 0);
        run_phase = PHASE_LOOP;
        current_tool->trigger = 1;
        for (int j = 0; j < n; ++j)
            itool_lodric_sample(0.5 * std::sin(2 * pi * ((41L * j) % n) / n), 1.0, 0);
        run_phase = PHASE_CLOSE;
        itool_lodric_close(path.c_str(), 0);
        run_phase = PHASE_EXIT;
        run_exit(0);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    std::vector<std::string> lines = split_lines(read_file(path));
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[5], "# (normalization       ) O2 / 1");
    EXPECT_EQ(lines[6], "# (bandwidth           ) 10.0000  Hz .. 16.0000 kHz, through a psophometric filter");
    EXPECT_EQ(lines[7], "# (samples             ) 65536");
    EXPECT_EQ(lines[9], "# (frequency resolution) 30.5176  Hz");
    EXPECT_EQ(lines[11], "# (window resolution   ) 488.281  Hz");
    EXPECT_EQ(lines[15].substr(0, 25), "   0       1.251221e+003 ");
    EXPECT_EQ(lines[16], "# end");
}

}  // namespace
