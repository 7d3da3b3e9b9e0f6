// Writes of Quenby's log file failed one at a time (strace's fault injection), its stream on a 256-byte buffer (a
// preloaded library) so that its writes go out while the run prints: the run ends with status 1 and the block of
// the print or of the close that finds the lost bytes, never after "Normal Termination".

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/capture.h"
#include "support/program_output.h"
#include "support/strace.h"
#include "support/temp_folder.h"
#include "run_endings.h"

namespace fs = std::filesystem;
using namespace run_endings;

namespace {

const std::string program = std::string(PROGRAM_DIR) + "/Quenby";

const std::string close_block = "\nTAVO Run Time Error:        (I/O manager for log file)\n"
                                " Unable to close I/O stream <Quenby.log>\n";
const std::string flush_block = "\nTAVO Run Time Error:        (I/O manager for log file)\n"
                                " flushing data from buffers I/O was not successful\n";
const std::string f2print_block = "\nTAVO Run Time Error:        (f2print)\n"
                                  " writing in second I/O was not successful\n";
const std::string phase_3 = error_detected("during the 1st part of the initialization of the simulation.");
const std::string phase_7 = error_detected("during the execution of the TAVO exit code.");

// What a run left: its streams, its log and its writes to the log.
struct LogRun {
    ChildResult result;
    std::string log;
    std::vector<TracedWrite> writes;
};

// Quenby in a folder of its own, its log's stream on a 256-byte buffer, with the n-th write to the log failed with
// EIO (none when n is 0).
LogRun run_with_small_log_buffer(int n) {
    const TempFolder folder;
    const std::string& dir = folder.path();
    fs::copy_file(fs::path(PROGRAM_SOURCE_DIR) / "Quenby/mypwl.in", fs::path(dir) / "mypwl.in");
    std::vector<std::string> argv = {strace_path, "-qq", "-o", dir + "/trace.txt", "-s", "0", "-P", dir + "/Quenby.log",
                                     "-e", "trace=write", "-e", "signal=none"};
    if (n > 0) argv.insert(argv.end(), {"-e", "inject=write:error=EIO:when=" + std::to_string(n)});
    argv.insert(argv.end(), {"-E", "LD_PRELOAD=" SMALL_BUFFER_LIBRARY, "-E", "TAVO_SMALL_BUFFER_FILE=Quenby.log", "-E",
                             "TAVO_SMALL_BUFFER_SIZE=256", program});
    LogRun r;
    r.result = run_command(argv, in_folder(dir));
    r.log = read_file(dir + "/Quenby.log");
    r.writes = traced_writes(read_file(dir + "/trace.txt"));
    return r;
}

// One failed write of the log and how the run ends.
struct LogFault {
    const char* what;
    int write;             // from 1; 0 stands for the last
    const char* stops_at;  // standard error holds the normal run's up to where this text begins
    std::string ending;
    bool run_goes_on;  // the whole output is written, and the log lacks the failed write's bytes
};

const LogFault log_faults[] = {
    // Its bytes are the creation banner's, whose prints nobody checks: only the close finds them lost.
    {"the first write", 1, "\n ****  LOG File Ready", close_block + phase_7, true},
    // It falls in a two-stream report, and the error path's close finds the log incomplete as well.
    {"the second write", 2, " ****          2.000 pF     <-  int__Cload",
     f2print_block + phase_3 + notice + close_block + phase_3, false},
    // The end banner goes out at the close's flush of every stream.
    {"the last write", 0, "\n ****  LOG File Ready", flush_block + phase_7, true},
};

TEST(LogWriteFault, EveryFailureEndsTheRunWithItsBlock) {
    ASSERT_EQ(strace_missing(), "");
    const LogRun normal = run_with_small_log_buffer(0);
    ASSERT_TRUE(normal.result.exited);
    ASSERT_EQ(normal.result.status, 0) << normal.result.err;
    // The buffer holds a piece of the log: it goes out in writes of 256 bytes.
    ASSERT_GT(normal.writes.size(), 3u);
    ASSERT_EQ(normal.writes[0].size, 256u);
    for (const LogFault& f : log_faults) {
        SCOPED_TRACE(f.what);
        const int n = f.write ? f.write : static_cast<int>(normal.writes.size());
        const LogRun r = run_with_small_log_buffer(n);
        ASSERT_TRUE(r.result.exited) << "ended by signal " << r.result.status;
        // The write that strace failed is the n-th of the trace: the two count alike.
        ASSERT_GE(r.writes.size(), static_cast<std::size_t>(n));
        EXPECT_TRUE(r.writes[n - 1].failed) << "write " << n << " to the log went through";
        EXPECT_EQ(r.result.status, 1);
        EXPECT_EQ(r.result.err.find("Normal Termination"), std::string::npos);
        const std::size_t kept = normal.result.err.find(f.stops_at);
        ASSERT_NE(kept, std::string::npos);
        EXPECT_EQ(mask_stopwatch_text(r.result.err), mask_stopwatch_text(normal.result.err.substr(0, kept) + f.ending));
        if (!f.run_goes_on) {
            EXPECT_EQ(r.result.out, "");
            continue;
        }
        EXPECT_TRUE(r.result.out == normal.result.out) << "the output is not the normal run's";
        // The log is the normal one with one piece cut out where the failed write began: its bytes, and the rest of
        // the print that it failed, which the C library gives up.
        std::size_t at = 0;
        for (int k = 1; k < n; ++k) at += normal.writes[k - 1].size;
        const std::string log = mask_stopwatch_text(r.log), normal_log = mask_stopwatch_text(normal.log);
        ASSERT_LE(log.size() + normal.writes[n - 1].size, normal_log.size());
        EXPECT_EQ(log.substr(0, at), normal_log.substr(0, at));
        EXPECT_EQ(log.substr(at), normal_log.substr(normal_log.size() - (log.size() - at)));
    }
}

}  // namespace
