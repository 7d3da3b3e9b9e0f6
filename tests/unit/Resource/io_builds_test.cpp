// The tracing and the streamlined builds of the I/O manager: trace lines and refused commands.
#include "Resource/io.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "Resource/simulator.h"
#include "io_fixture.h"
#include "support/capture.h"

using namespace io_test;

namespace {

// Calls the tracing build explicitly, whatever build the test program itself uses. The extension
// is fixed, so a request for "t" is about t.out.
int traced(unsigned int command, std::FILE** stream, const char* name, const char* owner = "fft") {
    return io_manager_with_build(IO_MANAGER_TRACING, command, stream, name, ".out", owner);
}

// The same for the streamlined build. The other default owner shows up in the titles of its
// refusals.
int lean(unsigned int command, std::FILE** stream, const char* name, const char* owner = "output") {
    return io_manager_with_build(IO_MANAGER_STREAMLINED, command, stream, name, ".out", owner);
}

// One trace line: the title, then the name right-aligned in 18, the owner
// left-aligned in 18 and the step index.
std::string trace(const std::string& title, const std::string& name, const std::string& owner,
                  const std::string& index) {
    // Padding only: a name of 18 or more characters is kept whole and would push the rest of the
    // line to the right. For t.out, 13 blanks come before the 5 characters.
    std::string padded_name = name.size() < 18 ? std::string(18 - name.size(), ' ') + name : name;
    std::string padded_owner = owner.size() < 18 ? owner + std::string(18 - owner.size(), ' ') : owner;
    // The index is passed with its own leading blank, so " 42" gives two blanks after the arrow.
    return "TAVO Debug Information:     (" + title + ") " + padded_name + " for " + padded_owner + " <- " + index +
           "\n";
}

class IoBuild : public InScratchFolder {};

TEST_F(IoBuild, TracingPrintsALineOnEverySuccessfulOpenCloseRewindAndDelete) {
    ChildResult r = in_dir([] {
        // The index is a long double but is printed without a fraction or an exponent: the 1e6 set
        // further down must appear as 1000000.
        simulator_index = 42.0L;
        std::FILE* s = nullptr;
        traced(OPEN_WRITE, &s, "t");
        traced(REWIND, &s, "t");
        // A query changes nothing and leaves no line, so the expected text goes straight from
        // Rewind to Close.
        traced(QUERY, &s, "t");
        traced(CLOSE, &s, "t");
        simulator_index = 1e6L;
        // The owner in a trace line is that of the current request: join appears here although fft
        // opened the stream.
        traced(DELETE, &s, "t", "join");
        // CREATE opens and closes the file in one request and accounts for two lines. With the two
        // reads after it, that makes the three pairs of Open and Close for c.out below.
        traced(CREATE, &s, "c");
        traced(OPEN_READ, &s, "c");
        traced(CLOSE, &s, "c");
        traced(OPEN_READ, &s, "c");
        traced(CLOSE, &s, "c");
        // A delete of stdout leaves no line. The name also takes no extension, as the two lines
        // that end the expected text show.
        traced(DELETE, &s, "stdout");
        traced(OPEN_WRITE, &s, "stdout", "output");
        traced(CLOSE, &s, "stdout", "output");
    });
    EXPECT_EQ(r.status, 0);
    // The first line is written out in full instead of through trace(), so a mistake in that
    // helper cannot hide an equal one in the manager.
    std::string expected =
        "TAVO Debug Information:     (Open   I/O stream )              t.out for fft                <-  42\n" +
        trace("Rewind I/O stream ", "t.out", "fft", " 42") + trace("Close  I/O stream ", "t.out", "fft", " 42") +
        trace("Delete I/O stream ", "t.out", "join", " 1000000") +
        trace("Open   I/O stream ", "c.out", "fft", " 1000000") +
        trace("Close  I/O stream ", "c.out", "fft", " 1000000") +
        trace("Open   I/O stream ", "c.out", "fft", " 1000000") +
        trace("Close  I/O stream ", "c.out", "fft", " 1000000") +
        trace("Open   I/O stream ", "c.out", "fft", " 1000000") +
        trace("Close  I/O stream ", "c.out", "fft", " 1000000") +
        trace("Open   I/O stream ", "stdout", "output", " 1000000") +
        trace("Close  I/O stream ", "stdout", "output", " 1000000");
    EXPECT_EQ(r.err, expected);
}

TEST_F(IoBuild, TracingReportsASkippedDelete) {
    {
        // The file is made here, outside the manager and before the child starts, so for the child
        // it is an input that the run has not produced.
        std::FILE* f = std::fopen((dir + "/in.txt").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    ChildResult r = in_dir([] {
        std::FILE* s = nullptr;
        traced(OPEN_READ, &s, "in.txt");
        traced(CLOSE, &s, "in.txt");
        // The skipped delete returns normally, so the run goes on and ends with status 0. Its
        // result, 1, is checked through stdout.
        say(std::to_string(traced(DELETE, &s, "in.txt")));
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "1\n");
    // The notice on the skipped delete has its own layout, with a blank line on each side, so it
    // is spelled out instead of built by trace().
    EXPECT_EQ(r.err, trace("Open   I/O stream ", "in.txt", "fft", " 0") +
                         trace("Close  I/O stream ", "in.txt", "fft", " 0") +
                         "\nTAVO Debug Information:     (I/O stream        )"
                         " I/O stream <in.txt> is not deleted, it has not been produced during this simulation\n\n");
    EXPECT_TRUE(exists(dir + "/in.txt"));
}

TEST_F(IoBuild, TracingPrintsNothingForARefusedRequest) {
    ChildResult r = in_dir([] {
        std::FILE* s = nullptr;
        traced(OPEN_WRITE, &s, "t");
        traced(OPEN_WRITE, &s, "t");
    });
    EXPECT_EQ(r.status, 1);
    // The trace of the first open is followed at once by the refusal: the second open must be
    // turned down before any line is printed for it.
    EXPECT_EQ(r.err, trace("Open   I/O stream ", "t.out", "fft", " 0") +
                         refusal("fft", " I/O stream <t.out> cannot be opened twice\n"));
}

TEST_F(IoBuild, StreamlinedServesCloseReadWriteAndPurgeSilently) {
    ChildResult r = in_dir([] {
        std::FILE* s = nullptr;
        std::FILE* e = nullptr;
        // Opened first, stderr takes registry entry 0 and data.out entry 1, the indices that
        // describe() is given below.
        lean(OPEN_WRITE, &e, "stderr");
        lean(OPEN_WRITE, &s, "data");
        std::fputs("x\n", s);
        lean(CLOSE, &s, "data");
        // The open gives back the mode that the entry then holds, 2 for a read. The entry also
        // remembers the earlier write, so both of its use marks are 1.
        int mode = lean(OPEN_READ, &s, "data");
        say(std::to_string(mode) + " " + describe(0) + " " + describe(1));
        lean(CLOSE, &s, "data");
        // The purge names no stream. It returns 12 and leaves one entry, the open stderr, while
        // the closed data.out is gone from the registry.
        int purged = lean(FREE, nullptr, nullptr, "end");
        say(std::to_string(purged) + " " + std::to_string(io_registry_count()) + " " + describe(0));
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "2 stderr 4 0 1 open data.out 2 1 1 open\n12 1 stderr 4 0 1 open\n");
}

// The fixture already derives from a googletest Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class StreamlinedRefusal : public IoBuild, public ::testing::WithParamInterface<unsigned int> {};

TEST_P(StreamlinedRefusal, EndsTheRun) {
    unsigned int code = GetParam();
    ChildResult r = in_dir([code] {
        std::FILE* s = nullptr;
        // The file is written and closed first, so the refused code meets a name the manager knows
        // and a file that exists.
        lean(OPEN_WRITE, &s, "data");
        lean(CLOSE, &s, "data");
        lean(code, &s, "data");
        say("not reached");
    });
    // The refusals come in two wordings: codes 3, 5 to 10 and 15 are commands this build lacks,
    // while 0, 11, 13, 14 and 16 are unknown to it. Adding a command to the build means changing
    // this test and the list of codes below together.
    bool lacking = code == 3 || (code >= 5 && code <= 10) || code == 15;
    std::string number = std::to_string(code);
    std::string detail = lacking ? " I/O stream management command <" + number +
                                       "> not implemented in this streamlined manager\n"
                                 : " Unknown I/O stream management command <" + number + ">\n";
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, refusal("output", detail));
    EXPECT_TRUE(exists(dir + "/data.out"));  // the refused delete left the file alone
}

// Codes 2, 4 and 12 are left out because the streamlined build serves them: they are the read, the
// write and the purge of the test above.
INSTANTIATE_TEST_SUITE_P(Codes, StreamlinedRefusal,
                         ::testing::Values(0u, 3u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 13u, 14u, 15u, 16u));

TEST_F(IoBuild, StreamlinedRefusesAWriteOfStdinAsTheFullBuildDoes) {
    ChildResult r = in_dir([] {
        std::FILE* s = nullptr;
        // The name stdin is recognised before any file is opened, and the refusal shows it without
        // the .out extension.
        lean(OPEN_WRITE, &s, "stdin");
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, refusal("output", " Standard Input <stdin> cannot be opened for write\n"));
}

TEST_F(IoBuild, TheProgramsBuildIsTheDefault) {
    // The unit tests' program takes the full build: DEBUG is served, not refused.
    ChildResult r = in_dir([] { say(std::to_string(io_manager(DEBUG, nullptr, "x", ".out", "fft"))); });
    EXPECT_EQ(r.status, 0);
    // A served DEBUG gives back its own code. The same 15 is among the codes that end the run in
    // the streamlined build, so this one request tells the two builds apart.
    EXPECT_EQ(r.out, "15\n");
}

}  // namespace
