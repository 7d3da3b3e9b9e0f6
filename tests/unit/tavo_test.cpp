// Start-up, title banner, run summary, stopwatch and end handlers against their exact lines.
#include "tavo.h"

#include <cstdio>
#include <cstring>
#include <random>
#include <regex>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Function/random.h"
#include "Resource/exit.h"
#include "Resource/io.h"
#include "Resource/simulator.h"
#include "Resource/time.h"
#include "program.h"
#include "support/capture.h"
#include "support/temp_folder.h"

namespace {

// Pairs a title with the lines its banner must hold, without the frame, which the test adds. Here
// as in the rest of the tests, the program's globals (title, phase, index, engine, registry) are
// set inside a child process, so no test sees what another one left; the parent then compares the
// child's output and exit status with exact text.
struct BannerCase {
    const char* title;
    const char* lines;
};

class TitleBanner : public ::testing::TestWithParam<BannerCase> {};

// An empty title is the lower limit: no line at all, just the frame.
TEST_P(TitleBanner, SplitsAtNewlinesAndBackslashN) {
    const BannerCase c = GetParam();
    ChildResult r = run_in_child([&] {
        std::strcpy(netlist_title, c.title);
        print_title_banner();
    });
    EXPECT_EQ(r.err, std::string("\n ****\n") + c.lines + " ****\n\n");
}

// Newline and backslash-n count alike, so the two side by side in the fourth title enclose an
// empty line. A break at the very end opens no new line, a backslash before another letter is
// kept, and percent signs are printed as they stand.
INSTANTIATE_TEST_SUITE_P(Titles, TitleBanner,
                         ::testing::Values(BannerCase{"variables and events", " ****  variables and events\n"},
                                           BannerCase{"one\\ntwo", " ****  one\n ****  two\n"},
                                           BannerCase{"one\ntwo\n", " ****  one\n ****  two\n"},
                                           BannerCase{"one\n\\ntwo", " ****  one\n ****  \n ****  two\n"},
                                           BannerCase{"back\\slash", " ****  back\\slash\n"},
                                           BannerCase{"%s%d", " ****  %s%d\n"}, BannerCase{"", ""}));

TEST(TitleBanner, ALongTitleIsCutNotOverrun) {
    ChildResult r = run_in_child([] {
        // Fills 19999 characters and ends them at index 19999. The banner keeps the first 16382,
        // drops the other 3617 and still closes its frame.
        std::memset(netlist_title, 'x', 19999);
        netlist_title[19999] = 0;
        print_title_banner();
    });
    EXPECT_EQ(r.err, "\n ****\n ****  " + std::string(16382, 'x') + "\n ****\n\n");
}

TEST(Startup, SetsUpTheToolRecordsAndTheEndHandlers) {
    ChildResult r = run_in_child([] {
        run_phase = 2;
        tavo_startup();
        const ToolControl& t = program_tool_controls[0];
        // Prints the first tool's record after start-up in one line. The four reserved words are
        // joined with OR, so the last 0 proves that all of them are zero.
        std::printf("%lld %lld %lld %d %d %s %s %lld %d %lld\n", static_cast<long long>(t.state),
                    static_cast<long long>(t.trigger), static_cast<long long>(t.result), t.tool_number, t.segment,
                    t.tool_name, t.node_name, static_cast<long long>(tool_index), current_tool == &t,
                    static_cast<long long>(t.reserved[0] | t.reserved[1] | t.reserved[2] | t.reserved[3]));
        std::printf("%d\n", rand_engine.next == mt64_next && rand_engine.seed == mt64_seed &&
                                rand_engine.hash == mt64_seed_hash);
        // Needed because _exit doesn't flush stdio buffers; without it the lines above could be
        // lost. _exit also skips the end handlers, which leaves only the title banner on standard
        // error.
        std::fflush(stdout);
        _exit(0);  // the end handlers are tested on their own
    });
    EXPECT_EQ(r.out, "0 1 0 0 1 itool_fft i_node__void0 0 1 0\n1\n");
    EXPECT_EQ(r.err, "\n ****\n ****  unit test\n ****\n\n");
}

// Start-up with descriptor fd closed: how it ends, or, when it goes on, "on" and what descriptor 0 then is.
ChildResult startup_with_closed(int fd) {
    return run_in_child([fd] {
        close(fd);
        run_phase = 2;
        tavo_startup();
        struct stat in, null;
        // Three things must hold: descriptor 0 is open, it is the same device as /dev/null, and it
        // is open for reading only. Comparing device numbers works whatever path was used to open
        // it.
        const bool held = fstat(0, &in) == 0 && stat("/dev/null", &null) == 0 && in.st_rdev == null.st_rdev &&
                          (fcntl(0, F_GETFL) & O_ACCMODE) == O_RDONLY;
        std::printf("on, 0 %s", held ? "on /dev/null" : "not held");
        std::fflush(stdout);
        _exit(0);
    });
}

// The expected text has no title banner, which shows that the check comes first. The notice names
// the stage from run_phase, here 2, "before the initialization".
TEST(Startup, AClosedStandardOutputIsRefusedBeforeTheBanner) {
    ChildResult r = startup_with_closed(1);
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "\nTAVO Run Time Error:        (start-up)\n Standard output stream is closed\n"
              "\n\n ****  ERROR detected before the initialization of the simulation.\n\n"
              "\n ****\n ****  TAVO Run Time Error!\n ****\n\n");
}

// A copy of the child's standard output, taken before start-up. It is a global because the handler
// is a plain function without arguments. -1 means not yet taken.
int saved_output = -1;

// Registered before start-up, so run last: whether start-up got as far as the random engine's hooks.
void report_hooks() {
    // Writes straight to the descriptor, so the text doesn't depend on a later flush of stdio.
    dprintf(saved_output, "hooks %s", rand_engine.next == mt64_next ? "installed" : "not installed");
}

// With standard error closed there is no message to compare, so the proof is the exit status and
// the handler's report. Had start-up returned, _exit(0) would give status 0 and skip the handler,
// leaving the output empty.
TEST(Startup, AClosedStandardErrorEndsTheRunBeforeAnythingElse) {
    ChildResult r = run_in_child([] {
        saved_output = dup(1);
        tavo_atexit(report_hooks);
        close(2);
        run_phase = 2;
        tavo_startup();
        _exit(0);
    });
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "hooks not installed");
}

// Unlike the two output streams, a missing input doesn't end the run. Descriptor 0 must not stay
// free, since the next file opened would get that number.
TEST(Startup, AClosedStandardInputIsHeldOnDevNullAndTheRunGoesOn) {
    ChildResult r = startup_with_closed(0);
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "on, 0 on /dev/null");
    EXPECT_EQ(r.err, "\n ****\n ****  unit test\n ****\n\n");
}

// Works out the printed tag from a raw draw: the lowest bit is dropped and the last nine decimal
// digits are kept, so the result lies between 0 and 999999999. For example, 2000000003 is halved
// to 1000000001, which leaves 1.
long long tag_of(std::uint64_t raw) { return static_cast<long long>((raw >> 1) % 1000000000ULL); }

TEST(WrapUp, WritesEachLineToItsStreams) {
    const TempFolder folder;
    const std::string& dir = folder.path();
    ChildResult r = run_in_child([&] {
        if (chdir(dir.c_str()) != 0) _exit(3);
        // The install comes before the seeding because seed is itself one of the hooks it sets.
        rand_engine_install();
        rand_engine.seed(7);
        run_phase = 7;
        simulator_index = 101;
        // Shown in the summary with a fitting unit, as 50.5000 ns.
        simulator_time = 5.05e-8L;
        tool_index = 1;
        std::FILE* out = nullptr;
        // Opened and closed again at once: the I/O list is made from the registry, which keeps the
        // file after its close.
        io_manager(OPEN_WRITE, &out, "results", ".out", "fft");
        io_manager(CLOSE, &out, "results", ".out", "fft");
        std::FILE* first = temp_stream();
        std::FILE* second = temp_stream();
        // One call fills both streams, so they carry the same tag from a single draw. The empty
        // label asks for the seed and tag lines.
        tavo_wrap_up(first, second, "");
        std::printf("%s@@%s", stream_text(first).c_str(), stream_text(second).c_str());
    });
    std::uint32_t x = 7;
    // Repeats the engine's seeding on its own: the seed first goes through one step of the 32-bit
    // Mersenne Twister's initialization, in arithmetic that wraps at 2^32. For 7 the shift gives
    // 0, so the step is 1 + 1812433253 * 7 = 12687032772, which wraps to 4097098180. The first
    // draw from that state makes the tag.
    std::mt19937_64 reference(1u + 1812433253u * (x ^ (x >> 30)));
    char tag[80];
    std::snprintf(tag, sizeof tag, " ****  Output Tag  [O]  : % 25lld ****\n", tag_of(reference()));
    const std::string first = std::string("\n") + "\n ****  Random Seed [I]  :                     12345 ****\n" + tag +
                              "\n ****  TAVO Compiler    :           V4.02 for Win64 ****\n"
                              "\n ****  Main Netlist     :                  unit.tmp ****\n"
                              "\n ****  Simulator Time   :                50.5000 ns ****\n"
                              " ****  Simulator Index  :                       101 ****\n"
                              " ****  Tool Index       :                         1 ****\n"
                              "\n ****  Run Time I/O     :                           ****\n\n"
                              "       ->  results.out                        [  O] ****\n"
                              "\n\n";
    // The second stream has a layout of its own: it opens with a frame line, leaves out the main
    // netlist and closes the I/O list with a frame line instead of blank ones.
    const std::string second = std::string("\n ****\n") + "\n ****  Random Seed [I]  :                     12345 ****\n" +
                               tag + "\n ****  TAVO Compiler    :           V4.02 for Win64 ****\n" +
                               " ****\n ****  Simulator Time   :                50.5000 ns ****\n"
                               " ****  Simulator Index  :                       101 ****\n"
                               " ****  Tool Index       :                         1 ****\n"
                               " ****\n\n ****\n ****  Run Time I/O     :                           ****\n"
                               "       ->  results.out                        [  O] ****\n"
                               " ****\n";
    EXPECT_EQ(r.out, first + "@@" + second);
}

// The line is looked for anywhere in the summary, since the tag beside it isn't fixed here.
struct IndexCase {
    long double index;
    const char* label;
    const char* line;
};

// The limit depends on the label. Without one, 999999 is already grouped in threes; with one it is
// still plain and starts at the left, and grouping begins at 1000000. A fraction is cut, not
// rounded: 65536005.75 gives 65 536 005.
TEST(WrapUp, SimulatorIndexSwitchesToGroupedDigits) {
    const IndexCase cases[] = {
        {999998, "", " ****  Simulator Index  :                    999998 ****\n"},
        {999999, "", " ****  Simulator Index  :                   999 999 ****\n"},
        {999999, "run", " ****  Simulator Index  : 999999                    ****\n"},
        {1000000, "run", " ****  Simulator Index  :                 1 000 000 ****\n"},
        {65536005.75L, "", " ****  Simulator Index  :                65 536 005 ****\n"},
    };
    for (const IndexCase& c : cases) {
        ChildResult r = run_in_child([&] {
            // In this phase an empty label makes the summary draw a tag, so the engine must be in
            // place.
            rand_engine_install();
            run_phase = 7;
            simulator_index = c.index;
            tavo_wrap_up(stdout, nullptr, c.label);
        });
        EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
    }
}

TEST(WrapUp, ALabelReplacesTheSeedLines) {
    ChildResult r = run_in_child([] {
        run_phase = 5;
        simulator_index = 12;
        // The second stream may be null; the summary then goes to the first alone. With a label no
        // tag is drawn, so no engine is installed.
        tavo_wrap_up(stdout, nullptr, "after run 1");
    });
    EXPECT_EQ(r.out,
              "\n ****  Simulator Index  : 12                        ****\n"
              " ****  after run 1                        ***\n"
              "\n ****  Run Time I/O     :                           ****\n\n\n\n");
}

// Covers how the I/O list names its files. In phase 1 with an empty label, the summary consists of
// that list alone.
TEST(WrapUp, LongNamesAreShortenedToTheirTail) {
    const TempFolder folder;
    const std::string& dir = folder.path();
    ChildResult r = run_in_child([&] {
        if (chdir(dir.c_str()) != 0) _exit(3);
        run_phase = 1;
        std::FILE* f = nullptr;
        // Creates the file that is then opened for reading, outside io_manager so that it isn't
        // registered as output.
        std::FILE* g = std::fopen("input.dat", "w");
        std::fclose(g);
        io_manager(OPEN_READ, &f, "input.dat", ".out", "t");
        io_manager(CLOSE, &f, "input.dat", ".out", "t");
        io_manager(OPEN_WRITE, &f, "both.out", ".out", "t");
        io_manager(CLOSE, &f, "both.out", ".out", "t");
        // A file written and later read keeps a single entry, which changes to <> and I/O.
        io_manager(OPEN_READ, &f, "both.out", ".out", "t");
        io_manager(CLOSE, &f, "both.out", ".out", "t");
        // The folder has to exist for the path through sub/.. to resolve. The list shows the file
        // simply as plain, without those steps.
        if (mkdir("sub", 0755) != 0) _exit(5);
        io_manager(OPEN_WRITE, &f, "./sub/../plain", ".out", "t");
        io_manager(CLOSE, &f, "./sub/../plain", ".out", "t");
        io_manager(OPEN_WRITE, &f, "gone", ".out", "t");
        io_manager(CLOSE, &f, "gone", ".out", "t");
        // Deleting through io_manager also takes the file off the list, so "gone" must not appear.
        io_manager(DELETE, &f, "gone", ".out", "t");
        if (mkdir("averyveryverylongdirectoryname", 0755) != 0) _exit(4);
        // The full name has 41 characters and the name column 35, so only the tail is shown,
        // behind "... ". The file is still open when the summary is made, and it is listed all the
        // same.
        io_manager(OPEN_WRITE, &f, "averyveryverylongdirectoryname/result", ".out", "t");
        tavo_wrap_up(stdout, nullptr, "");
    });
    EXPECT_EQ(r.out,
              "\n\n ****  Run Time I/O     :                           ****\n\n"
              "       <-  input.dat                          [I  ] ****\n"
              "       <>  both.out                           [I/O] ****\n"
              "       ->  plain                              [  O] ****\n"
              "       ->  ... /result.out                    [  O] ****\n"
              "\n\n");
}

TEST(Stopwatch, PrintsElapsedTimeOnlyAfterThePhaseOne) {
    ChildResult r = run_in_child([] {
        run_phase = 1;
        // Prints nothing in phase 1: the expected output starts with the lap line.
        tavo_stopwatch(stdout, nullptr, "");
        run_phase = 3;
        // 3725.25 s ago, in the clock's milliseconds: a few more may pass.
        start_ticks = tavo_clock() - 3725250;
        // The label stands right-aligned in 12 columns. Standard error gets the same line in a
        // frame, standard output gets it with a blank line after it.
        tavo_stopwatch(stdout, stderr, "lap");
        tavo_stopwatch(stdout, nullptr, "");
    });
    // 3725.25 s is 1 h (3600), 2 min (120) and 5.25 s. The pattern takes 5.250 to 5.299, which
    // leaves the child about 50 ms. The second line shows the same total, as a lap doesn't restart
    // the watch.
    const std::regex expected_out(
        " \\*\\*\\*\\*  \\[         lap\\]  :           H01:M02:S05\\.2[5-9][0-9] \\*\\*\\*\\*\\n\\n"
        " \\*\\*\\*\\*  Stopwatch        :           H01:M02:S05\\.2[5-9][0-9] \\*\\*\\*\\*\\n\\n");
    EXPECT_TRUE(std::regex_match(r.out, expected_out)) << r.out;
    const std::regex expected_err(
        " \\*\\*\\*\\*\\n \\*\\*\\*\\*  \\[         lap\\]  :           H01:M02:S05\\.2[5-9][0-9] \\*\\*\\*\\*\\n \\*\\*\\*\\*\\n");
    EXPECT_TRUE(std::regex_match(r.err, expected_err)) << r.err;
}

// In a child: start-up, then the exit phase with "stdout" registered (so no
// information block goes to the standard output).
void start_and_register_stdout() {
    // The phase is 2 only while start-up runs. Moving on to 7 lets the end handlers see a run that
    // got as far as its exit.
    run_phase = 2;
    tavo_startup();
    run_phase = 7;
    std::FILE* out = nullptr;
    io_manager(OPEN_WRITE, &out, "stdout", ".out", "fft");
    io_manager(CLOSE, &out, "stdout", ".out", "fft");
}

TEST(EndHandlers, ANormalRunEndsWithTheSummaryAndNormalTermination) {
    ChildResult r = run_in_child([] {
        start_and_register_stdout();
        run_exit(0);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");  // stdout is registered: no information block
    const std::string end = "\n ****  Normal Termination                           ****\n";
    // Stops the test when the text is too short; otherwise the subtraction below would wrap and
    // substr would throw.
    ASSERT_GE(r.err.size(), end.size());
    EXPECT_EQ(r.err.substr(r.err.size() - end.size()), end);
    EXPECT_NE(r.err.find("       ->  stdout                             [  O] ****\n"), std::string::npos);
    // Leaves the rest of the milliseconds open, so an elapsed time below 0.1 s passes.
    EXPECT_NE(r.err.find(" ****  Stopwatch        :           H00:M00:S00.0"), std::string::npos);
}

TEST(EndHandlers, WithoutStandardOutputTheSummaryAlsoGoesThere) {
    ChildResult r = run_in_child([] {
        run_phase = 2;
        tavo_startup();
        // A fixed seed makes the two tags the same in each run, so their comparison at the end
        // can't fail by chance.
        rand_engine.seed(3);
        run_phase = 7;
        run_exit(0);
    });
    EXPECT_EQ(r.status, 0);
    // Only the head and the tail of the block are compared, because the tag between them comes
    // from the engine.
    const std::string head =
        "\n ****\n ****  TAVO Run Time Information: (            atexit):\n ****\n ****  unit test\n"
        " ****  Thu Jan  1 00:00:00 2026 by designer\n"
        " ****  In this simulation, no output was directed to standard output stream.\n ****\n"
        "\n ****\n\n ****  Random Seed [I]  :                     12345 ****\n";
    ASSERT_GE(r.out.size(), head.size());
    EXPECT_EQ(r.out.substr(0, head.size()), head);
    const std::string tail =
        " ****\n ****  Simulator Time   :                0.00000  s ****\n"
        " ****  Simulator Index  :                         0 ****\n"
        " ****  Tool Index       :                         0 ****\n"
        " ****\n\n ****\n ****  Run Time I/O     :                           ****\n ****\n\n";
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
    // The standard output block draws its own tag: the two tags differ.
    std::size_t a = r.err.find("Output Tag");
    std::size_t b = r.out.find("Output Tag");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    // The number ends 44 characters after the start of "Output Tag", so 60 take it in whole. What
    // follows within them is alike in both layouts, so a difference can only come from the tag.
    EXPECT_NE(r.err.substr(a, 60), r.out.substr(b, 60));
}

// A write that failed after run_exit's own check, its buffer dropped (the stream's error indicator stays).
void lost_output_handler() {
    // fputs only fills the buffer; on /dev/full it is the flush that fails and sets the error
    // indicator, which the last end handler must notice.
    std::fputs("lost", stdout);
    std::fflush(stdout);
}

TEST(EndHandlers, NoNormalTerminationAfterAFailedWrite) {
    ChildResult r = run_in_child(
        [] {
            start_and_register_stdout();
            // Registered after start-up, so it runs before the handlers that start-up registered,
            // and after run_exit has already found the streams in order.
            tavo_atexit(lost_output_handler);
            run_exit(0);
        },
        ChildOptions().stdout_to(ToPath{"/dev/full"}));
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.find("Normal Termination"), std::string::npos);
    // The stopwatch line is still printed; the error takes the place of the normal termination
    // banner that would follow it.
    const std::string end =
        " ****  Stopwatch        :           H00:M00:S00.000 ****\n\n"
        "\nTAVO Run Time Error:        (exit) flushing data from I/O buffers was not successful\n\n"
        "\n\n ****  ERROR detected during the execution of the TAVO exit code.\n\n";
    // Sets the milliseconds to zero so that the elapsed time can be compared as fixed text.
    const std::string err = std::regex_replace(r.err, std::regex("S00\\.[0-9]{3}"), "S00.000");
    ASSERT_GE(err.size(), end.size());
    EXPECT_EQ(err.substr(err.size() - end.size()), end);
}

TEST(EndHandlers, TheBannerItselfIsAWriteChecked) {
    ChildResult r = run_in_child([] {
        run_phase = 7;
        int full = open("/dev/full", O_WRONLY);
        if (full < 0 || dup2(full, 2) < 0) _exit(3);
        // Called directly, without start-up, so that its own banner is the first write to meet the
        // full device. Status 1 then tells the detected failure from the setup's 3 and the
        // unnoticed 0.
        tavo_end();
        _exit(0);  // reached only when the failed banner went unseen
    });
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
}

// No summary, stopwatch or information block follows an error, even though nothing was registered
// on standard output. Phase 4 is what the notice words as the 2nd part of the initialization.
TEST(EndHandlers, AfterAnErrorOnlyTheNoticeIsPrinted) {
    ChildResult r = run_in_child([] {
        run_phase = 2;
        tavo_startup();
        run_phase = 4;
        run_exit(1);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "\n ****\n ****  unit test\n ****\n\n"
              "\n\n ****  ERROR detected during the 2nd part of the initialization of the simulation.\n\n"
              "\n ****\n ****  TAVO Run Time Error!\n ****\n\n");
}

}  // namespace
