// SC_MANAGER: table layouts and values, sharing by reference count, and its messages.
#include "Resource/sc.h"

#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "Resource/dm.h"
#include "Resource/exit.h"
#include "support/capture.h"

namespace {

// Checks SC_MANAGER, which hands out sine and cosine tables of a given length and shares one set
// among the callers of that length. The helpers look up a table's entry in sc_sets and its block
// in the DM manager, so the tests can follow a set from ALLOCATE through shared use to the last
// FREE. The expected values are rebuilt from the fill rules and compared exactly, then checked
// against long double results. Entries are used up over the life of a process, so counts are taken
// relative to sc_set_count, and calls that end the run are made in a child.
const long double two_pi = 6.283185307179586476925286766559L;

ScSet* entry_of(const double* sin_table) {
    // The search goes from the newest entry down because dead entries keep their pointers: an
    // address handed out again would otherwise match an old set.
    for (std::int32_t e = sc_set_count - 1; e >= 0; --e)
        if (sc_sets[e].sin == sin_table) return &sc_sets[e];
    return nullptr;
}

std::int64_t dm_elements(double* block) {
    // The query gets the address of the local copy, so the caller's pointer stays as it is. The
    // result is the element count of a live block and 0 once it has been released.
    return dm_resources_manager(QUERY, &block, 1, 8, DM_TYPE_DOUBLE, "test");
}

// The values the library evaluates: (double) i times 2 pi / n.
double computed_sin(std::int32_t i, std::int32_t n) { return std::sin(i * (6.283185307179586 / n)); }
// The step 2 pi / n is formed first and then multiplied by i. Another order of the operations may
// round differently and break the exact comparisons.
double computed_cos(std::int32_t i, std::int32_t n) { return std::cos(i * (6.283185307179586 / n)); }

// The value the fill rules give element i, as the evaluated value it is a copy
// of. Symmetric elements need not be exact mirror images: sin(n/8 * theta) and
// cos(n/8 * theta) may differ in the last place, and so may their copies.
double expected_cos(std::int32_t i, std::int32_t n);

// Mirrors the three fill rules for the sine, chosen by whether n is odd, twice an odd number or a
// multiple of 4. Only part of a period is evaluated, and the rest are copies with a sign.
double expected_sin(std::int32_t i, std::int32_t n) {
    // For n = 9, elements 0 to 4 are evaluated and element 5 is minus element 4.
    if (n % 2 != 0) return i <= n / 2 ? computed_sin(i, n) : -computed_sin(n - i, n);
    if ((n / 2) % 2 != 0) {
        std::int32_t h = n / 2;
        if (i > h) return -expected_sin(n - i, n);
        // For n = 10, h is 5: element 3 copies element 2, and element 5 copies element 0, which
        // makes the sine at half a period exactly zero.
        return i <= n / 4 ? computed_sin(i, n) : computed_sin(h - i, n);
    }
    std::int32_t e = n / 8, q = n / 4;
    if (i > 2 * q) return -expected_sin(n - i, n);
    if (i <= e) return computed_sin(i, n);
    // For n = 12, e is 1 and q is 3: element 2 is the cosine of element 1, and element 3 is the
    // cosine of 0 and so exactly 1.
    if (i <= q) return computed_cos(q - i, n);
    // Here i - q lies between 1 and q, where expected_cos evaluates directly, so the two functions
    // do not call each other without end.
    return expected_cos(i - q, n);  // sin[i] and cos[i - n/4] are one element
}

// Follows the same three cases as expected_sin; the cosine keeps its sign when mirrored about half
// a period and changes it when mirrored about a quarter.
double expected_cos(std::int32_t i, std::int32_t n) {
    if (n % 2 != 0) return i <= n / 2 ? computed_cos(i, n) : computed_cos(n - i, n);
    if ((n / 2) % 2 != 0) {
        std::int32_t h = n / 2;
        if (i > h) return expected_cos(n - i, n);
        return i <= n / 4 ? computed_cos(i, n) : -computed_cos(h - i, n);
    }
    std::int32_t e = n / 8, q = n / 4;
    if (i >= 3 * q) return expected_cos(n - i, n);
    if (i <= e) return computed_cos(i, n);
    if (i <= q) return computed_sin(q - i, n);
    // For n = 12 and i = 4 this asks for sine 7, which is minus sine 5, which is cosine 2,
    // evaluated as sine 1. The result is -0.5, the cosine of 120 degrees.
    return expected_sin(i + q, n);  // cos[i] and sin[i + n/4] are one element
}

// The layout is 1 for an odd length, 2 for twice an odd number and 4 for a multiple of 4.
struct LayoutCase {
    std::int32_t n;
    std::int32_t layout;
};

class ScLayout : public ::testing::TestWithParam<LayoutCase> {};

// The storage of each layout, and every element as the fill rules give it.
TEST_P(ScLayout, StorageAndValues) {
    const LayoutCase c = GetParam();
    std::int32_t n = c.n;
    double* s = nullptr;
    double* co = nullptr;
    ASSERT_EQ(SC_MANAGER(ALLOCATE, &s, &co, n, "fft"), n);
    ScSet* set = entry_of(s);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->cos, co);
    EXPECT_EQ(set->n, n);
    EXPECT_EQ(set->shares, 1);
    EXPECT_EQ(set->layout, c.layout);
    if (c.layout == 4) {
        // Layout 4 keeps one block and lets the cosine start a quarter period into the sine. For n
        // = 8 that is 10 elements with the cosine at s + 2; the other layouts need two blocks of
        // n.
        EXPECT_EQ(co, s + n / 4);
        EXPECT_EQ(dm_elements(s), n + n / 4);
        EXPECT_EQ(set->dm_result, n + n / 4);
        EXPECT_EQ(s[n / 4], 1.0);
        EXPECT_EQ(co[n / 4], 0.0);
        // This is the same element as co[n / 4], so both are exactly zero.
        EXPECT_EQ(s[n / 2], 0.0);
    } else {
        EXPECT_EQ(dm_elements(s), n);
        EXPECT_EQ(dm_elements(co), n);
        EXPECT_EQ(set->dm_result, 2 * n);
    }
    EXPECT_EQ(s[0], 0.0);
    EXPECT_EQ(co[0], 1.0);
    for (std::int32_t i = 0; i < n; ++i) {
        ASSERT_EQ(s[i], expected_sin(i, n)) << "sin " << i;
        ASSERT_EQ(co[i], expected_cos(i, n)) << "cos " << i;
        if (i > 0) {
            ASSERT_EQ(s[n - i], -s[i]) << i;
        }
        // The exact checks show only that the fill rules were followed. This one compares with
        // values computed independently in higher precision.
        ASSERT_NEAR(s[i], static_cast<double>(std::sin(two_pi * i / n)), 3e-16) << i;
        ASSERT_NEAR(co[i], static_cast<double>(std::cos(two_pi * i / n)), 3e-16) << i;
    }
    EXPECT_EQ(SC_MANAGER(FREE, &s, &co, n, "fft"), 0);
}

INSTANTIATE_TEST_SUITE_P(Lengths, ScLayout,
                         ::testing::Values(LayoutCase{8, 4}, LayoutCase{9, 1}, LayoutCase{10, 2},
                                           LayoutCase{12, 4}, LayoutCase{14, 2}, LayoutCase{20, 4},
                                           LayoutCase{31, 1}, LayoutCase{100, 4}, LayoutCase{1000, 4},
                                           LayoutCase{1001, 1}, LayoutCase{1002, 2}, LayoutCase{4096, 4},
                                           LayoutCase{65536, 4}, LayoutCase{65538, 2}));

TEST(ScSharing, SameLengthSharesUntilTheLastFree) {
    double *s1 = nullptr, *c1 = nullptr, *s2 = nullptr, *c2 = nullptr;
    ASSERT_EQ(SC_MANAGER(ALLOCATE, &s1, &c1, 48, "fft"), 48);
    // Taken after the first allocation, so an unchanged count shows that the second caller got the
    // existing entry.
    std::int32_t count = sc_set_count;
    ASSERT_EQ(SC_MANAGER(ALLOCATE, &s2, &c2, 48, "lodric"), 48);
    EXPECT_EQ(sc_set_count, count);
    EXPECT_EQ(s2, s1);
    EXPECT_EQ(c2, c1);
    ScSet* set = entry_of(s1);
    EXPECT_EQ(set->shares, 2);

    // FREE sets the caller's pointers to null, so copies are needed to look at the tables
    // afterwards.
    double* kept_sin = s1;
    double* kept_cos = c1;
    EXPECT_EQ(SC_MANAGER(FREE, &s1, &c1, 48, "fft"), 0);
    EXPECT_EQ(s1, nullptr);
    EXPECT_EQ(c1, nullptr);
    EXPECT_EQ(set->shares, 1);
    EXPECT_EQ(set->layout, 4);
    // 48 elements and a quarter of 48 more; the block stays whole while one share is left.
    EXPECT_EQ(dm_elements(kept_sin), 60);
    EXPECT_EQ(kept_sin[12], 1.0);

    EXPECT_EQ(SC_MANAGER(FREE, &s2, &c2, 48, "lodric"), 0);
    EXPECT_EQ(s2, nullptr);
    EXPECT_EQ(set->shares, 0);
    EXPECT_EQ(set->layout, 0);
    EXPECT_EQ(set->dm_result, 0);
    // After the last free the address serves only as a key for the query and is no longer read
    // through.
    EXPECT_EQ(dm_elements(kept_sin), 0);
    // The dead entry keeps its pointers.
    EXPECT_EQ(set->sin, kept_sin);
    EXPECT_EQ(set->cos, kept_cos);
}

TEST(ScSharing, NewSetAfterTheLastFreeAndPerLength) {
    double *s = nullptr, *c = nullptr, *t = nullptr, *d = nullptr;
    SC_MANAGER(ALLOCATE, &s, &c, 40, "fft");
    SC_MANAGER(ALLOCATE, &t, &d, 80, "fft");
    EXPECT_NE(t, s);
    SC_MANAGER(FREE, &t, &d, 80, "fft");
    SC_MANAGER(FREE, &s, &c, 40, "fft");
    std::int32_t count = sc_set_count;
    SC_MANAGER(ALLOCATE, &s, &c, 40, "fft");
    // The length 40 had an entry before, but its dead entry is not used again, so the count grows
    // by one.
    EXPECT_EQ(sc_set_count, count + 1);
    EXPECT_EQ(sc_sets[count].sin, s);
    EXPECT_EQ(sc_sets[count].shares, 1);
    EXPECT_EQ(sc_sets[count].layout, 4);
    SC_MANAGER(FREE, &s, &c, 40, "fft");
}

// Finds the newest DM record whose block starts at this address. An address inside a block gives
// null, which the test below uses to tell one block from two.
const DmRecord* dm_record_of(const double* data) {
    for (int k = dm_records_taken() - 1; k >= 0; --k)
        if (dm_record_at(k)->data == data) return dm_record_at(k);
    return nullptr;
}

// The arrays are DM blocks under the first owner's tags, compacted by the manager.
TEST(ScDm, ArraysCarryTheTagsOfTheirLayoutAndFirstOwner) {
    double *s = nullptr, *c = nullptr, *s2 = nullptr, *c2 = nullptr;
    SC_MANAGER(ALLOCATE, &s, &c, 28, "fft");
    SC_MANAGER(ALLOCATE, &s2, &c2, 28, "lodric");
    const DmRecord* block = dm_record_of(s);
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block->tag, "SC for fft");
    // 28 is a multiple of 4, so one block holds 28 + 7 elements. The cosine points into it and has
    // no record of its own.
    EXPECT_EQ(block->elements, 35);
    EXPECT_EQ(block->bytes, 35 * 8);
    EXPECT_EQ(block->type, DM_TYPE_DOUBLE);
    EXPECT_EQ(dm_record_of(c), nullptr);
    std::int64_t bytes = dm_bytes_live();
    SC_MANAGER(FREE, &s, &c, 28, "fft");
    // The block bears the tag of fft, yet it stays when fft frees its share, because lodric still
    // holds one.
    EXPECT_EQ(dm_bytes_live(), bytes);
    SC_MANAGER(FREE, &s2, &c2, 28, "lodric");
    EXPECT_EQ(dm_bytes_live(), bytes - 35 * 8);

    // 26 is twice 13, so the sine and the cosine are separate blocks, each with its own tag.
    SC_MANAGER(ALLOCATE, &s, &c, 26, "lodric");
    ASSERT_NE(dm_record_of(s), nullptr);
    ASSERT_NE(dm_record_of(c), nullptr);
    EXPECT_STREQ(dm_record_of(s)->tag, "S for lodric");
    EXPECT_STREQ(dm_record_of(c)->tag, "C for lodric");
    EXPECT_EQ(dm_record_of(s)->elements, 26);
    EXPECT_EQ(dm_record_of(c)->elements, 26);
    bytes = dm_bytes_live();
    SC_MANAGER(FREE, &s, &c, 26, "lodric");
    EXPECT_EQ(dm_bytes_live(), bytes - 2 * 26 * 8);
}

// A set still held at exit shows in the DM manager's leak report.
TEST(ScDm, SetHeldAtExitIsReportedAsALeak) {
    ChildResult r = run_in_child([] {
        double *s = nullptr, *c = nullptr;
        SC_MANAGER(ALLOCATE, &s, &c, 1236, "fft");
        run_exit(0);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find(" -> memory tagged by <        SC for fft> not released\n"), std::string::npos) << r.err;
}

TEST(ScQuery, LiveDeadAndUnknownSets) {
    double *s = nullptr, *c = nullptr;
    SC_MANAGER(ALLOCATE, &s, &c, 24, "fft");
    double* only_sin = s;
    double* none = nullptr;
    // The sine pointer alone identifies the set: the cosine is null and the length 0, and the
    // answer is still 24.
    EXPECT_EQ(SC_MANAGER(QUERY, &only_sin, &none, 0, "fft"), 24);
    double* kept_sin = s;
    double* kept_cos = c;
    SC_MANAGER(FREE, &s, &c, 24, "fft");
    ChildResult r = run_in_child([&] {
        double* a = kept_sin;
        double* b = kept_cos;
        // No expectation is used inside the child; an abort shows in the parent as r.exited being
        // false.
        if (SC_MANAGER(QUERY, &a, &b, 24, "fft") != 0) std::abort();
        double x = 0;
        double* unknown = &x;
        if (SC_MANAGER(QUERY, &unknown, &unknown, 24, "lodric") != 0) std::abort();
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "\nTAVO Run Time Warning:      (SC for fft        )\n"
              " Memory was already freed, query did not succeed\n\n"
              "\nTAVO Run Time Warning:      (SC for lodric     )\n"
              " Memory was never allocated, query did not succeed\n\n");
}

// This text belongs to PHASE_INIT_2, so each child that expects it sets that phase first.
const std::string trailer = "\n\n ****  ERROR detected during the 2nd part of the initialization of the simulation.\n\n";

// The body is a plain function pointer, so the lambdas in the table capture nothing and declare
// their own pointers.
struct ErrorCase {
    const char* name;
    void (*body)();
    const char* message;
};

class ScErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ScErrors, EndTheRunWithTheirMessage) {
    const ErrorCase& c = GetParam();
    ChildResult r = run_in_child([&] {
        run_phase = PHASE_INIT_2;
        c.body();
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    // The comparison covers the whole of stderr. Some cases still hold a set when the run ends, so
    // it also requires that no leak report follows the error.
    EXPECT_EQ(r.err, c.message + trailer);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScErrors,
    ::testing::Values(
        ErrorCase{"LengthBelowEight",
                  [] {
                      double *s = nullptr, *c = nullptr;
                      // 8 is the smallest length accepted, so the run has to go on to the next
                      // call.
                      SC_MANAGER(ALLOCATE, &s, &c, 8, "fft");
                      SC_MANAGER(ALLOCATE, &s, &c, 7, "fft");
                  },
                  "\nTAVO Run Time Error:        (SC for fft        )\n"
                  " <7>, the size allocation, must be larger than 8\n"},
        ErrorCase{"FreeNeverAllocated",
                  [] {
                      double x = 0;
                      double *s = &x, *c = &x;
                      SC_MANAGER(FREE, &s, &c, 16, "lodric");
                  },
                  "\nTAVO Run Time Error:        (SC for lodric     )\n"
                  " Impossible to free a memory never allocated\n"},
        ErrorCase{"FreeOfNullPointers",
                  [] {
                      double *s = nullptr, *c = nullptr;
                      SC_MANAGER(ALLOCATE, &s, &c, 16, "fft");
                      SC_MANAGER(FREE, &s, &c, 16, "fft");
                      // The first FREE set both pointers to null, so the message is the one for
                      // unknown memory and not the one for memory freed twice.
                      SC_MANAGER(FREE, &s, &c, 16, "fft");
                  },
                  "\nTAVO Run Time Error:        (SC for fft        )\n"
                  " Impossible to free a memory never allocated\n"},
        ErrorCase{"FreeAlreadyFreed",
                  [] {
                      double *s = nullptr, *c = nullptr;
                      SC_MANAGER(ALLOCATE, &s, &c, 18, "fft");
                      // The copies keep the old addresses, which still match the dead entry and
                      // lead to the other message.
                      double *a = s, *b = c;
                      SC_MANAGER(FREE, &s, &c, 18, "fft");
                      SC_MANAGER(FREE, &a, &b, 18, "fft");
                  },
                  "\nTAVO Run Time Error:        (SC for fft        )\n"
                  " This memory was already freed\n"},
        ErrorCase{"FreeWithAnotherLength",
                  [] {
                      double *s = nullptr, *c = nullptr;
                      SC_MANAGER(ALLOCATE, &s, &c, 32, "fft");
                      // The length is compared with the one stored in the entry, and both appear
                      // in the message.
                      SC_MANAGER(FREE, &s, &c, 64, "fft");
                  },
                  "\nTAVO Run Time Error:        (SC for fft        )\n"
                  " The length of the existing arrays [32] does not match the deallocation request [64]\n"},
        ErrorCase{"UnknownCommand",
                  [] {
                      double *s = nullptr, *c = nullptr;
                      // The owner is padded to 11 columns in the messages above; this one has 13
                      // characters and is printed whole.
                      SC_MANAGER(RESET, &s, &c, 32, "an owner name");
                  },
                  "\nTAVO Run Time Error:        (SC for an owner name)\n"
                  " The only possible commands for this resources manager are ALLOCATE, FREE and QUERY\n"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// Entries are never given back: the 255th set of a program's life is built,
// the 256th ends the run.
TEST(ScLimit, TheTwoHundredFiftySixthSetEndsTheRun) {
    ChildResult r = run_in_child([] {
        run_phase = PHASE_INIT_2;
        double *s = nullptr, *c = nullptr;
        // The loop watches sc_set_count and not its own passes, since earlier tests may have used
        // entries. Each pass frees its set, so it is the entries ever made that reach the limit
        // and not the live sets.
        while (sc_set_count < 255) {
            if (SC_MANAGER(ALLOCATE, &s, &c, 8, "fft") != 8) std::abort();
            SC_MANAGER(FREE, &s, &c, 8, "fft");
        }
        std::fputs("255 built\n", stdout);
        std::fflush(stdout);
        SC_MANAGER(ALLOCATE, &s, &c, 8, "fft");
        // This text must not appear, which shows that the failing call does not return.
        std::fputs("256 built\n", stdout);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "255 built\n");
    EXPECT_EQ(r.err,
              "\nTAVO Run Time Error:        (SC for fft        )\n"
              " Only 256 sets of arrays may be created\n"
              " Use 'directive SC_MAX nnn' to increase this number\n" +
                  trailer);
}

}  // namespace
