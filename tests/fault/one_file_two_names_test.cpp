// A run that would write one file under two names (its standard output or input a file it writes, two result names
// made one file by a link, with or without locks) ends with the I/O manager's block before the second open truncates
// the file, and so does a read of a file it writes under another name; names that lead to a device are written as
// before, whoever else holds the device.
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
#include "support/strace.h"
#include "support/temp_folder.h"
#include "normal_runs.h"
#include "run_endings.h"

namespace fs = std::filesystem;
using namespace normal_runs;
using namespace run_endings;

namespace {

// The lines of text up to and including the first line after the first that begins with prefix; "" when there is
// none.
std::string through_line(const std::string& text, const std::string& prefix) {
    const std::size_t line = text.find("\n" + prefix);
    if (line == std::string::npos) return "";
    const std::size_t end = text.find('\n', line + 1);
    return end == std::string::npos ? "" : text.substr(0, end + 1);
}

// How the run comes to meet one file under two names.
enum class Way {
    stdout_appended,  // its standard output appended to the file, as ">>" does
    stdin_file,       // its standard input read from the file, as "<" does
    stdin_link,       // the same, with link a symbolic link to /dev/stdin
    hard_link,        // link a hard link of the file
    symbolic_link     // link a symbolic link to the file
};

// A run whose second name of one file is refused.
struct TwoNames {
    const char* label;
    const char* program;
    const char* file;       // the file met under two names, made with content before the run
    const char* content;    // null for Quenby's data file, as it is shipped (Quenby's rows only)
    Way way;
    const char* link;       // the link's name, for the ways that make one
    bool without_locks;     // under strace, every flock failing as on a file system without locks
    const char* refused;    // the name the run is refused
    const char* other;      // the name it already writes or reads the file under
    const char* owner;
    const char* before;     // the run prints its normal standard error up to this text
    std::string trailer;
    // The file's bytes when the run has ended, from the normal run's.
    std::function<std::string(const ProgramRun&)> left;
};

void PrintTo(const TwoNames& c, std::ostream* os) { *os << c.label; }

// The command line of a program, with every flock failing with ENOLCK where
// without_locks says.
std::vector<std::string> command_of(const std::string& program, bool without_locks) {
    if (!without_locks) return {program_path(program)};
    return {strace_path, "-f", "-qq", "-o", "/dev/null", "-e", "trace=flock", "-e", "inject=flock:error=ENOLCK",
            program_path(program)};
}

class OneFileTwoNames : public ::testing::TestWithParam<TwoNames> {};

TEST_P(OneFileTwoNames, TheSecondNameIsRefusedBeforeTheFileIsTruncated) {
    const TwoNames& c = GetParam();
    if (c.without_locks) {
        ASSERT_EQ(strace_missing(), "");
    }
    const ProgramRun& normal = normal_run(c.program);
    const TempFolder folder;
    const std::string& dir = folder.path();
    const ProgramFiles files = files_of(c.program);
    for (const auto& input : files.inputs) {
        if (!c.link || input.first != c.link) {
            ASSERT_TRUE(write_file(dir + "/" + input.first, input.second));
        }
    }
    const std::string file = dir + "/" + c.file;
    ASSERT_TRUE(write_file(file, c.content ? c.content : files.inputs.at("mypwl.in")));
    if (c.way == Way::hard_link) fs::create_hard_link(file, dir + "/" + c.link);
    if (c.way == Way::symbolic_link) fs::create_symlink(c.file, dir + "/" + c.link);
    if (c.way == Way::stdin_link) fs::create_symlink("/dev/stdin", dir + "/" + c.link);

    ChildOptions options = in_folder(dir);
    if (c.way == Way::stdin_file || c.way == Way::stdin_link) options = options.stdin_from(file);
    int out = -1;
    if (c.way == Way::stdout_appended) {
        // As ">>" leaves it: what the file held stays, so that a truncation shows.
        out = open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        ASSERT_GE(out, 0);
        options = options.stdout_to(ToDescriptor{out});
    }
    const ChildResult r = run_command(command_of(c.program, c.without_locks), options);
    if (out >= 0) close(out);
    const std::size_t cut = normal.result.err.find(c.before);
    ASSERT_NE(cut, std::string::npos);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, normal.result.err.substr(0, cut) + "\nTAVO Run Time Error:        (I/O manager for " + c.owner +
                         ")\n I/O file <" + c.refused + "> is the same file as <" + c.other + ">\n" + c.trailer);
    EXPECT_EQ(read_file(file), c.left(normal));
}

const char* const kept = "kept\n";
std::string kept_text(const ProgramRun&) { return kept; }

// Quenby's log as it is left by a run that ended after the declare part.
std::string quenby_log_cut_after_declare(const ProgramRun& normal) {
    const std::string& log = normal.file("Quenby.log");
    const std::size_t end_lines = log.find(" ****\n ****\n ****  End of TAVO Log File");
    return through_line(log, " ****          500.0 mV     <-  initvalue") + notice + "\n" + log.substr(end_lines);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, OneFileTwoNames,
    ::testing::Values(
        // "tool >> fft.out": refused at its first result file, which keeps what it held.
        TwoNames{"ToolOutputIntoItsSpectrum", "tool", "fft.out", kept, Way::stdout_appended, nullptr, false,
                 "fft.out", "stdout", "fft", "TAVO Debug Information:     (Open", init_2_trailer, kept_text},
        // "Quenby >> Quenby.log": refused as it creates its log.
        TwoNames{"QuenbyOutputIntoItsLog", "Quenby", "Quenby.log", kept, Way::stdout_appended, nullptr, false,
                 "Quenby.log", "stdout", "log file", "\n\n\n ****\n ****  Simulation", start_trailer, kept_text},
        // "Quenby < Quenby.log": the file it is given is kept.
        TwoNames{"QuenbyInputFromItsLog", "Quenby", "Quenby.log", kept, Way::stdin_file, nullptr, false,
                 "Quenby.log", "stdin", "log file", "\n\n\n ****\n ****  Simulation", start_trailer, kept_text},
        // "ln -s /dev/stdin Quenby.log; Quenby < precious.txt": so is precious.txt.
        TwoNames{"QuenbyLogLinkedToItsInput", "Quenby", "precious.txt", kept, Way::stdin_link, "Quenby.log", false,
                 "Quenby.log", "stdin", "log file", "\n\n\n ****\n ****  Simulation", start_trailer, kept_text},
        // tmp3.out a hard link of tmp2.out: tmp2.out keeps the header that Lodric wrote before it opened tmp3.out.
        TwoNames{"LodricResultsLinked", "Lodric", "tmp2.out", "old\n", Way::hard_link, "tmp3.out", false, "tmp3.out",
                 "tmp2.out", "lodric", "TAVO Tools Information:", init_2_trailer,
                 [](const ProgramRun& normal) { return through_line(normal.file("tmp2.out"), "# packet"); }},
        // The data file another name of the log, which the run opened first: the read is refused, and the log is
        // what the run wrote up to it.
        TwoNames{"QuenbyDataFileALinkOfItsLog", "Quenby", "mypwl.in", nullptr, Way::hard_link, "Quenby.log", false,
                 "mypwl.in", "Quenby.log", "dpwl", "\n\n\n ****  Random Seed", quenby_trailer,
                 quenby_log_cut_after_declare},
        TwoNames{"QuenbyDataFileASymbolicLinkToItsLog", "Quenby", "Quenby.log", nullptr, Way::symbolic_link,
                 "mypwl.in", false, "mypwl.in", "Quenby.log", "dpwl", "\n\n\n ****  Random Seed", quenby_trailer,
                 quenby_log_cut_after_declare},
        // Without locks the run still knows the files it writes: fft.out keeps what tool wrote before the link.
        TwoNames{"ToolResultsLinkedWithoutLocks", "tool", "fft.out", "old\n", Way::symbolic_link, "lodric.out", true,
                 "lodric.out", "fft.out", "lodric", "TAVO Debug Information:     (Open   I/O stream )         lodric.out",
                 init_2_trailer,
                 [](const ProgramRun& normal) { return through_line(normal.file("fft.out"), "# packet"); }},
        TwoNames{"FennicResultsLinkedWithoutLocks", "Fennic", "fft.out", "old\n", Way::symbolic_link, "histo.out",
                 true, "histo.out", "fft.out", "histoval", "TAVO Tools Information:", init_2_trailer,
                 [](const ProgramRun& normal) { return through_line(normal.file("fft.out"), "# packet"); }}),
    [](const ::testing::TestParamInfo<TwoNames>& info) { return std::string(info.param.label); });

// A file system without locks leaves a normal run as it was.
TEST(OneFileTwoNamesWithoutLocks, ANormalRunIsWrittenAsBefore) {
    ASSERT_EQ(strace_missing(), "");
    const TempFolder folder;
    const ChildResult r = run_command(command_of("tool", true), in_folder(folder.path()));
    const ProgramRun& normal = normal_run("tool");
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, normal.result.out);
    EXPECT_EQ(mask_stopwatch_text(r.err), mask_stopwatch_text(normal.result.err));
    for (const std::string& name : files_of("tool").results)
        EXPECT_EQ(read_file(folder.path() + "/" + name), normal.file(name)) << name;
}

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
