// Lodric run as a user runs it: its reports, the joined band SNR table, the kept sources and the physics they show.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/capture.h"
#include "support/program_output.h"

namespace {

const std::string program = std::string(PROGRAM_DIR) + "/Lodric";
constexpr int runs_count = 81;  // -80 dB .. 0 dB in steps of 1 dB
const char title[] = "LODRIC Analysis of a MASH 2+1 SWC Sigma-Delta Modulator";

// A run of the program in its own folder, with the sources it kept, made once for every test.
const ProgramRun& run() {
    static const ProgramRun made = run_in_new_dir(program, {"tmp2.out", "tmp3.out"});
    return made;
}

// The 15 header lines of a source, line 2 as the join rewrites it when file is given.
std::vector<std::string> header(const std::string& node, const std::string& joined) {
    return {std::string("# ") + title,
            "# (tool                ) lodric - frequency domain analysis" + joined,
            "# (compiler version    ) TAVO V4.02 for Win64",
            "# (source file         ) LODRIC.tmp",
            "# (random seed         ) 780428190",
            "# (normalization       ) " + node + " / 1",
            "# (bandwidth           ) 10.0000  Hz .. 16.0000 kHz, through a psophometric filter",
            "# (samples             ) 65536",
            "# (sampling frequency  ) 2.00000 MHz",
            "# (frequency resolution) 30.5176  Hz",
            "# (window              ) Blackman Harris 7-Term",
            "# (window resolution   ) 488.281  Hz",
            "# ",
            "# Thu Jan  1 00:00:00 2026 by designer",
            "# packet   frequency(Hz)    sig_RMS(dB)  noise_RMS(dB)       lodric(dB)            ampldb"};
}

struct Packet {
    unsigned number;
    double frequency, signal, noise, ratio, ampldb;
};

// Reads the packet lines lines[from .. from+81) and checks that each is printed as the tool prints it.
std::vector<Packet> packets(const std::vector<std::string>& lines, size_t from) {
    std::vector<Packet> p;
    for (size_t i = from; i < from + runs_count && i < lines.size(); ++i) {
        Packet k{};
        if (std::sscanf(lines[i].c_str(), "%u %lf %lf %lf %lf %lf", &k.number, &k.frequency, &k.signal, &k.noise,
                        &k.ratio, &k.ampldb) != 6)
            break;
        EXPECT_EQ(lines[i], format_line(" %3u      ", k.number) + exponent_field(k.frequency) + " " +
                                exponent_field(k.signal) + " " + exponent_field(k.noise) + " " +
                                exponent_field(k.ratio) + format_line(" % .9e", k.ampldb))
            << "line " << i;
        p.push_back(k);
    }
    return p;
}

bool is_template_point(const std::string& line) {
    return line.compare(0, 25, "   ?                   ? ") == 0 && line.size() > 27 &&
           line.compare(line.size() - 2, 2, " ?") == 0;
}

// The joined table on standard output: file 1 (stage 1) at 15, file 2 (the MASH output) after it.
struct Joined {
    std::vector<std::string> lines;
    size_t second_header = 0;
};
Joined joined() {
    Joined j;
    j.lines = split_lines(run().result.out);
    for (size_t i = 15; i < j.lines.size(); ++i)
        if (j.lines[i] == std::string("# ") + title) {
            j.second_header = i;
            break;
        }
    return j;
}

std::vector<Packet> stage1() { return packets(split_lines(run().file("tmp2.out")), 15); }
std::vector<Packet> mash() { return packets(split_lines(run().file("tmp3.out")), 15); }

TEST(Lodric, EndsNormally) {
    ASSERT_TRUE(run().result.exited);
    EXPECT_EQ(run().result.status, 0);
}

TEST(Lodric, ReportsOnStandardError) {
    ReferenceStream stream(780428190);
    stream.uniform();                             // the phase
    for (int i = 0; i < 5; ++i) stream.normal();  // three offsets, two comparator offsets
    const long long tag = stream.next() % 1000000000;
    const std::vector<std::string> expected = {
        "",
        "",
        "TAVO Ping Information:     function 'itool_lodric()'   from file \"/Simulate/TavoDos/Hdr/Tool/fft2\"",
        "TAVO Ping Information:     function 'post_join()'      from file \"/Simulate/TavoDos/Hdr/Post/join\"",
        "TAVO Ping Information:     function 'print_newline()'  from file "
        "\"/Simulate/TavoDos/Hdr/Function/print_var_and_string\"",
        "TAVO Ping Information:     function 'print_var()'      from file "
        "\"/Simulate/TavoDos/Hdr/Function/print_var_and_string\"",
        "TAVO Ping Information:     function 'rand_normal()'    from file \"/Simulate/TavoDos/Hdr/Function/random\"",
        "TAVO Ping Information:     function 'rand_uniform()'   from file \"/Simulate/TavoDos/Hdr/Function/random\"",
        "",
        " ****",
        std::string(" ****  ") + title,
        " ****",
        "",
        " ****          1.000 k      <-  A1                          ",
        " ****          1.000 k      <-  A2                          ",
        " ****          800.0        <-  A3                          ",
        "",
        " ****         -1.585 mV     <-  Offs1                       ",
        " ****          1.595 mV     <-  Offs2                       ",
        " ****          4.456 mV     <-  Offs3                       ",
        "",
        "TAVO Tools Information:     (         lodric[0]) Appending ad hoc template to lodric data",
        "",
        "TAVO Posts Information:     (           join[0]) Append 2 Files as requested",
        "",
        " ****  Random Seed [I]  :                 780428190 ****",
        format_line(" ****  Output Tag  [O]  : % 25lld ****", tag),
        "",
        " ****  TAVO Compiler    :           V4.02 for Win64 ****",
        "",
        " ****  Main Netlist     :                LODRIC.tmp ****",
        "",
        " ****  Simulator Time   :                2.65421  s ****",
        " ****  Simulator Index  :                 5 308 417 ****",
        " ****  Tool Index       :                        81 ****",
        "",
        " ****  Run Time I/O     :                           ****",
        "",
        "       <>  tmp2.out                           [I/O] ****",
        "       <>  tmp3.out                           [I/O] ****",
        "       ->  stdout                             [  O] ****",
        "",
        "",
        " ****  Stopwatch        :           H00:M00:S00.000 ****",
        "",
        "",
        " ****  Normal Termination                           ****",
    };
    expect_lines(mask_stopwatch(split_lines(run().result.err)), expected);
}

TEST(Lodric, TheReportedOffsetsAreTheSecondThirdAndFifthDraws) {
    ReferenceStream stream(780428190);
    stream.uniform();
    const double offs1 = 0.003 * stream.normal();
    const double offs2 = 0.003 * stream.normal();
    stream.normal();  // comparator 1
    const double offs3 = 0.003 * stream.normal();
    // The report shows four digits in mV: the draws must round to them.
    EXPECT_NEAR(offs1 * 1e3, -1.585, 0.0005);
    EXPECT_NEAR(offs2 * 1e3, 1.595, 0.0005);
    EXPECT_NEAR(offs3 * 1e3, 4.456, 0.0005);
}

TEST(Lodric, JoinsBothTablesOnStandardOutput) {
    const Joined j = joined();
    ASSERT_GT(j.second_header, 15u + runs_count);
    const std::vector<std::string>& l = j.lines;
    expect_lines(std::vector<std::string>(l.begin(), l.begin() + 15),
                 header("O2", " - (JOINED File 1/2, \"tmp2.out\")"));
    const std::vector<Packet> first = packets(l, 15);
    ASSERT_EQ(first.size(), static_cast<size_t>(runs_count));
    // Two empty lines, the template's point lines in pairs, two empty lines before the second file.
    const size_t after = 15 + runs_count;
    EXPECT_EQ(l[after], "");
    EXPECT_EQ(l[after + 1], "");
    int points = 0;
    for (size_t i = after + 2; i + 2 < j.second_header; ++i) {
        if (l[i].empty()) continue;
        EXPECT_TRUE(is_template_point(l[i])) << "line " << i << ": " << l[i];
        ++points;
    }
    EXPECT_GT(points, 0);
    EXPECT_EQ(points % 2, 0);
    EXPECT_EQ(l[j.second_header - 1], "");
    EXPECT_EQ(l[j.second_header - 2], "");
    expect_lines(std::vector<std::string>(l.begin() + j.second_header, l.begin() + j.second_header + 15),
                 header("O3", " - (JOINED File 2/2, \"tmp3.out\")"));
    const std::vector<Packet> second = packets(l, j.second_header + 15);
    ASSERT_EQ(second.size(), static_cast<size_t>(runs_count));
    ASSERT_EQ(l.size(), j.second_header + 15 + runs_count + 1);
    EXPECT_EQ(l.back(), "# end");
    for (int k = 0; k < runs_count; ++k) {
        EXPECT_EQ(first[k].number, static_cast<unsigned>(k));
        EXPECT_EQ(second[k].number, static_cast<unsigned>(k));
        EXPECT_EQ(first[k].ampldb, k - 80.0);
        EXPECT_EQ(second[k].ampldb, k - 80.0);
    }
}

TEST(Lodric, KeepsBothSourcesWithTheirOwnEnds) {
    const std::vector<std::string> a = split_lines(run().file("tmp2.out"));
    const std::vector<std::string> b = split_lines(run().file("tmp3.out"));
    ASSERT_GT(a.size(), 15u + runs_count + 1);
    expect_lines(std::vector<std::string>(a.begin(), a.begin() + 15), header("O2", ""));
    EXPECT_EQ(a[15 + runs_count], "");
    EXPECT_EQ(a.back(), "# end");
    ASSERT_EQ(b.size(), 15u + runs_count + 1);
    expect_lines(std::vector<std::string>(b.begin(), b.begin() + 15), header("O3", ""));
    EXPECT_EQ(b.back(), "# end");
    // The joined table carries the sources' packet lines unchanged.
    const Joined j = joined();
    for (int k = 0; k < runs_count; ++k) {
        EXPECT_EQ(j.lines[15 + k], a[15 + k]);
        EXPECT_EQ(j.lines[j.second_header + 15 + k], b[15 + k]);
    }
}

TEST(Lodric, TheToneFollowsTheInputLevelAtTheBitsScale) {
    for (const std::vector<Packet>& p : {stage1(), mash()}) {
        ASSERT_EQ(p.size(), static_cast<size_t>(runs_count));
        for (int k = 0; k < runs_count; ++k) {
            // The tone sits at bin 40 (1234.57 Hz is 40.45 bins of 30.5 Hz).
            EXPECT_DOUBLE_EQ(p[k].frequency, 1220.703);
            // Both outputs are 0/1 bits against +-1 feedback: the sine shows at
            // half its amplitude, RMS 0.5 / sqrt(2) at 0 dB (-9.03 dB), less
            // the psophometric weight near 1.2 kHz. One dB a run, every run.
            EXPECT_NEAR(p[k].signal - p[k].ampldb, 20 * std::log10(0.5 / std::sqrt(2.0)), 0.3) << "run " << k;
            if (k > 0) {
                // The noise in the tone's bins blurs the step at the lowest levels.
                EXPECT_NEAR(p[k].signal - p[k - 1].signal, 1.0, k < 20 ? 0.1 : 0.01) << "run " << k;
            }
        }
    }
}

TEST(Lodric, TheBandRatioRisesWithTheLevelUntilOverload) {
    for (const std::vector<Packet>& p : {stage1(), mash()}) {
        ASSERT_EQ(p.size(), static_cast<size_t>(runs_count));
        // Below overload the in-band noise stays put and the ratio follows the
        // level: 40 dB over the 40 dB from -60 to -20.
        EXPECT_NEAR(p[60].ratio - p[20].ratio, 40.0, 4.0);
        for (int k = 0; k <= 70; ++k) EXPECT_NEAR(p[k].noise, p[20].noise, 6.0) << "run " << k;
        double best = p[0].ratio;
        int best_run = 0;
        for (int k = 0; k < runs_count; ++k)
            if (p[k].ratio > best) {
                best = p[k].ratio;
                best_run = k;
            }
        // The peak lies a few dB below full scale; at 0 dB the loop overloads.
        EXPECT_GE(best_run, 70);
        EXPECT_LT(best_run, 80);
        EXPECT_LT(p[80].ratio, best - 20);
        EXPECT_GT(p[80].noise, p[20].noise + 30);
    }
}

TEST(Lodric, TheCascadeShapesTheNoiseBelowTheSecondOrderStage) {
    const std::vector<Packet> a = stage1();
    const std::vector<Packet> b = mash();
    ASSERT_EQ(a.size(), static_cast<size_t>(runs_count));
    ASSERT_EQ(b.size(), static_cast<size_t>(runs_count));
    // A second-order loop at an oversampling ratio of 62.5 reaches some 90 dB;
    // a first-order one would stay near 60.
    double best_a = 0, best_b = 0, mean_gain = 0;
    for (int k = 0; k < runs_count; ++k) {
        best_a = std::fmax(best_a, a[k].ratio);
        best_b = std::fmax(best_b, b[k].ratio);
    }
    EXPECT_GT(best_a, 95);
    // The third-order cascade lowers the in-band noise further in every run
    // below overload (finite amplifier gains leave a part of stage 1's error).
    for (int k = 0; k <= 72; ++k) {
        EXPECT_LT(b[k].noise, a[k].noise - 3) << "run " << k;
        mean_gain += (a[k].noise - b[k].noise) / 73;
    }
    EXPECT_GT(mean_gain, 4.5);
    EXPECT_GT(best_b, best_a + 4);
}

}  // namespace
