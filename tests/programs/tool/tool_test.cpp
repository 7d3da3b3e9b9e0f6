// The tool bench run as a user runs it: its reports, its two result files, and the tones and noise they show.
#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/capture.h"
#include "support/program_output.h"
#include "support/spectrum.h"
#include "support/temp_folder.h"

namespace {

const std::string program = std::string(PROGRAM_DIR) + "/tool";
constexpr double fs = 2e6;
constexpr int fft_n = 1048576;
constexpr int band_n = 262144;
constexpr int fft_bins = 5242;  // 0 Hz up to 10 kHz, exclusive
constexpr int runs = 3;

// A run of the program in a folder of its own, with its two result files, made once for every test.
const ProgramRun& run() {
    static const ProgramRun r = run_in_new_dir(program, {"fft.out", "lodric.out"});
    return r;
}

std::vector<std::string> header(const char* tool, int n, const char* resolution, const char* window_resolution,
                                const char* columns) {
    return {
        "# Frequency Domain Analysis",
        std::string("# (tool                ) ") + tool,
        "# (compiler version    ) TAVO V4.02 for Win64",
        "# (source file         ) tool.tmp",
        "# (random seed         ) 780385506",
        "# (normalization       ) in / 1",
        "# (bandwidth           ) 0.00000  Hz .. 10.0000 kHz",
        format_line("# (samples             ) %d", n),
        "# (sampling frequency  ) 2.00000 MHz",
        std::string("# (frequency resolution)") + resolution,
        "# (window              ) Blackman Harris 7-Term",
        std::string("# (window resolution   )") + window_resolution,
        "# ",
        "# Thu Jan  1 00:00:00 2026 by designer",
        columns,
    };
}

// The bins of one packet of the FFT file, in file order.
std::vector<SpectrumBin> packet_bins(int packet) {
    std::vector<SpectrumBin> result;
    for (const SpectrumBin& b : spectrum_bins(split_lines(run().file("fft.out"))))
        if (b.packet == packet) result.push_back(b);
    return result;
}

// The 7-term window of unit power seen by a tone delta bins away from a bin:
// |sum_j w_j exp(2 pi i delta j / n)| / n, summed in closed form per cosine order.
double window_response(double delta, int n) {
    const double c[7] = {0.6164032131405066,    0.9853711927258705,     0.49603771622007525,
                         0.14992232793243157,   0.024587191034740264,   0.0017660465148687187,
                         0.000031581188567106335};
    auto geometric = [n](double x) {
        const std::complex<double> i(0, 1);
        return (std::exp(2 * M_PI * i * x) - 1.0) / (std::exp(2 * M_PI * i * x / static_cast<double>(n)) - 1.0);
    };
    std::complex<double> sum = c[0] * geometric(delta);
    for (int m = 1; m < 7; ++m)
        sum += (m % 2 ? -1.0 : 1.0) * c[m] / 2 * (geometric(delta + m) + geometric(delta - m));
    return std::abs(sum) / n;
}

// The two Output Tag values of the run: the phases take the first two draws,
// the noise then draws a polar pair on every other pass (again while a pair
// falls outside the unit circle), and each summary draws the next value.
std::vector<long long> summary_tags() {
    ReferenceStream stream(780385506);
    stream.uniform();
    stream.uniform();
    for (long pass = 0; pass < static_cast<long>(runs) * fft_n; pass += 2) {
        double s;
        do {
            const double u1 = static_cast<double>(static_cast<std::uint64_t>(stream.next()) >> 10) * 0x1p-52 - 1;
            const double u2 = static_cast<double>(static_cast<std::uint64_t>(stream.next()) >> 10) * 0x1p-52 - 1;
            s = u1 * u1 + u2 * u2;
        } while (!(s > 0 && s <= 1));
    }
    const long long tag = stream.next() % 1000000000;
    return {tag, stream.next() % 1000000000};
}

TEST(Tool, EndsNormallyWithTheInformationBlockOnStandardOutput) {
    ASSERT_TRUE(run().result.exited);
    EXPECT_EQ(run().result.status, 0);
    const std::vector<std::string> expected = {
        "",
        " ****",
        " ****  TAVO Run Time Information: (            atexit):",
        " ****",
        " ****  Frequency Domain Analysis",
        " ****  Thu Jan  1 00:00:00 2026 by designer",
        " ****  In this simulation, no output was directed to standard output stream.",
        " ****",
        "",
        " ****",
        "",
        " ****  Random Seed [I]  :                 780385506 ****",
        format_line(" ****  Output Tag  [O]  : % 25lld ****", summary_tags()[1]),
        "",
        " ****  TAVO Compiler    :           V4.02 for Win64 ****",
        " ****",
        " ****  Simulator Time   :                1.57286  s ****",
        " ****  Simulator Index  :                 3 145 728 ****",
        " ****  Tool Index       :                         3 ****",
        " ****",
        "",
        " ****",
        " ****  Run Time I/O     :                           ****",
        "       ->  fft.out                            [  O] ****",
        "       ->  lodric.out                         [  O] ****",
        " ****",
        "",
    };
    expect_lines(split_lines(run().result.out), expected);
}

TEST(Tool, ReportsOnStandardError) {
    const long long tag = summary_tags()[0];
    const std::string tools = "TAVO Tools Information:     (";
    const std::string step_pad(40, ' ');
    std::vector<std::string> expected = {
        "",
        "",
        "TAVO Ping Information:     function 'itool_fft()'     from file \"/Simulate/TavoDos/Hdr/Tool/fft1\"",
        "TAVO Ping Information:     function 'itool_lodric()'  from file \"/Simulate/TavoDos/Hdr/Tool/fft2\"",
        "TAVO Ping Information:     function 'rand_uniform()'  from file \"/Simulate/TavoDos/Hdr/Function/random\"",
        "",
        " ****",
        " ****  Frequency Domain Analysis",
        " ****",
        "",
        "",
        "TAVO Debug Information:     (Open   I/O stream )            fft.out for fft                <-  0",
        "TAVO Debug Information:     (Open   I/O stream )         lodric.out for lodric             <-  0",
    };
    for (int r = 0; r < runs; ++r) {
        const long long start = static_cast<long long>(r) * fft_n;
        expected.push_back(format_line("%s            fft[0]) Collect  # %03d.000  <- %lld", tools.c_str(), r, start) +
                           step_pad);
        expected.push_back(format_line("%s         lodric[0]) Collect  # %03d.000", tools.c_str(), r));
        expected.push_back(format_line("%s         lodric[0]) Process  # %03d      <- %lld", tools.c_str(), r,
                                       start + band_n - 1) +
                           step_pad);
        expected.push_back(format_line("%s         lodric[0]) End      # %03d", tools.c_str(), r));
        expected.push_back(
            format_line("%s            fft[0]) Process  # %03d      <- %lld", tools.c_str(), r, start + fft_n - 1) +
            step_pad);
        expected.push_back(format_line("%s            fft[0]) End      # %03d", tools.c_str(), r));
    }
    const std::vector<std::string> end = {
        "TAVO Debug Information:     (Close  I/O stream )            fft.out for fft                <-  3145728",
        "TAVO Debug Information:     (Close  I/O stream )         lodric.out for lodric             <-  3145728",
        "",
        "",
        " ****  Random Seed [I]  :                 780385506 ****",
        format_line(" ****  Output Tag  [O]  : % 25lld ****", tag),
        "",
        " ****  TAVO Compiler    :           V4.02 for Win64 ****",
        "",
        " ****  Main Netlist     :                  tool.tmp ****",
        "",
        " ****  Simulator Time   :                1.57286  s ****",
        " ****  Simulator Index  :                 3 145 728 ****",
        " ****  Tool Index       :                         3 ****",
        "",
        " ****  Run Time I/O     :                           ****",
        "",
        "       ->  fft.out                            [  O] ****",
        "       ->  lodric.out                         [  O] ****",
        "",
        "",
        " ****  Stopwatch        :           H00:M00:S00.000 ****",
        "",
        "",
        " ****  Normal Termination                           ****",
    };
    expected.insert(expected.end(), end.begin(), end.end());
    expect_lines(mask_stopwatch(split_lines(run().result.err)), expected);
}

TEST(Tool, TheFftFileHoldsThreePacketsOfTheBand) {
    const std::vector<std::string> lines = split_lines(run().file("fft.out"));
    ASSERT_EQ(lines.size(), 15u + runs * fft_bins + (runs - 1) * 2u + 1u);
    expect_lines(std::vector<std::string>(lines.begin(), lines.begin() + 15),
                 header("fft", fft_n, " 1.90735  Hz", " 30.5176  Hz", "# packet   frequency(Hz)        mag(dB)   max? "));
    size_t at = 15;
    for (int p = 0; p < runs; ++p) {
        if (p > 0) {
            ASSERT_EQ(lines[at++], "");
            ASSERT_EQ(lines[at++], "");
        }
        const std::vector<SpectrumBin> b = packet_bins(p);
        ASSERT_EQ(b.size(), static_cast<size_t>(fft_bins));
        int marked = 0;
        for (int k = 0; k < fft_bins; ++k) {
            const std::string expected = format_line("   %d      ", p) + exponent_field(k * (fs / fft_n)) + " " +
                                         exponent_field(b[k].db) + (b[k].marker ? "   01   " : "   00   ");
            ASSERT_EQ(lines[at++], expected) << "packet " << p << " bin " << k;
            marked += b[k].marker;
        }
        EXPECT_EQ(marked, 1) << "packet " << p;
    }
    EXPECT_EQ(lines[at], "# end");
}

TEST(Tool, TheBandFileHoldsThreeMeasuredLines) {
    const std::vector<std::string> lines = split_lines(run().file("lodric.out"));
    ASSERT_EQ(lines.size(), 15u + runs + 1u);
    expect_lines(std::vector<std::string>(lines.begin(), lines.begin() + 15),
                 header("lodric - frequency domain analysis", band_n, " 7.62939  Hz", " 122.070  Hz",
                        "# packet   frequency(Hz)    sig_RMS(dB)  noise_RMS(dB)       lodric(dB)"));
    for (int p = 0; p < runs; ++p) {
        int packet = -1;
        double f, sig, noise, ratio;
        ASSERT_EQ(std::sscanf(lines[15 + p].c_str(), "%d %lf %lf %lf %lf", &packet, &f, &sig, &noise, &ratio), 5);
        EXPECT_EQ(packet, p);
        EXPECT_EQ(lines[15 + p], format_line("   %d      ", p) + exponent_field(f) + " " + exponent_field(sig) + " " +
                                     exponent_field(noise) + " " + exponent_field(ratio));
    }
    EXPECT_EQ(lines.back(), "# end");
}

// Each tone, seen through the unit-power 7-term window with the tool's RMS
// scale sqrt(2)/N: bin k shows amplitude / sqrt(2) times the window's
// response at the tone's distance from k. A wrong window or a wrong scale
// moves these levels.
TEST(Tool, TheSpectrumShowsBothTonesThroughTheWindow) {
    struct Tone {
        double amplitude, frequency;
    };
    const Tone tones[] = {{0.5, 2000.0}, {0.05, 6000.0}};
    for (int p = 0; p < runs; ++p) {
        const std::vector<SpectrumBin> b = packet_bins(p);
        ASSERT_EQ(b.size(), static_cast<size_t>(fft_bins));
        for (const Tone& t : tones) {
            const double position = t.frequency / (fs / fft_n);  // 1048.576 and 3145.728 bins
            const int nearest = static_cast<int>(std::lround(position));
            for (int k = nearest - 4; k <= nearest + 4; ++k) {
                const double expected = t.amplitude / std::sqrt(2.0) * window_response(position - k, fft_n);
                // The noise's share of the bin (RMS 2e-3 / N^0.5 per bin), four times over.
                const double tolerance = 20 * std::log10(1 + 4 * std::sqrt(2e-6 / fft_n) / expected) + 0.002;
                EXPECT_NEAR(b[k].db, 20 * std::log10(expected), tolerance) << "packet " << p << " bin " << k;
            }
            // The whole main lobe holds the tone's power: (amplitude / sqrt(2))^2.
            EXPECT_NEAR(band_power_db(b, nearest - 12, nearest + 13), 20 * std::log10(t.amplitude / std::sqrt(2.0)),
                        0.01);
        }
        // The strongest bin from bin 7 on is the fundamental's nearest bin; the harmonic lies 20 dB below.
        int marked = -1;
        for (int k = 0; k < fft_bins; ++k)
            if (b[k].marker) marked = k;
        EXPECT_EQ(marked, 1049) << "packet " << p;
        EXPECT_NEAR(band_power_db(b, 3133, 3158) - band_power_db(b, 1036, 1061), -20.0, 0.01);
    }
}

// The mean power, in linear units, of the bins of packets 0 .. runs-1 that lie
// more than 20 bins from DC and from both tones.
double noise_floor_power(int first_packet, int last_packet) {
    double sum = 0;
    long count = 0;
    for (int p = first_packet; p <= last_packet; ++p) {
        const std::vector<SpectrumBin> b = packet_bins(p);
        for (int k = 20; k < fft_bins; ++k) {
            if (std::fabs(k - 1048.576) <= 20 || std::fabs(k - 3145.728) <= 20) continue;
            sum += std::pow(10.0, b[k].db / 10);
            ++count;
        }
    }
    return sum / count;
}

// White noise of deviation 1e-3 keeps its power through a unit-power window:
// each bin away from the tones shows 2 sigma^2 / N, -117.2 dB, and no
// leakage of the tones rises above it (the bins of one window are correlated,
// so one packet's floor scatters by some tenths of a dB).
TEST(Tool, TheNoiseFloorIsTheSourcesDeviation) {
    const double floor_db = 10 * std::log10(2 * 1e-6 / fft_n);
    EXPECT_NEAR(10 * std::log10(noise_floor_power(0, runs - 1)), floor_db, 0.25);
    for (int p = 0; p < runs; ++p) {
        EXPECT_NEAR(10 * std::log10(noise_floor_power(p, p)), floor_db, 0.5) << "packet " << p;
        const std::vector<SpectrumBin> b = packet_bins(p);
        for (int k = 20; k < fft_bins; ++k)
            if (std::fabs(k - 1048.576) > 20 && std::fabs(k - 3145.728) > 20) {
                ASSERT_LT(b[k].db, floor_db + 15) << "packet " << p << " bin " << k;
            }
        // The packets are new noise: their floors differ bin by bin.
        if (p > 0) {
            const std::vector<SpectrumBin> previous = packet_bins(p - 1);
            int same = 0;
            for (int k = 4000; k < 5000; ++k) same += previous[k].db == b[k].db;
            EXPECT_LT(same, 10);
        }
    }
}

// The band tool takes the fundamental's 17 bins as the signal and the rest of
// its 1310-bin band (the harmonic and the noise) as the noise, scaled by 1310/1293.
TEST(Tool, TheBandToolMeasuresTheFundamentalAgainstTheHarmonic) {
    const std::vector<std::string> lines = split_lines(run().file("lodric.out"));
    ASSERT_EQ(lines.size(), 15u + runs + 1u);
    const double resolution = fs / band_n;
    const double signal_db = 20 * std::log10(0.5 / std::sqrt(2.0));
    const double in_band_noise = 1e-6 * (1310 - 7 - 17) / (band_n / 2.0);
    const double noise_db = 10 * std::log10((0.05 * 0.05 / 2 + in_band_noise) * (1310.0 / 1293.0));
    for (int p = 0; p < runs; ++p) {
        int packet;
        double f, sig, noise, ratio;
        ASSERT_EQ(std::sscanf(lines[15 + p].c_str(), "%d %lf %lf %lf %lf", &packet, &f, &sig, &noise, &ratio), 5);
        EXPECT_DOUBLE_EQ(f, 1998.901);  // bin 262, "%14e" of 1998.90137
        EXPECT_NEAR(262 * resolution, 1998.901, 1e-3);
        EXPECT_NEAR(sig, signal_db, 0.005) << "packet " << p;
        EXPECT_NEAR(noise, noise_db, 0.005) << "packet " << p;
        EXPECT_NEAR(ratio, sig - noise, 2e-5) << "packet " << p;
        EXPECT_NEAR(ratio, 20 - 10 * std::log10(1310.0 / 1293.0), 0.01) << "packet " << p;
    }
}

// A result file that cannot take its data: the flush at the end of the first
// run finds it (the band tool's header and line still sit in the buffer) and
// ends the run in the loop, after the same reports as a good run.
TEST(Tool, AFailedFlushAtTheEndOfARunEndsTheRun) {
    const TempFolder folder;
    const std::string& dir = folder.path();
    ASSERT_EQ(symlink("/dev/full", (dir + "/lodric.out").c_str()), 0);
    const ChildResult r = run_command({program}, in_folder(dir));
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    std::vector<std::string> expected = split_lines(run().result.err);
    ASSERT_GT(expected.size(), 19u);
    expected.resize(19);  // up to the first packet's End line of the FFT tool
    const std::vector<std::string> error = {
        "",
        "TAVO Run Time Error:        (I/O manager for tools)",
        " flushing data from buffer I/O was not successful",
        "",
        "",
        " ****  ERROR detected at loop #1048575 during the simulation.",
        "",
        "",
        " ****",
        " ****  TAVO Run Time Error!",
        " ****",
        "",
    };
    expected.insert(expected.end(), error.begin(), error.end());
    expect_lines(split_lines(r.err), expected);
    EXPECT_NE(read_file(dir + "/fft.out").find("   0       0.000000e+000 "), std::string::npos);
}

}  // namespace
