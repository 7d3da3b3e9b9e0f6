// Belrun run as a user runs it: the histogram of a model output on stdout, its reports on stderr.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "histogram_expected.h"
#include "sd1_expected.h"
#include "support/capture.h"
#include "support/program_output.h"

namespace {

// Initialised before main runs, so it is ready when the first test calls run().
const std::string program = std::string(PROGRAM_DIR) + "/Belrun";

// A run of the program in a folder of its own, made once for every test.
const ChildResult& run() {
    // The first caller starts the program and later callers get the same stored result, so the
    // tests work in any order or alone and the ten million steps are paid for once. A test must
    // not depend on changing it.
    static const ChildResult made = run_in_new_dir(program, {}).result;
    return made;
}
std::vector<std::string> out() { return split_lines(run().out); }

// One printed bin: x is the bin's lower edge, from -3.0 for bin 0 over 0.0 for bin 50 to 2.94 for
// bin 99.
struct Row {
    double x, density;
};

std::vector<Row> rows(const std::vector<std::string>& lines) {
    std::vector<Row> result;
    // Skips the 15 header lines and the closing "# end". Writing i + 1 < size instead of i < size
    // - 1 keeps an empty output from wrapping the unsigned size. A line without two numbers is
    // dropped, so callers check for 100 rows before they index.
    for (size_t i = 15; i + 1 < lines.size(); ++i) {
        Row r{};
        if (std::sscanf(lines[i].c_str(), "%lf %lf", &r.x, &r.density) == 2) result.push_back(r);
    }
    return result;
}

TEST(Belrun, EndsNormally) {
    ASSERT_TRUE(run().exited);
    EXPECT_EQ(run().status, 0);
}

TEST(Belrun, WritesTheHistogramWithItsHeader) {
    const std::vector<std::string> lines = out();
    // Header, bins and end line make 116 lines. The assertion stops the test here, because the
    // iterators and indexes below would run past a shorter output.
    ASSERT_EQ(lines.size(), 15u + 100u + 1u);
    const std::vector<std::string> header = {
        "# Histogram Analysis in Time Domain [ Analog 1st Order SD Modulator with a DRIM model ] ",
        "# (tool                ) histoval",
        "# (compiler version    ) TAVO V4.02 for Win64",
        "# (source file         ) Belrun.tmp",
        "# (random seed         ) 780478727",
        "# (number of bins      ) 100",
        "# (limit low           ) -3.000000e+000",
        "# (limit high          )  3.000000e+000",
        "# (bin width           )  6.000000e-002",
        "# (sampling frequency  ) 2.00000 MHz",
        "# (sampling period     ) 500.000 ns",
        "# (simulation counter  ) 10000000",
        "# ",
        "# Thu Jan  1 00:00:00 2026 by designer",
        "#        xvalue             Ab",
    };
    expect_lines(std::vector<std::string>(lines.begin(), lines.begin() + 15), header);
    const std::vector<Row> r = rows(lines);
    ASSERT_EQ(r.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        // The density is the one just parsed from the same line, so this proves the x column and
        // the number layout, not the density itself; the comparison with the stored rows does
        // that.
        const std::string expected = " " + exponent_field(0.06 * i + -3.0) + " " + exponent_field(r[i].density) + " ";
        ASSERT_EQ(lines[15 + i], expected) << "bin " << i;
    }
    EXPECT_EQ(lines.back(), "# end");
}

TEST(Belrun, TheHistogramIsTheOneTheSeedGives) {
    const std::vector<std::string> lines = out();
    ASSERT_EQ(lines.size(), 15u + 100u + 1u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(lines[15 + i], belrun_histogram_rows[i]) << "bin " << i;
}

TEST(Belrun, TheDistributionOfTheIntegratorOutputIsWholeAndCentred) {
    const std::vector<Row> r = rows(out());
    ASSERT_EQ(r.size(), 100u);
    double integral = 0, mean = 0;
    int mode = 0;
    for (int i = 0; i < 100; ++i) {
        integral += r[i].density * 0.06;
        // Density times the bin width 0.06 is a bin's share. The shares add up to 2, so the mean
        // is halved to weigh them as probabilities.
        mean += r[i].x * r[i].density * 0.06 / 2;
        if (r[i].density > r[mode].density) mode = i;
    }
    // Each column integrates to 2 (the tool's factor), and no value was clipped at the limits.
    EXPECT_NEAR(integral, 2.0, 1e-6);
    EXPECT_EQ(r[0].density, 0.0);
    EXPECT_EQ(r[99].density, 0.0);
    // The loop keeps the integrator's difference node around zero: the feedback
    // cancels the input on average.
    EXPECT_NEAR(mean, 0.0, 0.05);
    // A margin of 0.3 is five bins to either side of bin 50.
    EXPECT_NEAR(r[mode].x, 0.0, 0.3);
}

TEST(Belrun, ReportsOnStandardError) {
    // Replays the program's random draws from the same seed. Their kinds and order must match the
    // program's, as one draw more or less gives another tag.
    ReferenceStream stream(780478727);
    stream.uniform();  // the start phase
    stream.normal();   // the amplifier offset
    stream.normal();   // the comparator threshold (the spare)
    // The tag is the raw draw that follows, cut to at most nine digits.
    const long long tag = stream.next() % 1000000000;
    std::vector<std::string> expected = {
        "",
        "",
        "TAVO Ping Information:     function 'duser_drim()'      from file \"/Simulate/TavoDos/Hdr/User/drim\"",
        "TAVO Ping Information:     function 'itool_histoval()'  from file \"/Simulate/TavoDos/Hdr/Tool/histo1\"",
        "TAVO Ping Information:     function 'Integrator2_NI()'  from file \"MIMO_Integrator2_NI\"",
        "TAVO Ping Information:     function 'rand_normal()'     from file \"/Simulate/TavoDos/Hdr/Function/random\"",
        "TAVO Ping Information:     function 'rand_uniform()'    from file \"/Simulate/TavoDos/Hdr/Function/random\"",
        "",
        " ****",
        " ****  Histogram Analysis in Time Domain [ Analog 1st Order SD Modulator with a DRIM model ] ",
        " ****",
        "",
        "",
        "",
    };
    // Taken by value, so that the one line that differs for this model can be replaced before it
    // is appended.
    for (std::string l : sd1_model_report()) {
        if (l.find("DRIM computing rate") != std::string::npos)
            l = " [ Integrator2_NI       ]     DRIM computing rate   = (1 / 500.0 ns) =  2.000 MHz";
        expected.push_back(l);
    }
    std::vector<std::string> end = sd1_run_end(" ****  Random Seed [I]  :                 780478727 ****", tag,
                                               " ****  TAVO Compiler    :           V4.02 for Win64 ****",
                                               " ****  Main Netlist     :                Belrun.tmp ****");
    // No progress line; ten million runs of one step each.
    end.erase(end.begin());
    for (std::string& l : end) {
        // The time follows from the index: 10 000 000 steps of 500 ns are 5 s.
        if (l.find("Simulator Time") != std::string::npos) l = " ****  Simulator Time   :                5.00000  s ****";
        if (l.find("Simulator Index") != std::string::npos) l = " ****  Simulator Index  :                10 000 000 ****";
        if (l.find("Tool Index") != std::string::npos) l = " ****  Tool Index       :                  10000000 ****";
    }
    expected.insert(expected.end(), end.begin(), end.end());
    // The elapsed time changes from run to run, so it is masked; the other lines are compared as
    // they are.
    expect_lines(mask_stopwatch(split_lines(run().err)), expected);
}

}  // namespace
