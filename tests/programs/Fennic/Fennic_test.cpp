// Fennic run as a user runs it: its spectrum and histogram files, its reports, and the physics they show.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "histo_expected.h"
#include "support/capture.h"
#include "support/program_output.h"
#include "support/spectrum.h"

namespace {

const std::string program = std::string(PROGRAM_DIR) + "/Fennic";
constexpr int N = 1048576;
constexpr double fs = 2e6;
constexpr int bins = 52428;      // 0 Hz up to the last bin below 100 kHz
constexpr int signal_bin = 647;  // 1234.56789 Hz is 647.27 bins: not coherent
constexpr double coherent_gain = 0.6164032131405066;

const char title[] = "ANALOG 3RD ORDER MODULATOR SIGMA-DELTA '2+1' WITH SIMPLE PARASITICS, Fennic.tav";

// A run of the program in its own folder, with the files it wrote, made once for every test.
const ProgramRun& run() {
    static const ProgramRun made = run_in_new_dir(program, {"fft.out", "histo.out"});
    return made;
}

std::vector<std::string> header_lines(const std::string& tool, const std::vector<std::string>& settings,
                                      const std::string& titles) {
    std::vector<std::string> h = {std::string("# ") + title,
                                  "# (tool                ) " + tool,
                                  "# (compiler version    ) TAVO V4.02 for Win64",
                                  "# (source file         ) Fennic.tmp",
                                  "# (random seed         ) 780731492"};
    h.insert(h.end(), settings.begin(), settings.end());
    h.push_back("# ");
    h.push_back("# Thu Jan  1 00:00:00 2026 by designer");
    h.push_back(titles);
    return h;
}

struct HistogramRow {
    double x, a, b, c;
};

std::vector<HistogramRow> histogram_rows(const std::vector<std::string>& lines) {
    std::vector<HistogramRow> result;
    for (size_t i = 15; i + 1 < lines.size(); ++i) {
        HistogramRow r{};
        if (std::sscanf(lines[i].c_str(), "%lf %lf %lf %lf", &r.x, &r.a, &r.b, &r.c) == 4) result.push_back(r);
    }
    return result;
}

double power(const std::vector<SpectrumBin>& b, int from, int to) {
    double sum = 0;
    for (int k = from; k < to; ++k) sum += std::pow(10.0, b[k].db / 10);
    return sum;
}

TEST(Fennic, EndsNormally) {
    ASSERT_TRUE(run().result.exited);
    EXPECT_EQ(run().result.status, 0);
}

TEST(Fennic, WritesOnePacketSpectrumWithItsHeader) {
    const std::vector<std::string> header = header_lines(
        "fft",
        {"# (normalization       ) out / 1", "# (bandwidth           ) 1.00000  Hz .. 100.000 kHz",
         "# (samples             ) 1048576", "# (sampling frequency  ) 2.00000 MHz",
         "# (frequency resolution) 1.90735  Hz", "# (window              ) Blackman Harris 7-Term",
         "# (window resolution   ) 30.5176  Hz"},
        "# packet   frequency(Hz)        mag(dB)   max? ");
    expect_spectrum_file(split_lines(run().file("fft.out")), header, bins, fs / N, signal_bin);
}

TEST(Fennic, WritesTheThreeHistogramsSideBySide) {
    const std::vector<std::string> lines = split_lines(run().file("histo.out"));
    ASSERT_EQ(lines.size(), 15u + 100u + 1u);
    const std::vector<std::string> header = header_lines(
        "histoval",
        {"# (number of bins      ) 100", "# (limit low           ) -5.000000e+000",
         "# (limit high          )  5.000000e+000", "# (bin width           )  1.000000e-001",
         "# (sampling frequency  ) 2.00000 MHz", "# (sampling period     ) 500.000 ns",
         "# (simulation counter  ) 1048576"},
        "#        xvalue              A              B              C");
    expect_lines(std::vector<std::string>(lines.begin(), lines.begin() + 15), header);
    const std::vector<HistogramRow> r = histogram_rows(lines);
    ASSERT_EQ(r.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        const std::string expected = " " + exponent_field(0.1 * i + -5.0) + " " + exponent_field(r[i].a) + " " +
                                     exponent_field(r[i].b) + " " + exponent_field(r[i].c) + " ";
        ASSERT_EQ(lines[15 + i], expected) << "bin " << i;
    }
    EXPECT_EQ(lines.back(), "# end");
}

TEST(Fennic, TheHistogramsAreTheOnesTheSeedGives) {
    const std::vector<std::string> lines = split_lines(run().file("histo.out"));
    ASSERT_EQ(lines.size(), 15u + 100u + 1u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(lines[15 + i], fennic_histogram_rows[i]) << "bin " << i;
}

TEST(Fennic, TheInputToneIsTheMarkedPeakThroughTheSevenTermWindow) {
    const std::vector<SpectrumBin> b = spectrum_bins(split_lines(run().file("fft.out")));
    ASSERT_EQ(b.size(), static_cast<size_t>(bins));
    int marked = 0;
    for (const SpectrumBin& bin : b) marked += bin.marker;
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(b[signal_bin].marker, 1);
    EXPECT_DOUBLE_EQ(b[signal_bin].frequency, 1234.055);  // "%14e" of 647 * fs / N
    // The DC lobe is stronger than the tone: the search must start at bin 7,
    // past the lobe (bins 0 to 2 are above the tone).
    EXPECT_GT(b[0].db, b[signal_bin].db);
    EXPECT_GT(b[2].db, b[signal_bin].db);
    EXPECT_LT(b[7].db, b[signal_bin].db - 40);
    // The 0/1 bits have the mean 1/2: the DC bin carries it times the window's
    // coherent gain, at the tool's RMS scale (sqrt(2)).
    EXPECT_NEAR(b[0].db, 20 * std::log10(0.5 * coherent_gain * std::sqrt(2.0)), 0.1);
    // The window has unit power: the tone's lobe carries its whole power. The
    // 0.8 sine against the +-1 feedback shows in the 0/1 bits at half its
    // amplitude: RMS 0.4 / sqrt(2), -11 dB.
    EXPECT_NEAR(10 * std::log10(power(b, signal_bin - 8, signal_bin + 9)), 20 * std::log10(0.4 / std::sqrt(2.0)),
                0.15);
    // The 7-term lobe ends within 7 bins; past it no leakage rises above the noise.
    for (int d = 12; d < 60; ++d) {
        EXPECT_LT(b[signal_bin + d].db, -130) << "bin " << signal_bin + d;
        EXPECT_LT(b[signal_bin - d].db, -130) << "bin " << signal_bin - d;
    }
}

TEST(Fennic, ThirdOrderShapingMakesTheNoiseRiseSteeply) {
    const std::vector<SpectrumBin> b = spectrum_bins(split_lines(run().file("fft.out")));
    ASSERT_EQ(b.size(), static_cast<size_t>(bins));
    // Mean noise power per bin in three bands of the shaped noise.
    auto band_db = [&](int from, int to) { return 10 * std::log10(power(b, from, to) / (to - from)); };
    const double low = band_db(5000, 10000);    // 9.5 to 19 kHz
    const double mid = band_db(10000, 20000);   // 19 to 38 kHz
    const double high = band_db(20000, bins);   // 38 to 100 kHz
    // |1 - z^-1|^6 rises 18 dB an octave; a second-order loop would give 12.
    EXPECT_GT(mid - low, 12);
    EXPECT_GT(high - mid, 19);
    EXPECT_GT(high - low, 33);
    // In the signal band the noise stays far below the tone.
    EXPECT_LT(band_db(100, 600), -125);
    EXPECT_LT(band_db(700, 5000), -125);
}

TEST(Fennic, EachHistogramIntegratesToTwo) {
    const std::vector<HistogramRow> r = histogram_rows(split_lines(run().file("histo.out")));
    ASSERT_EQ(r.size(), 100u);
    double a = 0, b = 0, c = 0, mean_a = 0;
    for (const HistogramRow& row : r) {
        a += row.a * 0.1;
        b += row.b * 0.1;
        c += row.c * 0.1;
        mean_a += row.x * row.a * 0.1 / 2;
    }
    EXPECT_NEAR(a, 2.0, 1e-5);
    EXPECT_NEAR(b, 2.0, 1e-5);
    EXPECT_NEAR(c, 2.0, 1e-5);
    // The first integrator stays inside the limits and around zero: the
    // feedback cancels the input on average.
    EXPECT_EQ(r[0].a, 0.0);
    EXPECT_EQ(r[99].a, 0.0);
    EXPECT_NEAR(mean_a, 0.0, 0.1);
    // The columns are three different nodes.
    EXPECT_NE(r[50].a, r[50].b);
    EXPECT_NE(r[50].b, r[50].c);
}

TEST(Fennic, ReportsOnStandardError) {
    ReferenceStream stream(780731492);
    for (int i = 0; i < 5; ++i) stream.normal();  // three offsets, two thresholds
    const long long tag = stream.next() % 1000000000;
    const std::vector<std::string> expected = {
        "",
        "",
        "TAVO Ping Information:     function 'itool_fft()'       from file \"/Simulate/TavoDos/Hdr/Tool/fft1\"",
        "TAVO Ping Information:     function 'itool_histoval()'  from file \"/Simulate/TavoDos/Hdr/Tool/histo1\"",
        "TAVO Ping Information:     function 'rand_normal()'     from file \"/Simulate/TavoDos/Hdr/Function/random\"",
        "",
        " ****",
        std::string(" ****  ") + title,
        " ****",
        "",
        "",
        "TAVO Tools Information:     (            fft[0]) Process  # 000      <- 1048575" + std::string(40, ' '),
        "",
        "",
        " ****  Random Seed [I]  :                 780731492 ****",
        format_line(" ****  Output Tag  [O]  : % 25lld ****", tag),
        "",
        " ****  TAVO Compiler    :           V4.02 for Win64 ****",
        "",
        " ****  Main Netlist     :                Fennic.tmp ****",
        "",
        " ****  Simulator Time   :                524.288 ms ****",
        " ****  Simulator Index  :                 1 048 576 ****",
        " ****  Tool Index       :                         1 ****",
        "",
        " ****  Run Time I/O     :                           ****",
        "",
        "       ->  fft.out                            [  O] ****",
        "       ->  histo.out                          [  O] ****",
        "",
        "",
        " ****  Stopwatch        :           H00:M00:S00.000 ****",
        "",
        "",
        " ****  Normal Termination                           ****",
    };
    expect_lines(mask_stopwatch(split_lines(run().result.err)), expected);
}

TEST(Fennic, WithNoOutputOnStdoutPrintsTheAtexitSummaryThere) {
    ReferenceStream stream(780731492);
    for (int i = 0; i < 5; ++i) stream.normal();
    stream.next();  // the tag of the summary on standard error
    const long long tag = stream.next() % 1000000000;
    const std::vector<std::string> expected = {
        "",
        " ****",
        " ****  TAVO Run Time Information: (            atexit):",
        " ****",
        std::string(" ****  ") + title,
        " ****  Thu Jan  1 00:00:00 2026 by designer",
        " ****  In this simulation, no output was directed to standard output stream.",
        " ****",
        "",
        " ****",
        "",
        " ****  Random Seed [I]  :                 780731492 ****",
        format_line(" ****  Output Tag  [O]  : % 25lld ****", tag),
        "",
        " ****  TAVO Compiler    :           V4.02 for Win64 ****",
        " ****",
        " ****  Simulator Time   :                524.288 ms ****",
        " ****  Simulator Index  :                 1 048 576 ****",
        " ****  Tool Index       :                         1 ****",
        " ****",
        "",
        " ****",
        " ****  Run Time I/O     :                           ****",
        "       ->  fft.out                            [  O] ****",
        "       ->  histo.out                          [  O] ****",
        " ****",
        "",
    };
    expect_lines(split_lines(run().result.out), expected);
}

}  // namespace
