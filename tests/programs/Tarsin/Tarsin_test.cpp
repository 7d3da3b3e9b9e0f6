// Tarsin run as a user runs it: its spectrum on stdout, its reports on stderr, and the physics they show.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/capture.h"
#include "support/program_output.h"
#include "support/spectrum.h"
#include "sd1_expected.h"

namespace {

const std::string program = std::string(PROGRAM_DIR) + "/Tarsin";
constexpr int N = 65536;
constexpr double fs = 2e6;
constexpr int signal_bin = 41;  // 41 periods of the coherent input in one packet

// A run of the program in a folder of its own, made once for every test.
const ChildResult& run() {
    static const ChildResult made = run_in_new_dir(program, {}).result;
    return made;
}
std::vector<std::string> out() { return split_lines(run().out); }

TEST(Tarsin, EndsNormally) {
    ASSERT_TRUE(run().exited);
    EXPECT_EQ(run().status, 0);
}

TEST(Tarsin, WritesOnePacketSpectrumWithItsHeader) {
    const std::vector<std::string> header = {
        "# FFT Analysis [ Analog 1st Order SD Modulator with a DRIM model ] ",
        "# (tool                ) fft",
        "# (compiler version    ) TAVO V4.02a for Win64",
        "# (source file         ) Tarsin.tmp",
        "# (random seed         ) 790189172",
        "# (normalization       ) Vout / 1",
        "# (bandwidth           ) 0.00000  Hz .. 1.00000 MHz",
        "# (samples             ) 65536",
        "# (sampling frequency  ) 2.00000 MHz",
        "# (frequency resolution) 30.5176  Hz",
        "# (window              ) Rectangular",
        "# (window resolution   ) 122.070  Hz",
        "# ",
        "# Thu Jan  1 00:00:00 2026 by designer",
        "# packet   frequency(Hz)        mag(dB)   max? ",
    };
    expect_spectrum_file(out(), header, 32768, fs / N, signal_bin);
}

TEST(Tarsin, TheCoherentInputIsTheMarkedPeak) {
    const std::vector<SpectrumBin> b = spectrum_bins(out());
    ASSERT_EQ(b.size(), 32768u);
    int marked = 0;
    for (const SpectrumBin& bin : b) marked += bin.marker;
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(b[signal_bin].marker, 1);
    EXPECT_DOUBLE_EQ(b[signal_bin].frequency, 1251.221);  // "%14e" of 1251.220703125
    // The decisions are 0 or 1: their mean, about 1/2, is the DC bin (an RMS of
    // sqrt(2)/2 as the tool scales it, -3 dB); the -3 dB input sine of the
    // +-1 feedback shows in the 0/1 stream at half its amplitude: RMS 0.25, -12 dB.
    EXPECT_NEAR(b[0].db, -3.01, 0.2);
    EXPECT_NEAR(b[signal_bin].db, 20 * std::log10(0.7079457843841379 / 2 / std::sqrt(2.0)), 0.3);
    // No other bin comes near the input.
    for (int k = 1; k < 32768; ++k)
        if (k != signal_bin) {
            EXPECT_LT(b[k].db, b[signal_bin].db - 20) << "bin " << k;
        }
}

TEST(Tarsin, QuantisationNoiseRisesWithFrequency) {
    const std::vector<SpectrumBin> b = spectrum_bins(out());
    ASSERT_EQ(b.size(), 32768u);
    // A first-order loop shapes its noise by |1 - z^-1|^2: about 20 dB a decade
    // at low frequencies, flattening towards fs/2.
    const double low = mean_power_db(b, 100, 1000, signal_bin);      // 3 to 30 kHz
    const double mid = mean_power_db(b, 3000, 6000, signal_bin);     // 92 to 183 kHz
    const double high = mean_power_db(b, 20000, 32768, signal_bin);  // 610 kHz to 1 MHz
    EXPECT_LT(low, mid - 5);
    EXPECT_LT(mid, high - 10);
    EXPECT_GT(high - low, 20);
    EXPECT_LT(low, -70);
}

TEST(Tarsin, ReportsOnStandardError) {
    ReferenceStream stream(790189172);
    stream.uniform();  // the start phase
    stream.normal();   // the amplifier offset
    stream.normal();   // the comparator threshold (the spare)
    const long long tag = stream.next() % 1000000000;
    std::vector<std::string> expected = {
        "",
        "",
        "TAVO Ping Information:     function 'duser_drim()'      from file \"/Simulate/TavoDos/Hdr/User/drim\"",
        "TAVO Ping Information:     function 'itool_fft()'       from file \"/Simulate/TavoDos/Hdr/Tool/fft1\"",
        "TAVO Ping Information:     function 'Integrator2_NI()'  from file \"MIMO_Integrator2_NI\"",
        "TAVO Ping Information:     function 'coherent()'        from file \"/Simulate/TavoDos/Hdr/Function/coherent\"",
        "TAVO Ping Information:     function 'rand_normal()'     from file \"/Simulate/TavoDos/Hdr/Function/random\"",
        "TAVO Ping Information:     function 'rand_uniform()'    from file \"/Simulate/TavoDos/Hdr/Function/random\"",
        "",
        " ****",
        " ****  FFT Analysis [ Analog 1st Order SD Modulator with a DRIM model ] ",
        " ****",
        "",
        "",
        "TAVO Debug Information:     (     coherent_freq)",
        " Sampling frequency     : 2.00000000 MHz",
        " Frequency target       : 1.23456789 kHz",
        " Coherent frequency     : 1.25122070 kHz,   Delta:  16.6528131  Hz  ( +1.3% )",
        "   # samples            :      65536",
        "   # periods of signal  :         41",
        "",
        "",
        "",
    };
    for (const std::string& l : sd1_model_report()) expected.push_back(l);
    for (const std::string& l : sd1_run_end(" ****  Random Seed [I]  :                 790189172 ****", tag,
                                            " ****  TAVO Compiler    :          V4.02a for Win64 ****",
                                            " ****  Main Netlist     :                Tarsin.tmp ****"))
        expected.push_back(l);
    expect_lines(mask_stopwatch(split_lines(run().err)), expected);
}

}  // namespace
