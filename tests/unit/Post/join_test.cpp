// Joining result files: headers, appending, options, deletion of the sources, errors and progress lines.
#include "Post/join.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "program.h"
#include "Resource/exit.h"
#include "Resource/simulator.h"
#include "support/capture.h"
#include "support/temp_folder.h"
#include "join_fixture.h"

namespace {

// Joins small result files in a child process and compares exit status, error text and the
// destination byte for byte. Most tests go through join_files, which writes the sources, opens one
// instance per source and then closes them; tests that need another order, or a source that cannot
// be opened, call post_join_open and post_join_close themselves. Opening only registers a source
// and opens the destination, while the first close of a destination does the copying. Options come
// from the global flag table, so give_options has to run before the first open. Expected texts are
// put together from result_text and joined_header.
TEST(PostJoin, TwoInstancesOfOneDestinationJoinAtTheFirstClose) {
    const std::string a = result_text(columns, {"   0  1.0  2.0", "   1  1.5  2.5"});
    const std::string b = result_text(columns, {"   0  3.0  4.0"});
    std::string dir;
    // Both instances name stdout, so the joined text arrives in j.child.out and j.out stays empty.
    Joined j = join_files({{"tmp2.out", a}, {"tmp3.out", b}}, {{"keep"}, {"keep"}}, "stdout", &dir);
    EXPECT_EQ(j.child.status, 0);
    EXPECT_EQ(j.child.err, progress2);
    // The "# end" of the first source is not copied. Two empty lines separate the sources, and a
    // single "# end" closes the whole destination.
    EXPECT_EQ(j.child.out, joined_header(1, 2, dir + "/tmp2.out", columns) + "   0  1.0  2.0\n   1  1.5  2.5\n" +
                               "\n\n" + joined_header(2, 2, dir + "/tmp3.out", columns) + "   0  3.0  4.0\n" +
                               "# end\n");
    EXPECT_TRUE(exists(dir + "/tmp2.out"));
    EXPECT_TRUE(exists(dir + "/tmp3.out"));
}

TEST(PostJoin, WithoutKeepTheSourcesAreDeleted) {
    std::string dir;
    // j owns the temporary folder and removes it when it is destroyed. It has to live until the
    // last exists call, or a missing file would prove nothing about the join.
    Joined j = join_files({{"a.out", result_text(columns, {" 1"})}, {"b.out", result_text(columns, {" 2"})}},
                          {{}, {}}, "joined.out", &dir);
    EXPECT_EQ(j.child.status, 0);
    EXPECT_EQ(j.child.err, progress2);
    EXPECT_FALSE(exists(dir + "/a.out"));
    EXPECT_FALSE(exists(dir + "/b.out"));
    // The destination was complete before the sources went away: both headers, both data lines and
    // the closing "# end" are there.
    EXPECT_EQ(j.out, joined_header(1, 2, dir + "/a.out", columns) + " 1\n\n\n" +
                         joined_header(2, 2, dir + "/b.out", columns) + " 2\n# end\n");
}

// The options are combined per destination, not per source. Only instance 1 has flags here, yet
// a.out, which belongs to instance 0, is kept as well.
TEST(PostJoin, KeepOrCompactOnAnyInstanceAppliesToTheDestination) {
    std::string dir;
    Joined j = join_files({{"a.out", result_text(columns, {" 1"})}, {"b.out", result_text(columns, {" 2"})}},
                          {{}, {"compact", "keep"}}, "joined.out", &dir);
    EXPECT_EQ(j.child.status, 0);
    EXPECT_TRUE(exists(dir + "/a.out"));
    EXPECT_TRUE(exists(dir + "/b.out"));
    // With compact the two separating empty lines are left out, so " 1" is followed directly by
    // the title line of file 2.
    EXPECT_EQ(j.out, joined_header(1, 2, dir + "/a.out", columns) + " 1\n" +
                         joined_header(2, 2, dir + "/b.out", columns) + " 2\n# end\n");
}

// One pair of column lines. The first source's line is the reference, and the second source's line
// is compared with it title by title.
struct ColumnCase {
    const char* what;
    std::string first_columns;
    std::string second_columns;
    std::string second_line_out;  // how the second source's data line " 2" is written
};

class PostJoinColumns : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(PostJoinColumns, ComparesAndPads) {
    const ColumnCase& c = GetParam();
    std::string dir;
    // The second source has an empty line between its two data lines, to show that padding applies
    // to data lines only.
    Joined j = join_files({{"a.out", result_text(c.first_columns, {" 1"})},
                           {"b.out", result_text(c.second_columns, {" 2", "", " 3"})}},
                          {{"keep"}}, "joined.out", &dir);
    EXPECT_EQ(j.child.status, 0) << c.what;
    EXPECT_EQ(j.child.err, progress2) << c.what;
    // second_line_out ends in its own newline, so the newline added after it is the source's empty
    // line, copied without padding. The third line is expected to look like the first with the
    // character at index 1 changed: " 2" plus its padding becomes " 3" plus the same padding.
    EXPECT_EQ(j.out, joined_header(1, 2, dir + "/a.out", c.first_columns) + " 1\n\n\n" +
                         joined_header(2, 2, dir + "/b.out", c.second_columns) + c.second_line_out + "\n" +
                         std::string(c.second_line_out).replace(1, 1, "3") + "# end\n")
        << c.what;
}

// Each column missing from the later line adds one "?" field to each of its data lines: "# a"
// against "# a b c" lacks two, so " 2" gets two. A surplus column is accepted and adds nothing.
// The title _anything_ matches any title, whichever of the two lines holds it. In the last case
// the titles first differ at their 128th character and still count as equal.
INSTANTIATE_TEST_SUITE_P(
    Table, PostJoinColumns,
    ::testing::Values(
        ColumnCase{"equal", "# a b c", "# a b c", " 2\n"},
        ColumnCase{"last column missing", "# a b c", "# a b", " 2              ?\n"},
        ColumnCase{"two columns missing", "# a b c", "# a", " 2              ?              ?\n"},
        ColumnCase{"one column more", "# a b", "# a b c", " 2\n"},
        ColumnCase{"anything in the later line", "# a b c", "# a _anything_ c", " 2\n"},
        ColumnCase{"anything in the reference", "# a _anything_ c", "# a x c", " 2\n"},
        ColumnCase{"equal over 127 characters", "# " + std::string(127, 'x') + "a",
                   "# " + std::string(127, 'x') + "b", " 2\n"}));

// Both lines have three columns but the second titles, b and x, differ. Without force that ends
// the run with status 1 in the middle of the copy.
TEST(PostJoin, DifferingTitlesEndTheRunWithoutForce) {
    const std::string a = result_text("# a b c", {" 1"});
    const std::string b = result_text("# a x c", {" 2"});
    std::string dir;
    Joined j = join_files({{"a.out", a}, {"b.out", b}}, {{}, {}}, "joined.out", &dir);
    EXPECT_TRUE(j.child.exited);
    EXPECT_EQ(j.child.status, 1);
    // The progress line comes first because it is printed before any copying. The closing block
    // names loop #0 and the closing phase, as join_files sets simulator_index to 0 and run_phase
    // to PHASE_CLOSE before the closes.
    EXPECT_EQ(j.child.err, progress2 + closing_error("\nTAVO Run Time Error:        (join[0])\n"
                                                     " Data header of file \"" + dir +
                                                     "/b.out\" seems to be not compatible"
                                                     " with data header of file \"" + dir + "/a.out\".\n"
                                                     " Copy in file \"" + dir + "/joined.out\" is aborted."
                                                     " Use option (force) to enforce this process [if it makes sense].\n"));
    EXPECT_EQ(j.out, joined_header(1, 2, dir + "/a.out", "# a b c") + " 1\n\n\n" +
                         joined_header(2, 2, dir + "/b.out", "").substr(0, joined_header(2, 2, dir + "/b.out", "").size() - 1) +
                         "\n# abnormal end\n");
    // A failed join deletes no source, not even the one joined whole before.
    EXPECT_EQ(read_file(dir + "/a.out"), a);
    EXPECT_EQ(read_file(dir + "/b.out"), b);
}

// force on the second instance alone is enough. It switches off the padding too: "# a x" is one
// column short of "# a b c", yet " 2" is copied as it stands.
TEST(PostJoin, ForceCopiesDifferingAndShorterColumnLinesUnchanged) {
    std::string dir;
    Joined j = join_files({{"a.out", result_text("# a b c", {" 1"})}, {"b.out", result_text("# a x", {" 2"})}},
                          {{}, {"force"}}, "joined.out", &dir);
    EXPECT_EQ(j.child.status, 0);
    EXPECT_EQ(j.out, joined_header(1, 2, dir + "/a.out", "# a b c") + " 1\n\n\n" +
                         joined_header(2, 2, dir + "/b.out", "# a x") + " 2\n# end\n");
}

// A header line counts as a double hash line only when "##" are its first characters. "#  ## kept"
// has them further on and stays.
TEST(PostJoin, DoubleHashHeaderLinesAreDroppedAfterTheFirstSource) {
    std::string dir;
    Joined j = join_files({{"a.out", result_text(columns, {" 1"}, {"## first"})},
                           {"b.out", result_text(columns, {" 2"}, {"## second", "#  ## kept"})}},
                          {{"keep"}}, "joined.out", &dir);
    EXPECT_EQ(j.child.status, 0);
    std::vector<std::string> lines = split_lines(j.out);
    // The terms are, in order: 15 header and column lines of the first source, its data line, two
    // separating lines, 14 lines for the second source (15 less the dropped "## second"), its data
    // line and "# end". That makes 34, and the assertion guards the indexing below.
    ASSERT_EQ(lines.size(), 15u + 1u + 2u + 14u + 1u + 1u);
    EXPECT_EQ(lines[2], "## first");
    EXPECT_EQ(lines[20], "#  ## kept");
    EXPECT_EQ(lines[21], "# (line 5) value");
    EXPECT_EQ(lines[31], columns);
}

// The second source goes on after its "# end" with a template block: three comment lines, then
// points with an empty line between two groups. The points are data lines with a column missing
// and are padded like " 1".
TEST(PostJoin, TemplateCommentsAndEndLinesAreDroppedItsPointsPadded) {
    const std::string with_template = "# t\n# (tool) x\n" + std::string() +
                                      [] {
                                          std::string s;
                                          for (int k = 3; k <= 14; ++k) s += "# h\n";
                                          return s;
                                      }() +
                                      "# a b\n 1\n# end\n\n\n# Ad Hoc LODRIC template\n# (tool) y\n"
                                      "#  X X\n   ?  5\n   ?  6\n\n   ?  7\n   ?  8\n";
    std::string dir;
    Joined j = join_files({{"a.out", result_text("# a b c", {" 0"})}, {"b.out", with_template}}, {{"keep"}},
                          "joined.out", &dir);
    EXPECT_EQ(j.child.status, 0);
    // The source's own title "# t" is replaced by the title of the run, while its tool line is
    // kept and gets the suffix.
    std::string header2 = "# unit test\n# (tool) x - (JOINED File 2/2, \"" + dir + "/b.out\")\n";
    for (int k = 3; k <= 14; ++k) header2 += "# h\n";
    const std::string pad = "              ?";
    // The two empty lines before the template survive although "# end" and the comments around
    // them are dropped. The empty line between the point groups stays too, without padding.
    EXPECT_EQ(j.out, joined_header(1, 2, dir + "/a.out", "# a b c") + " 0\n\n\n" + header2 + "# a b\n 1" + pad +
                         "\n\n\n   ?  5" + pad + "\n   ?  6" + pad + "\n\n   ?  7" + pad + "\n   ?  8" + pad +
                         "\n# end\n");
}

// An empty source is not an error: the run ends with status 0 and the source still counts as file
// 1 of 2.
TEST(PostJoin, ASourceWithoutDataIsWarnedAndJoined) {
    std::string dir;
    Joined j = join_files({{"a.out", result_text(columns, {})}, {"b.out", result_text(columns, {" 2"})}},
                          {{"keep"}}, "joined.out", &dir);
    EXPECT_EQ(j.child.status, 0);
    EXPECT_EQ(j.child.err, progress2 + "\nTAVO Run Time Warning:      (           join[0])\n File \"" + dir +
                               "/a.out\" does not contain any data\n\n");
    // joined_header already ends the column line, so the two newlines after it are just the
    // separating empty lines.
    EXPECT_EQ(j.out, joined_header(1, 2, dir + "/a.out", columns) + "\n\n" +
                         joined_header(2, 2, dir + "/b.out", columns) + " 2\n# end\n");
}

// Instances 0 and 2 share x.out while instance 1 has y.out, so instance order and destination
// order differ. The files are numbered within their destination: c.out, opened as instance 2,
// becomes "File 2/2" of x.out, and b.out becomes "File 1/1" of y.out.
TEST(PostJoin, DestinationsAreKeptApart) {
    const TempFolder folder;
    const std::string& dir = folder.path();
    ChildResult r = run_in_child([&] {
        give_options({{"keep"}, {"keep"}, {"keep"}});
        simulator_index = 0;
        write_source(dir + "/a.out", result_text(columns, {" 1"}));
        write_source(dir + "/b.out", result_text(columns, {" 2"}));
        write_source(dir + "/c.out", result_text(columns, {" 3"}));
        post_join_open("lodric", (dir + "/a.out").c_str(), (dir + "/x.out").c_str(), 0);
        post_join_open("lodric", (dir + "/b.out").c_str(), (dir + "/y.out").c_str(), 1);
        post_join_open("lodric", (dir + "/c.out").c_str(), (dir + "/x.out").c_str(), 2);
        // Printed before any close, this shows the grouping made by the opens: two destinations,
        // with instances 0, 1 and 2 mapped to 0, 1 and 0.
        std::printf("%d %d %d %d|", join_destination_count, program_join_destination_of[0],
                    program_join_destination_of[1], program_join_destination_of[2]);
        // The second close of destination x (instance 2) does nothing.
        post_join_close("lodric", (dir + "/x.out").c_str(), 0);
        post_join_close("lodric", (dir + "/x.out").c_str(), 2);
        post_join_close("lodric", (dir + "/y.out").c_str(), 1);
        run_exit(0);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "2 0 1 0|");
    // Three closes give only two information lines, one per destination, so the repeated close of
    // x.out prints nothing.
    EXPECT_EQ(r.err,
              "\nTAVO Posts Information:     (           join[0]) Append 2 Files as requested"
              "\nTAVO Posts Information:     (           join[1]) Append 1 Files as requested");
    EXPECT_EQ(read_file(dir + "/x.out"), joined_header(1, 2, dir + "/a.out", columns) + " 1\n\n\n" +
                                             joined_header(2, 2, dir + "/c.out", columns) + " 3\n# end\n");
    EXPECT_EQ(read_file(dir + "/y.out"), joined_header(1, 1, dir + "/b.out", columns) + " 2\n# end\n");
}

// Lines longer than one read are handled whole: a long data line is padded
// once at its end, a long tool line gets its suffix once.
TEST(PostJoin, LongLinesStayWhole) {
    const std::string long_data = " 2" + std::string(5000, 'd');
    const std::string long_tool = "# (tool) " + std::string(3000, 't');
    std::string b = result_text("# a b", {long_data, " 3"});
    // The searched text must be the same as the tool line that result_text writes. If it were not
    // found, find would give npos and replace would throw std::out_of_range.
    b.replace(b.find("# (tool                ) lodric - frequency domain analysis"),
              std::string("# (tool                ) lodric - frequency domain analysis").size(), long_tool);
    std::string dir;
    Joined j = join_files({{"a.out", result_text("# a b c", {" 1"})}, {"b.out", b}}, {{"keep"}}, "joined.out", &dir);
    EXPECT_EQ(j.child.status, 0);
    std::vector<std::string> lines = split_lines(j.out);
    // 36 lines: 15 header and column lines plus one data line, two separators, 15 lines and two
    // data lines of the second source, and "# end". The second source starts at index 18, so its
    // tool line is 19 and its data begin at 33.
    ASSERT_EQ(lines.size(), 16u + 2u + 15u + 2u + 1u);
    EXPECT_EQ(lines[19], long_tool + " - (JOINED File 2/2, \"" + dir + "/b.out\")");
    EXPECT_EQ(lines[33], long_data + "              ?");
    EXPECT_EQ(lines[34], " 3              ?");
}

// A NUL byte is a byte of the line like any other: the line is copied whole,
// classified by its first byte that is not a blank, tab or newline, and
// padded once at its end; in a line longer than one read too.
TEST(PostJoin, LinesHoldingNulBytesAreCopiedWhole) {
    using namespace std::string_literals;
    // The s suffix keeps the full length of the literal; built from a plain character pointer, the
    // string would stop at the NUL and hold only " 1". The blank after \0 matters too, because a
    // digit there would be read as part of the octal escape.
    const std::string nul_inside = " 1\0 tail"s;
    const std::string nul_first = "\0 2"s;       // a data line, not an empty one
    const std::string nul_after_blanks = "  \0"s;  // so is this one
    const std::string long_nul = " 3"s + std::string(3000, 'd') + "\0"s + std::string(2500, 'e');
    const std::string a = result_text("# a b", {nul_inside, nul_first, nul_after_blanks});
    // This source has one column against the two of the reference, so its lines are padded, while
    // the lines of the first source are copied unchanged.
    const std::string b = result_text("# a", {long_nul, " 4"});
    std::string dir;
    Joined j = join_files({{"a.out", a}, {"b.out", b}}, {{"keep"}}, "joined.out", &dir);
    EXPECT_EQ(j.child.status, 0);
    EXPECT_EQ(j.child.err, progress2);
    const std::string pad = "              ?";
    EXPECT_EQ(j.out, joined_header(1, 2, dir + "/a.out", "# a b") + nul_inside + "\n" + nul_first + "\n" +
                         nul_after_blanks + "\n\n\n" + joined_header(2, 2, dir + "/b.out", "# a") + long_nul + pad +
                         "\n 4" + pad + "\n# end\n");
}

// A NUL byte in the tool line or a header line does not cut it either.
TEST(PostJoin, HeaderLinesHoldingNulBytesAreCopiedWhole) {
    using namespace std::string_literals;
    std::string a = result_text("# a b", {" 1"}, {"# (line 3)\0 after"s});
    const std::string tool = "# (tool                ) lodric - frequency domain analysis";
    // As in the long line test, the tool line is swapped inside the finished text, here for one
    // with a NUL in the middle.
    a.replace(a.find(tool), tool.size(), "# (tool)\0 x"s);
    std::string dir;
    Joined j = join_files({{"a.out", a}}, {{"keep"}}, "joined.out", &dir);
    EXPECT_EQ(j.child.status, 0);
    std::vector<std::string> lines = split_lines(j.out);
    ASSERT_GE(lines.size(), 3u);
    // The suffix comes after " x", the bytes behind the NUL, so the end of the line is taken from
    // its real length. A single source is numbered 1/1.
    EXPECT_EQ(lines[1], "# (tool)\0 x - (JOINED File 1/1, \""s + dir + "/a.out\")");
    EXPECT_EQ(lines[2], "# (line 3)\0 after"s);
}

TEST(PostJoin, ALastLineWithoutNewlineKeepsItsCharacters) {
    std::string b = result_text("# a b", {" 3"});
    // Cuts off "# end" and its newline and appends " 45", so the file ends in the middle of a
    // line.
    b = b.substr(0, b.size() - std::string("# end\n").size()) + " 45";
    std::string dir;
    Joined j = join_files({{"a.out", result_text("# a b c", {" 1"})}, {"b.out", b}}, {{"keep"}}, "joined.out", &dir);
    EXPECT_EQ(j.child.status, 0);
    std::vector<std::string> lines = split_lines(j.out);
    ASSERT_GE(lines.size(), 2u);
    // The 5 is kept although no newline follows it. The join pads the line and ends it, so that "#
    // end" starts on a line of its own.
    EXPECT_EQ(lines[lines.size() - 2], " 45              ?");
    EXPECT_EQ(lines.back(), "# end");
}

// A source that opens but cannot be read (a directory, on Linux) ends the
// run under the join's title; the destination gets no "# end".
TEST(PostJoin, ASourceThatCannotBeReadEndsTheRunWithoutAnEnd) {
    for (const int unreadable : {0, 1}) {  // which of the two sources is a directory
        SCOPED_TRACE(unreadable);
        const TempFolder folder;
        const std::string& dir = folder.path();
        const std::string names[] = {dir + "/a.out", dir + "/b.out"};
        const std::string dest = dir + "/joined.out";
        // Linux lets a directory be opened for reading, and only the read fails. This gets past
        // the open, which AMissingSourceEndsTheRunThroughTheIoManager covers, to the read error.
        ASSERT_EQ(mkdir(names[unreadable].c_str(), 0755), 0);
        const std::string readable = result_text(columns, {" 1"});
        ChildResult r = run_in_child([&] {
            give_options({});
            simulator_index = 0;
            // With the directory in first place, b.out is not created at all: the run ends on
            // a.out before the second source is needed.
            if (unreadable == 1) write_source(names[0], readable);
            for (int i = 0; i < 2; ++i) post_join_open("lodric", names[i].c_str(), dest.c_str(), i);
            run_phase = PHASE_CLOSE;
            // One close is enough, as it joins every source of the destination, and here it does
            // not return.
            post_join_close("lodric", dest.c_str(), 0);
        });
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, progress2 + closing_error("\nTAVO Run Time Error:        (join[0])\n Reading file \"" +
                                                   names[unreadable] +
                                                   "\" failed (Is a directory), stop at line #1\n"
                                                   " Copy in file \"" + dest + "\" is aborted.\n"));
        // The first source was joined whole before the second failed.
        const std::string before = unreadable == 1 ? joined_header(1, 2, names[0], columns) + " 1\n\n\n" : "";
        // With the directory first, nothing was copied and the destination holds only the abnormal
        // end. With it second, the whole first source and the two separating lines precede it.
        EXPECT_EQ(read_file(dest), before + "\n# abnormal end\n");
        // Without keep, the source joined whole before the failure stays too.
        if (unreadable == 1) {
            EXPECT_EQ(read_file(names[0]), readable);
        }
        EXPECT_TRUE(exists(names[unreadable]));
    }
}

TEST(PostJoin, AnInvalidOptionEndsTheRun) {
    const TempFolder folder;
    const std::string& dir = folder.path();
    ChildResult r = run_in_child([&] {
        // bogus is one of the keywords in the fixture's table, so its flag can be set, but it is
        // not among the three the join accepts. The valid keep beside it does not help.
        give_options({{"keep", "bogus"}});
        // The phase decides the last sentence of the error block, here the one about the 2nd part
        // of the initialization.
        run_phase = PHASE_INIT_2;
        post_join_open("lodric", (dir + "/a.out").c_str(), (dir + "/x.out").c_str(), 0);
        // Reached only if post_join_open returns. The empty r.out below shows that it does not.
        std::printf("not reached");
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "\nTAVO Run Time Error:        (join[0])\n Option is not valid\n"
              " Valid keywords are: (compact), (force) or (keep)\n\n"
              "\n\n ****  ERROR detected during the 2nd part of the initialization of the simulation.\n\n");
    // The destination was opened before the options were read.
    EXPECT_TRUE(exists(dir + "/x.out"));
}

TEST(PostJoin, ADelayedNodeLeftoverIsAccepted) {
    ChildResult r = run_in_child([&] {
        give_options({{"delayed_node"}});
        // No a.out exists here and none is needed, since a source is not opened until the close.
        // The count of 1 shows that the instance was registered.
        post_join_open("lodric", "a.out", "stdout", 0);
        std::printf("%d", join_destination_count);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "1");
}

TEST(PostJoin, AMissingSourceEndsTheRunThroughTheIoManager) {
    const TempFolder folder;
    const std::string& dir = folder.path();
    ChildResult r = run_in_child([&] {
        give_options({});
        simulator_index = 0;
        // The open succeeds although the file is missing. The error comes from the close, after
        // the progress line has been printed.
        post_join_open("lodric", (dir + "/missing.out").c_str(), (dir + "/x.out").c_str(), 0);
        run_phase = PHASE_CLOSE;
        post_join_close("lodric", (dir + "/x.out").c_str(), 0);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    // The title names the I/O manager on behalf of the join, which tells a failed open from the
    // read and header errors reported as (join[0]).
    EXPECT_EQ(r.err, "\nTAVO Posts Information:     (           join[0]) Append 1 Files as requested" +
                         closing_error("\nTAVO Run Time Error:        (I/O manager for join)\n Unable to open I/O file <" +
                                       dir + "/missing.out>\n"));
    // Ended as every failed copy ends it, though nothing was copied.
    EXPECT_EQ(read_file(dir + "/x.out"), "\n# abnormal end\n");
}

// A second source that the I/O manager refuses to open, for each of its
// reasons: under the manager's block, the destination ends after the first
// source as every failed copy ends it.
struct RefusedSourceCase {
    const char* name;
    std::string source;  // a name in the directory, or the process stream
    std::string detail;  // "%d" for the directory
};

// GoogleTest finds this function through the type's namespace and shows the case name instead of
// the raw bytes of the struct.
void PrintTo(const RefusedSourceCase& c, std::ostream* os) { *os << c.name; }

// Replaces each "%d" by the directory, searching again from the start after each replacement. The
// detail with JOINED.out and joined.out takes two rounds; "stdout" has no mark and comes back
// unchanged.
std::string in_dir(std::string text, const std::string& dir) {
    for (std::size_t at; (at = text.find("%d")) != std::string::npos;) text.replace(at, 2, dir);
    return text;
}

class PostJoinRefusedSource : public ::testing::TestWithParam<RefusedSourceCase> {};

// Only the first source is written. The second is refused for its name alone, when the close
// reaches it, so the first is already in the destination by then.
TEST_P(PostJoinRefusedSource, EndsTheDestinationAbnormally) {
    const RefusedSourceCase& c = GetParam();
    const TempFolder folder;
    const std::string& dir = folder.path();
    const std::string first = dir + "/a.out";
    const std::string second = in_dir(c.source, dir);
    const std::string dest = dir + "/joined.out";
    const std::string text = result_text(columns, {" 1"});
    ChildResult r = run_in_child([&] {
        give_options({});
        simulator_index = 0;
        write_source(first, text);
        post_join_open("lodric", first.c_str(), dest.c_str(), 0);
        post_join_open("lodric", second.c_str(), dest.c_str(), 1);
        run_phase = PHASE_CLOSE;
        post_join_close("lodric", dest.c_str(), 0);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, progress2 + closing_error("\nTAVO Run Time Error:        (I/O manager for join)\n" +
                                               in_dir(c.detail, dir)));
    // The two separating lines come before the refused open, so they stand between the first
    // source and the abnormal end.
    EXPECT_EQ(read_file(dest), joined_header(1, 2, first, columns) + " 1\n\n\n" + "\n# abnormal end\n");
    // No keep is set, yet the source is still there: deletion does not happen when the join fails.
    EXPECT_EQ(read_file(first), text);
}

// The first two names clash with the destination, which is still open for writing; JOINED.out is
// refused even where the file system tells upper from lower case. The third is a stream that
// cannot be read. The lambda makes the case name part of the test name, so names must be unique
// and hold no blanks.
INSTANTIATE_TEST_SUITE_P(
    Table, PostJoinRefusedSource,
    ::testing::Values(RefusedSourceCase{"TheDestinationItself", "%d/joined.out",
                                        " I/O stream <%d/joined.out> cannot be opened twice\n"},
                      RefusedSourceCase{"TheDestinationInOtherCase", "%d/JOINED.out",
                                        "\n Collision between I/O streams in a case-insensitive context:"
                                        " <%d/JOINED.out> and <%d/joined.out>\n\n"},
                      RefusedSourceCase{"TheStandardOutput", "stdout",
                                        " Standard I/O stream <stdout> cannot be opened for read\n"}),
    [](const ::testing::TestParamInfo<RefusedSourceCase>& info) { return std::string(info.param.name); });

}  // namespace
