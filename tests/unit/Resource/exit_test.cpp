// run_exit, the phase texts, the end handlers and the FSL check, each in a child process.
#include "Resource/exit.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "Resource/fsl.h"
#include "Resource/simulator.h"
#include "support/capture.h"

namespace {

// Checks how a run ends: exit status, text on stderr, flushed output and the order of the end
// handlers. Scenarios that may end the process run inside run_in_child, and the parent then
// compares the status and the captured streams. A child sets run_phase, and simulator_index where
// it matters, before the call under test, because the error trailer is built from them. The tests
// of returning calls, such as checked_fsl with a positive entry, run in the test process itself.
struct PhaseCase {
    int phase;
    // Expected in the trailer as a plain integer: 65536005 reads "#65536005", with no fraction or
    // exponent.
    long double index;
    const char* text;
};

class ErrorTrailer : public ::testing::TestWithParam<PhaseCase> {};

// Only the phase text varies. A phase outside 1 to 7 has none, but the frame around it stays,
// including the blank after "detected".
TEST_P(ErrorTrailer, NamesThePhase) {
    const PhaseCase c = GetParam();
    ChildResult r = run_in_child([&] {
        run_phase = c.phase;
        simulator_index = c.index;
        run_exit(1);
    });
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string("\n\n ****  ERROR detected ") + c.text + "\n\n");
    EXPECT_EQ(r.out, "");
}

// The index shows in phases 5 and 6 only: the 99 given with phase 7 must not appear. Phases 1 and
// 2 share one text.
INSTANTIATE_TEST_SUITE_P(
    Phases, ErrorTrailer,
    ::testing::Values(PhaseCase{0, 0, ""}, PhaseCase{-3, 0, ""}, PhaseCase{8, 0, ""},
                      PhaseCase{1, 0, "before the initialization of the simulation."},
                      PhaseCase{2, 0, "before the initialization of the simulation."},
                      PhaseCase{3, 0, "during the 1st part of the initialization of the simulation."},
                      PhaseCase{4, 0, "during the 2nd part of the initialization of the simulation."},
                      PhaseCase{5, 1234, "at loop #1234 during the simulation."},
                      PhaseCase{5, 65536005, "at loop #65536005 during the simulation."},
                      PhaseCase{6, 0, "at loop #0 when simulation is closing."},
                      PhaseCase{7, 99, "during the execution of the TAVO exit code."}));

// Code 1 alone selects the error path. The other codes are not passed on as the status: 2, -1 and
// 255 all end with 0.
TEST(RunExit, AnyCodeButOneIsANormalSilentExit) {
    for (int code : {0, 2, -1, 255}) {
        ChildResult r = run_in_child([&] {
            run_phase = 5;
            std::fputs("data", stdout);
            run_exit(code);
        });
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.status, 0) << code;
        EXPECT_EQ(r.err, "") << code;
        EXPECT_EQ(r.out, "data") << code;  // flushed before the end
    }
}

// Writes to /dev/full fail for lack of space, but fputs only fills the buffer, so the failure
// first shows when run_exit flushes. Status 1 then replaces the requested 0.
TEST(RunExit, AFailedFlushTakesTheErrorPathWhateverTheCode) {
    ChildResult r = run_in_child(
        [] {
            run_phase = 7;
            std::fputs("lost", stdout);
            run_exit(0);
        },
        ChildOptions().stdout_to(ToPath{"/dev/full"}));
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "\nTAVO Run Time Error:        (exit) flushing data from I/O buffers was not successful\n\n"
              "\n\n ****  ERROR detected during the execution of the TAVO exit code.\n\n");
}

// The flush message followed by the phase trailer. The trailer's wording belongs to phase 7, so a
// child compared with this text must set run_phase to 7 first.
const std::string unwritten_at_exit =
    "\nTAVO Run Time Error:        (exit) flushing data from I/O buffers was not successful\n\n"
    "\n\n ****  ERROR detected during the execution of the TAVO exit code.\n\n";

// Nothing is buffered when run_exit starts; this text arrives while the handlers run, so only a
// flush after them can notice that it can't be written.
void late_output_handler() { std::fputs("late", stdout); }

TEST(RunExit, TheLastFlushAfterTheEndHandlersDecidesTheStatusToo) {
    ChildResult r = run_in_child(
        [] {
            run_phase = 7;
            tavo_atexit(late_output_handler);
            run_exit(0);
        },
        ChildOptions().stdout_to(ToPath{"/dev/full"}));
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, unwritten_at_exit);
}

// A file of the run's own whose buffer fails at the last flush: the C library
// drops the buffer, so a second flush would pass and only the first can tell.
void late_file_handler() {
    // The stream stays open with its four characters still buffered, so the write is first tried
    // when the ending run flushes its streams.
    std::FILE* full = std::fopen("/dev/full", "w");
    if (full) std::fputs("late", full);
}

TEST(RunExit, ALastFlushThatFailsOnAFileOfItsOwnIsReported) {
    ChildResult r = run_in_child([] {
        run_phase = 7;
        tavo_atexit(late_file_handler);
        run_exit(0);
    });
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    // Here stdout is not sent to /dev/full, so the handler's own file is the sole cause of the
    // error.
    EXPECT_EQ(r.err, unwritten_at_exit);
}

// The text on stderr proves that the call came back; the child then ends normally with status 0.
TEST(RunExitUnlessWritten, ReturnsWhenEverythingWasWritten) {
    ChildResult r = run_in_child([] {
        std::fputs("data", stdout);
        run_exit_unless_written();
        std::fputs("after", stderr);
    });
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "data");
    EXPECT_EQ(r.err, "after");
}

TEST(RunExitUnlessWritten, AnEarlierFailedWriteEndsTheRun) {
    // The failed flush drops the buffer: only the stream's error indicator is left to tell.
    for (bool dropped : {false, true}) {
        ChildResult r = run_in_child(
            [&] {
                run_phase = 7;
                std::fputs("lost", stdout);
                // With dropped set, the write fails here and the buffer is empty afterwards.
                // Without it, the text is still waiting and fails inside run_exit_unless_written.
                // Both must end alike.
                if (dropped) std::fflush(stdout);
                run_exit_unless_written();
                // Absent from the expected stderr, which shows that the call above did not return.
                std::fputs("went on", stderr);
            },
            ChildOptions().stdout_to(ToPath{"/dev/full"}));
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.status, 1) << dropped;
        EXPECT_EQ(r.err, unwritten_at_exit) << dropped;
    }
}

void first_handler() { std::fputs("first\n", stderr); }
// Printing the flag reveals whether the error path had set it by the time handlers run.
void second_handler() { std::fprintf(stderr, "second error=%d\n", run_error_flag); }
// Calls run_exit again while the run is already ending.
void failing_handler() {
    std::fputs("failing\n", stderr);
    run_exit(1);
}

TEST(RunExit, EndHandlersRunOnceLatestFirst) {
    ChildResult r = run_in_child([] {
        tavo_atexit(first_handler);
        tavo_atexit(second_handler);
        run_exit(0);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "second error=0\nfirst\n");
}

// Handlers go latest first: second_handler sees flag 0, then failing_handler calls run_exit(1),
// which prints the trailer and carries on with first_handler. The two already started are not
// repeated, and the nested 1 wins over the outer 0.
TEST(RunExit, ErrorRaisedInsideAnEndHandlerEndsWithStatusOneAndRunsNoHandlerTwice) {
    ChildResult r = run_in_child([] {
        run_phase = 7;
        tavo_atexit(first_handler);
        tavo_atexit(failing_handler);
        tavo_atexit(second_handler);
        run_exit(0);
    });
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "second error=0\nfailing\n"
              "\n\n ****  ERROR detected during the execution of the TAVO exit code.\n\n"
              "first\n");
}

// The trailer comes out before the handlers. No phase is set in this child, so the trailer names
// none.
TEST(RunExit, ErrorPathSetsTheFlagBeforeTheHandlersRun) {
    ChildResult r = run_in_child([] {
        tavo_atexit(second_handler);
        run_exit(1);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "\n\n ****  ERROR detected \n\nsecond error=1\n");
}

// Handlers are tied to the normal end of the process, not to run_exit: std::exit reaches them as
// well.
TEST(RunExit, APlainExitStillRunsTheEndHandlers) {
    ChildResult r = run_in_child([] {
        tavo_atexit(first_handler);
        std::exit(0);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "first\n");
}

// tavo_atexit returns 0 as long as it accepts a handler, and 32 fit. The bound of 1000 ends the
// loop should it never refuse.
TEST(RunExit, TheHandlerTableRefusesWhenFull) {
    ChildResult r = run_in_child([] {
        int accepted = 0;
        while (tavo_atexit(first_handler) == 0 && accepted < 1000) ++accepted;
        std::printf("%d", accepted);
        std::fflush(stdout);
        // _exit skips the registered handlers and the stdio flush, hence the fflush before it.
        _exit(0);
    });
    EXPECT_EQ(r.out, "32");
}

// The result depends on current_segment, so it is set before each call.
TEST(Fsl, CheckedFslGivesThePositiveEntry) {
    current_segment = 1;
    EXPECT_EQ(checked_fsl("fft"), 2e6);
    current_segment = 0;
    EXPECT_EQ(checked_fsl_drim(), 2e9);
}

TEST(Fsl, AnEntryOfZeroEndsTheRunNamingTheElement) {
    // "%s%n" must come back letter for letter, so the element name has to be printed as an
    // argument and never used as a format.
    for (const char* name : {"fft", "drim", "%s%n"}) {
        ChildResult r = run_in_child([&] {
            current_segment = 2;
            run_phase = 4;
            // checked_fsl_drim takes no name, yet its message must say "drim". The first letter
            // picks the call.
            name[0] == 'd' ? (void)checked_fsl_drim() : (void)checked_fsl(name);
        });
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, std::string("\nTAVO Run Time Error:        (") + name +
                             ")\n Due to the netlist structure or the conditions of the simulation,\n"
                             " the local sampling frequency FSL is unknown.\n"
                             "\n\n ****  ERROR detected during the 2nd part of the initialization of the simulation.\n\n");
    }
}

// Passes once both calls have returned.
TEST(WaitSeconds, NonPositiveReturnsAtOnce) {
    wait_seconds(0);
    wait_seconds(-5);
    SUCCEED();
}

}  // namespace
