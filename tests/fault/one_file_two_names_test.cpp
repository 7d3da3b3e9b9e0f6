// A run that would write one file under two names (its standard output sent into a file it writes, two result names
// made one file by a link) ends with the I/O manager's block before the second open truncates the file; names that
// lead to a device are written as before, whoever else holds the device.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/capture.h"
#include "support/program_output.h"
#include "support/temp_folder.h"
#include "normal_runs.h"

namespace fs = std::filesystem;
using namespace normal_runs;

namespace {

const std::string init_2_trailer =
    "\n\n ****  ERROR detected during the 2nd part of the initialization of the simulation.\n\n"
    "\n ****\n ****  TAVO Run Time Error!\n ****\n\n";
// The log is created before the end handlers are set up: no notice follows.
const std::string start_trailer = "\n\n ****  ERROR detected before the initialization of the simulation.\n\n";

// The lines of text up to and including the first line after the first that begins with prefix; "" when there is
// none.
std::string through_line(const std::string& text, const std::string& prefix) {
    const std::size_t line = text.find("\n" + prefix);
    if (line == std::string::npos) return "";
    const std::size_t end = text.find('\n', line + 1);
    return end == std::string::npos ? "" : text.substr(0, end + 1);
}

// A run whose second name of one file is refused.
struct TwoNames {
    const char* label;
    const char* program;
    const char* file;       // the file written under two names, made with content before the run
    const char* content;
    const char* link;       // a hard link to file, or null when the run's standard output is the file
    const char* refused;    // the name the run is refused
    const char* other;      // the name it already writes the file under
    const char* owner;
    const char* before;     // the run prints its normal standard error up to this text
    std::string trailer;
    // The file's bytes when the run has ended, from the normal run's.
    std::function<std::string(const ProgramRun&)> left;
};

void PrintTo(const TwoNames& c, std::ostream* os) { *os << c.label; }

class OneFileTwoNames : public ::testing::TestWithParam<TwoNames> {};

TEST_P(OneFileTwoNames, TheSecondNameIsRefusedBeforeTheFileIsTruncated) {
    const TwoNames& c = GetParam();
    const ProgramRun& normal = normal_run(c.program);
    const TempFolder folder;
    const std::string& dir = folder.path();
    for (const auto& input : files_of(c.program).inputs) ASSERT_TRUE(write_file(dir + "/" + input.first, input.second));
    const std::string file = dir + "/" + c.file;
    ASSERT_TRUE(write_file(file, c.content));
    if (c.link) fs::create_hard_link(file, dir + "/" + c.link);

    ChildResult r;
    if (c.link) {
        r = run_command({program_path(c.program)}, in_folder(dir));
    } else {
        // As ">>" leaves it: what the file held stays, so that a truncation shows.
        const int out = open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        ASSERT_GE(out, 0);
        r = run_command({program_path(c.program)}, in_folder(dir).stdout_to(ToDescriptor{out}));
        close(out);
    }
    const std::size_t cut = normal.result.err.find(c.before);
    ASSERT_NE(cut, std::string::npos);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, normal.result.err.substr(0, cut) + "\nTAVO Run Time Error:        (I/O manager for " + c.owner +
                         ")\n I/O file <" + c.refused + "> is the same file as <" + c.other + ">\n" + c.trailer);
    EXPECT_EQ(read_file(file), c.left(normal));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, OneFileTwoNames,
    ::testing::Values(
        // "tool >> fft.out": refused at its first result file, which keeps what it held.
        TwoNames{"ToolOutputIntoItsSpectrum", "tool", "fft.out", "kept\n", nullptr, "fft.out", "stdout", "fft",
                 "TAVO Debug Information:     (Open", init_2_trailer,
                 [](const ProgramRun&) { return std::string("kept\n"); }},
        // "Quenby >> Quenby.log": refused as it creates its log.
        TwoNames{"QuenbyOutputIntoItsLog", "Quenby", "Quenby.log", "kept\n", nullptr, "Quenby.log", "stdout",
                 "log file", "\n\n\n ****\n ****  Simulation", start_trailer,
                 [](const ProgramRun&) { return std::string("kept\n"); }},
        // tmp3.out a hard link of tmp2.out: tmp2.out keeps the header that Lodric wrote before it opened tmp3.out.
        TwoNames{"LodricResultsLinked", "Lodric", "tmp2.out", "old\n", "tmp3.out", "tmp3.out", "tmp2.out", "lodric",
                 "TAVO Tools Information:", init_2_trailer,
                 [](const ProgramRun& normal) { return through_line(normal.file("tmp2.out"), "# packet"); }}),
    [](const ::testing::TestParamInfo<TwoNames>& info) { return std::string(info.param.label); });

// Result files linked to /dev/null, with the standard output there too, while another process holds a lock on it:
// a device is no run's own, and the run is the normal one.
TEST(OneFileTwoNamesDevice, ResultsSentToDevNullAreWrittenAsBefore) {
    const int held = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    for (const auto& [program, linked] : std::map<std::string, std::string>{{"tool", "fft.out"},
                                                                             {"Quenby", "Quenby.log"}}) {
        const TempFolder folder;
        const std::string& dir = folder.path();
        for (const auto& input : files_of(program).inputs) ASSERT_TRUE(write_file(dir + "/" + input.first, input.second));
        fs::create_symlink("/dev/null", dir + "/" + linked);
        const ChildResult r = run_command({program_path(program)}, in_folder(dir).stdout_to(ToPath{"/dev/null"}));
        const ProgramRun& normal = normal_run(program);
        EXPECT_TRUE(r.exited) << program;
        EXPECT_EQ(r.status, 0) << program;
        EXPECT_EQ(mask_stopwatch_text(r.err), mask_stopwatch_text(normal.result.err)) << program;
        for (const std::string& name : files_of(program).results) {
            if (name == linked) continue;
            EXPECT_EQ(read_file(dir + "/" + name), normal.file(name)) << program << " " << name;
        }
        EXPECT_TRUE(fs::is_symlink(dir + "/" + linked)) << program;
    }
    close(held);
}

}  // namespace
