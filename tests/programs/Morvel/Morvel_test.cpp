// Morvel run as a user runs it: the Blackman-Harris spectrum of its non-coherent input, and its reports.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/capture.h"
#include "support/program_output.h"
#include "support/spectrum.h"

namespace {

const std::string program = std::string(PROGRAM_DIR) + "/Morvel";
constexpr int N = 65536;
constexpr double fs = 2e6;
constexpr double input_frequency = 1234.56789;  // 40.45 bins: not coherent
constexpr int signal_bin = 40;

const ChildResult& run() { return program_runs(program).first; }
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
    const std::vector<std::string> expected = {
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
        "TAVO Debug Information:     (           drim[0])  function 'Integrator2_NI()'",
        "",
        " [ Integrator2_NI       ]     - model file     -",
        "",
        " [ Integrator2_NI       ]     \"Integrator2_NI\"",
        "",
        " [ Integrator2_NI       ]     - initialization -",
        "",
        " [ Integrator2_NI       ]     DRIM computing rate   = (1 / 500.0 ps) =  2.000 GHz",
        " [ Integrator2_NI       ]     inputs        { Offs, Vin1, Vin2 }",
        " [ Integrator2_NI       ]     outputs       { V@Out, V@A, V@B }",
        " [ Integrator2_NI       ]     parameters    { C_11, C_12, C_2, C_3, C_a, C_o, Gm, Gds, PHIa, PHIb }",
        " [ Integrator2_NI       ]     parameter  #1                      sd1__Ci =  5.00000 p  ->   C_11                     ",
        " [ Integrator2_NI       ]     parameter  #2                      sd1__Cj =  5.00000 p  ->   C_12                     ",
        " [ Integrator2_NI       ]     parameter  #3                      sd1__Cs =  5.00000 p  ->   C_2                      ",
        " [ Integrator2_NI       ]     parameter  #4                      sd1__Cc =  500.000 f  ->   C_3                      ",
        " [ Integrator2_NI       ]     parameter  #5                     sd1__Aca =  200.000 f  ->   C_a                      ",
        " [ Integrator2_NI       ]     parameter  #6                     sd1__Aco =  400.000 f  ->   C_o                      ",
        " [ Integrator2_NI       ]     parameter  #7                     sd1__Agm =  299.997 u  ->   Gm                       ",
        " [ Integrator2_NI       ]     parameter  #8                    sd1__Agds =  26.0000 n  ->   Gds                      ",
        " [ Integrator2_NI       ]     parameter  #9                    sd1__Phi1 =  0.00000    ->   PHIa                     ",
        " [ Integrator2_NI       ]     parameter  #10                   sd1__Phi2 =  0.00000    ->   PHIb                     ",
        "",
        "TAVO Tools Information:     (            fft[0]) Process  # 000      <- 65535005" + std::string(40, ' '),
        "",
        "",
        " ****  Random Seed [I]  :                 780386071 ****",
        format_line(" ****  Output Tag  [O]  : % 25lld ****", tag),
        "",
        " ****  TAVO Compiler    :           V4.02 for Win64 ****",
        "",
        " ****  Main Netlist     :                Morvel.tmp ****",
        "",
        " ****  Simulator Time   :                32.7675 ms ****",
        " ****  Simulator Index  :                65 535 006 ****",
        " ****  Tool Index       :                         1 ****",
        "",
        " ****  Run Time I/O     :                           ****",
        "",
        "       ->  stdout                             [  O] ****",
        "",
        "",
        " ****  Stopwatch        :           H00:M00:S00.000 ****",
        "",
        "",
        " ****  Normal Termination                           ****",
    };
    expect_lines(mask_stopwatch(split_lines(run().err)), expected);
}

TEST(Morvel, TwoRunsGiveTheSameBytes) {
    const ProgramRuns& runs = program_runs(program);
    EXPECT_EQ(runs.first.out, runs.second.out);
    EXPECT_EQ(mask_stopwatch(split_lines(runs.first.err)), mask_stopwatch(split_lines(runs.second.err)));
}

}  // namespace
