// Morvel run as a user runs it: the Blackman-Harris spectrum of its non-coherent input, and its reports.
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

const std::string program = std::string(PROGRAM_DIR) + "/Morvel";
constexpr int N = 65536;
constexpr double fs = 2e6;
constexpr double input_frequency = 1234.56789;  // 40.45 bins: not coherent
constexpr int signal_bin = 40;

// A run of the program in a folder of its own, made once for every test.
const ChildResult& run() {
    static const ChildResult made = run_in_new_dir(program, {}).result;
    return made;
}
std::vector<std::string> out() { return split_lines(run().out); }

TEST(Morvel, EndsNormally) {
    ASSERT_TRUE(run().exited);
    EXPECT_EQ(run().status, 0);
}

TEST(Morvel, WritesOnePacketSpectrumWithItsHeader) {
    const std::vector<std::string> header = {
        "# FFT Analysis [ Analog 1st Order SD Modulator with a DRIM model ] ",
        "# (tool                ) fft",
        "# (compiler version    ) TAVO V4.02 for Win64",
        "# (source file         ) Morvel.tmp",
        "# (random seed         ) 780386071",
        "# (normalization       ) Vout / 1",
        "# (bandwidth           ) 0.00000  Hz .. 1.00000 MHz",
        "# (samples             ) 65536",
        "# (sampling frequency  ) 2.00000 MHz",
        "# (frequency resolution) 30.5176  Hz",
        "# (window              ) Blackman Harris 4-Term",
        "# (window resolution   ) 366.211  Hz",
        "# ",
        "# Thu Jan  1 00:00:00 2026 by designer",
        "# packet   frequency(Hz)        mag(dB)   max? ",
    };
    expect_spectrum_file(out(), header, 32768, fs / N, signal_bin);
}

TEST(Morvel, TheWindowedInputIsTheMarkedPeakWithItsWholePower) {
    const std::vector<SpectrumBin> b = spectrum_bins(out());
    ASSERT_EQ(b.size(), 32768u);
    int marked = 0;
    for (const SpectrumBin& bin : b) marked += bin.marker;
    EXPECT_EQ(marked, 1);
    // The input lies between bins 40 and 41, nearer 40; the search starts at bin 5.
    EXPECT_EQ(b[signal_bin].marker, 1);
    EXPECT_GT(b[40].db, b[41].db);
    EXPECT_LT(b[41].db, b[40].db + 1);
    // The window has unit power: its main lobe carries the whole power of the
    // input, the -3 dB sine at half amplitude in the 0/1 stream (-12 dB).
    EXPECT_NEAR(band_power_db(b, 36, 46), 20 * std::log10(0.7079457843841379 / 2 / std::sqrt(2.0)), 0.2);
    // Far from the lobe the leakage of a 4-term window is gone.
    EXPECT_LT(b[signal_bin + 10].db, -60);
    EXPECT_NEAR(input_frequency / (fs / N), 40.45, 0.01);
}

TEST(Morvel, QuantisationNoiseRisesWithFrequency) {
    const std::vector<SpectrumBin> b = spectrum_bins(out());
    ASSERT_EQ(b.size(), 32768u);
    // A first-order loop shapes its noise by |1 - z^-1|^2: about 20 dB a decade
    // at low frequencies, flattening towards fs/2.
    const double low = mean_power_db(b, 100, 1000, 0);      // 3 to 30 kHz
    const double mid = mean_power_db(b, 3000, 6000, 0);     // 92 to 183 kHz
    const double high = mean_power_db(b, 20000, 32768, 0);  // 610 kHz to 1 MHz
    EXPECT_LT(low, mid - 5);
    EXPECT_LT(mid, high - 10);
    EXPECT_GT(high - low, 20);
    EXPECT_LT(low, -70);
}

TEST(Morvel, ReportsOnStandardError) {
    ReferenceStream stream(780386071);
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
        "TAVO Ping Information:     function 'rand_normal()'     from file \"/Simulate/TavoDos/Hdr/Function/random\"",
        "TAVO Ping Information:     function 'rand_uniform()'    from file \"/Simulate/TavoDos/Hdr/Function/random\"",
        "",
        " ****",
        " ****  FFT Analysis [ Analog 1st Order SD Modulator with a DRIM model ] ",
        " ****",
        "",
        "",
        "",
    };
    for (const std::string& l : sd1_model_report()) expected.push_back(l);
    for (const std::string& l : sd1_run_end(" ****  Random Seed [I]  :                 780386071 ****", tag,
                                            " ****  TAVO Compiler    :           V4.02 for Win64 ****",
                                            " ****  Main Netlist     :                Morvel.tmp ****"))
        expected.push_back(l);
    expect_lines(mask_stopwatch(split_lines(run().err)), expected);
}

}  // namespace
