// The audiometric and psophometric filters: their tables, exact row gains, zero ends, interpolation.
#include "Resource/spectrum_weighting.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "Resource/psophometric.h"
#include "Resource/simulator.h"
#include "Tool/fft1.h"

namespace {

// The responses as published, (Hz, dB).
const std::vector<std::vector<double>> audiometric_rows_expected = {
    {0, -999},     {10, -70.4},   {12.5, -63.4}, {16, -56.7},    {20, -50.5},     {25, -44.7},    {31.5, -39.4},
    {40, -34.6},   {50, -30.2},   {63, -26.2},   {80, -22.5},    {100, -19.1},    {125, -16.1},   {160, -13.4},
    {200, -10.9},  {250, -8.6},   {315, -6.6},   {400, -4.8},    {500, -3.2},     {630, -1.9},    {800, -0.8},
    {1000, 0},     {1250, 0.6},   {1600, 1},     {2000, 1.2},    {2500, 1.3},     {3150, 1.2},    {4000, 1},
    {5000, 0.5},   {6300, -0.1},  {8000, -1.1},  {10000, -2.5},  {12500, -4.3},   {16000, -6.6},  {20000, -9.3},
    {25000, -12.4}, {31500, -15.8}, {40000, -19.3}, {50000, -23.1}, {63000, -26.9}, {80000, -30.8}, {100000, -34.7},
    {1e35, -999}};
const std::vector<std::vector<double>> psophometric_rows_expected = {
    {0, -999},    {16.66, -85}, {50, -63},    {100, -41},   {200, -21},   {300, -10.6}, {400, -6.3},
    {500, -3.6},  {600, -2},    {700, -0.9},  {800, 0},     {900, 0.6},   {1000, 1},    {1200, 0},
    {1400, -0.9}, {1600, -1.7}, {1800, -2.4}, {2000, -3},   {2500, -4.2}, {3000, -5.6}, {3500, -8.5},
    {4000, -15},  {4500, -25},  {5000, -36},  {6000, -43},  {8000, -60},  {1e35, -999}};

using Estimate = void (*)(double*, std::int32_t, std::int32_t, std::int32_t);

struct Filter {
    const char* name;
    Estimate estimate;
    const double (*table)[2];
    int rows;
    const std::vector<std::vector<double>>* expected;
};

const Filter filters[] = {
    {"audiometric", audiometric_estimate, audiometric_table, audiometric_rows, &audiometric_rows_expected},
    {"psophometric", psopho_estimate, psophometric_table, psophometric_rows, &psophometric_rows_expected}};

// Segment 1 of the unit tests' FSL table is 2 MHz; with N = 4e6 bin b lies at b/2 Hz exactly.
constexpr std::int32_t half_hertz_n = 4000000;

std::vector<double> weighted(const Filter& f, std::int32_t n, std::int32_t first, std::int32_t end,
                             double value = 1.0) {
    current_segment = 1;
    std::vector<double> m(end + 2, value);
    f.estimate(m.data(), n, first, end);
    return m;
}

// The gain in dB at f, interpolated in long double between the published rows.
long double reference_db(const std::vector<std::vector<double>>& rows, long double f) {
    std::size_t i = 0;
    while (i + 2 < rows.size() && f > rows[i + 1][0]) ++i;
    long double f0 = rows[i][0], f1 = rows[i + 1][0], g0 = rows[i][1], g1 = rows[i + 1][1];
    return g0 + (g1 - g0) * (std::log(f) - std::log(f0)) / (std::log(f1) - std::log(f0));
}

TEST(SpectrumWeighting, TablesAreThePublishedResponses) {
    for (const Filter& f : filters) {
        ASSERT_EQ(f.rows, static_cast<int>(f.expected->size())) << f.name;
        for (int r = 0; r < f.rows; ++r) {
            EXPECT_EQ(f.table[r][0], (*f.expected)[r][0]) << f.name << " row " << r;
            EXPECT_EQ(f.table[r][1], (*f.expected)[r][1]) << f.name << " row " << r;
        }
    }
}

// A bin on a row's frequency gets that row's gain.
TEST(SpectrumWeighting, BinOnARowGetsTheRowsGain) {
    for (const Filter& f : filters) {
        std::vector<double> m = weighted(f, half_hertz_n, 0, 200002);
        for (int r = 1; r + 1 < f.rows; ++r) {
            double hz = f.table[r][0];
            double bin = hz * 2;
            if (bin != std::floor(bin) || r == 1) continue;  // off the grid, or the end of the response
            double expected = std::pow(10.0, f.table[r][1] * 0.05);
            EXPECT_EQ(m[static_cast<std::size_t>(bin)], expected) << f.name << " " << hz << " Hz";
        }
    }
    EXPECT_EQ(weighted(filters[0], half_hertz_n, 2000, 2001)[2000], 1.0);  // 1000 Hz, 0 dB
    EXPECT_EQ(weighted(filters[1], half_hertz_n, 2000, 2001)[2000], std::pow(10.0, 0.05));
}

struct EdgeCase {
    int filter;
    std::int32_t last_zero_low;   // bins 0 .. this one become 0
    std::int32_t last_weighted;   // the bins above this one become 0
};

// The ends of each response: at or below its first row, above its last finite row.
TEST(SpectrumWeighting, BinsBeyondTheEndsBecomeZero) {
    for (EdgeCase c : {EdgeCase{0, 20, 200000}, EdgeCase{1, 33, 16000}}) {
        const Filter& f = filters[c.filter];
        std::vector<double> m = weighted(f, half_hertz_n, 0, c.last_weighted + 50, 3.0);
        for (std::int32_t b = 0; b <= c.last_zero_low; ++b) ASSERT_EQ(m[b], 0.0) << f.name << " " << b;
        EXPECT_GT(m[c.last_zero_low + 1], 0.0) << f.name;
        EXPECT_GT(m[c.last_weighted], 0.0) << f.name;
        for (std::int32_t b = c.last_weighted + 1; b < c.last_weighted + 50; ++b)
            ASSERT_EQ(m[b], 0.0) << f.name << " " << b;
    }
}

// Between rows the gain is linear in ln f; the factor multiplies what is there.
TEST(SpectrumWeighting, InterpolatesLinearlyInTheLogarithmOfFrequency) {
    for (const Filter& f : filters) {
        std::vector<double> m = weighted(f, half_hertz_n, 1, 200000, 2.5);
        for (std::int32_t b = 40; b < 200000; b += 97) {
            if (m[b] == 0.0) continue;
            long double db = reference_db(*f.expected, b * 0.5L);
            long double expected = 2.5L * std::pow(10.0L, db / 20);
            ASSERT_NEAR(m[b], static_cast<double>(expected), static_cast<double>(expected) * 1e-13)
                << f.name << " bin " << b;
        }
    }
    // At the geometric mean of 1000 and 1250 Hz the A-weighting is 0.3 dB (segment 0: 2 GHz).
    current_segment = 0;
    std::int32_t n = 1788854;  // bin 1 at 1118.0340 Hz
    double gm = std::sqrt(1000.0 * 1250.0);
    double f1 = 2e9 / n;
    double m[2] = {1.0, 1.0};
    audiometric_estimate(m, n, 1, 2);
    double expected_db = 0.3 + 0.6 / std::log(1.25) * std::log(f1 / gm);
    EXPECT_NEAR(20 * std::log10(m[1]), expected_db, 1e-12);
    EXPECT_NEAR(20 * std::log10(m[1]), 0.3, 1e-5);
}

// Only first_bin .. end_bin - 1 change; an empty range changes nothing.
TEST(SpectrumWeighting, OnlyTheGivenBinsChange) {
    for (const Filter& f : filters) {
        std::vector<double> m = weighted(f, half_hertz_n, 3000, 3010, -7.0);
        EXPECT_EQ(m[2999], -7.0);
        EXPECT_NE(m[3000], -7.0);
        EXPECT_NE(m[3009], -7.0);
        EXPECT_EQ(m[3010], -7.0);
        for (std::int32_t end : {3000, 2000}) {
            std::vector<double> same = weighted(f, half_hertz_n, 3000, end, -7.0);
            for (double v : same) ASSERT_EQ(v, -7.0);
        }
    }
}

// Frequencies beyond every row (a zero-length packet) and a segment without a
// rate stay inside the table and give 0.
TEST(SpectrumWeighting, DegenerateFrequenciesGiveZero) {
    for (const Filter& f : filters) {
        std::vector<double> m = weighted(f, 0, 0, 4, 1.0);
        for (int b = 0; b < 4; ++b) EXPECT_EQ(m[b], 0.0) << f.name;
        current_segment = 2;
        double z[3] = {1, 1, 1};
        f.estimate(z, 1024, 0, 3);
        for (double v : z) EXPECT_EQ(v, 0.0) << f.name;
    }
}

}  // namespace
