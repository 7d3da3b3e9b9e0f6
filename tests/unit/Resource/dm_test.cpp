// The DM manager against exact texts: blocks, sharing, reset, guard reports, errors and the leak report.
#include "Resource/dm.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Resource/exit.h"
#include "support/capture.h"

namespace {

// Ends the expected text of each error that stops the run with status 1. Reports after which the
// run goes on, such as a wrong type code in QUERY or a damaged band, are expected without it.
const std::string trailer = "\n\n ****  ERROR detected \n\n";
const std::string hint = " Use  'debug DM'  to detail memory allocation.\n";
// Element counts are derived from this limit so that count times element size, or that product
// plus the guard bands, no longer fits into 64 bits.
constexpr std::int64_t int64_max = std::numeric_limits<std::int64_t>::max();

// The tag is compared as the manager prints it, after blanks are compacted, so a test that passes
// " band " has to expect "band" here.
std::string error_opener(const std::string& tag) {
    return "\nTAVO Run Time Error:        (dynamic memory manager for " + tag + ")\n";
}

// RESET on a damaged block opens with this warning, whereas FREE and QUERY open with the error
// text. The exit report has a fixed opener of its own and is spelled out in the tests.
std::string warning_opener(const std::string& tag) {
    return "\nTAVO Run Time Warning:      (dynamic memory manager for " + tag + ")\n";
}

// Takes the address of the caller's pointer, because ALLOCATE sets that pointer and the last FREE
// sets it to null. Calls that leave out the tag appear in expected messages as error_opener("t").
std::int64_t dm(int command, void* pointer_address, std::int64_t elements, std::int32_t size, int type,
                const char* tag = "t") {
    return dm_resources_manager(command, pointer_address, elements, size, type, tag);
}

// Checks inside a child cannot reach the test; a failed one is written to the
// child's standard output, which the parent expects to be empty.
void child_check(bool ok, const char* what, int line) {
    // A failed check does not stop the child, so later checks still run and one run can list
    // several failures.
    if (ok) return;
    std::string text = "failed at line " + std::to_string(line) + ": " + what + "\n";
    std::fputs(text.c_str(), stdout);
}
// Has to be a macro: the text of the condition and the line of the check are taken where it is
// used, not inside child_check.
#define CHILD_CHECK(condition) child_check((condition), #condition, __LINE__)

// Hands values from the child to the parent, which compares them as part of the exact standard
// output.
void say(const std::string& text) { std::fputs(text.c_str(), stdout); }

// With the default err, a single unexpected message from the manager fails the test, so each
// caller also checks that its operations are silent.
void expect_clean_run(const ChildResult& r, const std::string& err = "") {
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, err);
}

bool all_bytes(const void* data, std::size_t n, unsigned char value) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != value) return false;
    return true;
}

TEST(DmBlocks, AllocateShareQueryAndFree) {
    expect_clean_run(run_in_child([] {
        double* p = nullptr;
        CHILD_CHECK(dm(ALLOCATE, &p, 10, 8, DM_TYPE_DOUBLE, "fft") == 10);
        CHILD_CHECK(p != nullptr);
        CHILD_CHECK(dm_records_taken() == 1);
        CHILD_CHECK(dm_bytes_live() == 80);
        // The record pointer is fetched once and read again after later calls, so these checks
        // rely on a record staying at its address while its contents change.
        const DmRecord* r = dm_record_at(0);
        CHILD_CHECK(r && r->data == p && r->bytes == 80 && r->elements == 10 && r->shares == 1 &&
                    r->type == DM_TYPE_DOUBLE && std::strcmp(r->tag, "fft") == 0);
        for (int i = 0; i < 10; ++i) p[i] = i;

        // Starting from a copy of p makes the next ALLOCATE a request to share: the block is
        // already known, so shares goes from 1 to 2 while the 80 live bytes and the single record
        // stay as they are.
        double* q = p;
        CHILD_CHECK(dm(ALLOCATE, &q, 10, 8, DM_TYPE_DOUBLE, "other") == 10);
        CHILD_CHECK(q == p && r->shares == 2 && dm_bytes_live() == 80 && dm_records_taken() == 1);
        CHILD_CHECK(dm(QUERY, &p, 0, 0, DM_TYPE_DOUBLE) == 10);
        // QUERY takes neither its count nor its size from the request: -7 and 3 still give 10,
        // although a count below 1 ends the run for ALLOCATE and FREE.
        CHILD_CHECK(dm(QUERY, &p, -7, 3, DM_TYPE_DOUBLE) == 10);

        // With two shares, this FREE only lowers the count to 1. The caller's pointer is left set
        // and the data stays readable through it.
        CHILD_CHECK(dm(FREE, &p, 10, 8, DM_TYPE_DOUBLE) == 0);
        CHILD_CHECK(p == q && r->shares == 1 && r->data == q && dm_bytes_live() == 80);
        CHILD_CHECK(p[9] == 9.0);
        // Keeps the old address, since the last FREE sets q to null. Both the null pointer and the
        // released address must then query as 0.
        double* stale = q;
        CHILD_CHECK(dm(FREE, &q, 10, 8, DM_TYPE_DOUBLE) == 0);
        // The taken count stays at 1 after the release: it counts records that have been put to
        // use, not blocks that are live.
        CHILD_CHECK(q == nullptr && dm_bytes_live() == 0 && dm_records_taken() == 1);
        CHILD_CHECK(r->data == nullptr && r->bytes == 0 && r->elements == 0 && r->shares == 0 &&
                    std::strcmp(r->tag, "__dm_free__") == 0);
        CHILD_CHECK(dm(QUERY, &q, 0, 0, DM_TYPE_DOUBLE) == 0);
        CHILD_CHECK(dm(QUERY, &stale, 0, 0, DM_TYPE_DOUBLE) == 0);
        run_exit(0);
    }));
}

TEST(DmBlocks, UserAreaIsAlignedForLongDouble) {
    expect_clean_run(run_in_child([] {
        // Mostly odd sizes, so that a user area placed according to the element size would lose
        // its alignment. The blocks are left live and the body returns without run_exit, and
        // standard error is still expected to be empty.
        for (std::int32_t size : {1, 3, 7, 16, 33}) {
            char* p = nullptr;
            dm(ALLOCATE, &p, 1, size, DM_TYPE_CHAR);
            CHILD_CHECK(reinterpret_cast<std::uintptr_t>(p) % alignof(long double) == 0);
        }
    }));
}

TEST(DmBlocks, FreedRecordIsTakenByTheNextNewBlock) {
    expect_clean_run(run_in_child([] {
        // The pointers must start as null, because ALLOCATE reads them: a known address would be
        // taken as a request to share.
        double *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr, *e = nullptr;
        dm(ALLOCATE, &a, 1, 8, DM_TYPE_DOUBLE, "a");
        dm(ALLOCATE, &b, 2, 8, DM_TYPE_DOUBLE, "b");
        dm(ALLOCATE, &c, 3, 8, DM_TYPE_DOUBLE, "c");
        // Frees the middle record of three: 8 + 16 + 24 bytes become 32, and record 1 turns into a
        // gap below the taken count of 3.
        dm(FREE, &b, 2, 8, DM_TYPE_DOUBLE, "b");
        CHILD_CHECK(dm_records_taken() == 3 && dm_bytes_live() == 32);
        dm(ALLOCATE, &d, 4, 8, DM_TYPE_DOUBLE, "d");
        CHILD_CHECK(dm_records_taken() == 3);
        CHILD_CHECK(dm_record_at(1)->data == d && std::strcmp(dm_record_at(1)->tag, "d") == 0);
        // No gap is left once d holds record 1, so e extends the table to record 3 and the taken
        // count to 4.
        dm(ALLOCATE, &e, 5, 8, DM_TYPE_DOUBLE, "e");
        CHILD_CHECK(dm_records_taken() == 4 && dm_record_at(3)->data == e);
        // That is 8 + 24 + 32 + 40 = 104 bytes; b no longer counts.
        CHILD_CHECK(dm_bytes_live() == 8 * (1 + 3 + 4 + 5));
        // Lookup finds each block in its own record whatever the order of release.
        dm(FREE, &a, 1, 8, DM_TYPE_DOUBLE);
        dm(FREE, &e, 5, 8, DM_TYPE_DOUBLE);
        dm(FREE, &c, 3, 8, DM_TYPE_DOUBLE);
        dm(FREE, &d, 4, 8, DM_TYPE_DOUBLE);
        CHILD_CHECK(dm_bytes_live() == 0 && a == nullptr && c == nullptr && d == nullptr && e == nullptr);
        run_exit(0);
    }));
}

TEST(DmBlocks, TwoHundredFiftyFiveRecordsAreUsable) {
    expect_clean_run(run_in_child([] {
        // Static storage starts out as null pointers, which each first ALLOCATE needs in order to
        // create a new block instead of sharing one.
        static char* p[DM_MAX];
        // Stops one short of DM_MAX. The "table full" case below makes one allocation more and
        // ends in the error.
        for (int i = 0; i < DM_MAX - 1; ++i) dm(ALLOCATE, &p[i], 1, 1, DM_TYPE_CHAR);
        CHILD_CHECK(dm_records_taken() == DM_MAX - 1);
        // With the table filled up to its usable limit, a release must make room again, and the
        // new block must land in record 100, the only free one.
        dm(FREE, &p[100], 1, 1, DM_TYPE_CHAR);
        dm(ALLOCATE, &p[100], 1, 1, DM_TYPE_CHAR);
        CHILD_CHECK(dm_records_taken() == DM_MAX - 1 && dm_record_at(100)->data == p[100]);
        for (int i = 0; i < DM_MAX - 1; ++i) dm(FREE, &p[i], 1, 1, DM_TYPE_CHAR);
        CHILD_CHECK(dm_bytes_live() == 0);
        run_exit(0);
    }));
}

TEST(DmBlocks, ZeroElementSizeAddsNothingAndLeavesTheExitReportSilent) {
    expect_clean_run(run_in_child([] {
        double* p = nullptr;
        // Five elements of 0 bytes still give a pointer and a record. The count of 5 is kept on
        // its own, so QUERY can return it although bytes is 0.
        CHILD_CHECK(dm(ALLOCATE, &p, 5, 0, DM_TYPE_DOUBLE) == 5);
        CHILD_CHECK(p != nullptr && dm_bytes_live() == 0 && dm_record_at(0)->bytes == 0);
        // A RESET of a typed block without user area writes nothing.
        CHILD_CHECK(dm(RESET, &p, 5, 0, DM_TYPE_DOUBLE) == 5);
        CHILD_CHECK(dm(QUERY, &p, 0, 0, DM_TYPE_DOUBLE) == 5);
        // The block is still held here. The report stays silent because there are no live bytes,
        // not because there are no live records.
        run_exit(0);
    }));
}

struct ResetCase {
    int type;
    std::int32_t width;
};

TEST(DmReset, ZeroesEveryElementOfEachTypeCode) {
    // Pairs each type code that RESET can clear with its element width. DM_TYPE_GENERIC is missing
    // because RESET refuses it, which the error cases check.
    const ResetCase cases[] = {{DM_TYPE_INT64, 8}, {DM_TYPE_CHAR, 1},        {DM_TYPE_INT32, 4},
                               {DM_TYPE_DOUBLE, 8}, {DM_TYPE_LONG_DOUBLE, 16}, {DM_TYPE_INT16, 2},
                               {DM_TYPE_FLOAT, 4},  {DM_TYPE_COUNTER, 8}};
    for (const ResetCase& c : cases) {
        SCOPED_TRACE(c.type);
        expect_clean_run(run_in_child([&] {
            unsigned char* p = nullptr;
            dm(ALLOCATE, &p, 7, c.width, c.type);
            // Filling with 0xFF first makes a byte that RESET leaves out show up as non-zero.
            std::memset(p, 0xFF, 7 * static_cast<std::size_t>(c.width));
            CHILD_CHECK(dm(RESET, &p, 7, c.width, c.type) == 7);
            CHILD_CHECK(all_bytes(p, 7 * static_cast<std::size_t>(c.width), 0));
            // A block has 64 bytes of 'a' before the user area and 64 bytes of 'z' behind it. For
            // DM_TYPE_INT16 the user area is 7 * 2 = 14 bytes, so the 'z' band must be intact from
            // byte 14 to 77.
            CHILD_CHECK(all_bytes(p - 64, 64, 'a') && all_bytes(p + 7 * c.width, 64, 'z'));
            dm(FREE, &p, 7, c.width, c.type);
            run_exit(0);
        }));
    }
}

// A type code wider than the element size given at ALLOCATE, or an element
// size in the request that differs from the block's, stays inside the block.
TEST(DmReset, StaysInsideTheBlock) {
    expect_clean_run(run_in_child([] {
        unsigned char* p = nullptr;
        // The block has 3 * 8 = 24 user bytes, while three elements of the 16-byte width used for
        // this type above would take 48. RESET has to stop at 24, or it would overwrite the rear
        // band.
        dm(ALLOCATE, &p, 3, 8, DM_TYPE_LONG_DOUBLE);
        std::memset(p, 0xFF, 24);
        CHILD_CHECK(dm(RESET, &p, 3, 8, DM_TYPE_LONG_DOUBLE) == 3);
        CHILD_CHECK(all_bytes(p, 24, 0) && all_bytes(p + 24, 64, 'z'));

        unsigned char* q = nullptr;
        // Five bytes do not hold even one 8-byte double, so clearing whole elements only would
        // either miss bytes or run into the band.
        dm(ALLOCATE, &q, 5, 1, DM_TYPE_DOUBLE);
        std::memset(q, 0xFF, 5);
        // The request's size of 64 would mean 5 * 64 = 320 bytes. The 5 bytes kept in the record
        // decide instead.
        CHILD_CHECK(dm(RESET, &q, 5, 64, DM_TYPE_DOUBLE) == 5);
        CHILD_CHECK(all_bytes(q, 5, 0) && all_bytes(q + 5, 64, 'z'));
        dm(FREE, &p, 3, 8, DM_TYPE_LONG_DOUBLE);
        dm(FREE, &q, 5, 1, DM_TYPE_DOUBLE);

        // A huge count with size 0 gives an empty user area, so the rear band begins at the
        // pointer itself. A loop driven by the count and the type's width would run far outside
        // the block.
        unsigned char* huge = nullptr;
        dm(ALLOCATE, &huge, int64_max / 2, 0, DM_TYPE_LONG_DOUBLE);
        CHILD_CHECK(dm(RESET, &huge, int64_max / 2, 0, DM_TYPE_LONG_DOUBLE) == int64_max / 2);
        CHILD_CHECK(all_bytes(huge, 64, 'z'));
        run_exit(0);
    }));
}

TEST(DmFree, ElementSizeOfTheRequestDoesNotMoveTheGuardTestOrTheCount) {
    for (std::int32_t size : {1, 16, -8, std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(size);
        expect_clean_run(run_in_child([size] {
            // A second live block leaves 16 bytes after the release. The live total must drop from
            // 96 by the 80 bytes on record, not by 10 times the size in the request.
            double* keep = nullptr;
            double* p = nullptr;
            dm(ALLOCATE, &keep, 2, 8, DM_TYPE_DOUBLE);
            dm(ALLOCATE, &p, 10, 8, DM_TYPE_DOUBLE);
            // The clean standard error matters here too: the rear band must be looked for at byte
            // 80, and a position worked out from a size of 1, 16 or -8 would raise a false damage
            // report.
            CHILD_CHECK(dm(FREE, &p, 10, size, DM_TYPE_DOUBLE) == 0);
            CHILD_CHECK(p == nullptr && dm_bytes_live() == 16);
            dm(FREE, &keep, 2, 8, DM_TYPE_DOUBLE);
            run_exit(0);
        }));
    }
}

TEST(DmQuery, WrongTypeCodeIsReportedAndTheCountStillReturned) {
    ChildResult r = run_in_child([] {
        double* p = nullptr;
        dm(ALLOCATE, &p, 10, 8, DM_TYPE_DOUBLE, "fft");
        std::int64_t n = dm(QUERY, &p, 0, 0, DM_TYPE_CHAR, "fft");
        say("returned " + std::to_string(n) + "\n");
        dm(FREE, &p, 10, 8, DM_TYPE_DOUBLE, "fft");
        run_exit(0);
    });
    // A mismatch in QUERY only prints its report. The child goes on to FREE and run_exit, hence
    // status 0 and no trailer in the expected text.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "returned 10\n");
    EXPECT_EQ(r.err, error_opener("fft") + " Memory query is not matching allocation data type:\n"
                                           "   Allocated data type = 4\n"
                                           "   Query request type  = 2\n\n" +
                         hint);
}

// The values are bits: BOTH is 1 | 2, so the tests with & below select both writes and both report
// lines.
enum Damage { UNDERFLOW = 1, OVERFLOW = 2, BOTH = 3 };

struct GuardCase {
    int command;
    Damage damage;
};

// Damage is written just outside the user area; the operation goes on.
TEST(DmGuard, DamagedBandsAreReportedAndTheRunGoesOn) {
    const GuardCase cases[] = {{FREE, UNDERFLOW},  {FREE, OVERFLOW},  {FREE, BOTH},
                               {QUERY, UNDERFLOW}, {QUERY, OVERFLOW}, {QUERY, BOTH},
                               {RESET, UNDERFLOW}, {RESET, OVERFLOW}, {RESET, BOTH}};
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.command) + "/" + std::to_string(c.damage));
        ChildResult r = run_in_child([c] {
            char* p = nullptr;
            // The blanks around the tag are deliberate: the messages must show "band" in its
            // compacted form.
            dm(ALLOCATE, &p, 10, 8, DM_TYPE_DOUBLE, " band ");
            // Hits the last byte of the front band, right before the user area.
            if (c.damage & UNDERFLOW) p[-1] = 'x';
            // The user area is 10 * 8 = 80 bytes, numbered 0 to 79, so index 80 is the first byte
            // of the rear band.
            if (c.damage & OVERFLOW) p[80] = 'x';
            // Count, size and type match the block, so the damaged band is the only thing left to
            // report.
            std::int64_t n = dm(c.command, &p, 10, 8, DM_TYPE_DOUBLE, " band ");
            say("returned " + std::to_string(n) + ", live " + std::to_string(dm_bytes_live()) + ", pointer " +
                (p ? "set" : "null") + "\n");
            run_exit(0);
        });
        std::string lines;
        // When both bands are damaged, one message carries both lines, underflow first.
        if (c.damage & UNDERFLOW) lines += " -> underflow!\n";
        if (c.damage & OVERFLOW) lines += " ->  overflow!\n";
        std::string expected;
        std::string out;
        // FREE still releases the damaged block, so the pointer is null, no bytes are live and no
        // exit report follows. After QUERY and RESET the 80 bytes remain.
        if (c.command == FREE) {
            expected = error_opener("band") + " Memory leak has been detected before memory deallocation";
            out = "returned 0, live 0, pointer null\n";
        } else if (c.command == QUERY) {
            expected = error_opener("band") + " Memory leak has been detected during memory query";
            out = "returned 10, live 80, pointer set\n";
        } else {
            expected = warning_opener("band") + " Memory leak has been detected when resetting memory";
            out = "returned 10, live 80, pointer set\n";
        }
        expected += lines + "\n" + hint;
        // A block still held at the end is reported by the exit handler.
        if (c.command != FREE)
            expected += "\nTAVO Run Time Warning:      (        DM manager)\n"
                        " 80 bytes of memory not deallocated at program exit!\n"
                        " -> memory tagged by <              band> not released\n"
                        "\n" +
                        hint;
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, out);
        EXPECT_EQ(r.err, expected);
    }
}

// One request that must end the process. The body is expected not to return, and err is the
// complete standard error, compared exactly.
struct ErrorCase {
    const char* name;
    std::function<void()> body;
    std::string err;
};

// Used to fill up the handler table in the registration case.
void no_op() {}

TEST(DmErrors, EndTheRunWithTheirExactBlock) {
    // Gives two cases a valid non-null address that the manager never handed out. Being static, it
    // can be used in the lambdas without a capture.
    static double kept[4];
    const std::vector<ErrorCase> cases = {
        {"registration",
         [] {
             // Registers handlers until tavo_atexit refuses. The manager registers its own at its
             // first call, so the ALLOCATE below must be that first call for the error to appear.
             while (tavo_atexit(no_op) == 0) {
             }
             double* p = nullptr;
             dm(ALLOCATE, &p, 1, 8, DM_TYPE_DOUBLE, "reg");
         },
         error_opener("reg") + " Registering '_dm_resources_manager_atexit()' did not succeed\n" + trailer},
        {"allocate 0 elements",
         [] {
             double* p = nullptr;
             dm(ALLOCATE, &p, 0, 8, DM_TYPE_DOUBLE);
         },
         error_opener("t") + " Invalid number of elements: <0> ?\n" + trailer},
        {"free negative count",
         [] {
             double* p = nullptr;
             dm(ALLOCATE, &p, 3, 8, DM_TYPE_DOUBLE);
             dm(FREE, &p, -5, 8, DM_TYPE_DOUBLE);
         },
         error_opener("t") + " Invalid number of elements: <-5> ?\n" + trailer},
        {"count tested before the command",
         [] {
             // Both the command 13 and the count 0 are invalid. The expected text names the count,
             // which fixes the order of the two tests.
             double* p = nullptr;
             dm(13, &p, 0, 8, DM_TYPE_DOUBLE);
         },
         error_opener("t") + " Invalid number of elements: <0> ?\n" + trailer},
        {"unknown command",
         [] {
             // A valid count of 1 gets past the count test, so this time the command is reported.
             double* p = nullptr;
             dm(13, &p, 1, 8, DM_TYPE_DOUBLE);
         },
         error_opener("t") + " <13> ? Commands for this Resource manager are\n ALLOCATE [11], FREE [12], QUERY [8] and RESET [14]\n" +
             trailer},
        {"share with another type",
         [] {
             // p is set by the first ALLOCATE, so the second is a request to share, which must
             // agree with the block in type and count.
             double* p = nullptr;
             dm(ALLOCATE, &p, 10, 8, DM_TYPE_DOUBLE, "fft");
             dm(ALLOCATE, &p, 10, 8, DM_TYPE_CHAR, "fft");
         },
         error_opener("fft") + " Memory sharing is not matching allocation data type:\n"
                               "   To be shared data type = 4\n"
                               "   Shared request type    = 2\n\n" +
             hint + trailer},
        {"share with another count",
         [] {
             double* p = nullptr;
             dm(ALLOCATE, &p, 10, 8, DM_TYPE_DOUBLE, "fft");
             dm(ALLOCATE, &p, 11, 8, DM_TYPE_DOUBLE, "fft");
         },
         error_opener("fft") + " Memory sharing is not matching respective allocation size:\n"
                               "   Allocated size      =           10 elements\n"
                               "   Shared request size =           11 elements\n\n" +
             hint + trailer},
        {"size overflows",
         [] {
             // The first block makes the reported allocated size 16 instead of 0. The second asks
             // for 2305843009213693951 * 8 bytes, which exceeds 64 bits signed, and the message
             // shows the largest value instead.
             double *a = nullptr, *p = nullptr;
             dm(ALLOCATE, &a, 2, 8, DM_TYPE_DOUBLE);
             dm(ALLOCATE, &p, int64_max / 4, 8, DM_TYPE_DOUBLE);
         },
         error_opener("t") + " Impossible to allocate new memory\n"
                             " Allocated size     =        16 bytes\n"
                             " Allocation request = 9223372036854775807 bytes\n\n" +
             hint + trailer},
        {"size with guard bands overflows",
         [] {
             // The product itself fits, but the two bands of 64 bytes push it over the limit. The
             // message gives the request without the bands.
             char* p = nullptr;
             dm(ALLOCATE, &p, int64_max - 100, 1, DM_TYPE_CHAR);
         },
         error_opener("t") + " Impossible to allocate new memory\n"
                             " Allocated size     =         0 bytes\n"
                             " Allocation request = 9223372036854775707 bytes\n\n" +
             hint + trailer},
        {"negative element size",
         [] {
             double* p = nullptr;
             dm(ALLOCATE, &p, 3, -8, DM_TYPE_DOUBLE);
         },
         error_opener("t") + " Impossible to allocate new memory\n"
                             " Allocated size     =         0 bytes\n"
                             " Allocation request =       -24 bytes\n\n" +
             hint + trailer},
        {"negative element size overflows",
         [] {
             // 4611686018427387903 * -8 lies below the smallest 64-bit value, so the message shows
             // that smallest value, the counterpart of the positive overflow above.
             double* p = nullptr;
             dm(ALLOCATE, &p, int64_max / 2, -8, DM_TYPE_DOUBLE);
         },
         error_opener("t") + " Impossible to allocate new memory\n"
                             " Allocated size     =         0 bytes\n"
                             " Allocation request = -9223372036854775808 bytes\n\n" +
             hint + trailer},
#ifndef __SANITIZE_ADDRESS__
        // The sanitizer's allocator ends the process on such a request itself.
        {"refused by the system",
         [] {
             // 2^40 elements of 2^20 bytes make 2^60 = 1152921504606846976 bytes. This fits into
             // 64 bits, even with the bands, so it passes the overflow tests and the refusal comes
             // from the allocation itself.
             char* p = nullptr;
             dm(ALLOCATE, &p, std::int64_t{1} << 40, 1 << 20, DM_TYPE_CHAR);
         },
         error_opener("t") + " Impossible to allocate new memory\n"
                             " Allocated size     =         0 bytes\n"
                             " Allocation request = 1152921504606846976 bytes\n\n" +
             hint + trailer},
#endif
        {"table full",
         [] {
             static char* p[DM_MAX];
             // Size 0 keeps the user areas empty: the limit concerns records, not bytes. The first
             // 255 requests succeed and the 256th is refused.
             for (int i = 0; i < DM_MAX; ++i) dm(ALLOCATE, &p[i], 1, 0, DM_TYPE_CHAR, "many");
         },
         error_opener("many") + " [256] Only 256 concurrent allocations may be processed\n"
                                " Use 'directive DM_MAX nnn' to increase this number\n" +
             trailer},
        {"free twice",
         [] {
             // The first FREE sets p to null, so the second one passes a null pointer. The next
             // case gets the same message with an address that is not null.
             double* p = nullptr;
             dm(ALLOCATE, &p, 4, 8, DM_TYPE_DOUBLE);
             dm(FREE, &p, 4, 8, DM_TYPE_DOUBLE);
             dm(FREE, &p, 4, 8, DM_TYPE_DOUBLE);
         },
         error_opener("t") + " The memory is already deallocated or was never allocated\n\n" + hint + trailer},
        {"free never allocated",
         [] {
             double* p = kept;
             dm(FREE, &p, 4, 8, DM_TYPE_DOUBLE);
         },
         error_opener("t") + " The memory is already deallocated or was never allocated\n\n" + hint + trailer},
        {"free with another type",
         [] {
             double* p = nullptr;
             dm(ALLOCATE, &p, 4, 8, DM_TYPE_DOUBLE);
             dm(FREE, &p, 4, 8, DM_TYPE_COUNTER);
         },
         error_opener("t") + " Memory deallocation is not matching allocation data type:\n"
                             "   Allocation data type      = 4\n"
                             "   Deallocation request type = 8\n\n" +
             hint + trailer},
        {"free with another count",
         [] {
             double* p = nullptr;
             dm(ALLOCATE, &p, 4, 8, DM_TYPE_DOUBLE);
             dm(FREE, &p, 65536, 8, DM_TYPE_DOUBLE);
         },
         error_opener("t") + " Memory deallocation is not matching allocation size:\n"
                             "   Allocated size       =            4 elements\n"
                             "   Deallocation request =        65536 elements\n\n" +
             hint + trailer},
        {"reset never allocated",
         [] {
             double* p = kept;
             dm(RESET, &p, 4, 8, DM_TYPE_DOUBLE);
         },
         error_opener("t") + " Memory is already deallocated or was never allocated, reset did not succeed\n\n" + hint +
             trailer},
        {"reset with another type",
         [] {
             double* p = nullptr;
             dm(ALLOCATE, &p, 4, 8, DM_TYPE_DOUBLE);
             dm(RESET, &p, 4, 8, DM_TYPE_INT64);
         },
         error_opener("t") + " Memory reset is not matching allocation data type:\n"
                             "   To be reset data type = 4\n"
                             "   Reset request type    = 1\n\n" +
             hint + trailer},
        {"reset with another count",
         [] {
             // A count of 3 out of 4 is refused: RESET works on the whole block and cannot clear a
             // part of it.
             double* p = nullptr;
             dm(ALLOCATE, &p, 4, 8, DM_TYPE_DOUBLE);
             dm(RESET, &p, 3, 8, DM_TYPE_DOUBLE);
         },
         error_opener("t") + " Memory reset is not matching respective allocation size:\n"
                             "   Allocated size     =            4 elements\n"
                             "   Reset request size =            3 elements\n\n" +
             hint + trailer},
        {"reset generic data",
         [] {
             // ALLOCATE accepts the generic type, and the request matches the block, so the
             // refusal comes from the choice of what to clear.
             char* p = nullptr;
             dm(ALLOCATE, &p, 4, 8, DM_TYPE_GENERIC);
             dm(RESET, &p, 4, 8, DM_TYPE_GENERIC);
         },
         error_opener("t") + " No reset possible with generic type of data\n" + trailer},
        {"reset unknown type 0",
         [] {
             // An unknown type code is no error for ALLOCATE. Since RESET passes the same code,
             // the match test succeeds and the code itself is rejected; code 10 below does the
             // same.
             char* p = nullptr;
             dm(ALLOCATE, &p, 4, 8, 0);
             dm(RESET, &p, 4, 8, 0);
         },
         error_opener("t") + " Unknown type of data\n" + trailer},
        {"reset unknown type 10",
         [] {
             char* p = nullptr;
             dm(ALLOCATE, &p, 4, 8, 10);
             dm(RESET, &p, 4, 8, 10);
         },
         error_opener("t") + " Unknown type of data\n" + trailer},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChildResult r = run_in_child([&] {
            c.body();
            // Reached only if the body returns. The text would then break the check for empty
            // standard output and show that the error did not end the run.
            say("the run went on\n");
        });
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(DmExitReport, ListsLiveBlocksInRecordOrder) {
    ChildResult r = run_in_child([] {
        double *spectrum = nullptr, *gone = nullptr, *titles = nullptr;
        dm(ALLOCATE, &spectrum, 65536, 8, DM_TYPE_DOUBLE, "fft");
        dm(ALLOCATE, &gone, 4, 8, DM_TYPE_DOUBLE, "gone");
        // Tags are right-aligned in 18 columns, but this one has 26 characters and must be printed
        // whole rather than cut.
        dm(ALLOCATE, &titles, 100, 1, DM_TYPE_CHAR, "a tag longer than eighteen");
        // The freed record lies between two live ones and must be skipped. The total is 65536 * 8
        // + 100 = 524388 bytes, without the 32 of this block.
        dm(FREE, &gone, 4, 8, DM_TYPE_DOUBLE, "gone");
        run_exit(0);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "\nTAVO Run Time Warning:      (        DM manager)\n"
              " 524388 bytes of memory not deallocated at program exit!\n"
              " -> memory tagged by <               fft> not released\n"
              " -> memory tagged by <a tag longer than eighteen> not released\n"
              "\n" +
                  hint);
}

TEST(DmExitReport, OneFftBlock) {
    ChildResult r = run_in_child([] {
        double* p = nullptr;
        dm(ALLOCATE, &p, 65536, 8, DM_TYPE_DOUBLE, "fft");
        run_exit(0);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "\nTAVO Run Time Warning:      (        DM manager)\n"
              " 524288 bytes of memory not deallocated at program exit!\n"
              " -> memory tagged by <               fft> not released\n"
              "\n" +
                  hint);
}

// Writes to the same stream as the exit report, so the order of the two handlers can be read from
// the text.
void say_on_stderr() { std::fputs("later handler\n", stderr); }

// The report is registered by the first call, whatever its command: a handler
// registered after a first QUERY runs before it.
TEST(DmExitReport, RegisteredAtTheFirstCall) {
    ChildResult r = run_in_child([] {
        double* p = nullptr;
        CHILD_CHECK(dm(QUERY, &p, 0, 0, DM_TYPE_DOUBLE) == 0);
        // Handlers run in reverse order of registration. If the manager registered only at the
        // ALLOCATE below, its report would come before this handler's line instead of after it.
        tavo_atexit(say_on_stderr);
        dm(ALLOCATE, &p, 2, 8, DM_TYPE_DOUBLE, "x");
        run_exit(0);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "later handler\n"
              "\nTAVO Run Time Warning:      (        DM manager)\n"
              " 16 bytes of memory not deallocated at program exit!\n"
              " -> memory tagged by <                 x> not released\n"
              "\n" +
                  hint);
}

TEST(DmExitReport, SilentAfterAnError) {
    ChildResult r = run_in_child([] {
        double* p = nullptr;
        dm(ALLOCATE, &p, 65536, 8, DM_TYPE_DOUBLE, "fft");
        // This wrong type code ends the run while 524288 bytes are live. The expected text holds
        // the error alone, so the exit report must not follow it.
        dm(FREE, &p, 65536, 8, DM_TYPE_COUNTER, "fft");
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, error_opener("fft") + " Memory deallocation is not matching allocation data type:\n"
                                           "   Allocation data type      = 4\n"
                                           "   Deallocation request type = 8\n\n" +
                         hint + trailer);
}

TEST(DmExitReport, SilentWhenEverythingWasReleased) {
    expect_clean_run(run_in_child([] {
        double* p = nullptr;
        dm(ALLOCATE, &p, 10, 8, DM_TYPE_DOUBLE);
        dm(RESET, &p, 10, 8, DM_TYPE_DOUBLE);
        dm(FREE, &p, 10, 8, DM_TYPE_DOUBLE);
        run_exit(0);
    }));
}

// One tag in three forms: the message and the record have different length limits, so the printed
// and the stored text can differ.
struct TagCase {
    std::string given;
    std::string printed;  // in the message opener
    std::string stored;   // in the record
};

TEST(DmTags, AreCompactedCutAndStored) {
    const std::string x300(300, 'x');
    // The cut to 135 characters comes before blanks are compacted. Twenty leading blanks thus
    // leave 115 of the 300 x. With 60 w and three blanks, 72 x fit, and compacting gives 60 + 1 +
    // 72 = 133 printed characters, of which the record keeps 126, ending after 65 x.
    const TagCase cases[] = {
        {"  my \t  tag \n ", "my tag", "my tag"},
        {" \t\n ", "", ""},
        {"fft", "fft", "fft"},
        // The work buffer takes 135 characters, the record 126.
        {x300, std::string(135, 'x'), std::string(126, 'x')},
        {std::string(127, 'v'), std::string(127, 'v'), std::string(126, 'v')},
        {std::string(126, 'v'), std::string(126, 'v'), std::string(126, 'v')},
        {std::string(20, ' ') + x300, std::string(115, 'x'), std::string(115, 'x')},
        {std::string(60, 'w') + "   " + x300, std::string(60, 'w') + " " + std::string(72, 'x'),
         std::string(60, 'w') + " " + std::string(65, 'x')},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.given);
        ChildResult r = run_in_child([&] {
            double* p = nullptr;
            dm(ALLOCATE, &p, 1, 8, DM_TYPE_DOUBLE, c.given.c_str());
            CHILD_CHECK(dm_record_at(0)->tag == c.stored);
            // The count of 0 forces an error whose opener shows the printed form of the tag. The
            // count is tested first, so it does not matter that p already holds a block, and no
            // exit report follows for that block.
            dm(ALLOCATE, &p, 0, 8, DM_TYPE_DOUBLE, c.given.c_str());
        });
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, error_opener(c.printed) + " Invalid number of elements: <0> ?\n" + trailer);
    }
}

}  // namespace
