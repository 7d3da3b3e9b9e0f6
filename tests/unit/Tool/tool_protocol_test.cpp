// Progress lines of each form and the per-sample state machine of the packet tools.
#include "Tool/tool_protocol.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "program.h"
#include "tavo.h"
#include "Resource/exit.h"
#include "Resource/simulator.h"
#include "support/capture.h"
#include "support/temp_folder.h"
#include "support/test_program.h"

namespace {

const std::string blanks40(40, ' ');
const std::string title0 = "TAVO Tools Information:     (            fft[0])";

// Returns the whole content and leaves the stream open at its end; closing it stays with the
// caller.
std::string file_text(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string text;
    int c;
    while ((c = std::fgetc(f)) != EOF) text += static_cast<char>(c);
    return text;
}

// ---- Progress lines -------------------------------------------------------

struct LineCase {
    ToolProgressForm form;
    int type, packet, sub;
    // With last equal to step the expected line has no step part; with another value, such as -1
    // or 69 against 70, it ends in "<- 70".
    long long step, last;  // simulator_index and last_progress_index before the call
    std::string err;       // the whole standard error
};

class ProgressLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ProgressLine, PrintsTheLineOfItsForm) {
    const LineCase c = GetParam();
    ChildResult r = run_in_child([c] {
        test_tool_settings.progress_form = c.form;
        // The fraction tells truncation from rounding: 70.75 has to print as 70, where rounding to
        // nearest would give 71.
        simulator_index = c.step + 0.75L;  // the step is the truncated index
        last_progress_index = c.last;
        tool_process_line(c.type, c.packet, c.sub, "fft", 0);
        // The index is handed to the parent as text on standard output, which stays apart from the
        // progress line on standard error.
        std::printf("last=%lld", static_cast<long long>(last_progress_index));
    });
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, c.err);
    // The step is noted even by calls that print nothing: the cases with an empty err also expect
    // last=70.
    EXPECT_EQ(r.out, "last=" + std::to_string(c.step));
}

// The two step parts differ only in their leading blanks. A number with a sub-number, as 003.000,
// is four characters longer than 000, so two blanks instead of six keep the arrows in one column.
const std::string step70 = "  <- 70" + blanks40 + "\n";
const std::string wide70 = "      <- 70" + blanks40 + "\n";
const std::string s_collect = title0 + " Collect  # 003.000" + step70;
// A Collect line prints the sub-number less one, but not below zero: 5 gives 004, and both 1 and 0
// give 000.
const std::string s_collect4 = title0 + " Collect  # 003.004" + step70;
const std::string s_process_sub = title0 + " Process  # 001.002" + step70;
const std::string s_process = title0 + " Process  # 000" + wide70;
const std::string s_process_same = title0 + " Process  # 000\n";
// Three digits are a minimum width. 1234 is printed whole and moves the rest of the line one
// column to the right.
const std::string s_process_big = title0 + " Process  # 1234" + wide70;
const std::string s_end_sub0 = title0 + " End      # 002.000" + step70;
// Type 4 prints its sub-number as it is, so 7 gives 007; a negative one, as -1, gives 000.
const std::string s_end_sub7 = title0 + " End      # 002.007" + step70;
const std::string s_end = title0 + " End      # 002" + wide70;

INSTANTIATE_TEST_SUITE_P(
    Forms, ProgressLine,
    ::testing::Values(
        // Tarsin, Morvel, Fennic: only the two Process lines exist.
        LineCase{TOOL_PROGRESS_DELAYED, 3, 0, 0, 70, -1, s_process},
        LineCase{TOOL_PROGRESS_DELAYED, 3, 0, 0, 70, 70, s_process_same},
        LineCase{TOOL_PROGRESS_DELAYED, 3, 1234, 0, 70, 69, s_process_big},
        LineCase{TOOL_PROGRESS_DELAYED, 2, 1, 2, 70, -1, s_process_sub},
        LineCase{TOOL_PROGRESS_DELAYED, 1, 3, 1, 70, -1, ""},
        LineCase{TOOL_PROGRESS_DELAYED, 4, 2, 0, 70, -1, ""},
        LineCase{TOOL_PROGRESS_DELAYED, 5, 2, 0, 70, -1, ""},
        LineCase{TOOL_PROGRESS_DELAYED, 0, 2, 0, 70, -1, ""},
        // tool: every type, sub-numbers as the types take them.
        LineCase{TOOL_PROGRESS_BENCH, 1, 3, 1, 70, -1, s_collect},
        LineCase{TOOL_PROGRESS_BENCH, 1, 3, 0, 70, -1, s_collect},
        LineCase{TOOL_PROGRESS_BENCH, 1, 3, 5, 70, -1, s_collect4},
        LineCase{TOOL_PROGRESS_BENCH, 2, 1, 2, 70, -1, s_process_sub},
        LineCase{TOOL_PROGRESS_BENCH, 3, 0, 0, 70, 3, s_process},
        LineCase{TOOL_PROGRESS_BENCH, 3, 0, 0, 70, 70, s_process_same},
        LineCase{TOOL_PROGRESS_BENCH, 4, 2, -1, 70, -1, s_end_sub0},
        LineCase{TOOL_PROGRESS_BENCH, 4, 2, 7, 70, -1, s_end_sub7},
        LineCase{TOOL_PROGRESS_BENCH, 5, 2, 0, 70, -1, s_end},
        LineCase{TOOL_PROGRESS_BENCH, 6, 2, 0, 70, -1, ""}));

TEST(ProgressLineStreams, TheToolFormCopiesAllButType2ToTheLog) {
    ChildResult r = run_in_child([] {
        std::FILE* log = temp_stream();
        log_stream = log;
        test_tool_settings.progress_form = TOOL_PROGRESS_BENCH;
        simulator_index = 70;
        tool_process_line(TOOL_LINE_PROCESS, 0, 0, "fft", 0);
        // This call falls in the step already shown, so its line has no step part. The move to 80
        // below brings the step part back.
        tool_process_line(TOOL_LINE_PROCESS_SUB, 1, 2, "fft", 0);
        simulator_index = 80;
        tool_process_line(TOOL_LINE_END, 2, 0, "fft", 0);
        log_stream = nullptr;
        std::fputs(file_text(log).c_str(), stdout);
    });
    EXPECT_EQ(r.err, s_process + title0 + " Process  # 001.002\n" + title0 + " End      # 002      <- 80" +
                         blanks40 + "\n");
    // Type 2 leaves just its line end in the log, which makes the empty line between the Process
    // and End lines.
    EXPECT_EQ(r.out, s_process + "\n" + title0 + " End      # 002      <- 80" + blanks40 + "\n");
}

TEST(ProgressLineStreams, TheSimulatorFormCopiesOnlyTheLineEndToTheLog) {
    ChildResult r = run_in_child([] {
        std::FILE* log = temp_stream();
        log_stream = log;
        test_tool_settings.progress_form = TOOL_PROGRESS_DELAYED;
        simulator_index = 70;
        tool_process_line(TOOL_LINE_PROCESS, 0, 0, "fft", 0);
        log_stream = nullptr;
        std::fputs(file_text(log).c_str(), stdout);
    });
    EXPECT_EQ(r.err, s_process);
    // The text of the line is absent from the log; the single line end is what the log receives
    // from this form.
    EXPECT_EQ(r.out, "\n");
}

TEST(ProgressLineStreams, AFailedFlushOfTheLogEndsTheRun) {
    ChildResult r = run_in_child([] {
        // This stream keeps its default buffer, so the line end is accepted at first and the
        // failure comes up in the flush, as the f2flush in the message shows. The progress line is
        // already complete on standard error by then.
        log_stream = std::fopen("/dev/full", "w");
        test_tool_settings.progress_form = TOOL_PROGRESS_DELAYED;
        simulator_index = 70;
        tool_process_line(TOOL_LINE_PROCESS, 0, 0, "fft", 0);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, title0 + " Process  # 000      <- 70" + blanks40 + "\n" +
                         "\nTAVO Run Time Error:        (f2flush)\n"
                         " flushing data from second buffer I/O was not successful\n"
                         "\n\n ****  ERROR detected \n\n");
}

// ---- The state machine ----------------------------------------------------

// A packet tool of N = 8 with a stand-in packet routine that writes one line
// per block into the tool's stream.
struct StandIn {
    static constexpr int n = 8;
    double samples[n] = {};
    // Index of the next sample to store. It is negative while a start delay runs and stays at n
    // after a full block.
    std::int32_t sample_index = 0;
    std::int32_t packets_done = 0;
    std::FILE* stream = nullptr;
    ToolControl control = {};
};

// Lets the plain callback find its tool by instance number. The entries point at locals of
// run_machine's child, so they are valid only while its body runs.
StandIn* tools[2];
std::string transcript;

// Called once per full block, with the number of blocks done before it: the first block prints as
// 0 while the sample call returns 1.
void stand_in_packet(std::int32_t packet_number, std::int32_t instance) {
    StandIn& t = *tools[instance];
    std::fprintf(t.stream, "block %d of %d:", packet_number, instance);
    for (double v : t.samples) std::fprintf(t.stream, " %g", v);
    std::fprintf(t.stream, "\n");
}

// One sample call at step `step`; notes what it returned and left.
std::int64_t sample(int instance, long long step, double value, ToolProgressForm form = TOOL_PROGRESS_DELAYED,
                    double normalization = 2.0) {
    StandIn& t = *tools[instance];
    simulator_index = step;
    // The control block has to be selected before the call, because tool_packet_sample gets no
    // pointer to it among its arguments.
    current_tool = &t.control;
    // Set again before each call, so that the result noted below is not one left by the previous
    // sample.
    t.control.result = packets_requested;
    PacketToolRun run = {"fft", t.stream, stand_in_packet};
    // The stored sample is value divided by normalization: with the default 2.0, a value of 6.0 is
    // kept as 3.
    std::int64_t done =
        tool_packet_sample(form, run, t.sample_index, t.packets_done, t.samples, t.n, value, normalization, instance);
    // One line per call: returned count/result, then state, sample index and trigger. "1/1 s0 i8
    // t0" is the call that completes the first block and leaves the instance idle and unarmed.
    transcript += std::to_string(done) + "/" + std::to_string(t.control.result) + " s" +
                  std::to_string(t.control.state) + " i" + std::to_string(t.sample_index) + " t" +
                  std::to_string(t.control.trigger) + "\n";
    return done;
}

// Runs body in a child with two fresh stand-in tools; the child prints the
// transcript, then the stream of instance 0.
ChildResult run_machine(void (*body)()) {
    return run_in_child([body] {
        StandIn a, b;
        a.stream = temp_stream();
        b.stream = temp_stream();
        // Both tools start armed. A trigger serves one block, since the call that completes it
        // leaves 0, so a test sets it again for the next.
        a.control.trigger = b.control.trigger = 1;
        tools[0] = &a;
        tools[1] = &b;
        body();
        // Whatever body prints itself comes before the transcript, which is why "last=" opens the
        // expected output of some tests.
        std::fputs(transcript.c_str(), stdout);
        std::fputs("--\n", stdout);
        std::fputs(file_text(a.stream).c_str(), stdout);
    });
}

TEST(ToolStateMachine, AnUnarmedIdleInstanceTakesNothing) {
    ChildResult r = run_machine([] {
        tools[0]->control.trigger = 0;
        // A count other than 0 shows that an idle call still reports the blocks done so far, here
        // 4, and leaves the index at 0.
        tools[0]->packets_done = 4;
        sample(0, 10, 1.0);
        sample(0, 11, 1.0);
    });
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "4/4 s0 i0 t0\n4/4 s0 i0 t0\n--\n");
}

TEST(ToolStateMachine, WithoutDelayTheTriggeringSampleIsSampleZero) {
    ChildResult r = run_machine([] {
        current_segment = 1;
        // The values 0, 2, ... 14 are halved to 0 ... 7, so each number in the block tells which
        // call it came from. The first call both leaves the idle state and stores sample 0, hence
        // s2 i1.
        for (int k = 0; k < 8; ++k) sample(0, 100 + k, 2.0 * k);
        std::printf("last=%lld\n", static_cast<long long>(last_progress_index));
    });
    EXPECT_EQ(r.err, title0 + " Process  # 000      <- 107" + blanks40 + "\n");
    EXPECT_EQ(r.out,
              "last=107\n"
              "0/0 s2 i1 t1\n0/0 s2 i2 t1\n0/0 s2 i3 t1\n0/0 s2 i4 t1\n"
              "0/0 s2 i5 t1\n0/0 s2 i6 t1\n0/0 s2 i7 t1\n1/1 s0 i8 t0\n"
              "--\nblock 0 of 0: 0 1 2 3 4 5 6 7\n");
}

TEST(ToolStateMachine, AStartDelayOfThreeSkipsTheTriggeringSampleAndTwoMore) {
    ChildResult r = run_machine([] {
        test_tool_start_delay[0] = 9;  // another segment's entry is not read
        test_tool_start_delay[1] = 3;
        current_segment = 1;
        // The first call sets the index to 1 - 3 = -2 and the next two count it up to 0. The
        // fourth, k = 3, stores 6 / 2 = 3 as sample 0, so a block takes 3 + 8 = 11 calls.
        for (int k = 0; k < 11; ++k) sample(0, 200 + k, 2.0 * k);
    });
    EXPECT_EQ(r.out,
              "0/0 s1 i-2 t1\n0/0 s1 i-1 t1\n0/0 s1 i0 t1\n"
              "0/0 s2 i1 t1\n0/0 s2 i2 t1\n0/0 s2 i3 t1\n0/0 s2 i4 t1\n"
              "0/0 s2 i5 t1\n0/0 s2 i6 t1\n0/0 s2 i7 t1\n1/1 s0 i8 t0\n"
              "--\nblock 0 of 0: 3 4 5 6 7 8 9 10\n");
}

TEST(ToolStateMachine, CollectingStartsTheProgressStep) {
    // The step at which collecting starts counts as reported: a Process line
    // printed in that very step carries no step part. N samples at one step.
    ChildResult r = run_machine([] {
        // Differs from 300, so the Process line would end in "<- 300" had the start of collecting
        // not moved the index to 300.
        last_progress_index = 5;
        for (int k = 0; k < 8; ++k) sample(0, 300, 1.0);
    });
    EXPECT_EQ(r.err, title0 + " Process  # 000\n");
}

TEST(ToolStateMachine, LaterBlocksArePrecededByTwoEmptyLines) {
    ChildResult r = run_machine([] {
        for (int k = 0; k < 8; ++k) sample(0, 400 + k, 1.0);
        sample(0, 408, 1.0);  // unarmed: nothing
        tools[0]->control.trigger = 1;
        // The new block starts again at sample 0 although the index was left at 8. Its eighth
        // sample falls in step 416, which its Process line shows.
        for (int k = 0; k < 8; ++k) sample(0, 409 + k, 4.0);
        // Dropped so that the expected output holds the stream alone.
        transcript.clear();
    });
    EXPECT_EQ(r.err, title0 + " Process  # 000      <- 407" + blanks40 + "\n" + title0 +
                         " Process  # 001      <- 416" + blanks40 + "\n");
    EXPECT_EQ(r.out,
              "--\nblock 0 of 0: 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5\n\n\n"
              "block 1 of 0: 2 2 2 2 2 2 2 2\n");
}

TEST(ToolStateMachine, TwoInstancesInOneStepShowTheStepOnce) {
    ChildResult r = run_machine([] {
        for (int k = 0; k < 8; ++k) {
            sample(0, 500 + k, 1.0);
            // Instance 1 completes its block in the same step 507, just after instance 0 has
            // printed it, so its line goes without the step part. Each instance counts its own
            // blocks, and both print 000.
            sample(1, 500 + k, 1.0);
        }
        transcript.clear();
    });
    EXPECT_EQ(r.err, title0 + " Process  # 000      <- 507" + blanks40 + "\n" +
                         "TAVO Tools Information:     (            fft[1]) Process  # 000\n");
}

TEST(ToolStateMachine, AnUnknownStateChangesNothing) {
    ChildResult r = run_machine([] {
        // 7 is neither idle (0), delaying (1) nor collecting (2). The call still reports the two
        // blocks done, but index, state and trigger stay as they were even though the instance is
        // armed.
        tools[0]->control.state = 7;
        tools[0]->packets_done = 2;
        sample(0, 600, 1.0);
    });
    EXPECT_EQ(r.out, "2/2 s7 i0 t1\n--\n");
}

TEST(ToolStateMachine, TheToolFormGivesCollectProcessAndEndLines) {
    ChildResult r = run_machine([] {
        test_tool_settings.progress_form = TOOL_PROGRESS_BENCH;
        // Were the delay applied, the first block would end at step 710 and not at 707 as expected
        // below.
        test_tool_start_delay[0] = 3;  // the tool form has no delay
        for (int run = 0; run < 2; ++run) {
            tools[0]->control.trigger = 1;
            for (int k = 0; k < 8; ++k) sample(0, 700 + 10 * run + k, 1.0, TOOL_PROGRESS_BENCH);
        }
        transcript.clear();
    });
    // End follows Process within one step and so has no step part, while Collect, seven steps
    // earlier, shows its own.
    EXPECT_EQ(r.err, title0 + " Collect  # 000.000  <- 700" + blanks40 + "\n" + title0 +
                         " Process  # 000      <- 707" + blanks40 + "\n" + title0 + " End      # 000\n" + title0 +
                         " Collect  # 001.000  <- 710" + blanks40 + "\n" + title0 +
                         " Process  # 001      <- 717" + blanks40 + "\n" + title0 + " End      # 001\n");
    EXPECT_EQ(r.out,
              "--\nblock 0 of 0: 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5\n\n\nblock 1 of 0: 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5\n");
}

TEST(ToolStateMachine, TheSilentFormPrintsNothingAndHasNoDelay) {
    ChildResult r = run_machine([] {
        test_tool_start_delay[0] = 3;
        for (int k = 0; k < 8; ++k) sample(0, 800 + k, 1.0, TOOL_PROGRESS_SILENT);
        std::printf("last=%lld\n", static_cast<long long>(last_progress_index));
        // Keeps only the transcript line of the completing call.
        transcript.erase(0, transcript.rfind("1/1"));
    });
    EXPECT_EQ(r.err, "");
    // The index has moved to 807 although the form printed no line.
    EXPECT_EQ(r.out, "last=807\n1/1 s0 i8 t0\n--\nblock 0 of 0: 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5\n");
}

}  // namespace
