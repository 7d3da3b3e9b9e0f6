// The log file: its name, creation and end banners, the reports that reach it, and the form without a log.
#include "tavo_logfile.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Resource/command.h"
#include "Resource/exit.h"
#include "Resource/fprintf.h"
#include "Resource/io.h"
#include "Resource/read.h"
#include "program.h"
#include "support/capture.h"
#include "support/strace.h"
#include "support/temp_folder.h"

namespace {

// Builds the creation banner that the tests compare with unit.log byte for byte. Each title line
// must come with its own " ****  " prefix and line end, since only the frame is added here. The
// tests open and close the log in a child process that has first moved into a temporary folder, so
// the global log stream and the file stay out of other tests; the parent reads the file once the
// child has ended.
std::string creation(const std::string& title_lines) {
    return "\n ****\n ****\n ****  TAVO Log File, Created Thu Jan  1 00:00:00 2026 by designer\n ****\n ****\n\n"
           " ****\n" +
           title_lines +
           " ****\n\n ****\n"
           " ****  TAVO and Code Sources :                      ****\n"
           "       <-  unit.tmp" + std::string(28, ' ') + "    " + " ****\n"
           "       ->  unit.cpp" + std::string(28, ' ') + "    " + " ****\n"
           " ****\n\n";
}

const std::string ending =
    "\n ****\n ****\n ****  End of TAVO Log File  ********************** ****\n ****\n ****\n";
// The name fills a field of 25 columns from the right: 17 spaces and the 8 characters of unit.log.
// Of the three line ends, the first closes the line and the other two come from a print of their
// own.
const std::string ready = "\n ****  LOG File Ready   : " + std::string(17, ' ') + "unit.log ****\n\n\n";

TEST(LogFile, NameIsTheNetlistsWithLog) { EXPECT_STREQ(tavo_logfile_name(), "unit.log"); }

// Follows one log from opening to closing and checks all three places it shows: the file, standard
// error and the registry of streams.
TEST(LogFile, BannersReportsAndClosing) {
    const TempFolder folder;
    const std::string& dir = folder.path();
    ChildResult r = run_in_child([&] {
        // A child that can't enter the folder leaves with a status of its own, so it isn't taken
        // for a failure of the log.
        if (chdir(dir.c_str()) != 0) _exit(3);
        tavo_logfile_banner_in_form(1, OPEN_WRITE);
        // Goes to both streams, so "report 7" is expected in the log as well as on standard error;
        // the plain fputs after it must be missing from the log.
        f2printf(stderr, log_stream, "report %d\n", 7);
        std::fputs("error block\n", stderr);
        tavo_logfile_banner_in_form(1, CLOSE);
        std::printf("%d\n", log_stream == nullptr);
        // The log is the entry registered last, and it is still there after the close, marked as
        // output only.
        const IoStreamEntry* e = io_registry_entry(io_registry_count() - 1);
        std::printf("%s %d %d\n", e->name, e->used_as_input, e->used_as_output);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "1\nunit.log 0 1\n");
    // The two leading line ends are what opening the log prints on standard error.
    EXPECT_EQ(r.err, "\n\nreport 7\nerror block\n" + ready);
    EXPECT_EQ(read_file(dir + "/unit.log"), creation(" ****  unit test\n") + "report 7\n" + ending);
}

TEST(LogFile, AFailedReadyLineEndsTheRunWithStatusOne) {
    const TempFolder folder;
    const std::string& dir = folder.path();
    ChildResult r = run_in_child([&] {
        if (chdir(dir.c_str()) != 0) _exit(3);
        tavo_logfile_banner_in_form(1, OPEN_WRITE);
        // Each write to /dev/full fails for lack of space. Standard error is switched only after
        // the log is open, so the first print to fail is the one at the close.
        int full = open("/dev/full", O_WRONLY);
        if (full < 0 || dup2(full, 2) < 0) _exit(4);
        tavo_logfile_banner_in_form(1, CLOSE);
        _exit(0);  // reached only when the failed line went unseen
    });
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    // The end banner is complete although the run failed: it is in the file before the ready line
    // is tried.
    EXPECT_EQ(read_file(dir + "/unit.log"), creation(" ****  unit test\n") + ending);
}

// The ready line and the line ends after it are two checked prints, each a
// write of its own on the unbuffered standard error: either one failed ends
// the run at once, after what reached the stream before it.
TEST(LogFile, EitherWriteAfterTheCloseThatFailsEndsTheRunAtIt) {
    // Cuts the two line ends of the second print and leaves the ready line with its own.
    const std::string ready_line = ready.substr(0, ready.size() - 2);
    // Two reports are expected for one failed write: the print's own, then the one of the exit
    // code, which finds the stream in error when it flushes.
    const std::string failure =
        "\nTAVO Run Time Error:        (f1print)\n writing in I/O was not successful\n"
        "\nTAVO Run Time Error:        (exit) flushing data from I/O buffers was not successful\n\n"
        "\n\n ****  ERROR detected \n\n";
    const struct {
        // Number of the write that fails, counted from 1. With 1 the file holds only the failure
        // text; with 2 the ready line stands before it.
        int write;
        std::string err;
    } cases[] = {{1, failure}, {2, ready_line + failure}};
    for (const auto& c : cases) {
        SCOPED_TRACE("write " + std::to_string(c.write) + " failed");
        const TempFolder folder;
        const std::string& dir = folder.path();
        ChildResult r = run_in_child([&] {
            if (chdir(dir.c_str()) != 0) _exit(3);
            tavo_logfile_banner_in_form(1, OPEN_WRITE);
            int file = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (file < 0 || dup2(file, 2) < 0) _exit(4);
            // Only the write with this number fails, so the error reports after it still reach
            // err.txt. The file replaces standard error after the log was opened, which keeps the
            // opening's line ends out of the count.
            fail_system_calls(dir + "/err.txt", {"write:error=EIO:when=" + std::to_string(c.write)});
            tavo_logfile_banner_in_form(1, CLOSE);
            _exit(0);  // reached only when the failed write went unseen
        });
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(read_file(dir + "/err.txt"), c.err);
        EXPECT_EQ(read_file(dir + "/unit.log"), creation(" ****  unit test\n") + ending);
    }
}

TEST(LogFile, TitleLinesSplitAsInTheTitleBanner) {
    const TempFolder folder;
    const std::string& dir = folder.path();
    ChildResult r = run_in_child([&] {
        if (chdir(dir.c_str()) != 0) _exit(3);
        // Holds both kinds of break, a backslash followed by n and a real newline, and gives three
        // lines. The newline at the end adds no empty fourth one, and %s must come out as it is,
        // not be read as a format.
        std::strcpy(netlist_title, "one\\ntwo\n%s\n");
        tavo_logfile_banner_in_form(1, OPEN_WRITE);
        tavo_logfile_banner_in_form(1, CLOSE);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(dir + "/unit.log"), creation(" ****  one\n ****  two\n ****  %s\n") + ending);
}

TEST(LogFile, AppendKeepsWhatTheFileHeld) {
    const TempFolder folder;
    const std::string& dir = folder.path();
    {
        std::FILE* f = std::fopen((dir + "/unit.log").c_str(), "w");
        std::fputs("before\n", f);
        std::fclose(f);
    }
    ChildResult r = run_in_child([&] {
        if (chdir(dir.c_str()) != 0) _exit(3);
        // The banner is added behind the old text; with OPEN_WRITE the line "before" would be
        // lost.
        tavo_logfile_banner_in_form(1, OPEN_APPEND);
        tavo_logfile_banner_in_form(1, CLOSE);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(dir + "/unit.log"), "before\n" + creation(" ****  unit test\n") + ending);
}

TEST(LogFile, EndOfInputWarningStandsInTheLogBeforeItsEnd) {
    const TempFolder folder;
    const std::string& dir = folder.path();
    ChildResult r = run_in_child([&] {
        if (chdir(dir.c_str()) != 0) _exit(3);
        // Handlers run in reverse order of registration. The close is registered first so that it
        // runs last, while the log is still open for the warning.
        tavo_atexit([] { tavo_logfile_banner_in_form(1, CLOSE); });
        tavo_logfile_banner_in_form(1, OPEN_WRITE);
        // The loop number that the warning quotes.
        read_eof_loop = 37;
        tavo_atexit(_read_eof_msg);
        run_exit(1);
    });
    const std::string warning =
        "\nTAVO Run Time Warning:      (      reading file)\n"
        " The end of an input file was reached at loop 37 of the simulation.\n\n";
    EXPECT_EQ(r.status, 1);
    // The error notice comes before the warning because run_exit prints it ahead of the handlers.
    // It goes to standard error only: the log holds the warning but not the notice.
    EXPECT_EQ(r.err, "\n\n\n\n ****  ERROR detected \n\n" + warning + ready);
    EXPECT_EQ(read_file(dir + "/unit.log"), creation(" ****  unit test\n") + warning + ending);
}

// The brackets mark off the calls on standard error, so that the expected text shows which group
// printed something.
TEST(LogFile, OtherCommandsAndTheFormWithoutALog) {
    const TempFolder folder;
    const std::string& dir = folder.path();
    ChildResult r = run_in_child([&] {
        if (chdir(dir.c_str()) != 0) _exit(3);
        std::fputs("[", stderr);
        tavo_logfile_banner_in_form(1, 2);
        tavo_logfile_banner_in_form(1, CLOSE);  // nothing open: nothing to end
        std::fputs("][", stderr);
        for (int command : {CLOSE, OPEN_WRITE, OPEN_APPEND}) tavo_logfile_banner_in_form(0, command);
        std::fputs("][", stderr);
        // The one call here that prints: without a log, this command still gives the two line
        // ends.
        tavo_logfile_banner_in_form(0, 2);
        std::fputs("][", stderr);
        tavo_logfile_banner(OPEN_WRITE);  // the unit tests' program keeps no log
        std::fputs("]", stderr);
        std::printf("%d\n", log_stream == nullptr);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "1\n");
    EXPECT_EQ(r.err, "[][][\n\n][]");
    EXPECT_EQ(read_file(dir + "/unit.log"), "");
}

}  // namespace
