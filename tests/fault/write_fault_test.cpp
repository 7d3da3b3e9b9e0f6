// Writes to the programs' standard output and error failed one at a time (strace's fault injection, or a limit on
// the size of files): the run ends with status 1 and the writer's error block, never after "Normal Termination", and
// standard output holds the normal output up to the failed write, with no hole.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "support/at_once.h"
#include "support/capture.h"
#include "support/program_output.h"
#include "support/strace.h"
#include "support/temp_folder.h"
#include "run_endings.h"

namespace fs = std::filesystem;
using namespace run_endings;

namespace {

const char stdbuf[] = "/usr/bin/stdbuf";
const char prlimit[] = "/usr/bin/prlimit";
const char* const programs[] = {"Tarsin", "Morvel", "Belrun", "Quenby", "Lodric", "tool", "Fennic", "update"};

const std::string f1print_block = "\nTAVO Run Time Error:        (f1print)\n writing in I/O was not successful\n";
const std::string f2print_block = "\nTAVO Run Time Error:        (f2print)\n writing in first I/O was not successful\n";
const std::string close_block =
    "\nTAVO Run Time Error:        (I/O manager for output)\n flushing data from buffers I/O was not successful\n";
const std::string exit_block =
    "\nTAVO Run Time Error:        (exit) flushing data from I/O buffers was not successful\n\n";

const char phase_2[] = "before the initialization of the simulation.";
const char phase_3[] = "during the 1st part of the initialization of the simulation.";
const char phase_4[] = "during the 2nd part of the initialization of the simulation.";
const char phase_7[] = "during the execution of the TAVO exit code.";

// Runs argv in a new folder (with the program's data file copied in) and its streams in out.txt and err.txt there,
// so that strace can tell the two apart by their paths.
ChildResult run_in_folder(const std::string& program, const std::vector<std::string>& argv, const std::string& dir) {
    if (program == "Quenby")
        fs::copy_file(fs::path(PROGRAM_SOURCE_DIR) / "Quenby/mypwl.in", fs::path(dir) / "mypwl.in");
    return run_command(argv, in_folder(dir).stdout_to(ToPath{dir + "/out.txt"}).stderr_to(ToPath{dir + "/err.txt"}));
}

// A normal run under strace and its writes to the two streams, in their order.
struct Reference {
    ChildResult run;
    std::vector<TracedWrite> writes;

    // The bytes that the descriptor of_fd had received before the n-th write (from 1) to fd.
    std::size_t before(int fd, int n, int of_fd) const {
        std::size_t bytes = 0;
        for (const TracedWrite& w : writes) {
            if (w.fd == fd && --n == 0) return bytes;
            if (w.fd == of_fd) bytes += w.size;
        }
        return bytes;
    }
    int count(int fd) const {
        return static_cast<int>(
            std::count_if(writes.begin(), writes.end(), [&](const TracedWrite& w) { return w.fd == fd; }));
    }
    std::size_t size_of(int fd, int n) const {
        for (const TracedWrite& w : writes)
            if (w.fd == fd && --n == 0) return w.size;
        return 0;
    }
};

// The program's command line, with its standard output buffered as stdbuf's option buffering says ("" for the C
// library's own choice: a file's 4 KB buffer).
std::vector<std::string> program_command(const std::string& program, const std::string& buffering) {
    const std::string path = std::string(PROGRAM_DIR) + "/" + program;
    if (buffering.empty()) return {path};
    return {stdbuf, buffering, path};
}

// Puts argv before command.
std::vector<std::string> prefixed(std::vector<std::string> argv, const std::vector<std::string>& command) {
    argv.insert(argv.end(), command.begin(), command.end());
    return argv;
}

Reference reference_run(const std::string& program, const std::string& buffering = "") {
    const TempFolder folder;
    const std::string& dir = folder.path();
    Reference ref;
    ref.run = run_in_folder(program,
                            prefixed({strace_path, "-qq", "-o", dir + "/trace.txt", "-e", "trace=write", "-e",
                                      "signal=none", "-s", "0"},
                                     program_command(program, buffering)),
                            dir);
    for (const TracedWrite& w : traced_writes(read_file(dir + "/trace.txt")))
        if (w.fd == 1 || w.fd == 2) ref.writes.push_back(w);
    return ref;
}

// strace fails the n-th write (from 1) to fd (1 or 2) with EIO.
struct FailedWrite {
    int fd;
    int n;
};

// A limit of that many bytes on the size of the program's files: the kernel fails a write past it (EFBIG), as a
// quota does.
struct FileSizeLimit {
    std::size_t bytes;
};

// How a case fails a write.
using Fault = std::variant<FailedWrite, FileSizeLimit>;

// The command that puts the fault on a run in dir, before the program's.
std::vector<std::string> fault_command(const Fault& fault, const std::string& dir) {
    if (const auto* limit = std::get_if<FileSizeLimit>(&fault))
        return {prlimit, "--fsize=" + std::to_string(limit->bytes)};
    const FailedWrite& failed = std::get<FailedWrite>(fault);
    return {strace_path, "-qq", "-o", "/dev/null", "-P", dir + (failed.fd == 1 ? "/out.txt" : "/err.txt"), "-e",
            "trace=write", "-e", "inject=write:error=EIO:when=" + std::to_string(failed.n)};
}

// The fault in words, for the trace of a failed case.
std::string describe(const Fault& fault) {
    if (const auto* limit = std::get_if<FileSizeLimit>(&fault))
        return "with its files limited to " + std::to_string(limit->bytes) + " bytes";
    const FailedWrite& failed = std::get<FailedWrite>(fault);
    return "with write " + std::to_string(failed.n) + " to " + (failed.fd == 1 ? "stdout" : "stderr") + " failed";
}

// The program run under the fault, its standard output buffered as stdbuf's option buffering says.
ChildResult faulted_run(const std::string& program, const Fault& fault, const std::string& buffering) {
    const TempFolder folder;
    const std::string& dir = folder.path();
    return run_in_folder(program, prefixed(fault_command(fault, dir), program_command(program, buffering)), dir);
}

// How a failed write ends the run.
struct Ending {
    std::string block;  // the writer's block; "" when the write is unchecked and the exit finds the failure
    std::string phase;  // the phase text of the error trailer
    bool notice;        // the run summary's end handler is still to run: it prints the error notice instead
};

// Quenby's writes to standard error, from the n-th one (from 1) to the next entry's, and how a failure ends.
struct Stretch {
    int first;
    const char* starts;  // what the normal run's first write of the stretch begins with
    Ending ending;
    bool whole_output;  // standard output is complete (else empty: the run stops before the header)
};

const Stretch quenby_stderr[] = {
    {1, "\n\n", {"", phase_7, true}, true},                                // the ping list, the log's line ends
    {31, "\n ****\n", {f1print_block, phase_2, false}, false},              // the title banner, before the end
    {34, "\n", {f2print_block, phase_2, false}, false},                     // handlers are registered
    {35, " ****\n", {f2print_block, phase_3, true}, false},                 // the declare part's report
    {45, "\n", {"", phase_7, true}, true},                                  // the line end after it
    {46, "\n", {f2print_block, phase_4, true}, false},                      // the model's registration
    {47, "\n", {f1print_block, phase_7, false}, true},                      // the run summary
    {48, "\n ****  Random Seed", {f2print_block, phase_7, false}, true},
    {51, "\n ****  Main Netlist", {f1print_block, phase_7, false}, true},
    {53, " ****  Simulator Index", {f2print_block, phase_7, false}, true},
    {54, "\n ****  Run Time I/O", {f1print_block, phase_7, false}, true},
    {55, "       <-  mypwl.in", {f2print_block, phase_7, false}, true},    // the stream list
    {61, "\n\n", {f1print_block, phase_7, false}, true},
    {62, " ****  Stopwatch", {f2print_block, phase_7, false}, true},
    {64, "\n", {f1print_block, phase_7, false}, true},
    {65, "\n ****  LOG File Ready", {f1print_block, phase_7, false}, true},  // and the line ends after it
    {67, "\n ****  Normal Termination", {f1print_block, phase_7, false}, true},
};

// A failed write to standard output, and how it ends the run.
struct OutputCase {
    const char* program;
    int write;  // from 1; 0 stands for the last
    Ending ending;
};

const OutputCase output_cases[] = {
    {"Quenby", 1, {f1print_block, "at loop #27 during the simulation.", true}},
    {"Quenby", 1290, {f1print_block, "at loop #40025 during the simulation.", true}},
    {"Quenby", 0, {close_block, "at loop #80002 when simulation is closing.", true}},
    {"update", 1, {f1print_block, "at loop #47 during the simulation.", true}},
    {"update", 2, {f1print_block, "at loop #100 during the simulation.", true}},
    {"update", 0, {close_block, "at loop #101 when simulation is closing.", true}},
};

// A standard output buffered by line (a terminal's; stdbuf's -oL here) or not at all (-o0) makes each line, or each
// print, a write of its own, and the C library may count a line whose flush failed as written. The run must end at
// the failed write, at the step it prints, with stdout holding the writes before it.
//
// update: its writes failed in turn, by strace.
struct UpdateBuffering {
    const char* option;      // stdbuf's
    std::vector<int> lines;  // only the writes that begin these lines of the output (from 1); none: every write
};
const UpdateBuffering update_bufferings[] = {
    {"-oL", {}},
    // Unbuffered, the prints that end no line go out on their own too: the column titles' first part (lines 15 and
    // 117) and the time column of each step (line 16 + t).
    {"-o0", {15, 16, 66, 116, 117}},
};

// Quenby, buffered by line: the write of one line failed, the first one by strace, the later ones by a limit on the
// size of its files at the line's start (strace would take seconds to reach them, and counts no further than 65535).
const int quenby_failed_lines[] = {
    1,    // the header's first line
    106,  // a step's line: the 100th write, the header's block of seven "#" lines being one print
    0,    // the trailer's last line
};

// The phase of a failed write to the time-domain output out that begins at byte at: the header's 15 lines, one
// line a step, the trailer's 3.
std::string output_phase(const std::string& out, std::size_t at) {
    const long line = std::count(out.begin(), out.begin() + static_cast<long>(at), '\n');
    const long steps = std::count(out.begin(), out.end(), '\n') - 15 - 3;
    if (line < 15) return phase_4;
    if (line < 15 + steps) return "at loop #" + std::to_string(line - 15) + " during the simulation.";
    return "at loop #" + std::to_string(steps) + " when simulation is closing.";
}

// update's event stream is its standard error: its header, the two writes of each event line and its trailer.
struct EventStretch {
    int first, last;     // its writes to standard error, from 1
    const char* starts;  // what the first one begins with
    int loop;            // the step being written (-1: before the loop, 101: closing)
};

const EventStretch update_events[] = {
    {6, 8, "# (time domain output)\n", -1},
    {9, 10, "1.000000000000000e+001", 10},
    {11, 30, "9.100000000000000e+001", 91},  // t = 91 to 100, one step for each two writes
    {31, 32, "# absolute_time(s)", 101},
};

// The bytes of the first lines of a text.
std::size_t bytes_of_lines(const std::string& text, int lines) {
    std::size_t at = 0;
    for (int k = 0; k < lines && at < text.size(); ++k) at = text.find('\n', at) + 1;
    return at;
}

enum Group { LAST_ERROR_WRITE, QUENBY_ERROR_WRITE, OUTPUT_WRITE, EVENT_WRITE, BUFFERED_OUTPUT_WRITE };

// One faulted run and what it must leave.
struct Case {
    Group group;
    std::string program;
    Fault fault;
    std::string buffering = "";  // stdbuf's option for standard output; "" for none
    std::string expected_err;
    std::size_t expected_out;  // standard output holds this many bytes of the normal run's
    ChildResult run = {};      // what the run left, once made
};

std::string ending_text(const std::string& program, const Ending& e) {
    std::string text = e.block + exit_block + error_detected(e.phase);
    if (e.notice) text += notice + (program == "Quenby" ? log_ready : "");
    return text;
}

// Its runs go four at a time: the test declares four processors.
constexpr unsigned at_once = 4;

// Every case, built from the normal runs and then run.
struct Sweep {
    std::map<std::string, Reference> references;
    std::map<std::string, Reference> buffered;  // update's, by stdbuf's option
    std::vector<Case> cases;
    std::string failure;  // why the sweep could not be made
};

const Sweep& sweep() {
    static const Sweep s = [] {
        Sweep s;
        s.failure = strace_missing();
        if (!s.failure.empty()) return s;
        std::mutex references_lock;
        for_each_at_once(std::size(programs), at_once, [&](std::size_t i) {
            Reference ref = reference_run(programs[i]);
            std::lock_guard<std::mutex> lock(references_lock);
            s.references[programs[i]] = std::move(ref);
        });
        for (const char* p : programs) {
            const Reference& ref = s.references[p];
            if (!ref.run.exited || ref.run.status != 0 || ref.count(2) == 0) {
                s.failure = std::string("the normal run of ") + p + " failed: " + ref.run.err;
                return s;
            }
        }
        for (const UpdateBuffering& b : update_bufferings) {
            const char* buffering = b.option;
            const Reference& ref = s.buffered[buffering] = reference_run("update", buffering);
            const ChildResult& normal = s.references["update"].run;
            // The buffering changes how the bytes go out, not what they are.
            if (!ref.run.exited || ref.run.status != 0 || ref.run.out != normal.out ||
                mask_stopwatch_text(ref.run.err) != mask_stopwatch_text(normal.err)) {
                s.failure = std::string("the normal run of update under ") + stdbuf + " " + buffering +
                            " failed: " + ref.run.err;
                return s;
            }
        }
        // The last write to standard error of every program is its "Normal Termination" banner.
        for (const char* p : programs) {
            const Reference& ref = s.references[p];
            const int last = ref.count(2);
            s.cases.push_back({.group = LAST_ERROR_WRITE,
                               .program = p,
                               .fault = FailedWrite{.fd = 2, .n = last},
                               .expected_err = ref.run.err.substr(0, ref.before(2, last, 2)) +
                                               ending_text(p, {f1print_block, phase_7, false}),
                               .expected_out = ref.run.out.size()});
        }
        // Every write of Quenby to standard error.
        const Reference& quenby = s.references["Quenby"];
        const std::string& err = quenby.run.err;
        const std::size_t summary = err.rfind("\n ****  Random Seed") - 1;
        for (int n = 1; n <= quenby.count(2); ++n) {
            const Stretch* st = quenby_stderr;
            for (const Stretch& candidate : quenby_stderr)
                if (candidate.first <= n) st = &candidate;
            const std::size_t at = quenby.before(2, n, 2), size = quenby.size_of(2, n);
            std::string expected;
            if (err.compare(at, std::string(st->starts).size(), st->starts) != 0 && st->first == n)
                expected = "write " + std::to_string(n) + " no longer begins with the stretch's text";
            else if (st->ending.block.empty())  // the run goes on without the write's bytes
                expected = err.substr(0, at) + err.substr(at + size, summary - at - size) +
                           ending_text("Quenby", st->ending);
            else
                expected = err.substr(0, at) + ending_text("Quenby", st->ending);
            s.cases.push_back({.group = QUENBY_ERROR_WRITE,
                               .program = "Quenby",
                               .fault = FailedWrite{.fd = 2, .n = n},
                               .expected_err = expected,
                               .expected_out = st->whole_output ? quenby.run.out.size() : 0});
        }
        // Every write of update's event stream. The error path flushes what the steps before printed on stdout.
        const Reference& update = s.references["update"];
        for (const EventStretch& e : update_events)
            for (int n = e.first; n <= e.last; ++n) {
                const std::size_t at = update.before(2, n, 2);
                const int loop = e.loop == 91 ? 91 + (n - e.first) / 2 : e.loop;
                const std::string phase = loop < 0     ? phase_4
                                          : loop > 100 ? "at loop #101 when simulation is closing."
                                                       : "at loop #" + std::to_string(loop) + " during the simulation.";
                std::string expected = update.run.err.substr(0, at) + ending_text("update", {f1print_block, phase, true});
                if (n == e.first && update.run.err.compare(at, std::strlen(e.starts), e.starts) != 0)
                    expected = "write " + std::to_string(n) + " no longer begins with the stretch's text";
                s.cases.push_back({.group = EVENT_WRITE,
                                   .program = "update",
                                   .fault = FailedWrite{.fd = 2, .n = n},
                                   .expected_err = expected,
                                   // The header's 15 lines, then one line a step.
                                   .expected_out =
                                       loop < 0 ? 0 : bytes_of_lines(update.run.out, 15 + std::min(loop, 101))});
            }
        // A few writes of Quenby and update to standard output: stdout keeps the writes before the failed one.
        for (const OutputCase& c : output_cases) {
            const Reference& ref = s.references[c.program];
            const int n = c.write ? c.write : ref.count(1);
            s.cases.push_back({.group = OUTPUT_WRITE,
                               .program = c.program,
                               .fault = FailedWrite{.fd = 1, .n = n},
                               .expected_err =
                                   ref.run.err.substr(0, ref.before(1, n, 2)) + ending_text(c.program, c.ending),
                               .expected_out = ref.before(1, n, 1)});
        }
        // Writes to a standard output buffered by line or not at all.
        for (const UpdateBuffering& b : update_bufferings) {
            const char* buffering = b.option;
            const Reference& ref = s.buffered[buffering];
            std::vector<int> writes;
            if (b.lines.empty())
                for (int n = 1; n <= ref.count(1); ++n) writes.push_back(n);
            for (int line : b.lines) {
                int n = 1;
                while (n <= ref.count(1) && ref.before(1, n, 1) != bytes_of_lines(ref.run.out, line - 1)) ++n;
                writes.push_back(n);  // one past the last when no write begins the line: the case fails
            }
            for (int n : writes) {
                const std::size_t at = ref.before(1, n, 1);
                const std::string expected =
                    ref.run.err.substr(0, ref.before(1, n, 2)) +
                    ending_text("update", {f1print_block, output_phase(ref.run.out, at), true});
                s.cases.push_back({.group = BUFFERED_OUTPUT_WRITE,
                                   .program = "update",
                                   .fault = FailedWrite{.fd = 1, .n = n},
                                   .buffering = buffering,
                                   .expected_err = expected,
                                   .expected_out = at});
            }
        }
        // Quenby writes nothing on standard error from its header to its run summary. The limit on the size of its
        // files lies above those of its log and its standard error; the first line, at byte 0, is failed by strace.
        const std::string& out = quenby.run.out;
        for (int line : quenby_failed_lines) {
            const int kept = (line ? line : static_cast<int>(std::count(out.begin(), out.end(), '\n'))) - 1;
            const std::size_t at = bytes_of_lines(out, kept);
            const std::string expected =
                err.substr(0, summary) + ending_text("Quenby", {f1print_block, output_phase(out, at), true});
            s.cases.push_back({.group = BUFFERED_OUTPUT_WRITE,
                               .program = "Quenby",
                               .fault = kept ? Fault{FileSizeLimit{.bytes = at}} : Fault{FailedWrite{.fd = 1, .n = 1}},
                               .buffering = "-oL",
                               .expected_err = expected,
                               .expected_out = at});
        }
        for_each_at_once(s.cases.size(), at_once, [&](std::size_t i) {
            const Case& c = s.cases[i];
            s.cases[i].run = faulted_run(c.program, c.fault, c.buffering);
        });
        return s;
    }();
    return s;
}

void expect_case(const Case& c) {
    SCOPED_TRACE(c.program + (c.buffering.empty() ? "" : " under stdbuf " + c.buffering) + " " + describe(c.fault));
    const std::string& normal_out = sweep().references.at(c.program).run.out;
    ASSERT_TRUE(c.run.exited) << "ended by signal " << c.run.status;
    EXPECT_EQ(c.run.status, 1);
    EXPECT_EQ(c.run.err.find("Normal Termination"), std::string::npos);
    EXPECT_EQ(mask_stopwatch_text(c.run.err), mask_stopwatch_text(c.expected_err));
    EXPECT_EQ(c.run.out.size(), c.expected_out);
    EXPECT_TRUE(c.run.out == normal_out.substr(0, c.expected_out)) << "stdout is not the normal output's start";
}

void expect_group(Group g) {
    const Sweep& s = sweep();
    ASSERT_EQ(s.failure, "");
    for (const Case& c : s.cases)
        if (c.group == g) expect_case(c);
}

TEST(WriteFault, TheLastWriteToStandardErrorOfEveryProgram) { expect_group(LAST_ERROR_WRITE); }

TEST(WriteFault, EveryWriteOfQuenbyToStandardError) {
    ASSERT_EQ(sweep().failure, "");
    EXPECT_EQ(sweep().references.at("Quenby").count(2), 67);
    expect_group(QUENBY_ERROR_WRITE);
}

TEST(WriteFault, WritesOfQuenbyAndUpdateToStandardOutput) { expect_group(OUTPUT_WRITE); }

TEST(WriteFault, EveryWriteOfUpdatesEventStream) { expect_group(EVENT_WRITE); }

TEST(WriteFault, WritesToAStandardOutputBufferedByLineOrNotAtAll) { expect_group(BUFFERED_OUTPUT_WRITE); }

}  // namespace
