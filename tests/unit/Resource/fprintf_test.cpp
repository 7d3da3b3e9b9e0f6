// One- and two-stream printing and flushing: counts, skipped streams and the write-failure reports.
#include "Resource/fprintf.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "Resource/exit.h"
#include "support/capture.h"
#include "support/temp_folder.h"

namespace {

TEST(F1printf, WritesWithWideExponentsAndCounts) {
    std::FILE* f = temp_stream();
    // The platform's own two-digit exponent would also fill the field of 14 and give 14 + 2 = 16
    // characters, so the count alone cannot show the widening. The text compared next does, with
    // its e-012.
    EXPECT_EQ(f1printf(f, "% 14e|%s", 1e-12, "x"), 16);
    EXPECT_EQ(stream_text(f), " 1.000000e-012|x");
    // A null stream is skipped without error and counts as 0 characters, so callers may pass an
    // absent stream.
    EXPECT_EQ(f1printf(nullptr, "%d", 5), 0);
    std::fclose(f);
}

TEST(F1write, WritesEveryByteNulIncluded) {
    std::FILE* f = temp_stream();
    // The length is given explicitly, since the NUL after the first letter would end any
    // string-based print there: all four bytes must arrive.
    f1write(f, "a\0b\n", 4);
    f1write(f, "ignored", 0);
    // The zero length above and the null stream here must both add nothing to the four bytes
    // already in f.
    f1write(nullptr, "x", 1);
    EXPECT_EQ(stream_text(f), std::string("a\0b\n", 4));
    std::fclose(f);
}

TEST(F2printf, TheSameMessageToBothStreams) {
    std::FILE* a = temp_stream();
    std::FILE* b = temp_stream();
    // Every argument kind is read twice from the one list.
    EXPECT_EQ(f2printf(a, b, "%s %g %lld %Le %c", "name", 1e6, 42LL, 2.5L, 'z'), 30);
    // The expected 30 is the length of one copy, not the sum of both: 4 + 6 + 2 + 13 + 1
    // characters for the five values and 4 blanks between them.
    EXPECT_EQ(stream_text(a), "name 1e+006 42 2.500000e+000 z");
    EXPECT_EQ(stream_text(b), "name 1e+006 42 2.500000e+000 z");
    std::fclose(a);
    std::fclose(b);
}

TEST(F2printf, SkipsNullAndRepeatedStreams) {
    // The messages go to the real stderr, so a child runs them and its two outputs are captured
    // apart.
    ChildResult r = run_in_child([] {
        // The same stream in both places gets the text once, and the count is that of one print:
        // "once 1" and its newline make 7.
        int once = f2printf(stderr, stderr, "once %d\n", 1);
        int second_only = f2printf(nullptr, stderr, "second %s\n", "only");
        int none = f2printf(nullptr, nullptr, "none\n");
        int first_only = f2printf(stderr, nullptr, "first\n");
        // The counts travel over stdout so that stderr holds nothing but the messages under test.
        std::printf("%d %d %d %d", once, second_only, none, first_only);
    });
    EXPECT_EQ(r.err, "once 1\nsecond only\nfirst\n");
    EXPECT_EQ(r.out, "7 12 0 6");
}

TEST(F2printf, GivesTheLargerCount) {
    std::FILE* a = temp_stream();
    // The skipped stream contributes 0 and the printed one 3, so the result is 3 and the caller
    // still learns how much went out.
    EXPECT_EQ(f2printf(a, nullptr, "abc"), 3);
    std::fclose(a);
}

// One print that must fail. The body is a plain function pointer, so its lambdas cannot capture
// and have to open their own streams; message is the report without the trailer that the loop
// appends.
struct WriteFailure {
    const char* what;
    void (*body)();
    const char* message;
};

// A stream opened for reading refuses any write in the C library itself, so the failure needs no
// full device. The caller leaves it open, as the child ends in the failed print.
std::FILE* read_only() { return std::fopen("/dev/null", "r"); }

// Both one-stream functions report under the same title, f1print. In the row for the first stream
// stderr is the second one, and its expected text holds no "x": the run must end before the second
// stream is written.
const WriteFailure failures[] = {
    {"f1printf", [] { f1printf(read_only(), "x"); },
     "\nTAVO Run Time Error:        (f1print)\n writing in I/O was not successful\n"},
    {"f1write", [] { f1write(read_only(), "x", 1); },
     "\nTAVO Run Time Error:        (f1print)\n writing in I/O was not successful\n"},
    {"f2printf first", [] { f2printf(read_only(), stderr, "x"); },
     "\nTAVO Run Time Error:        (f2print)\n writing in first I/O was not successful\n"},
    {"f2printf second", [] { f2printf(nullptr, read_only(), "x"); },
     "\nTAVO Run Time Error:        (f2print)\n writing in second I/O was not successful\n"},
};

TEST(CheckedPrinting, AFailedWriteEndsTheRun) {
    for (const WriteFailure& f : failures) {
        // A failed print ends its process, so each row gets a child of its own and the loop can go
        // on to the next row.
        ChildResult r = run_in_child(f.body);
        EXPECT_EQ(r.status, 1) << f.what;
        EXPECT_EQ(r.err, std::string(f.message) + "\n\n ****  ERROR detected \n\n") << f.what;
    }
}

// A line-buffered stream (a terminal's) on a full device, its buffer already
// in use: a print that ends a line flushes inside the C library's write, and
// when that flush fails the write may still give the whole count.
std::FILE* line_buffered_full() {
    std::FILE* f = std::fopen("/dev/full", "w");
    // setvbuf has to come before any output on the stream. The text put in has no newline, so it
    // stays in the buffer instead of failing here. Status 97 tells a broken setup from the
    // expected 1, and _exit leaves without flushing.
    if (!f || std::setvbuf(f, nullptr, _IOLBF, BUFSIZ) != 0 || std::fputs("pending ", f) < 0) _exit(97);
    return f;
}

// Each format ends in a newline, which is what triggers the flush. In the last row stderr is the
// first stream and takes its text before the second one fails, so the number precedes the report.
const WriteFailure line_buffered_failures[] = {
    {"f1printf", [] { f1printf(line_buffered_full(), "x\n"); },
     "\nTAVO Run Time Error:        (f1print)\n writing in I/O was not successful\n"},
    {"f1printf with an exponent", [] { f1printf(line_buffered_full(), "%.15Le  % .12e\n", 1.0L, 2.0); },
     "\nTAVO Run Time Error:        (f1print)\n writing in I/O was not successful\n"},
    {"f1write", [] { f1write(line_buffered_full(), "x\n", 2); },
     "\nTAVO Run Time Error:        (f1print)\n writing in I/O was not successful\n"},
    {"f2printf first", [] { f2printf(line_buffered_full(), stderr, "%e\n", 1.0); },
     "\nTAVO Run Time Error:        (f2print)\n writing in first I/O was not successful\n"},
    {"f2printf second", [] { f2printf(stderr, line_buffered_full(), "%e\n", 1.0); },
     "1.000000e+000\n\nTAVO Run Time Error:        (f2print)\n writing in second I/O was not successful\n"},
};

TEST(CheckedPrinting, AFlushThatFailsInsideALineBufferedPrintEndsTheRun) {
    for (const WriteFailure& f : line_buffered_failures) {
        ChildResult r = run_in_child(f.body);
        EXPECT_EQ(r.status, 1) << f.what;
        EXPECT_EQ(r.err, std::string(f.message) + "\n\n ****  ERROR detected \n\n") << f.what;
    }
}

// Only a print during which the error indicator turned on has failed: one
// that an earlier failure left on (an unchecked print's) does not fail the
// prints that go out after it.
TEST(CheckedPrinting, AnErrorIndicatorAlreadyOnFailsNoLaterPrint) {
    ChildResult r = run_in_child([] {
        std::FILE* f = temp_stream();
        std::FILE* write_only = std::fopen("/dev/null", "w");
        // Reading from a write-only stream gives EOF and turns the error indicator on without
        // writing anything, so the prints below start with it set on a stream that can still take
        // them.
        if (!f || !write_only || std::fgetc(write_only) != EOF || !std::ferror(write_only)) _exit(97);
        // The two calls may run in either order, which changes neither count: "1.000000e+000" and
        // its newline make 14, "ab" and its newline make 3.
        std::printf("%d %d ", f1printf(write_only, "%e\n", 1.0), f2printf(f, write_only, "ab\n"));
        f1write(write_only, "x\n", 2);
        std::printf("%s", stream_text(f).c_str());
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "14 3 ab\n");
}

// Unlike the print rows, the body is handed its stream, because the child must first leave
// unwritten text in it.
struct FlushFailure {
    const char* what;
    void (*body)(std::FILE*);
    const char* message;
};

// The reports are compared to the letter, including the two blanks before "was" in the one for the
// first buffer. In the last row stderr comes first, flushes well and adds no text.
const FlushFailure flush_failures[] = {
    {"f1flush", [](std::FILE* f) { f1flush(f); },
     "\nTAVO Run Time Error:        (f1flush)\n flushing data from buffer I/O was not successful\n"},
    {"f2flush first", [](std::FILE* f) { f2flush(f, nullptr); },
     "\nTAVO Run Time Error:        (f2flush)\n flushing data from first buffer I/O  was not successful\n"},
    {"f2flush second", [](std::FILE* f) { f2flush(stderr, f); },
     "\nTAVO Run Time Error:        (f2flush)\n flushing data from second buffer I/O was not successful\n"},
};

TEST(CheckedFlushing, AFailedFlushEndsTheRun) {
    for (const FlushFailure& f : flush_failures) {
        ChildResult r = run_in_child([&] {
            std::FILE* full = std::fopen("/dev/full", "w");
            std::fputs("pending", full);  // buffered: the flush is what fails
            f.body(full);
        });
        EXPECT_EQ(r.status, 1) << f.what;
        EXPECT_EQ(r.err, std::string(f.message) + "\n\n ****  ERROR detected \n\n")
            << f.what;
    }
}

TEST(CheckedFlushing, NullAndSuccessfulFlushesGiveZero) {
    std::FILE* a = temp_stream();
    EXPECT_EQ(f1flush(nullptr), 0);
    EXPECT_EQ(f1flush(a), 0);
    EXPECT_EQ(f2flush(nullptr, nullptr), 0);
    // The same stream twice is accepted, and the result is 0 just as for null streams.
    EXPECT_EQ(f2flush(a, a), 0);
    std::fclose(a);
}

}  // namespace
