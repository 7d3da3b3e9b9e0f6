// Two runs in one folder: a run that needs a file that a run still going writes ends with the I/O manager's block
// before it touches it, and the first run ends as if alone; the locks go with a run however it ends. The first run
// is held in the middle of writing its file by a preloaded library, and the test goes on by events on two pipes.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/capture.h"
#include "support/program_output.h"
#include "normal_runs.h"
#include "run_endings.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using namespace normal_runs;
using namespace run_endings;

namespace {

std::set<std::string> names_in(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// A run started in dir and held once it has written `after` bytes of file; its
// standard streams go to a folder of their own.
class HeldRun {
public:
    HeldRun(const std::string& program, const std::string& dir, const std::string& file, long after) {
        int ready[2], release[2];
        if (pipe2(ready, O_CLOEXEC) != 0 || pipe2(release, O_CLOEXEC) != 0) return;
        started_ = start_command(
            {"/usr/bin/env", "LD_PRELOAD=" HOLD_AT_WRITE_LIBRARY, "TAVO_HOLD_FILE=" + file,
             "TAVO_HOLD_AFTER=" + std::to_string(after), "TAVO_HOLD_READY_FD=" + std::to_string(ready[1]),
             "TAVO_HOLD_RELEASE_FD=" + std::to_string(release[0]), program_path(program)},
            in_folder(dir)
                .stdout_to(ToPath{streams_.path() + "/stdout.txt"})
                .stderr_to(ToPath{streams_.path() + "/stderr.txt"})
                .keeping({ready[1], release[0]}));
        close(ready[1]);
        close(release[0]);
        ready_ = ready[0];
        release_ = release[1];
    }
    ~HeldRun() {
        release();
        if (started_.pid > 0 && !finished_) wait_for(started_);
        if (ready_ >= 0) close(ready_);
    }
    // True once the run is held; false when it ended without reaching the point.
    bool wait_until_held() {
        char c;
        return started_.pid > 0 && read(ready_, &c, 1) == 1;
    }
    void release() {
        if (release_ >= 0) close(release_);
        release_ = -1;
    }
    void kill_it() { kill(started_.pid, SIGKILL); }
    ChildResult finish() {
        release();
        finished_ = true;
        return wait_for(started_);
    }

private:
    const TempFolder streams_;
    StartedChild started_;
    int ready_ = -1;
    int release_ = -1;
    bool finished_ = false;
};

// "" when the texts are equal, else where they part (a result file is too long for a diff of its lines).
std::string difference(const std::string& text, const std::string& expected) {
    if (text == expected) return "";
    std::size_t at = 0;
    while (at < text.size() && at < expected.size() && text[at] == expected[at]) ++at;
    return "differs from byte " + std::to_string(at) + " of " + std::to_string(expected.size()) + " (has " +
           std::to_string(text.size()) + ")";
}

// The outputs of a run in dir are those of the program's run alone (a log file holds the stopwatch too).
void expect_normal(const ChildResult& r, const std::string& program, const std::string& dir) {
    const ProgramRun& normal = normal_run(program);
    ASSERT_TRUE(r.exited) << "ended by signal " << r.status;
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(difference(r.out, normal.result.out), "") << "standard output";
    EXPECT_EQ(mask_stopwatch_text(r.err), mask_stopwatch_text(normal.result.err));
    for (const std::string& name : files_of(program).results)
        EXPECT_EQ(difference(mask_stopwatch_text(read_file(dir + "/" + name)), mask_stopwatch_text(normal.file(name))),
                  "")
            << name;
}

// A first run held while it writes file, and a second run of a program that needs the file.
struct SharedFile {
    const char* label;
    const char* first;
    const char* second;
    const char* file;
    long after;          // bytes of the file written before the first run is held
    const char* before;  // the second run prints its normal standard error up to this text
    const char* owner;
    std::string trailer;
};

void PrintTo(const SharedFile& c, std::ostream* os) { *os << c.label; }

class SameFolder : public ::testing::TestWithParam<SharedFile> {};

TEST_P(SameFolder, TheSecondRunEndsBeforeItTouchesTheFirstRunsFile) {
    const SharedFile& c = GetParam();
    const std::string& whole = normal_run(c.first).file(c.file);
    ASSERT_GT(static_cast<long>(whole.size()), c.after);
    const TempFolder folder;
    const std::string& dir = folder.path();
    for (const auto& input : files_of(c.first).inputs) ASSERT_TRUE(write_file(dir + "/" + input.first, input.second));

    HeldRun first(c.first, dir, c.file, c.after);
    ASSERT_TRUE(first.wait_until_held());
    const std::string written = read_file(dir + "/" + c.file);
    ASSERT_GE(static_cast<long>(written.size()), c.after);
    ASSERT_EQ(whole.compare(0, written.size(), written), 0) << "the held file is not the start of the whole one";
    const std::set<std::string> names = names_in(dir);

    const ChildResult second = run_command({program_path(c.second)}, in_folder(dir));
    const std::string& normal_err = normal_run(c.second).result.err;
    const std::size_t cut = normal_err.find(c.before);
    ASSERT_NE(cut, std::string::npos);
    EXPECT_TRUE(second.exited);
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(second.err, normal_err.substr(0, cut) + "\nTAVO Run Time Error:        (I/O manager for " + c.owner +
                              ")\n I/O file <" + c.file + "> is in use by another run\n" + c.trailer);
    EXPECT_EQ(difference(read_file(dir + "/" + c.file), written), "") << c.file << " after the second run";
    EXPECT_EQ(names_in(dir), names);

    expect_normal(first.finish(), c.first, dir);
    // Nothing of the first run stays in the way of the next.
    expect_normal(run_command({program_path(c.first)}, in_folder(dir)), c.first, dir);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, SameFolder,
    ::testing::Values(
        // Held among the packet lines of its first source; the second is refused at the same tool's open.
        SharedFile{"Lodric", "Lodric", "Lodric", "tmp2.out", 3000, "TAVO Tools Information:", "lodric",
                   init_2_trailer},
        // Held in the declare part's report; the second is refused as it creates the log, before its end
        // handlers are set up.
        SharedFile{"Quenby", "Quenby", "Quenby", "Quenby.log", 600, "\n\n\n ****\n ****  Simulation", "log file",
                   start_trailer},
        // Two programs that write the same name.
        SharedFile{"ToolThenFennic", "tool", "Fennic", "fft.out", 200000, "TAVO Tools Information:", "fft",
                   init_2_trailer}),
    [](const ::testing::TestParamInfo<SharedFile>& info) { return std::string(info.param.label); });

TEST(SameFolderLodric, ARunAfterOneKilledIsNormal) {
    const TempFolder folder;
    const std::string& dir = folder.path();
    {
        HeldRun killed("Lodric", dir, "tmp2.out", 3000);
        ASSERT_TRUE(killed.wait_until_held());
        killed.kill_it();
        const ChildResult r = killed.finish();
        ASSERT_FALSE(r.exited);
        ASSERT_EQ(r.status, SIGKILL);
    }
    expect_normal(run_command({program_path("Lodric")}, in_folder(dir)), "Lodric", dir);
    // The locks were on the files themselves: the folder holds the run's files alone.
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"tmp2.out", "tmp3.out"}));
}

TEST(SameFolderLodric, ARunInAnotherFolderIsNotHeldUp) {
    const TempFolder folder, other_folder;
    const std::string& dir = folder.path();
    const std::string& other = other_folder.path();
    HeldRun first("Lodric", dir, "tmp2.out", 3000);
    ASSERT_TRUE(first.wait_until_held());
    expect_normal(run_command({program_path("Lodric")}, in_folder(other)), "Lodric", other);
    expect_normal(first.finish(), "Lodric", dir);
}

}  // namespace
