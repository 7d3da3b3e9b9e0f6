// The full I/O manager: registry, opens and closes, create, rewind, delete, query, debug, purge, refusals.
#include "Resource/io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Resource/exit.h"
#include "Resource/simulator.h"
#include "support/capture.h"
#include "io_fixture.h"

using namespace io_test;

namespace {

// Checks io_manager by what a run leaves behind: its exit status, its output and its files. Test
// bodies run in a child process, usually inside the scratch folder, so a command that ends the run
// ends only the child, and the registry starts empty for each body. Bodies print return codes and
// describe(i), whose fields are name, mode, read flag, written flag and open or closed; the parent
// then compares that text and the files. Refusals share one parameterized test, fed by a table of
// bodies with the owner and message each must produce.
class IoManager : public InScratchFolder {
protected:
    // Prepares a file from the parent before the child starts. A failed ASSERT_NE returns from
    // this helper only, so the calling test would still go on to run its child.
    void write(const std::string& name, const std::string& text) const {
        std::FILE* f = std::fopen(path(name).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
};

int io(unsigned int command, std::FILE** stream, const char* name, const char* extension = ".out",
       const char* owner = "fft") {
    return io_manager(command, stream, name, extension, owner);
}

TEST_F(IoManager, OpenWriteAddsTheExtensionAndCloseKeepsTheEntry) {
    ChildResult r = in_dir([] {
        std::FILE* s = nullptr;
        say(std::to_string(explicit_output));
        // OPEN_WRITE returns 4, the same mode that the entry then stores, and it turns
        // explicit_output from 0 to 1. Opening for read leaves that flag at 0.
        say(std::to_string(io(OPEN_WRITE, &s, "results")));
        std::fputs("data\n", s);
        say(std::to_string(explicit_output) + " " + describe(0));
        // CLOSE returns 1, which is also the mode of a closed entry, and nulls the caller's
        // pointer. The entry stays, so the QUERY below, which needs no stream, still answers 1.
        int closed = io(CLOSE, &s, "results");
        say(std::to_string(closed) + (s ? " set" : " cleared"));
        say(describe(0) + " " + std::to_string(io_registry_count()));
        say(std::to_string(io(QUERY, nullptr, "results")));
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "0\n4\n1 results.out 4 0 1 open\n1 cleared\nresults.out 1 0 1 closed 1\n1\n");
    EXPECT_EQ(read_file(path("results.out")), "data\n");
}

TEST_F(IoManager, EveryOpenModeReachesTheFile) {
    write("in.txt", "line\n");
    ChildResult r = in_dir([] {
        std::FILE* s = nullptr;
        int mode = io(OPEN_READ_BINARY, &s, "in.txt");
        say(std::to_string(mode) + " " + std::to_string(explicit_output) + " " + describe(0));
        char line[16] = {};
        // The text read keeps its own newline and say adds another, hence the blank line in the
        // expected output.
        say(std::fgets(line, sizeof line, s) ? line : "nothing");
        io(CLOSE, &s, "in.txt");
        // The three opens must build on each other: the write starts b.out with "1" and the two
        // appends add "2" and "3", so an append that truncated would lose digits from "123". They
        // share one entry, at index 1 after in.txt.
        say(std::to_string(io(OPEN_WRITE_BINARY, &s, "b")));
        std::fputs("1", s);
        io(CLOSE, &s, "b");
        say(std::to_string(io(OPEN_APPEND, &s, "b")));
        std::fputs("2", s);
        io(CLOSE, &s, "b");
        say(std::to_string(io(OPEN_APPEND_BINARY, &s, "b")));
        std::fputs("3", s);
        io(CLOSE, &s, "b");
        say(describe(1));
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "3 0 in.txt 3 1 0 open\nline\n\n5\n6\n7\nb.out 1 0 1 closed\n");
    EXPECT_EQ(read_file(path("b.out")), "123");
}

TEST_F(IoManager, ProcessStreamsAreHandedOutAndNeverClosed) {
    ChildResult r = in_dir([] {
        std::FILE* s = nullptr;
        // The names stdout, stderr and stdin take no extension and yield the process's own
        // streams, yet they get registry entries with modes and flags like files.
        int mode = io(OPEN_WRITE, &s, "stdout");
        say(std::to_string(mode) + (s == stdout ? " stdout" : " other"));
        say(std::to_string(explicit_output) + " " + describe(0));
        // Only the entry changes to closed. The next say still has to reach the parent through
        // stdout, which proves that the real stream survived; the later write to stderr proves the
        // same there.
        io(CLOSE, &s, "stdout");
        say("after close " + describe(0));
        io(OPEN_APPEND, &s, "stderr");
        say(std::string(s == stderr ? "stderr" : "other") + " " + describe(1));
        io(CLOSE, &s, "stderr");
        std::fputs("still open\n", stderr);
        mode = io(OPEN_READ, &s, "stdin");
        say(std::to_string(mode) + (s == stdin ? " stdin" : " other"));
        io(CLOSE, &s, "stdin");
        say(describe(2));
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "4 stdout\n1 stdout 4 0 1 open\nafter close stdout 1 0 1 closed\nstderr stderr 6 0 1 open\n"
              "2 stdin\nstdin 1 1 0 closed\n");
    EXPECT_EQ(r.err, "still open\n");
    // A file with either name would mean that the manager had opened the name as a path instead of
    // recognising it.
    EXPECT_FALSE(exists(path("stdout")));
    EXPECT_FALSE(exists(path("stdout.out")));
    EXPECT_FALSE(exists(path("stderr.out")));
}

TEST_F(IoManager, ReopeningAfterCloseReusesTheEntryAndKeepsBothFlags) {
    ChildResult r = in_dir([] {
        std::FILE* s = nullptr;
        io(OPEN_WRITE, &s, "a");
        std::fputs("x", s);
        io(CLOSE, &s, "a");
        // The read flag is added to the written flag left by the first open, giving "2 1 1". The
        // flags record the whole use of the file in this run, not just its current mode.
        int mode = io(OPEN_READ, &s, "a");
        say(std::to_string(mode) + " " + describe(0));
        io(CLOSE, &s, "a");
        // "a.out" resolves to the same entry as "a" because no second extension is added, so the
        // count stays 1.
        mode = io(OPEN_APPEND, &s, "a.out");
        say(std::to_string(mode) + " " + describe(0));
        say(std::to_string(io_registry_count()));
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "2 a.out 2 1 1 open\n6 a.out 6 1 1 open\n1\n");
}

TEST_F(IoManager, CreateLeavesAnEmptyClosedFile) {
    write("c.out", "old content");
    ChildResult r = in_dir([] {
        // A non-null dummy pointer shows that CREATE itself clears the handle. It is never
        // dereferenced.
        std::FILE* s = reinterpret_cast<std::FILE*>(1);
        int result = io(CREATE, &s, "c");
        say(std::to_string(result) + (s ? " set" : " cleared") + " " + describe(0) + " " +
            std::to_string(explicit_output));
        // This open would be refused as a second one if CREATE had left the entry open.
        say(std::to_string(io(OPEN_WRITE, &s, "c")));
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "10 cleared c.out 1 0 1 closed 1\n4\n");
    EXPECT_EQ(read_file(path("c.out")), "");
}

TEST_F(IoManager, DeleteRemovesOnlyFilesThisRunWrote) {
    write("in.txt", "keep");
    ChildResult r = in_dir([] {
        std::FILE* s = nullptr;
        io(OPEN_WRITE, &s, "w");
        io(CLOSE, &s, "w");
        // Deleting returns 13, stores it as the mode and clears both use flags, so the entry
        // remains as a record of the deletion.
        int result = io(DELETE, &s, "w");
        say(std::to_string(result) + " " + describe(0));
        // Repeating the delete is accepted and again gives 13, although the file is already gone;
        // QUERY reports the same mode.
        result = io(DELETE, &s, "w");
        say(std::to_string(result) + " " + std::to_string(io(QUERY, &s, "w")));
        // A deleted entry can be opened again: slot 0 goes back to mode 4 with the written flag
        // set. This is why w.out exists at the end.
        result = io(OPEN_WRITE, &s, "w");
        say(std::to_string(result) + " " + describe(0));
        io(CLOSE, &s, "w");
        io(OPEN_READ, &s, "in.txt");
        say(std::to_string(io(DELETE, &s, "in.txt")));  // open, but only read: left alone
        io(CLOSE, &s, "in.txt");
        // For a file that was only read, DELETE does nothing and returns the current mode: 2 above
        // while open, 1 here once closed.
        result = io(DELETE, &s, "in.txt");
        say(std::to_string(result) + " " + describe(1));
        // Standard streams are ignored with a result of 0 and are not registered, so the count
        // stays at the two files.
        result = io(DELETE, &s, "stdout");
        int second = io(DELETE, &s, "stdin");
        say(std::to_string(result) + " " + std::to_string(second) + " " + std::to_string(io_registry_count()));
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "13 w.out 13 0 0 closed\n13 13\n4 w.out 4 0 1 open\n2\n1 in.txt 1 1 0 closed\n0 0 2\n");
    EXPECT_TRUE(exists(path("w.out")));
    EXPECT_EQ(read_file(path("in.txt")), "keep");
}

TEST_F(IoManager, DeleteOfAClosedWrittenFileRemovesIt) {
    ChildResult r = in_dir([] {
        std::FILE* s = nullptr;
        io(OPEN_WRITE, &s, "gone");
        io(CLOSE, &s, "gone");
    });
    ASSERT_TRUE(exists(path("gone.out")));
    // A second child starts with no record of the first one's write. Its own append sets the
    // written flag, and that is what allows the delete.
    r = in_dir([] {
        std::FILE* s = nullptr;
        io(OPEN_APPEND, &s, "gone");
        io(CLOSE, &s, "gone");
        say(std::to_string(io(DELETE, &s, "gone")));
    });
    EXPECT_EQ(r.out, "13\n");
    EXPECT_FALSE(exists(path("gone.out")));
}

TEST_F(IoManager, RewindStartsTheFileAgainAndKeepsTheMode) {
    write("r.txt", "xy");
    ChildResult r = in_dir([] {
        std::FILE* s = nullptr;
        io(OPEN_READ, &s, "r.txt");
        int first = std::fgetc(s);
        // Reads past "x" to the end of "xy", so getting "x" again after the rewind proves that the
        // position moved.
        std::fgetc(s);
        int mode = io(REWIND, &s, "r.txt");
        say(std::string(1, static_cast<char>(first)) + " " + std::to_string(mode) + " " +
            std::string(1, static_cast<char>(std::fgetc(s))));
        std::FILE* w = nullptr;
        io(OPEN_APPEND, &w, "w");
        // Rewinding does not turn an append into a plain write: the result and the stored mode
        // both stay 6.
        mode = io(REWIND, &w, "w");
        say(std::to_string(mode) + " " + describe(1));
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "x 2 x\n6 w.out 6 0 1 open\n");
}

TEST_F(IoManager, QueryOfAnUnknownNameIsZeroWithoutError) {
    ChildResult r = in_dir([] {
        // The count of 0 shows that asking about a name does not register it.
        say(std::to_string(io(QUERY, nullptr, "ghost")) + " " + std::to_string(io_registry_count()));
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "0 0\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(IoManager, DebugDescribesTheStream) {
    write("in.txt", "");
    ChildResult r = in_dir([] {
        // This value appears after the arrow in each header, so it must be set before the first
        // DEBUG.
        simulator_index = 1234.0L;
        std::FILE* s = nullptr;
        // DEBUG returns its own code, 15, even for an unregistered name, and writes the
        // description to stderr. It does not end the run.
        int result = io(DEBUG, &s, "ghost");
        io(OPEN_WRITE, &s, "w");
        io(DEBUG, &s, "w", ".out", "histoval");
        io(CLOSE, &s, "w");
        io(OPEN_READ, &s, "w");
        io(CLOSE, &s, "w");
        // By now w.out has been written and read, so both uses are listed, with mode <1> because
        // it is closed.
        io(DEBUG, &s, "w");
        io(OPEN_READ, &s, "in.txt");
        io(DEBUG, &s, "in.txt", "", "dpwl");
        io(CLOSE, &s, "in.txt");
        io(DELETE, &s, "w");
        // A label longer than its column is printed in full and pushes the arrow to the right.
        // Deletion replaces the usual line about use and mode.
        io(DEBUG, &s, "w", ".out", "a_long_owner_label_x");
        say(std::to_string(result));
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "15\n");
    EXPECT_EQ(r.err,
              "\nTAVO Debug Information:     (I/O stream        )          ghost.out for fft                <-  1234\n"
              " This stream has not been registered\n"
              "\nTAVO Debug Information:     (I/O stream        )              w.out for histoval           <-  1234\n"
              " This stream, used as output, is currently in mode <4>\n"
              "\nTAVO Debug Information:     (I/O stream        )              w.out for fft                <-  1234\n"
              " This stream, used as input, used as output, is currently in mode <1>\n"
              "\nTAVO Debug Information:     (I/O stream        )             in.txt for dpwl               <-  1234\n"
              " This stream, used as input, is currently in mode <2>\n"
              "\nTAVO Debug Information:     (I/O stream        )              w.out for a_long_owner_label_x <-  1234\n"
              " This stream has been deleted\n");
}

TEST_F(IoManager, PurgeKeepsOnlyOpenStreamsInOrder) {
    write("d.txt", "");
    ChildResult r = in_dir([] {
        std::FILE *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr, *o = nullptr, *e = nullptr;
        io(OPEN_WRITE, &a, "a");
        // Six entries are registered before the purge. B.out is closed and c.out deleted, so these
        // two go and the other four close up in their original order.
        io(OPEN_WRITE, &b, "B");
        io(CLOSE, &b, "B");
        io(OPEN_WRITE, &c, "c");
        io(CLOSE, &c, "c");
        io(DELETE, &c, "c");
        io(OPEN_READ, &d, "d.txt");
        io(OPEN_WRITE, &o, "stdout");
        io(OPEN_APPEND, &e, "e");
        // FREE works without a stream or a name, whereas QUERY with a null name is refused.
        int result = io_manager(FREE, nullptr, nullptr, nullptr, "end");
        say(std::to_string(result) + " " + std::to_string(io_registry_count()));
        for (int i = 0; i < 5; ++i) say(describe(i));
        // The purge must leave open handles usable: this text goes through the pointer obtained
        // before it.
        std::fputs("kept\n", a);
        result = io(QUERY, nullptr, "B");
        // With B.out still registered, b.out would be refused as a case-insensitive collision. The
        // purge forgot it, so the new name takes index 4, the first free slot.
        int reopened = io(OPEN_WRITE, &b, "b");
        say(std::to_string(result) + " " + std::to_string(reopened) + " " + describe(4));
        io(CLOSE, &a, "a");
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "12 4\na.out 4 0 1 open\nd.txt 2 1 0 open\nstdout 4 0 1 open\ne.out 6 0 1 open\nnone\n"
              "0 4 b.out 4 0 1 open\n");
    EXPECT_EQ(read_file(path("a.out")), "kept\n");
}

TEST_F(IoManager, The63rdNameEndsTheRunBeforeAnyFileIsMade) {
    ChildResult r = in_dir([] {
        std::FILE* s = nullptr;
        // Closing does not free a slot, so f0 to f61 fill 62 entries even though only one file is
        // open at a time.
        for (int i = 0; i < 62; ++i) {
            std::string name = "f" + std::to_string(i);
            io(OPEN_WRITE, &s, name.c_str());
            io(CLOSE, &s, name.c_str());
        }
        say(std::to_string(io_registry_count()) + " " + describe(61));
        say(std::to_string(io(OPEN_WRITE, &s, "f0")));  // a registered name still opens
        io(CLOSE, &s, "f0");
        // The 63rd name is refused while being registered, before the file is opened, so no
        // f62.out is left on disk.
        io(OPEN_WRITE, &s, "f62");
        say("not reached");
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "62 f61.out 1 0 1 closed\n4\n");
    EXPECT_EQ(r.err,
              refusal("fft", " Internal arrays overflow (max = 63 I/O) while registering I/O stream <f62.out>\n"));
    EXPECT_TRUE(exists(path("f61.out")));
    EXPECT_FALSE(exists(path("f62.out")));
}

TEST_F(IoManager, LongNamesOpenWithinTheLimit) {
    ChildResult r = in_dir([] {
        std::FILE* s = nullptr;
        // The stored name is limited to 255 characters. The base is cut rather than the extension:
        // 251 letters plus the four of ".out" make 255.
        std::string name(300, 'n');
        io(OPEN_WRITE, &s, name.c_str());
        say(std::to_string(std::string(io_registry_entry(0)->name).size()));
        io(CLOSE, &s, name.c_str());
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "255\n");
    EXPECT_TRUE(exists(path(std::string(251, 'n') + ".out")));
}

// Kept at namespace scope because the exit handlers below capture nothing, yet must see whether
// the manager cleared this pointer.
std::FILE* closing = nullptr;

TEST_F(IoManager, AFailedCloseLeavesNoHandleToTheLostStream) {
    ChildResult r = in_dir([] {
        io(OPEN_WRITE, &closing, "lost");
        // The stream still looks open to the manager, but fclose will fail on the missing
        // descriptor.
        close(fileno(closing));  // the descriptor goes away behind the stream
        // Runs while the refusal is ending the child, so it sees the state that other exit
        // handlers would: the entry is already closed and the pointer null, although the mode is
        // still 4 because the close did not complete.
        tavo_atexit([] { say(describe(0) + (closing ? " handle" : " no handle")); });
        io(CLOSE, &closing, "lost");
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "lost.out 4 0 1 closed no handle\n");
    EXPECT_EQ(r.err, refusal("fft", " Unable to close I/O stream <lost.out>\n"));
}

// A flush that failed (the buffer filled in a print that nobody checks)
// dropped its bytes and left only the stream's error indicator: the close
// itself would succeed on a file that lacks them.
TEST_F(IoManager, AWriteLostBeforeTheCloseFailsItAndLeavesNoHandle) {
    ChildResult r = in_dir([] {
        io(OPEN_WRITE, &closing, "/dev/full", "");
        std::fputs("lost", closing);
        // /dev/full rejects the data when it is flushed. Status 98 marks a setup that did not fail
        // as intended, distinct from the refusal's status 1.
        if (std::fflush(closing) == 0) _exit(98);
        tavo_atexit([] { say(describe(0) + (closing ? " handle" : " no handle")); });
        io(CLOSE, &closing, "/dev/full", "");
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "/dev/full 4 0 1 closed no handle\n");
    EXPECT_EQ(r.err, refusal("fft", " Unable to close I/O stream </dev/full>\n"));
}

// A stream read after a failed read keeps the error indicator too, but its
// reader reports that read; a process stream is never closed, and the exit
// checks the standard streams itself.
TEST_F(IoManager, TheErrorOfAReadOrProcessStreamDoesNotFailTheClose) {
    ASSERT_EQ(mkdir(path("folder.in").c_str(), 0755), 0);
    ChildResult r = in_dir(
        [] {
            std::FILE* s = nullptr;
            io(OPEN_READ, &s, "folder.in", "", "dpwl");
            std::fgetc(s);  // a folder opens, but reading it fails
            // Stdout points at /dev/full in this test, so results are reported on stderr instead.
            std::fputs(std::ferror(s) ? "read failed\n" : "read\n", stderr);
            int closed = io(CLOSE, &s, "folder.in", "", "dpwl");
            std::fputs((std::to_string(closed) + " " + describe(0) + "\n").c_str(), stderr);
            io(OPEN_WRITE, &s, "stdout");
            std::fputs("lost", s);
            std::fputs(std::fflush(s) != 0 ? "flush failed\n" : "flushed\n", stderr);
            // Returns 1 despite the failed flush, since the entry for stdout is only marked
            // closed. The same indicator on a written file would end the run.
            closed = io(CLOSE, &s, "stdout");
            std::fputs((std::to_string(closed) + " " + describe(1) + "\n").c_str(), stderr);
        },
        ToPath{"/dev/full"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "read failed\n1 folder.in 1 1 0 closed\nflush failed\n1 stdout 1 0 1 closed\n");
}

TEST_F(IoManager, AFailedFlushIsReportedFirst) {
    ChildResult r = run_in_child(
        [] {
            // Leaves unflushed text in the buffer, so the manager's own flush is the first to hit
            // the full device.
            std::fputs("pending", stdout);
            // QUERY of an unknown name would otherwise return 0, so the failure shows that the
            // flush comes before the command is handled. The exit then reports its own flush
            // failure after the manager's message.
            io(QUERY, nullptr, "x");
        },
        ChildOptions().stdout_to(ToPath{"/dev/full"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "\nTAVO Run Time Error:        (I/O manager for fft)\n"
              " flushing data from buffers I/O was not successful\n"
              "\nTAVO Run Time Error:        (exit) flushing data from I/O buffers was not successful\n\n"
              "\n\n ****  ERROR detected \n\n");
}

// A refused request: what the child does, the owner it names and the detail text.
struct RefusalCase {
    // Becomes the test name; an empty label is replaced by a numbered one when the suite is
    // instantiated.
    const char* label;
    std::function<void()> body;
    // The owner passed with the refused call, not with an earlier one: in OpenTwice "fft" opens
    // the file, but the message names "join".
    std::string owner;
    std::string detail;
};

// The bodies run long after refusal_cases has returned, so the handle they share cannot be one of
// its locals. Changes made in a child do not reach the next case.
std::FILE* handle = nullptr;

std::vector<RefusalCase> refusal_cases() {
    const std::string missing = " I/O stream name is missing\n";
    std::vector<RefusalCase> cases = {
        {"ReadStdout", [] { io(OPEN_READ, &handle, "stdout"); }, "fft",
         " Standard I/O stream <stdout> cannot be opened for read\n"},
        {"ReadBinaryStderr", [] { io(OPEN_READ_BINARY, &handle, "stderr", ".log", "log file"); }, "log file",
         " Standard I/O stream <stderr> cannot be opened for read\n"},
        {"WriteStdin", [] { io(OPEN_WRITE, &handle, "stdin"); }, "fft",
         " Standard Input <stdin> cannot be opened for write\n"},
        {"CreateStdin", [] { io(CREATE, &handle, "stdin"); }, "fft",
         " Standard Input <stdin> cannot be opened for write\n"},
        {"AppendBinaryStdin", [] { io(OPEN_APPEND_BINARY, &handle, "stdin"); }, "fft",
         " Standard Input <stdin> cannot be opened for write\n"},
        {"OpenTwice", [] { io(OPEN_WRITE, &handle, "a"); io(OPEN_READ, &handle, "a.out", "", "join"); }, "join",
         " I/O stream <a.out> cannot be opened twice\n"},
        {"OpenStdoutTwice", [] { io(OPEN_WRITE, &handle, "stdout"); io(OPEN_WRITE, &handle, "stdout"); }, "fft",
         " I/O stream <stdout> cannot be opened twice\n"},
        {"CreateWhileOpen", [] { io(OPEN_WRITE, &handle, "a"); io(CREATE, &handle, "a"); }, "fft",
         " I/O stream <a.out> cannot be opened twice\n"},
        {"ReadMissingFile", [] { io(OPEN_READ, &handle, "missing.txt", "", "dpwl"); }, "dpwl",
         " Unable to open I/O file <missing.txt>\n"},
        {"WriteIntoMissingDirectory", [] { io(OPEN_WRITE, &handle, "no/such/x"); }, "fft",
         " Unable to open I/O file <no/such/x.out>\n"},
        {"CloseUnregistered", [] { io(CLOSE, &handle, "ghost"); }, "fft",
         " I/O stream <ghost.out> cannot be closed as it has not been registered\n"},
        {"CloseTwice", [] { io(OPEN_WRITE, &handle, "a"); io(CLOSE, &handle, "a"); io(CLOSE, &handle, "a"); },
         "fft", " I/O stream <a.out> is already closed\n"},
        {"CloseDeleted",
         [] {
             io(OPEN_WRITE, &handle, "a");
             io(CLOSE, &handle, "a");
             // The deleted entry stays registered, so this close is reported as already closed
             // rather than as not registered.
             io(DELETE, &handle, "a");
             io(CLOSE, &handle, "a");
         },
         "fft", " I/O stream <a.out> is already closed\n"},
        {"CloseAfterALostAppend",
         [] {
             // Binary append sets the written flag as well, so the lost bytes make the close fail
             // as they do after a plain write.
             io(OPEN_APPEND_BINARY, &handle, "/dev/full", "", "log file");
             std::fputs("lost", handle);
             std::fflush(handle);
             io(CLOSE, &handle, "/dev/full", "", "log file");
         },
         "log file", " Unable to close I/O stream </dev/full>\n"},
        {"RewindStdout", [] { io(REWIND, &handle, "stdout"); }, "fft",
         " Rewind of standard I/O stream <stdout> is not possible\n"},
        {"RewindOpenStdin", [] { io(OPEN_READ, &handle, "stdin"); io(REWIND, &handle, "stdin"); }, "fft",
         " Rewind of standard I/O stream <stdin> is not possible\n"},
        {"RewindUnregistered", [] { io(REWIND, &handle, "data.txt", "", "dpwl"); }, "dpwl",
         " Rewind of I/O stream <data.txt> is not possible as it has not been registered\n"},
        {"RewindDeleted",
         [] {
             io(OPEN_WRITE, &handle, "a");
             io(CLOSE, &handle, "a");
             // The entry is now both deleted and not open; the message has to give the deletion as
             // the reason.
             io(DELETE, &handle, "a");
             io(REWIND, &handle, "a");
         },
         "fft", " Rewind of I/O stream <a.out> is not possible as it has been deleted\n"},
        {"RewindClosed", [] { io(OPEN_WRITE, &handle, "a"); io(CLOSE, &handle, "a"); io(REWIND, &handle, "a"); },
         "fft", " Rewind of I/O stream <a.out> is not possible as it is not currently open\n"},
        {"RewindPipe",
         [] {
             // The process's own writer end lets the open go on without waiting.
             if (mkfifo("p.in", 0644) != 0 || open("p.in", O_RDWR) < 0) _exit(98);
             io(OPEN_READ, &handle, "p.in", "", "dpwl");
             // A pipe has no position to return to, so the seek fails with ESPIPE, whose system
             // text ends the message.
             io(REWIND, &handle, "p.in", "", "dpwl");
         },
         "dpwl", " Rewind of I/O stream <p.in> did not succeed (Illegal seek)\n"},
        {"DeleteUnregistered", [] { io(DELETE, &handle, "a", ".out", "join"); }, "join",
         " I/O stream <a.out> cannot be deleted as it has not been registered\n"},
        {"DeleteOpen", [] { io(OPEN_WRITE, &handle, "a"); io(DELETE, &handle, "a"); }, "fft",
         " I/O stream <a.out> cannot be deleted as it is not closed\n"},
        {"DeleteVanished",
         [] {
             io(OPEN_WRITE, &handle, "a");
             io(CLOSE, &handle, "a");
             // Removes the file behind the manager's back. The entry still says closed and
             // written, so the delete goes ahead and fails on the disk.
             std::remove("a.out");
             io(DELETE, &handle, "a");
         },
         "fft", " deleting I/O stream <a.out> did not succeed\n"},
        {"EmptyName", [] { io(OPEN_WRITE, &handle, ""); }, "fft", missing},
        {"NullName", [] { io(QUERY, &handle, nullptr); }, "fft", missing},
        {"NameBeforeCommandCode", [] { io(99, &handle, ""); }, "fft", missing},
        {"CollisionAfterClose",
         [] {
             io(OPEN_WRITE, &handle, "Data");
             io(CLOSE, &handle, "Data");
             // Closing Data.out does not release its name, so data.out still collides with it. The
             // new name comes first in the message, the registered one second.
             io(OPEN_WRITE, &handle, "data");
         },
         "fft", "\n Collision between I/O streams in a case-insensitive context: <data.out> and <Data.out>\n\n"},
        {"CollisionOnQuery", [] { io(OPEN_WRITE, &handle, "Data"); io(QUERY, &handle, "DATA.out", "", "join"); },
         "join", "\n Collision between I/O streams in a case-insensitive context: <DATA.out> and <Data.out>\n\n"},
        {"NamesAreNotFormats", [] { io(CLOSE, &handle, "100%s%n", ".out", "own%d"); }, "own%d",
         " I/O stream <100%s%n.out> cannot be closed as it has not been registered\n"},
        {"LongNameInMessage", [] { io(CLOSE, &handle, std::string(300, 'a').c_str()); }, "fft",
         " I/O stream <" + std::string(251, 'a') + ".out> cannot be closed as it has not been registered\n"},
    };
    // These codes match no command. Each lambda copies its code, because the loop variable is gone
    // by the time the body runs.
    for (unsigned int code : {0u, 11u, 14u, 16u, 99u})
        cases.push_back({"", [code] { io(code, &handle, "a"); }, "fft",
                         " Unknown I/O stream management command <" + std::to_string(code) + ">\n"});
    return cases;
}

// GoogleTest finds this overload through the argument's namespace and prints the label instead of
// a dump of the object's bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.label; }

class IoRefusal : public IoManager, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(IoRefusal, EndsTheRunWithItsMessage) {
    const RefusalCase& c = GetParam();
    ChildResult r = in_dir([&] {
        // The body must not return. If it did, the next line would put text on stdout and the
        // status would no longer be 1.
        c.body();
        say("not reached");
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, refusal(c.owner, c.detail));
}

INSTANTIATE_TEST_SUITE_P(FullBuild, IoRefusal, ::testing::ValuesIn(refusal_cases()),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             // GoogleTest needs unique names, and the unknown codes all have an
                             // empty label. Thirty labelled cases come first, so code 0 becomes
                             // UnknownCommand30 and code 99 UnknownCommand34.
                             std::string label = info.param.label;
                             return label.empty() ? "UnknownCommand" + std::to_string(info.index) : label;
                         });

TEST_F(IoManager, RefusalsNameTheRunPhase) {
    ChildResult r = in_dir([] {
        // The phase changes only the closing line of the report, which outside a phase reads just
        // "ERROR detected".
        run_phase = PHASE_INIT_2;
        io(CLOSE, &handle, "ghost");
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "\nTAVO Run Time Error:        (I/O manager for fft)\n"
              " I/O stream <ghost.out> cannot be closed as it has not been registered\n"
              "\n\n ****  ERROR detected during the 2nd part of the initialization of the simulation.\n\n");
}

}  // namespace
