// The coherent-frequency wrappers: the current segment's rate, sweep points and domain fractions.
#include "Function/coherent.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Resource/coherent_freq.h"
#include "Resource/simulator.h"
#include "support/capture.h"

namespace {

// Runs the calls in a child (their reports go to its standard error stream)
// and gives back their results.
std::vector<double> results_of(const std::function<std::vector<double>()>& calls, ChildResult* child = nullptr) {
    ChildResult r = run_in_child([&] {
        std::vector<double> v = calls();
        std::fwrite(v.data(), sizeof(double), v.size(), stdout);
    });
    std::vector<double> values(r.out.size() / sizeof(double));
    std::memcpy(values.data(), r.out.data(), values.size() * sizeof(double));
    if (child) *child = r;
    return values;
}

// The unit tests' rates: segment 0 at 2 GHz, segment 1 at 2 MHz, segment 2 unknown.
TEST(Coherent, TakesTheRateOfTheCurrentSegment) {
    ChildResult child;
    std::vector<double> v = results_of(
        [] {
            current_segment = 1;
            double at_2mhz = coherent(1234.56789, 65536);
            current_segment = 0;
            double at_2ghz = coherent(1234.56789, 65536);
            return std::vector<double>{at_2mhz, at_2ghz};
        },
        &child);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0], 1251.220703125);
    EXPECT_EQ(v[1], 30517.578125);  // one period
    EXPECT_NE(child.err.find(" Sampling frequency     : 2.00000000 MHz\n"), std::string::npos);
    EXPECT_NE(child.err.find(" Sampling frequency     : 2.00000000 GHz\n"), std::string::npos);
}

TEST(Coherent, UnknownRateIsNotTestedHereAndRefusesTheTarget) {
    ChildResult r = run_in_child([] {
        current_segment = 2;
        coherent(1000, 4096);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "\nTAVO Run Time Error:        (coherent_freq)\n"
              " Target frequency <1000Hz> must be in interval ]0.0Hz, 0Hz])\n"
              "\n\n ****  ERROR detected \n\n");
}

TEST(Coherent, SweepAndDomainTargets) {
    std::vector<double> v = results_of([] {
        current_segment = 1;
        return std::vector<double>{
            coherent_linsweep(2, 1000, 2000, 5, 4096),   coherent_freq(1500, 4096, 2e6),
            coherent_logsweep(1, 100, 10000, 3, 4096),   coherent_freq(1000, 4096, 2e6),
            coherent_lindomain(0.5, 1000, 2000, 4096),   coherent_freq(1500, 4096, 2e6),
            coherent_logdomain(0.5, 100, 10000, 4096),   coherent_freq(1000, 4096, 2e6),
            coherent_linsweep(4, 1000, 2000, 5, 4096),   coherent_freq(2000, 4096, 2e6),
            coherent_logsweep(0, 100, 10000, 3, 4096),   coherent_freq(100, 4096, 2e6),
            coherent_logdomain(1, 100, 10000, 4096),     coherent_freq(10000, 4096, 2e6),
        };
    });
    ASSERT_EQ(v.size(), 14u);
    for (std::size_t i = 0; i < v.size(); i += 2) EXPECT_EQ(v[i], v[i + 1]) << "pair " << i / 2;
}

// One point: 0 / 0 gives a NaN target, which ends with one period; the most
// negative point count has a defined n - 1.
TEST(Coherent, DegenerateSweeps) {
    std::vector<double> v = results_of([] {
        current_segment = 1;
        return std::vector<double>{
            coherent_linsweep(0, 1000, 2000, 1, 4096),
            coherent_logsweep(0, 1000, 2000, 1, 4096),
            coherent_linsweep(0, 1000, 2000, std::numeric_limits<std::int64_t>::min(), 4096),
            coherent_freq(1000, 4096, 2e6),
        };
    });
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0], 488.28125);
    EXPECT_EQ(v[1], 488.28125);
    EXPECT_EQ(v[2], v[3]);
}

// A ratio below 2e-15 is raised to it: point -1 of two lies 1 / 2e-15 above fmin.
TEST(Coherent, LogRatioIsRaisedTo2e15) {
    ChildResult r = run_in_child([] {
        current_segment = 1;
        coherent_logsweep(-1, 1000, 1e-30, 2, 4096);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(" Target frequency <5e+017Hz> must be in interval ]0.0Hz, 1e+006Hz])\n"),
              std::string::npos)
        << r.err;
}

}  // namespace
