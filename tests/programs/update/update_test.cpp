// update run as a user runs it: exit status and every line of its standard output and error.
#include <cstdint>
#include <cstdio>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "support/capture.h"
#include "support/program_output.h"

namespace {

// Runs the update program in child processes and checks its exit status and text on both streams.
// The good run is compared line by line with two lists built here, one row per step for standard
// output and one row per event for standard error, so a change to a row's format or to the event
// rule shows up in them. Two further runs give it a standard output that cannot be written, and
// expect status 1 and an error block on standard error, which is still captured.
const std::string program = std::string(PROGRAM_DIR) + "/update";

template <typename... Args>
std::string line(const char* format, Args... args) {
    return format_line(format, args...);
}

// For whole t this holds at 10 and from 91 to 100, so a full run has 11 events.
bool is_event(int t) { return (t > 9 && t <= 10) || t > 90; }

const char* const output_titles =
    "# absolute_time(s)                        v1                   v2          v3";
const char* const event_titles =
    "# absolute_time(s)                        v1                   v2          v3          e4";

// The output tag of the run summary: the first draw after seeding, modulo 1e9.
long long first_output_tag(std::int64_t seed) { return ReferenceStream(seed).next() % 1000000000; }

// Fifteen header lines, 101 step rows for t = 0 to 100, then the titles again and two closing
// lines.
std::vector<std::string> expected_stdout() {
    std::vector<std::string> lines = {
        "#  variables and events",
        "# (time domain output  )",
        "# (compiler version    ) TAVO V4.02 for Win64",
        "# (source file         ) \"update.tmp\"",
        "# (random seed         ) 780385340",
        "# (output sampling rate) 1.00000  Hz",
        "# (number of columns   ) 4",
        "#", "#", "#", "#", "#", "#",
        "# Thu Jan  1 00:00:00 2026 by designer",
        output_titles,
    };
    // v3 is a whole-number half that drops the remainder: t = 7 gives 7, 7 and 3.
    for (int t = 0; t <= 100; ++t)
        lines.push_back(line("%.15Le  % .12e % .12e % 11lld", static_cast<long double>(t), double(t), double(t),
                             static_cast<long long>(t / 2)));
    lines.push_back(output_titles);
    lines.push_back("#");
    lines.push_back("# (end of output file  )");
    return lines;
}

// The event rows sit between two copies of the titles, and the run summary follows them.
std::vector<std::string> expected_stderr() {
    std::vector<std::string> lines = {"", " ****", " ****  variables and events", " ****", "", "",
                                      "# (time domain output)", event_titles};
    // Same columns as a standard output row plus e4, which is 1 in every row because only event
    // steps are printed.
    for (int t = 0; t <= 100; ++t)
        if (is_event(t))
            lines.push_back(line("%.15Le  % .12e % .12e % 11lld % 11lld", static_cast<long double>(t), double(t),
                                 double(t), static_cast<long long>(t / 2), 1LL));
    lines.push_back(event_titles);
    std::vector<std::string> summary = {
        "",
        "",
        " ****  Random Seed [I]  :                 780385340 ****",
        line(" ****  Output Tag  [O]  : % 25lld ****", first_output_tag(780385340)),
        "",
        " ****  TAVO Compiler    :           V4.02 for Win64 ****",
        "",
        " ****  Main Netlist     :                update.tmp ****",
        "",
        " ****  Simulator Time   :                100.000  s ****",
        " ****  Simulator Index  :                       101 ****",
        "",
        " ****  Run Time I/O     :                           ****",
        "",
        "       ->  stderr                             [  O] ****",
        "       ->  stdout                             [  O] ****",
        "",
        "",
        " ****  Stopwatch        :           H00:M00:S00.000 ****",
        "",
        "",
        " ****  Normal Termination                           ****",
    };
    lines.insert(lines.end(), summary.begin(), summary.end());
    return lines;
}

TEST(UpdateProgram, PrintsEveryStepAndEveryEvent) {
    ChildResult r = run_in_new_dir(program, {}).result;
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    expect_lines(split_lines(r.out), expected_stdout());
    // The elapsed time differs between runs, so it is masked before the comparison with the zero
    // stopwatch line.
    expect_lines(mask_stopwatch(split_lines(r.err)), expected_stderr());
    // split_lines gives the same list with or without a final newline, so the last character is
    // checked on its own.
    EXPECT_EQ(r.err.back(), '\n');
}

TEST(UpdateProgram, FullDeviceOnStandardOutputEndsWithTheErrorBlock) {
    // /dev/full opens normally but fails writes with "no space left", so the error appears only
    // once buffered output is written out.
    ChildResult r = run_in_new_dir(program, {}, {}, ToPath{"/dev/full"}).result;
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    // The step line that overflows the first buffer finds its write failed and
    // stops the run there, after the event line of t = 10.
    const std::string tail =
        "1.000000000000000e+001   1.000000000000e+001  1.000000000000e+001           5           1\n"
        "\nTAVO Run Time Error:        (f1print)\n"
        " writing in I/O was not successful\n"
        "\nTAVO Run Time Error:        (exit) flushing data from I/O buffers was not successful\n\n"
        "\n\n ****  ERROR detected at loop #47 during the simulation.\n\n"
        "\n ****\n ****  TAVO Run Time Error!\n ****\n\n";
    // Without this guard a shorter text would make the unsigned subtraction below wrap, and substr
    // would throw.
    ASSERT_GE(r.err.size(), tail.size());
    // The tail can start with the t = 10 row because the next event, t = 91, lies beyond loop 47
    // where the run stops.
    EXPECT_EQ(r.err.substr(r.err.size() - tail.size()), tail);
    EXPECT_EQ(r.err.find("Normal Termination"), std::string::npos);
}

TEST(UpdateProgram, ClosedPipeOnStandardOutputEndsWithStatusOne) {
    // A reader that has gone away: the writes fail and the run must say so.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // With no reader left, a write to the pipe raises SIGPIPE, or fails with EPIPE if that signal
    // is ignored or handled.
    close(fds[0]);
    ChildResult r = run_in_new_dir(program, {}, {}, ToDescriptor{fds[1]}).result;
    // The child leaves a ToDescriptor target to its owner, so the test closes the write end
    // itself, after the run has ended.
    close(fds[1]);
    // When exited is false, status holds the signal number, so a death by SIGPIPE is reported
    // here.
    ASSERT_TRUE(r.exited) << "killed by signal " << r.status;
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(" ****  TAVO Run Time Error!"), std::string::npos);
}

}  // namespace
