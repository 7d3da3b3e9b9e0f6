// The coherent frequency over a table of targets, lengths and rates, with the exact report on both streams.
#include "Resource/coherent_freq.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "Resource/eng.h"
#include "Resource/exit.h"
#include "support/capture.h"
#include "support/temp_folder.h"

namespace {

// What a call printed on the standard error stream and on the log stream, and
// what it returned (written by the child as raw bytes on its standard output).
struct Report {
    ChildResult child;
    std::string log;
    // Stays NaN when the child hands back no value. NaN equals nothing, so a comparison with an
    // expected number then fails.
    double value = std::numeric_limits<double>::quiet_NaN();
};

// Runs one call in a child with log_stream set to a temporary file, then collects the child's
// output, the log text and the returned number. The file is opened before the child starts, so
// that both processes refer to the same one.
Report run_reporting(const std::function<double()>& call) {
    Report report;
    std::FILE* log = temp_stream();
    report.child = run_in_child([&] {
        log_stream = log;
        double v = call();
        // The parent reads the file through its own stream, so the child's buffered text has to be
        // written out first.
        std::fflush(log);
        // Raw bytes carry the double over exactly, so the tests can compare with EXPECT_EQ and
        // need no tolerance.
        std::fwrite(&v, sizeof v, 1, stdout);
    });
    std::rewind(log);
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, log)) > 0) report.log.append(buffer, n);
    std::fclose(log);
    // A call that stops the run never gets to write its value. The size check leaves report.value
    // as NaN in that case.
    if (report.child.out.size() == sizeof(double)) std::memcpy(&report.value, report.child.out.data(), sizeof(double));
    return report;
}

// Builds the report from texts already formatted with their unit prefix. deviation brings its own
// line end: "  ( +1.3% )\n", or just "\n" when no percentage is printed.
std::string block(const char* fs, const char* f, const char* coherent, const char* delta, const char* deviation,
                  const char* samples, const char* periods) {
    return std::string("\nTAVO Debug Information:     (     coherent_freq)\n") + " Sampling frequency     :" + fs +
           "Hz\n" + " Frequency target       :" + f + "Hz\n" + " Coherent frequency     :" + coherent + "Hz," +
           "   Delta: " + delta + "Hz" + deviation + "   # samples            :" + samples + "\n" +
           "   # periods of signal  :" + periods + "\n\n";
}

struct Case {
    double f;
    std::int32_t N;
    double fs;
    double expected;
    std::string report;
};

// GoogleTest uses this to describe a failing case in one readable line.
void PrintTo(const Case& c, std::ostream* os) { *os << c.f << " Hz, " << c.N << " points at " << c.fs << " Hz"; }

class CoherentFreq : public ::testing::TestWithParam<Case> {};

// The same report must appear on the error stream and in the log, so both are compared with one
// text.
TEST_P(CoherentFreq, MovesTheTargetAndReportsOnBothStreams) {
    const Case& c = GetParam();
    Report r = run_reporting([&] { return coherent_freq(c.f, c.N, c.fs); });
    EXPECT_EQ(r.child.status, 0);
    EXPECT_EQ(r.value, c.expected);
    EXPECT_EQ(r.child.err, c.report);
    EXPECT_EQ(r.log, c.report);
}

// The result is a whole number of periods times fs / N, with a period count that shares no factor
// with N. First case: 1234.56789 * 65536 / 2e6 is about 40.45, which rounds to 40; 40 and 65536
// share the factor 8, so 41 is taken, and 41 * 2e6 / 65536 = 1251.220703125.
INSTANTIATE_TEST_SUITE_P(
    Targets, CoherentFreq,
    ::testing::Values(
        // Tarsin: 40 periods share a factor with 65536, 41 do not.
        Case{1234.56789, 65536, 2e6, 1251.220703125,
             block(" 2.00000000 M", " 1.23456789 k", " 1.25122070 k", " 16.6528131  ", "  ( +1.3% )\n",
                   "      65536", "         41")},
        // 85 periods are coprime with 4096 already.
        Case{1000, 4096, 48000, 996.09375,
             block(" 48.0000000 k", " 1.00000000 k", " 996.093750  ", "-3.90625000  ", "  ( -0.4% )\n",
                   "       4096", "         85")},
        // Below 1.5 periods: exactly one.
        Case{10, 65536, 2e6, 30.517578125,
             block(" 2.00000000 M", " 10.0000000  ", " 30.5175781  ", " 20.5175781  ", "  ( +205.2% )\n",
                   "      65536", "          1")},
        // At fs / 2: one period above it.
        Case{1e6, 65536, 2e6, 1000030.517578125,
             block(" 2.00000000 M", " 1.00000000 M", " 1.00003052 M", " 30.5175781  ", "  ( +0.003% )\n",
                   "      65536", "      32769")},
        // The smallest accepted length.
        Case{1000, 16, 48000, 3000,
             block(" 48.0000000 k", " 1.00000000 k", " 3.00000000 k", " 2.00000000 k", "  ( +200.0% )\n",
                   "         16", "          1")},
        // 14 and 15 share factors with 30, so the lower 13 wins at distance 1.
        Case{1400, 30, 3000, 1300,
             block(" 3.00000000 k", " 1.40000000 k", " 1.30000000 k", "-100.000000  ", "  ( -7.1% )\n",
                   "         30", "         13")},
        // 12 shares a factor; 13 and 11 are both coprime: the upper one wins.
        Case{1200, 30, 3000, 1300,
             block(" 3.00000000 k", " 1.20000000 k", " 1.30000000 k", " 100.000000  ", "  ( +8.3% )\n",
                   "         30", "         13")},
        // Deviations between 0.01 % and 0.1 % print two decimals, smaller ones none.
        Case{48046.875 + 20, 4096, 1e6, 48095.703125,
             block(" 1.00000000 M", " 48.0668750 k", " 48.0957031 k", " 28.8281250  ", "  ( +0.06% )\n",
                   "       4096", "        197")},
        Case{1000005, 1 << 20, 4194304, 1000004,
             block(" 4.19430400 M", " 1.00000500 M", " 1.00000400 M", "-1.00000000  ", "\n",
                   "    1048576", "     250001")}));

// Half up: 2.5 periods round to 3; 3 is coprime with 64.
TEST(CoherentFreqRounding, HalfAPeriodRoundsUp) {
    // With N equal to fs, one period is exactly 1 Hz, so the returned frequency is the period
    // count itself.
    Report r = run_reporting([] { return coherent_freq(2.5, 64, 64); });
    EXPECT_EQ(r.value, 3.0);
}

TEST(CoherentFreqRounding, PowerOfTwoLengthsAlwaysGiveOddPeriods) {
    Report r = run_reporting([] {
        double odd = 1;
        // Sweeps unevenly spaced targets from 3 Hz up to below 24000 Hz, half the sampling rate,
        // so each target is in the accepted interval.
        for (double f = 3; f < 24000; f = f * 1.37 + 11) {
            double R = coherent_freq(f, 4096, 48000);
            double periods = R * 4096 / 48000;
            // 4096 is a power of two, so only odd counts share no factor with it. The verdict
            // leaves the child as the return value, 1 for good and 0 after any miss.
            if (periods != std::floor(periods) || std::fmod(periods, 2) != 1) odd = 0;
        }
        return odd;
    });
    EXPECT_EQ(r.value, 1.0);
    EXPECT_EQ(r.child.err.find("Debug Warning"), std::string::npos);
}

// A NaN target passes the ordered tests and gets one period.
TEST(CoherentFreqRounding, NanTargetGetsOnePeriod) {
    Report r = run_reporting([] { return coherent_freq(NAN, 65536, 2e6); });
    EXPECT_EQ(r.child.status, 0);
    EXPECT_EQ(r.value, 30.517578125);
    // The expected text for NaN is taken from eng itself, so the test does not depend on how a NaN
    // is spelled.
    std::string nan_eng = eng(NAN, 9);
    EXPECT_EQ(r.child.err, block(" 2.00000000 M", nan_eng.c_str(), " 30.5175781  ", nan_eng.c_str(), "\n",
                                 "      65536", "          1"));
}

struct ErrorCase {
    double f;
    std::int32_t N;
    double fs;
    const char* detail;
};

TEST(CoherentFreqErrors, RefusedTargetsAndLengthsStopTheRun) {
    // The next double above 1e6, and so the smallest target over the limit fs / 2. Both print as
    // 1e+006 in the message; the limit itself is accepted in the table above.
    const double above_half = std::nextafter(1e6, 2e6);
    // A length of 15 is refused while 16 passes in the table above, despite the wording of the
    // message. The case with target 0 and length 15 breaks both rules and shows which is tested
    // first.
    const ErrorCase cases[] = {
        {0, 65536, 2e6, " Target frequency <0Hz> must be in interval ]0.0Hz, 1e+006Hz])\n"},
        {-5, 65536, 2e6, " Target frequency <-5Hz> must be in interval ]0.0Hz, 1e+006Hz])\n"},
        {above_half, 65536, 2e6, " Target frequency <1e+006Hz> must be in interval ]0.0Hz, 1e+006Hz])\n"},
        {30000, 4096, 48000, " Target frequency <30000Hz> must be in interval ]0.0Hz, 24000Hz])\n"},
        {0, 15, 48000, " Target frequency <0Hz> must be in interval ]0.0Hz, 24000Hz])\n"},  // frequency first
        {1000, 15, 48000, " <15>, the number of samples, must be much larger than 16\n"},
        {1000, -4096, 48000, " <-4096>, the number of samples, must be much larger than 16\n"},
    };
    for (const ErrorCase& c : cases) {
        Report r = run_reporting([&] { return coherent_freq(c.f, c.N, c.fs); });
        EXPECT_TRUE(r.child.exited);
        EXPECT_EQ(r.child.status, 1) << c.detail;
        // The test sets no run phase, and the last line of the block names none.
        EXPECT_EQ(r.child.err, std::string("\nTAVO Run Time Error:        (coherent_freq)\n") + c.detail +
                                   "\n\n ****  ERROR detected \n\n");
        EXPECT_EQ(r.log, "");  // error blocks do not reach the log
    }
}

TEST(CheckCoherentSampling, WarnsOnBothStreamsWhenThePeriodsAreNotWhole) {
    Report r = run_reporting([] {
        // 1000 * 4096 / 48000 is about 85.33 periods, which is not whole. The last argument is the
        // name shown in the title of the warning.
        check_coherent_sampling(1000, 4096, 48000, "tester");
        return 0.0;
    });
    const std::string warning =
        "\nTAVO Debug Warning:    (      tester)\n"
        " Frequency < 1.00000 kHz> is not coherent when sampling 4096 points at 48.0000 kHz\n\n";
    EXPECT_EQ(r.child.status, 0);
    EXPECT_EQ(r.child.err, warning);
    EXPECT_EQ(r.log, warning);
}

TEST(CheckCoherentSampling, SilentForWholePeriodCounts) {
    Report r = run_reporting([] {
        // 996.09375 * 4096 / 48000 is exactly 85. Zero periods and -85 periods are whole too, so
        // neither sign nor zero causes a warning.
        check_coherent_sampling(996.09375, 4096, 48000, "tester");
        check_coherent_sampling(0, 4096, 48000, "tester");
        check_coherent_sampling(-996.09375, 4096, 48000, "tester");
        check_coherent_sampling(1e300, 4096, 48000, "tester");  // beyond 64 bits, and whole
        return 0.0;
    });
    EXPECT_EQ(r.child.err, "");
    EXPECT_EQ(r.log, "");
}

TEST(CheckCoherentSampling, NanAndInfiniteCountsAreNotCoherent) {
    Report r = run_reporting([] {
        check_coherent_sampling(NAN, 4096, 48000, "a");
        // A sampling rate of 0 makes the period count infinite, which is reported like a fraction.
        check_coherent_sampling(1000, 4096, 0, "b");
        return 0.0;
    });
    const std::string nan_text = eng(NAN, 6);
    const std::string zero_text = eng(0, 6);
    // Both warnings are expected in call order. eng's texts carry their own leading blank, so none
    // is added after "at" or "<".
    const std::string expected = "\nTAVO Debug Warning:    (           a)\n Frequency <" + nan_text +
                                 "Hz> is not coherent when sampling 4096 points at 48.0000 kHz\n\n"
                                 "\nTAVO Debug Warning:    (           b)\n"
                                 " Frequency < 1.00000 kHz> is not coherent when sampling 4096 points at" +
                                 zero_text + "Hz\n\n";
    EXPECT_EQ(r.child.err, expected);
}

}  // namespace
