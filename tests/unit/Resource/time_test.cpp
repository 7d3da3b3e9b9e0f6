// Durations as text against exact strings (rounding, unwrapped and long hours) and the stopwatch clock.
#include "Resource/time.h"

#include <cmath>
#include <string>
#include <ctime>

#include <gtest/gtest.h>

#include "support/capture.h"
#include "Resource/exponent_printf.h"

namespace {

// The tables compare the text of time2ASCII with exact strings, and the remaining tests cover its
// reused buffer and the millisecond clock. The text is built from a count of whole milliseconds,
// so rounding comes before the split into fields. The clock's start and progress are measured in a
// child process, which prints both readings for the parent to check.
struct TimeCase {
    double seconds;
    const char* expected;
};

class TimeText : public ::testing::TestWithParam<TimeCase> {};

// Durations too long for a signed 64-bit count of milliseconds stop at its maximum, so 1e300 and
// infinity give the same text, while NaN counts as zero.
TEST_P(TimeText, GivesExactText) {
    const TimeCase& c = GetParam();
    EXPECT_EQ(std::string(time2ASCII(c.seconds)), c.expected) << c.seconds;
}

// Rounding carries into the higher fields: 59.9996 s is 60000 ms and so one minute, never 60
// seconds. Hours have at least two digits and do not wrap at 24.
INSTANTIATE_TEST_SUITE_P(
    Fields, TimeText,
    ::testing::Values(TimeCase{3725.25, "H01:M02:S05.250"}, TimeCase{59.9996, "H00:M01:S00.000"},
                      TimeCase{0.0004, "H00:M00:S00.000"}, TimeCase{0.0, "H00:M00:S00.000"},
                      TimeCase{0.0126, "H00:M00:S00.013"}, TimeCase{1.9994, "H00:M00:S01.999"},
                      TimeCase{3599.9996, "H01:M00:S00.000"}, TimeCase{86400, "H24:M00:S00.000"},
                      TimeCase{360000, "H100:M00:S00.000"}));

// From 2^31 milliseconds on a 32-bit count would overflow.
INSTANTIATE_TEST_SUITE_P(
    LongDurations, TimeText,
    ::testing::Values(TimeCase{2147483.647, "H596:M31:S23.647"}, TimeCase{2147483.648, "H596:M31:S23.648"},
                      TimeCase{1e7, "H2777:M46:S40.000"}, TimeCase{4294967.296, "H1193:M02:S47.296"},
                      TimeCase{9e15, "H2500000000000:M00:S00.000"},
                      TimeCase{1e300, "H2562047788015:M12:S55.807"}, TimeCase{INFINITY, "H2562047788015:M12:S55.807"},
                      TimeCase{NAN, "H00:M00:S00.000"}));

TEST(Time2ASCII, NextCallOverwritesTheBuffer) {
    const char* first = time2ASCII(1.0);
    const char* second = time2ASCII(2.0);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "H00:M00:S02.000");
}

TEST(TavoClock, StartsAtZeroAndCountsWallMilliseconds) {
    ChildResult r = run_in_child([] {
        const long start = tavo_clock();
        // The pause is 120 ms of sleep, which uses almost no processor time, so a clock of
        // processor time would fail the lower bound.
        timespec pause{0, 120 * 1000 * 1000};
        nanosleep(&pause, nullptr);
        const long end = tavo_clock();
        tavo_printf("%ld %ld", start, end - start);
    });
    ASSERT_TRUE(r.exited);
    ASSERT_EQ(r.status, 0);
    long start = -1, elapsed = -1;
    ASSERT_EQ(std::sscanf(r.out.c_str(), "%ld %ld", &start, &elapsed), 2) << r.out;
    EXPECT_LE(start, 1);
    EXPECT_GE(elapsed, 120);
    // The wide upper bound allows for a busy machine.
    EXPECT_LT(elapsed, 2000);
    EXPECT_EQ(tavo_clocks_per_sec, 1000);
}

TEST(TavoClock, NeverGoesBackward) {
    long last = tavo_clock();
    for (int i = 0; i < 1000; ++i) {
        const long now = tavo_clock();
        // Equal readings are accepted, as many calls fall within one millisecond.
        EXPECT_GE(now, last);
        last = now;
    }
}

}  // namespace
