// Quenby run as a user runs it: every step on stdout, its reports on stderr and in its log file Quenby.log.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/capture.h"
#include "support/program_output.h"

namespace {

const std::string program = std::string(PROGRAM_DIR) + "/Quenby";
const std::string shipped_data = read_file(std::string(PROGRAM_SOURCE_DIR) + "/Quenby/mypwl.in");

constexpr int data_lines = 80002;
constexpr int header_lines = 15;

template <typename... Args>
std::string line(const char* format, Args... args) {
    return format_line(format, args...);
}

// A run in a folder of its own with the shipped data file, and its log file.
ProgramRun run_shipped(const StreamTarget& out = Captured{}) {
    return run_in_new_dir(program, {"Quenby.log"}, {{"mypwl.in", shipped_data}}, out);
}

// The run with the shipped data file, made once for every test that reads it.
const ProgramRun& run() {
    static const ProgramRun made = run_shipped();
    return made;
}

// The three capacitances that the seed gives, and the output tag drawn after them.
struct Draws {
    double C0, C1, C2;
    long long tag;
};
Draws draws() {
    ReferenceStream stream(780385355);
    Draws d{};
    d.C0 = 2e-12 + 5e-14 * stream.normal();
    d.C1 = 2e-12 + 2e-14 * stream.normal();  // the spare of the first pair
    d.C2 = 2e-12 + 2e-14 * stream.normal();  // a second pair
    d.tag = stream.next() % 1000000000;
    return d;
}

// eng to four digits of a value between 1 and 10 pico: scaled up by 1000 four times.
std::string eng_pico(double x) {
    double m = x;
    for (int i = 0; i < 4; ++i) m *= 1000;
    EXPECT_TRUE(m >= 1 && m < 10) << x;
    return line(" %.3f p", m);
}

std::string value_line(const std::string& value, const char* unit, const char* name) {
    return line(" ****  %15s%-6s<-  %-28s", value.c_str(), unit, name);
}

std::vector<std::string> declare_report() {
    const Draws d = draws();
    return {
        " ****",
        value_line(eng_pico(d.C0), "F", "int__C0"),
        value_line(eng_pico(d.C1), "F", "int__C1"),
        value_line(eng_pico(d.C2), "F", "int__C2"),
        value_line(" 2.000 p", "F", "int__Cload"),
        " ****",
        value_line(" 10.00 M", "Ohm", "int__RDS"),
        value_line(" 1.000 m", "V", "int__OFFS"),
        " ****",
        value_line(" 500.0 m", "V", "initvalue"),
    };
}

std::string ping(const std::string& name, const char* header) {
    const std::string field = name + "()'";
    return "TAVO Ping Information:     function '" + field + std::string(26 - field.size(), ' ') + "from file \"" +
           header + "\"";
}

const char* const title = "Simulation of a Quenby SWC Integrator";

std::vector<std::string> expected_stderr() {
    std::vector<std::string> lines = {
        "",
        "",
        ping("duser_pwl", "/Simulate/TavoDos/Hdr/User/pwl"),
        ping("duser_drim", "/Simulate/TavoDos/Hdr/User/drim"),
        ping("Quenby_Integrator1_NI", "/Simulate/TavoDos/Hdr/Models/SWC_Integrator/MIMO_Quenby_Integrator1_NI"),
        ping("print_blank_line", "/Simulate/TavoDos/Hdr/Function/print_var_and_string"),
        ping("print_var", "/Simulate/TavoDos/Hdr/Function/print_var_and_string"),
        ping("rand_normal", "/Simulate/TavoDos/Hdr/Function/random"),
        ping("switch_d", "/Simulate/TavoDos/Hdr/Function/switch"),
        "",  // the log file's creation, then the title banner
        "",
        "",
        " ****",
        std::string(" ****  ") + title,
        " ****",
        "",
    };
    for (const std::string& l : declare_report()) lines.push_back(l);
    const std::vector<std::string> end = {
        "",  // the declare part's own line end
        "",  // the model registration's
        "",
        "",
        " ****  Random Seed [I]  :                 780385355 ****",
        line(" ****  Output Tag  [O]  : % 25lld ****", draws().tag),
        "",
        " ****  TAVO Compiler    :           V4.02 for Win64 ****",
        "",
        " ****  Main Netlist     :                Quenby.tmp ****",
        "",
        " ****  Simulator Time   :                8.00010 us ****",
        " ****  Simulator Index  :                     80002 ****",
        "",
        " ****  Run Time I/O     :                           ****",
        "",
        "       <-  mypwl.in                           [I  ] ****",
        "       ->  Quenby.log                         [  O] ****",
        "       ->  stdout                             [  O] ****",
        "",
        "",
        " ****  Stopwatch        :           H00:M00:S00.000 ****",
        "",
        "",
        " ****  LOG File Ready   :                Quenby.log ****",
        "",
        "",
        "",
        " ****  Normal Termination                           ****",
    };
    lines.insert(lines.end(), end.begin(), end.end());
    return lines;
}

// A source line of the log's banner: padded to 47 characters, four blanks and " ****".
std::string source_line(const std::string& text) { return text + std::string(47 - text.size(), ' ') + "     ****"; }

std::vector<std::string> log_opening() {
    return {
        "",
        " ****",
        " ****",
        " ****  TAVO Log File, Created Thu Jan  1 00:00:00 2026 by designer",
        " ****",
        " ****",
        "",
        " ****",
        std::string(" ****  ") + title,
        " ****",
        "",
        " ****",
        " ****  TAVO and Code Sources :                      ****",
        source_line("       <-  Quenby.tmp"),
        source_line("       ->  Quenby.cpp"),
        " ****",
        "",
        "",  // the title banner's closing line end
    };
}

const std::vector<std::string> log_closing = {
    "", " ****", " ****", " ****  End of TAVO Log File  ********************** ****", " ****", " ****",
};

std::vector<std::string> expected_log() {
    std::vector<std::string> lines = log_opening();
    for (const std::string& l : declare_report()) lines.push_back(l);
    const std::vector<std::string> summary = {
        "",  // the model registration's line end
        "",
        " ****",
        "",
        " ****  Random Seed [I]  :                 780385355 ****",
        line(" ****  Output Tag  [O]  : % 25lld ****", draws().tag),
        "",
        " ****  TAVO Compiler    :           V4.02 for Win64 ****",
        " ****",
        " ****  Simulator Time   :                8.00010 us ****",
        " ****  Simulator Index  :                     80002 ****",
        " ****",
        "",
        " ****",
        " ****  Run Time I/O     :                           ****",
        "       <-  mypwl.in                           [I  ] ****",
        "       ->  Quenby.log                         [  O] ****",
        "       ->  stdout                             [  O] ****",
        " ****",
        " ****",
        " ****  Stopwatch        :           H00:M00:S00.000 ****",
        " ****",
    };
    lines.insert(lines.end(), summary.begin(), summary.end());
    lines.insert(lines.end(), log_closing.begin(), log_closing.end());
    return lines;
}

const char* const column_titles =
    "# absolute_time(s)                     In(V)                 O(V)                 A(V)                 B(V)"
    "        Clk1        Clk2";

const std::vector<std::string> header = {
    std::string("#  ") + title,
    "# (time domain output  )",
    "# (compiler version    ) TAVO V4.02 for Win64",
    "# (source file         ) \"Quenby.tmp\"",
    "# (random seed         ) 780385355",
    "# (output sampling rate) 10.0000 GHz",
    "# (number of columns   ) 7",
    "#", "#", "#", "#", "#", "#",
    "# Thu Jan  1 00:00:00 2026 by designer",
    column_titles,
};

// The shipped table, read as a user reads it: "#" lines and "//" tails are comments.
struct Table {
    std::vector<double> times, values;
};
Table shipped_table() {
    Table table;
    for (std::string l : split_lines(shipped_data)) {
        if (!l.empty() && l[0] == '#') continue;
        const std::size_t comment = l.find("//");
        if (comment != std::string::npos) l.erase(comment);
        double t, v;
        if (std::sscanf(l.c_str(), "%lf %lf", &t, &v) == 2) {
            table.times.push_back(t);
            table.values.push_back(v);
        }
    }
    return table;
}

// The table's value at t: held at its ends, linear between its points.
double table_value(const Table& table, double t) {
    const std::vector<double>& x = table.times;
    const std::vector<double>& y = table.values;
    if (t <= x.front()) return y.front();
    if (t >= x.back()) return y.back();
    std::size_t i = 0;
    while (t > x[i + 1]) ++i;
    if (t >= x[i + 1]) return y[i + 1];
    return y[i] + (y[i + 1] - y[i]) * ((t - x[i]) / (x[i + 1] - x[i]));
}

long double pass_time(int pass) { return static_cast<long double>(pass) * 1e-10; }

// One data line cut into its fields.
struct DataLine {
    std::string time, in, o, a, b;
    long long clk1 = -1, clk2 = -1;
};
DataLine fields(const std::string& text) {
    DataLine d;
    if (text.size() != 131) return d;
    d.time = text.substr(0, 22);
    d.in = text.substr(22, 22);
    d.o = text.substr(44, 21);
    d.a = text.substr(65, 21);
    d.b = text.substr(86, 21);
    d.clk1 = std::atoll(text.substr(107, 12).c_str());
    d.clk2 = std::atoll(text.substr(119, 12).c_str());
    return d;
}

std::vector<std::string> out() { return split_lines(run().result.out); }

TEST(Quenby, EndsNormally) {
    ASSERT_TRUE(run().result.exited);
    EXPECT_EQ(run().result.status, 0);
}

TEST(Quenby, ReportsOnStandardError) {
    expect_lines(mask_stopwatch(split_lines(run().result.err)), expected_stderr());
    EXPECT_EQ(run().result.err.back(), '\n');
}

TEST(Quenby, KeepsItsReportsInItsLogFile) {
    expect_lines(mask_stopwatch(split_lines(run().file("Quenby.log"))), expected_log());
    EXPECT_EQ(run().file("Quenby.log").back(), '\n');
}

TEST(Quenby, WritesTheHeaderEveryStepAndTheTrailer) {
    const std::vector<std::string> lines = out();
    ASSERT_EQ(lines.size(), static_cast<size_t>(header_lines + data_lines + 3));
    expect_lines(std::vector<std::string>(lines.begin(), lines.begin() + header_lines), header);
    const std::vector<std::string> trailer = {column_titles, "#", "# (end of output file  )"};
    expect_lines(std::vector<std::string>(lines.end() - 3, lines.end()), trailer);
    static const std::regex real(" ?[ -][0-9]\\.[0-9]{12}e[+-][0-9]{3}");
    for (int k = 0; k < data_lines; ++k) {
        const std::string& l = lines[header_lines + k];
        const DataLine d = fields(l);
        ASSERT_EQ(d.time, line("%.15Le", pass_time(k))) << "pass " << k << ": " << l;
        ASSERT_EQ(d.in.substr(0, 2), "  ") << "pass " << k;
        for (const std::string& f : {d.in.substr(1), d.o, d.a, d.b})
            ASSERT_TRUE(std::regex_match(f, real)) << "pass " << k << ": " << l;
        ASSERT_EQ(l.substr(107), line(" % 11lld % 11lld", d.clk1, d.clk2)) << "pass " << k;
    }
    EXPECT_EQ(lines[header_lines].substr(0, 22), "0.000000000000000e+000");
    EXPECT_EQ(lines[header_lines + data_lines - 1].substr(0, 22), "8.000100000000000e-006");
}

TEST(Quenby, TheClocksChangeOverEveryFiveThousandPasses) {
    const std::vector<std::string> lines = out();
    ASSERT_EQ(lines.size(), static_cast<size_t>(header_lines + data_lines + 3));
    for (int k = 0; k < data_lines; ++k) {
        const DataLine d = fields(lines[header_lines + k]);
        const long long phase_a = (k / 5000) % 2 == 0 ? 1 : 0;
        ASSERT_EQ(d.clk1, phase_a) << "pass " << k;
        ASSERT_EQ(d.clk2, 1 - phase_a) << "pass " << k;
    }
    EXPECT_EQ(fields(lines[header_lines + 4999]).clk1, 1);
    EXPECT_EQ(fields(lines[header_lines + 5000]).clk1, 0);
    EXPECT_EQ(fields(lines[header_lines + 5000]).time, "5.000000000000000e-007");
}

TEST(Quenby, TheInputColumnIsTheDataFileAtEachTime) {
    const Table table = shipped_table();
    ASSERT_GE(table.times.size(), 2u);
    // The shipped table covers the whole run, so nothing is read outside it.
    EXPECT_EQ(table.times.front(), 0.0);
    EXPECT_GT(table.times.back(), 8.0001e-6);
    const std::vector<std::string> lines = out();
    ASSERT_EQ(lines.size(), static_cast<size_t>(header_lines + data_lines + 3));
    for (int k = 0; k < data_lines; ++k) {
        const double t = static_cast<double>(pass_time(k));
        ASSERT_EQ(fields(lines[header_lines + k]).in, line("  % .12e", table_value(table, t))) << "pass " << k;
    }
    EXPECT_EQ(run().result.err.find("The end of an input file"), std::string::npos);
}

TEST(Quenby, TheShippedInputChangesOnlyInTheMiddleOfAPhaseB) {
    // IN is +0.2 V sampled in periods 0 to 4, 0 V in period 5 and -0.2 V in
    // periods 6 and 7; it moves only while C1 is cut off from it.
    const Table table = shipped_table();
    const auto level = [](int period) { return period < 5 ? 0.2 : period < 6 ? 0.0 : -0.2; };
    for (int k = 0; k < data_lines; ++k) {
        const double v = table_value(table, static_cast<double>(pass_time(k)));
        const int period = k / 10000, within = k % 10000;
        if (within < 5000) {
            ASSERT_EQ(v, level(period)) << "pass " << k;
        } else if (within < 6000 || within >= 9000) {
            ASSERT_TRUE(v == level(period) || v == level(period + 1)) << "pass " << k << ": " << v;
        }
    }
}

TEST(Quenby, TheLinesAtThePhaseChangesAreTheOnesTheModelGives) {
    // Pass 0 steps with both switches open; pass 5001 is the first with PHIb
    // closed; pass 47505 is halfway down the first ramp of IN.
    const std::vector<std::string> lines = out();
    ASSERT_EQ(lines.size(), static_cast<size_t>(header_lines + data_lines + 3));
    const std::map<int, std::string> pinned = {
        {0, "0.000000000000000e+000   2.000000000000e-001  0.000000000000e+000  1.356206215197e-003 "
            "-3.472875875696e-001           1           0"},
        {4999, "4.999000000000000e-007   2.000000000000e-001 -4.488625254084e-005  1.197124079601e-003 "
               "-1.951876192810e-001           1           0"},
        {5000, "5.000000000000000e-007   2.000000000000e-001 -4.489600967727e-005  1.197124094727e-003 "
               "-1.951876343662e-001           0           1"},
        {5001, "5.001000000000000e-007   2.000000000000e-001 -4.490576681397e-005  4.132115363222e-002 "
               "-2.184773446659e-001           0           1"},
        {10000, "1.000000000000000e-006   2.000000000000e-001 -3.014846883477e-001  1.573328544430e-003 "
                "-3.014859728454e-001           1           0"},
        {47505, "4.750500000000000e-006   9.999999999992e-002  4.535210446405e-001 -1.214895327252e-002 "
                " 4.535716669707e-001           0           1"},
        {55001, "5.500100000000000e-006   0.000000000000e+000  4.766174874236e-001  3.149926361536e-004 "
                " 4.772267834727e-001           0           1"},
        {80001, "8.000100000000000e-006  -2.000000000000e-001  8.846310678756e-002 -1.960930429408e-001 "
                "-1.056583472916e-001           1           0"},
    };
    for (const auto& p : pinned) EXPECT_EQ(lines[header_lines + p.first], p.second) << "pass " << p.first;
}

// V(OUT) of every pass.
std::vector<double> v_out() {
    const std::vector<std::string> lines = out();
    std::vector<double> v;
    for (int k = 0; k < data_lines && header_lines + k < static_cast<int>(lines.size()); ++k)
        v.push_back(std::strtod(fields(lines[header_lines + k]).o.c_str(), nullptr));
    return v;
}

double sampled_in(int period) { return period < 5 ? 0.2 : period < 6 ? 0.0 : -0.2; }

TEST(Quenby, VOutStepsByTheChargeOfC1OncePerPeriodAndHoldsBetween) {
    const std::vector<double> v = v_out();
    ASSERT_EQ(v.size(), static_cast<size_t>(data_lines));
    const Draws d = draws();
    // The charge C1 * IN sampled in phase a moves onto C2 in phase b, short
    // of complete by about 1 % (the loop settles for 500 ns only).
    const double gain = 0.99 * d.C1 / d.C2;
    // V(OUT) at the end of phase a of period p, when SOb has been open for 5000 passes.
    const auto held = [&](int period) { return v[std::min(period * 10000 + 4999, data_lines - 1)]; };
    // Period 0 also moves the 0.5 V of VC2, in series with C2, onto the output.
    EXPECT_NEAR(held(1) - held(0), gain * sampled_in(0) - 0.99 * 0.5, 5e-3);
    for (int p = 1; p < 8; ++p)
        EXPECT_NEAR(held(p + 1) - held(p), gain * sampled_in(p), 1.5e-3) << "period " << p;
    // While SOb is open the output holds (the engine's few 1e-5 V of drift aside).
    for (int p = 0; p <= 8; ++p)
        for (int k = p * 10000 + 1; k <= std::min(p * 10000 + 4999, data_lines - 1); ++k)
            ASSERT_NEAR(v[k], v[p * 10000 + 1], 2e-4) << "pass " << k;
}

TEST(Quenby, TheOffsetDoesNotAccumulate) {
    const std::vector<double> v = v_out();
    ASSERT_EQ(v.size(), static_cast<size_t>(data_lines));
    const Draws d = draws();
    // Seven periods after the first: four of +0.2 V, one of 0 V, two of -0.2 V.
    // An offset of 1 mV that each period added would leave 7 mV here.
    const double moved = v[data_lines - 1] - v[14999];
    EXPECT_NEAR(moved, 0.99 * d.C1 / d.C2 * (4 * 0.2 - 2 * 0.2), 2e-3);
    // The period that samples 0 V moves the output by about the offset, not more.
    EXPECT_NEAR(v[64999] - v[54999], 0.0, 1.5e-3);
}

// What stands after the declare part's report when the run stops in phase 4, on stderr.
std::string phase_4_error(const std::string& block) {
    return "\n" + block +
           "\n\n ****  ERROR detected during the 2nd part of the initialization of the simulation.\n\n"
           "\n ****\n ****  TAVO Run Time Error!\n ****\n\n"
           "\n ****  LOG File Ready   :                Quenby.log ****\n\n\n";
}

std::string after_declare_report(const std::string& text) {
    const std::string last = value_line(" 500.0 m", "V", "initvalue") + "\n";
    const std::size_t at = text.find(last);
    return at == std::string::npos ? text : text.substr(at + last.size());
}

// The log holds the reports and the error notice, never the error block.
std::vector<std::string> expected_log_after_error() {
    std::vector<std::string> lines = log_opening();
    for (const std::string& l : declare_report()) lines.push_back(l);
    for (const char* l : {"", " ****", " ****  TAVO Run Time Error!", " ****", ""}) lines.push_back(l);
    lines.insert(lines.end(), log_closing.begin(), log_closing.end());
    return lines;
}

TEST(Quenby, AMissingDataFileEndsTheRunWithTheOpenError) {
    const ProgramRun r = run_in_new_dir(program, {"Quenby.log"});
    ASSERT_TRUE(r.result.exited);
    EXPECT_EQ(r.result.status, 1);
    EXPECT_EQ(after_declare_report(r.result.err),
              phase_4_error("\nTAVO Run Time Error:        (I/O manager for dpwl)\n"
                            " Unable to open I/O file <mypwl.in>\n"));
    EXPECT_EQ(r.result.out, "");
    expect_lines(split_lines(r.file("Quenby.log")), expected_log_after_error());
}

struct MalformedCase {
    const char* name;
    const char* data;
    const char* message;  // after the reader's title
};

const MalformedCase malformed_cases[] = {
    {"comments only", "# IN\n\n// nothing\n", " No data in file <mypwl.in>\n"},
    {"a value that is no number", "0 0.2\n# a comment\n1e-6 abc\n",
     " Impossible to read the data #1 in file <mypwl.in>, stop at line #3:  < 1e-6 abc >\n"},
    {"the first value missing", "0 ?\n1e-6 0.2\n", " Impossible to read the data #1 in file <mypwl.in>\n"},
    {"a time that does not rise", "0 0.2\n2e-6 0.1  // later\n2e-6 0.0\n",
     " Data in first column of file <mypwl.in> should be strictly monotonic, stop at line #3:  < 2e-6 0.0 >\n"},
    {"a line without its value", "0 0.2\n1e-6\n",
     " the column for data #1 in file <mypwl.in> does not exist, stop at line #2:  < 1e-6 >\n"},
};

TEST(Quenby, AMalformedDataFileEndsTheRunWithTheReadersMessage) {
    for (const MalformedCase& c : malformed_cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun r = run_in_new_dir(program, {"Quenby.log"}, {{"mypwl.in", c.data}});
        ASSERT_TRUE(r.result.exited);
        EXPECT_EQ(r.result.status, 1);
        EXPECT_EQ(after_declare_report(r.result.err),
                  phase_4_error(std::string("\nTAVO Run Time Error:        (dpwl[0])\n") + c.message));
        EXPECT_EQ(r.result.out, "");
        expect_lines(split_lines(r.file("Quenby.log")), expected_log_after_error());
    }
}

TEST(Quenby, FullDeviceOnStandardOutputEndsWithTheErrorBlock) {
    const ProgramRun r = run_shipped(ToPath{"/dev/full"});
    ASSERT_TRUE(r.result.exited);
    EXPECT_EQ(r.result.status, 1);
    // The step line that overflows the first buffer finds its write failed and
    // stops the run there.
    const std::string tail =
        value_line(" 500.0 m", "V", "initvalue") +
        "\n\n\n"
        "\nTAVO Run Time Error:        (f1print)\n"
        " writing in I/O was not successful\n"
        "\nTAVO Run Time Error:        (exit) flushing data from I/O buffers was not successful\n\n"
        "\n\n ****  ERROR detected at loop #27 during the simulation.\n\n"
        "\n ****\n ****  TAVO Run Time Error!\n ****\n\n"
        "\n ****  LOG File Ready   :                Quenby.log ****\n\n\n";
    ASSERT_GE(r.result.err.size(), tail.size());
    EXPECT_EQ(r.result.err.substr(r.result.err.size() - tail.size()), tail);
    EXPECT_EQ(r.result.err.find("Normal Termination"), std::string::npos);
    expect_lines(split_lines(r.file("Quenby.log")), [] {
        std::vector<std::string> lines = expected_log_after_error();
        lines.insert(lines.begin() + log_opening().size() + declare_report().size(), "");  // the registration's
        return lines;
    }());
}

}  // namespace
