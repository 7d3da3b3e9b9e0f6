// Quenby's data file changed between the reader's two passes (a preloaded library rewrites it at the rewind): a
// run whose second pass does not read what the first read ends with status 1 and the reader's block.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/capture.h"
#include "support/program_output.h"
#include "support/temp_folder.h"
#include "run_endings.h"

namespace fs = std::filesystem;

namespace {

const std::string program = std::string(PROGRAM_DIR) + "/Quenby";
const std::string shipped = read_file(std::string(PROGRAM_SOURCE_DIR) + "/Quenby/mypwl.in");

// Runs Quenby in a folder of its own with the data file original (the shipped one unless given), which gets the
// bytes of changed at the rewind.
struct ChangedRun {
    ChildResult result;
    bool change_made;
};
ChangedRun run_changed(const std::string& changed, const std::string& original = shipped) {
    const TempFolder folder;
    const std::string& dir = folder.path();
    EXPECT_TRUE(write_file(dir + "/mypwl.in", original));
    EXPECT_TRUE(write_file(dir + "/changed.in", changed));
    ChangedRun r;
    r.result = run_command({"/usr/bin/env", "LD_PRELOAD=" CHANGE_AT_REWIND_LIBRARY, "TAVO_CHANGE_FILE=mypwl.in",
                            "TAVO_CHANGE_TO=changed.in", "TAVO_CHANGE_MARK=changed.mark", program},
                           in_folder(dir));
    r.change_made = fs::exists(dir + "/changed.mark");
    return r;
}

// The shipped file with the first occurrence of from replaced by to.
std::string edited(const std::string& from, const std::string& to) {
    const std::size_t at = shipped.find(from);
    if (at == std::string::npos) return "";
    return shipped.substr(0, at) + to + shipped.substr(at + from.size());
}

// The shipped file with its last point at 16 us and the line before it ending in a comment and a NUL (the reader
// sees a line only up to its first NUL); moved, the 1 of 16 goes in front of that NUL: the last point is at 6 us.
std::string last_point_after_nul(bool moved) {
    using namespace std::string_literals;
    return edited("\n5.751e-6      -0.2\n9.000e-6 ", moved ? "\n5.751e-6      -0.2      // ramp1\0\n6.000e-6 "s
                                                             : "\n5.751e-6      -0.2      // ramp\0\n16.000e-6 "s);
}

struct Change {
    const char* name;
    std::string content;             // what the file holds from the rewind on
    std::string original = shipped;  // what it holds before
};

std::vector<Change> changes() {
    const std::size_t last_line = shipped.rfind('\n', shipped.size() - 2) + 1;
    return {
        {"cut in the middle of the last value", shipped.substr(0, shipped.rfind("-0.2") + 3)},
        {"a data line made a comment of the same size", edited("\n4.751e-6 ", "\n#.751e-6 ")},
        {"the last line dropped", shipped.substr(0, last_line)},
        {"a value edited in place", edited("\n0              0.2", "\n0              0.3")},
        {"a value edited into a word", edited("\n0              0.2", "\n0              abc")},
        {"a point appended", shipped + "9.500e-6      -0.2\n"},
        // Same bytes, same line lengths: only a digest that minds their order sees it.
        {"two values swapped",
         edited("\n4.750e-6       0.2      // middle of phase b of period 4\n4.751e-6       0.0\n",
                "\n4.750e-6       0.0      // middle of phase b of period 4\n4.751e-6       0.2\n")},
        // The 1 of the last point's time moved into the comment, before the NUL: 16 us became 6 us.
        {"a byte moved in front of a NUL ending a line", last_point_after_nul(true), last_point_after_nul(false)},
    };
}

const std::string block =
    "\nTAVO Run Time Error:        (dpwl[0])\n"
    " File <mypwl.in> changed while it was read\n";

TEST(DataFileChange, AFileThatDidNotChangeGivesTheNormalRun) {
    const ProgramRun normal = run_in_new_dir(program, {}, {{"mypwl.in", shipped}});
    ASSERT_EQ(normal.result.status, 0);
    const ChangedRun r = run_changed(shipped);
    ASSERT_TRUE(r.change_made);
    ASSERT_TRUE(r.result.exited);
    EXPECT_EQ(r.result.status, 0);
    EXPECT_EQ(r.result.out, normal.result.out);
    EXPECT_EQ(mask_stopwatch_text(r.result.err), mask_stopwatch_text(normal.result.err));
}

TEST(DataFileChange, EveryChangeEndsTheRunWithTheReadersBlock) {
    const ProgramRun normal = run_in_new_dir(program, {}, {{"mypwl.in", shipped}});
    // The normal standard error up to the declare part's last report and its two line ends.
    const std::string& err = normal.result.err;
    const std::size_t report = err.find("<-  initvalue");
    ASSERT_NE(report, std::string::npos);
    const std::string before = err.substr(0, err.find('\n', err.find('\n', report) + 1) + 1);
    for (const Change& c : changes()) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.content.empty());
        ASSERT_FALSE(c.original.empty());
        ASSERT_NE(c.content, c.original);
        const ChangedRun r = run_changed(c.content, c.original);
        ASSERT_TRUE(r.change_made);
        ASSERT_TRUE(r.result.exited) << "ended by signal " << r.result.status;
        EXPECT_EQ(r.result.status, 1);
        EXPECT_EQ(r.result.err, before + block + run_endings::quenby_trailer);
        EXPECT_EQ(r.result.err.find("Normal Termination"), std::string::npos);
        EXPECT_EQ(r.result.out, "");  // the data file is read before the first step
    }
}

}  // namespace
