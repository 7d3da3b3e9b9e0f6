// Every read of a program's input file failed in turn (strace's fault injection): the run ends with status 1 and
// the reader's error block, or, when the failed read comes after the last one, is the normal run to the byte.
// Lodric's joined sources stay as the normal run leaves them either way.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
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

// One file a program reads, and what stands around the error block when a read of it fails.
struct Target {
    const char* program;
    const char* file;        // in the run folder
    const char* input;       // copied into the run folder from the program's source folder, or ""
    const char* cut_after;   // the normal standard error up to this text comes first,
    int line_ends_after;     // and up to this many line ends after it
    std::string block;       // the error block, "%ld" for the line being read
    std::string trailer;     // what run_exit and the end handlers print after it
    std::vector<std::string> kept;  // files of the run folder that every run leaves as the normal run leaves them
};

const std::string lodric_trailer = error_detected("at loop #5308417 when simulation is closing.") + notice;
std::string join_block(const char* file) {
    return std::string("\nTAVO Run Time Error:        (join[0])\n Reading file \"") + file +
           "\" failed (Input/output error), stop at line #%ld\n Copy in file \"stdout\" is aborted.\n";
}

const Target targets[] = {
    {"Quenby", "mypwl.in", "mypwl.in", "<-  initvalue", 2,
     "\nTAVO Run Time Error:        (dpwl[0])\n"
     " Reading file <mypwl.in> failed (Input/output error), stop at line #%ld\n",
     quenby_trailer, {}},
    // The joined sources are kept, the one whose read failed too.
    {"Lodric", "tmp2.out", "", "Append 2 Files as requested", 0, join_block("tmp2.out"), lodric_trailer,
     {"tmp2.out", "tmp3.out"}},
    {"Lodric", "tmp3.out", "", "Append 2 Files as requested", 0, join_block("tmp3.out"), lodric_trailer,
     {"tmp2.out", "tmp3.out"}},
};

// What a run left: its streams, the program's log file where it keeps one, and the target's kept files (none
// where a file is missing).
struct Outcome {
    ChildResult result;
    std::string log;
    std::map<std::string, std::optional<std::string>> kept;
};

// Runs the program under strace in dir (a new folder) with its input copied in, failing the reads of the target's
// file that inject selects ("" fails none and records every read and seek of the file in trace.txt).
Outcome run_traced(const Target& t, const std::string& inject, const std::string& dir) {
    if (*t.input)
        fs::copy_file(fs::path(PROGRAM_SOURCE_DIR) / t.program / t.input, fs::path(dir) / t.input);
    // strace matches a file opened later by its full path only.
    std::vector<std::string> argv = {strace_path, "-f", "-qq", "-P", dir + "/" + t.file};
    if (inject.empty()) {
        argv.insert(argv.end(), {"-o", dir + "/trace.txt", "-e", "trace=read,lseek"});
    } else {
        argv.insert(argv.end(), {"-o", "/dev/null", "-e", "trace=read", "-e", "inject=read:error=EIO:when=" + inject});
    }
    argv.push_back(std::string(PROGRAM_DIR) + "/" + t.program);
    Outcome o;
    o.result = run_command(argv, in_folder(dir));
    o.log = read_file(dir + "/" + t.program + ".log");
    for (const std::string& k : t.kept)
        o.kept[k] = fs::is_regular_file(fs::path(dir) / k) ? std::optional<std::string>(read_file(dir + "/" + k))
                                                           : std::nullopt;
    return o;
}

// The line that each read of the file starts in, from the trace of a normal run: a read begins where the bytes
// returned since the last seek (a rewind) end, and its line is one more than the line ends before that.
std::vector<long> lines_at_reads(const std::string& trace, const std::string& data) {
    std::vector<long> lines;
    std::size_t offset = 0;
    for (const std::string& l : split_lines(trace)) {
        if (l.find(" lseek(") != std::string::npos) {
            offset = 0;
        } else if (l.find(" read(") != std::string::npos) {
            lines.push_back(1 + static_cast<long>(std::count(data.begin(), data.begin() + std::min(offset, data.size()),
                                                             '\n')));
            offset += std::stoul(l.substr(l.rfind("= ") + 2));
        }
    }
    return lines;
}

std::string expected_error(const Target& t, const std::string& normal_err, long line) {
    std::size_t cut = normal_err.find(t.cut_after);
    if (cut == std::string::npos) return "no \"" + std::string(t.cut_after) + "\" in the normal run";
    cut += std::string(t.cut_after).size();
    for (int k = 0; k < t.line_ends_after && cut < normal_err.size(); ++k)
        cut = std::min(normal_err.find('\n', cut), normal_err.size() - 1) + 1;
    char block[512];
    std::snprintf(block, sizeof block, t.block.c_str(), line);
    return normal_err.substr(0, cut) + block + t.trailer;
}

struct Injected {
    std::string inject;  // "K" or "K+"
    long line;           // the line being read at the first failed read, 0 when none fails
    Outcome outcome;
};

// Runs the injected cases up to one per core at once.
void run_all(const Target& t, std::vector<Injected>& cases) {
    const unsigned jobs = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    for_each_at_once(cases.size(), jobs, [&](std::size_t i) {
        const TempFolder folder;
        cases[i].outcome = run_traced(t, cases[i].inject, folder.path());
    });
}

void PrintTo(const Target& t, std::ostream* os) { *os << t.program << " reading " << t.file; }

class ReadFault : public ::testing::TestWithParam<Target> {};

TEST_P(ReadFault, EveryFailedReadEndsTheRunWithTheReadersBlock) {
    const Target& t = GetParam();
    ASSERT_EQ(strace_missing(), "");

    const TempFolder folder;
    const std::string& dir = folder.path();
    const Outcome normal = run_traced(t, "", dir);
    const std::vector<long> lines = lines_at_reads(read_file(dir + "/trace.txt"), read_file(dir + "/" + t.file));
    ASSERT_TRUE(normal.result.exited);
    ASSERT_EQ(normal.result.status, 0) << normal.result.err;
    for (const auto& [name, text] : normal.kept) ASSERT_TRUE(text.has_value()) << name << " is not left by the normal run";
    // At least the data and the end of the file.
    ASSERT_GE(lines.size(), 2u) << "the reads of " << t.file << " were not traced";

    std::vector<Injected> cases;
    for (std::size_t k = 1; k <= lines.size() + 1; ++k)
        for (const char* form : {"", "+"})
            cases.push_back({std::to_string(k) + form, k <= lines.size() ? lines[k - 1] : 0, {}});
    run_all(t, cases);

    const std::string normal_err = mask_stopwatch_text(normal.result.err);
    for (const Injected& c : cases) {
        SCOPED_TRACE(std::string(t.file) + " with inject when=" + c.inject);
        const ChildResult& r = c.outcome.result;
        ASSERT_TRUE(r.exited) << "ended by signal " << r.status;
        for (const auto& [name, text] : normal.kept)
            EXPECT_TRUE(c.outcome.kept.at(name) == text) << name << " is missing or changed";
        if (c.line == 0) {
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.out, normal.result.out);
            EXPECT_EQ(mask_stopwatch_text(r.err), normal_err);
            EXPECT_EQ(mask_stopwatch_text(c.outcome.log), mask_stopwatch_text(normal.log));
            continue;
        }
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, expected_error(t, normal_err, c.line));
        if (std::string(t.program) == "Quenby") {
            EXPECT_EQ(r.out, "");  // the data file is read before the first step
            continue;
        }
        // The join stops at the line it was reading: what it wrote is the normal output up to a line's end,
        // closed by the abnormal end instead of the normal one.
        const std::string abnormal = "\n# abnormal end\n";
        ASSERT_GE(r.out.size(), abnormal.size());
        EXPECT_EQ(r.out.substr(r.out.size() - abnormal.size()), abnormal);
        const std::string written = r.out.substr(0, r.out.size() - abnormal.size());
        EXPECT_LE(written.size(), normal.result.out.size() - std::string("# end\n").size());
        EXPECT_EQ(normal.result.out.compare(0, written.size(), written), 0);
        EXPECT_TRUE(written.empty() || written.back() == '\n');
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, ReadFault, ::testing::ValuesIn(targets),
                         [](const ::testing::TestParamInfo<Target>& info) {
                             return std::string(info.param.program) + "_" +
                                    std::string(info.param.file).substr(0, std::string(info.param.file).find('.'));
                         });

}  // namespace
