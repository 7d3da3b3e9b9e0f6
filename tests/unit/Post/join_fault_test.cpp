// Joins on a failing machine: reads of a source, writes and the close of the destination failed by strace.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "join_fixture.h"
#include "support/capture.h"
#include "support/strace.h"
#include "support/temp_folder.h"

namespace {

// n data lines of a result file, each of the given width with its newline.
std::vector<std::string> data_lines(int n, std::size_t width) {
    std::vector<std::string> lines;
    for (int k = 0; k < n; ++k) {
        std::string line = " " + std::to_string(k);
        lines.push_back(line + std::string(width - 1 - line.size(), 'd'));
    }
    return lines;
}

const std::string first_source = result_text(columns, {" 1", " 2"});
const std::string second_source = result_text(columns, {" 3"});

// The error block of a join that failed while reading file at line, into dest.
std::string read_block(const std::string& file, long line, const std::string& dest) {
    return "\nTAVO Run Time Error:        (join[0])\n Reading file \"" + file +
           "\" failed (Input/output error), stop at line #" + std::to_string(line) + "\n Copy in file \"" + dest +
           "\" is aborted.\n";
}

const std::string flush_block =
    "\nTAVO Run Time Error:        (I/O manager for join)\n flushing data from buffers I/O was not successful\n";
const std::string close_block =
    "\nTAVO Run Time Error:        (I/O manager for join)\n Unable to close I/O stream <%s>\n";
const std::string print_block = "\nTAVO Run Time Error:        (f1print)\n writing in I/O was not successful\n";

// A destination that cannot be written whole or closed, on a join without keep.
struct DestinationCase {
    const char* name;
    std::string second;                   // the second source
    std::vector<std::string> injections;  // on the destination
    std::string block;                    // "%s" for the destination's name
    bool second_missing = false;          // removed before the join: its open is refused first
};

void PrintTo(const DestinationCase& c, std::ostream* os) { *os << c.name; }

class PostJoinDestinationFault : public ::testing::TestWithParam<DestinationCase> {};

TEST_P(PostJoinDestinationFault, EndsTheRunAndDeletesNoSource) {
    ASSERT_EQ(strace_missing(), "");
    const DestinationCase& c = GetParam();
    std::string dir;
    Joined j = join_files({{"a.out", first_source}, {"b.out", c.second}}, {{}, {}}, "joined.out", &dir,
                          [&](const std::string& d) {
                              if (c.second_missing) std::filesystem::remove(d + "/b.out");
                              fail_system_calls(d + "/joined.out", c.injections);
                          });
    const std::string dest = dir + "/joined.out";
    std::string block = c.block;
    if (block.find("%s") != std::string::npos) block.replace(block.find("%s"), 2, dest);
    if (c.second_missing)
        block = "\nTAVO Run Time Error:        (I/O manager for join)\n Unable to open I/O file <" + dir +
                "/b.out>\n" + block;
    EXPECT_TRUE(j.child.exited);
    EXPECT_EQ(j.child.status, 1);
    EXPECT_EQ(j.child.err, progress2 + closing_error(block));
    // Both sources stay as they were, the first one too, though it was copied whole.
    EXPECT_EQ(read_file(dir + "/a.out"), first_source);
    if (c.second_missing) {
        EXPECT_FALSE(exists(dir + "/b.out"));
        EXPECT_EQ(j.out, joined_header(1, 2, dir + "/a.out", columns) + " 1\n 2\n\n\n\n# abnormal end\n");
    } else {
        EXPECT_EQ(read_file(dir + "/b.out"), c.second);
    }
}

// The destination goes out to the file whenever the I/O manager is called (it
// flushes every stream first): write 1 after the first source is closed, 2 at
// the open of the second, 3 at its close and 4, the last, at the
// destination's own close; and before, from within the copy, whenever the
// stream's buffer fills.
INSTANTIATE_TEST_SUITE_P(
    Table, PostJoinDestinationFault,
    ::testing::Values(
        // A network file system reports the lost write-back at the close.
        DestinationCase{"CloseFails", second_source, {"close:error=EIO"}, close_block},
        // The second source's refused open ends the destination, whose close fails in turn: the open's block,
        // then the close's, and no other.
        DestinationCase{"CloseFailsAfterARefusedSource", "", {"close:error=EIO"}, close_block, true},
        // The disk fills once the first source has gone out.
        DestinationCase{"DiskFillsAfterTheFirstSource", second_source, {"write:error=ENOSPC:when=2+"},
                        flush_block},
        DestinationCase{"LastWriteFails", second_source, {"write:error=EIO:when=4"}, flush_block},
        // A second source larger than the stream's buffer: write 3 is made while it is copied.
        DestinationCase{"WriteWithinTheCopyFails",
                        result_text(columns, data_lines(100, 80)),
                        {"write:error=EIO:when=3"},
                        print_block}),
    [](const ::testing::TestParamInfo<DestinationCase>& info) { return std::string(info.param.name); });

// A source whose open or read fails, with and without keep: the destination
// ends abnormally after what was copied, and no source is deleted.
struct SourceCase {
    const char* what;
    bool keep;
    int failing;            // which source
    const char* injection;  // on that source
};

void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.what; }

bool fails_open(const SourceCase& c) { return std::string(c.injection).rfind("openat:", 0) == 0; }

class PostJoinSourceFault : public ::testing::TestWithParam<SourceCase> {};

TEST_P(PostJoinSourceFault, EndsTheDestinationAbnormallyAndDeletesNoSource) {
    ASSERT_EQ(strace_missing(), "");
    const SourceCase& c = GetParam();
    const char* const names[] = {"a.out", "b.out"};
    std::vector<std::string> options = c.keep ? std::vector<std::string>{"keep"} : std::vector<std::string>{};
    std::string dir;
    Joined j = join_files({{"a.out", first_source}, {"b.out", second_source}}, {options, options}, "joined.out",
                          &dir, [&](const std::string& d) {
                              fail_system_calls(d + "/" + names[c.failing], {c.injection});
                          });
    const std::string dest = dir + "/joined.out";
    const std::string failing = dir + "/" + names[c.failing];
    // The I/O manager refuses an open that failed under its own title.
    const std::string block =
        fails_open(c)
            ? "\nTAVO Run Time Error:        (I/O manager for join)\n Unable to open I/O file <" + failing + ">\n"
            : read_block(failing, 1, dest);
    EXPECT_TRUE(j.child.exited) << c.what;
    EXPECT_EQ(j.child.status, 1) << c.what;
    EXPECT_EQ(j.child.err, progress2 + closing_error(block)) << c.what;
    const std::string before =
        c.failing == 1 ? joined_header(1, 2, dir + "/a.out", columns) + " 1\n 2\n\n\n" : "";
    EXPECT_EQ(j.out, before + "\n# abnormal end\n") << c.what;
    EXPECT_EQ(read_file(dir + "/a.out"), first_source) << c.what;
    EXPECT_EQ(read_file(dir + "/b.out"), second_source) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PostJoinSourceFault,
    ::testing::Values(SourceCase{"read failed, without keep, the second source", false, 1, "read:error=EIO:when=1"},
                      SourceCase{"read failed, with keep, the first source", true, 0, "read:error=EIO:when=1"},
                      SourceCase{"read failed, with keep, the second source", true, 1, "read:error=EIO:when=1"},
                      // A source its owner has made unreadable to the run.
                      SourceCase{"open failed, without keep, the first source", false, 0, "openat:error=EACCES"},
                      // The process has run out of file descriptors.
                      SourceCase{"open failed, without keep, the second source", false, 1, "openat:error=EMFILE"}),
    [](const ::testing::TestParamInfo<SourceCase>& info) {
        return std::string(fails_open(info.param) ? "Open" : "Read") + (info.param.keep ? "Keep" : "NoKeep") +
               "Source" + std::to_string(info.param.failing);
    });

// A piece that fills the join's line buffer is followed by a read of one more
// byte, to see whether the line goes on. When that piece ends exactly where
// the stream's buffer ends, the byte needs a read of the file of its own; its
// failure ends the run at the line being read, as any other failed read does.
TEST(PostJoinReadFault, TheReadAfterAFullPieceIsChecked) {
    ASSERT_EQ(strace_missing(), "");
    const TempFolder probe_dir;
    write_file(probe_dir.path() + "/probe", "");
    struct stat info;
    const int probed = stat((probe_dir.path() + "/probe").c_str(), &info);
    ASSERT_EQ(probed, 0);
    const std::size_t buffer = static_cast<std::size_t>(info.st_blksize);  // what stdio reads at once
    const std::size_t piece = join_line_size - 2;                          // the bytes of a full piece
    ASSERT_GT(buffer, piece + 1);
    // The title line ends where a full piece of the long tool line that
    // follows it reaches the buffer's end.
    std::string text = result_text(columns, {" 1", " 2", " 3"});
    const std::string title = "# some title";
    const std::string tool = "# (tool                ) lodric - frequency domain analysis";
    text.replace(0, title.size(), "# " + std::string(buffer - piece - 3, 't'));
    text.replace(text.find(tool), tool.size(), tool + std::string(3 * piece, 'x'));
    ASSERT_EQ(text.find('\n'), buffer - piece - 1);
    ASSERT_EQ(split_lines(text).size(), 19u);

    std::string dir;
    Joined j = join_files({{"a.out", text}}, {{}}, "joined.out", &dir, [&](const std::string& d) {
        // The first read fills the buffer; the second is the byte after the piece.
        fail_system_calls(d + "/a.out", {"read:error=EIO:when=2"});
    });
    const std::string dest = dir + "/joined.out";
    EXPECT_TRUE(j.child.exited);
    EXPECT_EQ(j.child.status, 1);
    EXPECT_EQ(j.child.err,
              "\nTAVO Posts Information:     (           join[0]) Append 1 Files as requested" +
                  closing_error(read_block(dir + "/a.out", 2, dest)));
    EXPECT_EQ(j.out, "# unit test\n\n# abnormal end\n");
    EXPECT_EQ(read_file(dir + "/a.out"), text);
}

}  // namespace
