// The transform against long-double references: exact cases, accuracy over lengths, errors.
#include "Resource/FFT.h"

#include <cmath>
#include <complex>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Resource/dm.h"
#include "Resource/exit.h"
#include "Resource/sc.h"
#include "Resource/simulator.h"
#include "support/capture.h"

namespace {

using Complex = std::complex<long double>;
const long double two_pi = 6.283185307179586476925286766559L;

// The tables a caller hands to FFT: the shared set for N >= 8, else computed here.
struct Tables {
    const double* sin;
    const double* cos;
};

// The shared sets this process holds, one share per length, given back at the end.
std::map<std::int32_t, Tables> held_sets;

class HeldSets : public ::testing::Environment {
  public:
    void TearDown() override {
        for (auto& [n, t] : held_sets) {
            double* s = const_cast<double*>(t.sin);
            double* c = const_cast<double*>(t.cos);
            SC_MANAGER(FREE, &s, &c, n, "fft");
        }
        held_sets.clear();
    }
};
::testing::Environment* const held_sets_environment = ::testing::AddGlobalTestEnvironment(new HeldSets);

Tables tables_for(std::int32_t n) {
    static std::map<std::int32_t, std::vector<double>> small_sin, small_cos;
    if (n >= 8) {
        auto held = held_sets.find(n);
        if (held != held_sets.end()) return held->second;
        double* s = nullptr;
        double* c = nullptr;
        SC_MANAGER(ALLOCATE, &s, &c, n, "fft");
        return held_sets[n] = Tables{s, c};
    }
    std::vector<double>& s = small_sin[n];
    std::vector<double>& c = small_cos[n];
    s.resize(n > 0 ? n : 1);
    c.resize(n > 0 ? n : 1);
    for (std::int32_t t = 0; t < n; ++t) {
        s[t] = static_cast<double>(std::sin(two_pi * t / n));
        c[t] = static_cast<double>(std::cos(two_pi * t / n));
    }
    return {s.data(), c.data()};
}

std::vector<double> random_values(std::int32_t n, std::uint64_t seed) {
    std::mt19937_64 engine(seed);
    std::vector<double> x(n);
    for (double& v : x) v = static_cast<double>(engine() >> 11) * 0x1.0p-52 - 1.0;
    return x;
}

// X[k] = sum x[j] e^(+2 pi i jk/N) in long double, over an exact table of the N roots.
std::vector<Complex> naive_dft(const std::vector<double>& xr, const std::vector<double>* xi) {
    std::size_t n = xr.size();
    std::vector<Complex> root(n);
    for (std::size_t t = 0; t < n; ++t) root[t] = Complex(std::cos(two_pi * t / n), std::sin(two_pi * t / n));
    std::vector<Complex> X(n);
    for (std::size_t k = 0; k < n; ++k) {
        Complex sum = 0;
        for (std::size_t j = 0; j < n; ++j) sum += Complex(xr[j], xi ? (*xi)[j] : 0.0L) * root[(j * k) % n];
        X[k] = sum;
    }
    return X;
}

// The same for a power-of-two length, by a long-double radix-2 transform.
std::vector<Complex> long_double_fft(const std::vector<double>& xr) {
    std::size_t n = xr.size();
    std::vector<Complex> a(n);
    for (std::size_t j = 0, r = 0; j < n; ++j) {
        a[r] = xr[j];
        std::size_t bit = n >> 1;
        while (bit && (r & bit)) {
            r ^= bit;
            bit >>= 1;
        }
        r |= bit;
    }
    std::vector<Complex> root(n / 2);
    for (std::size_t t = 0; t < n / 2; ++t) root[t] = Complex(std::cos(two_pi * t / n), std::sin(two_pi * t / n));
    for (std::size_t len = 2; len <= n; len <<= 1) {
        std::size_t step = n / len;
        for (std::size_t start = 0; start < n; start += len) {
            for (std::size_t m = 0; m < len / 2; ++m) {
                Complex u = a[start + m];
                Complex v = a[start + m + len / 2] * root[m * step];
                a[start + m] = u + v;
                a[start + m + len / 2] = u - v;
            }
        }
    }
    return a;
}

long double relative_rms(const std::vector<double>& Xr, const std::vector<double>& Xi,
                         const std::vector<Complex>& ref) {
    long double error = 0, norm = 0;
    for (std::size_t k = 0; k < ref.size(); ++k) {
        error += std::norm(Complex(Xr[k], Xi[k]) - ref[k]);
        norm += std::norm(ref[k]);
    }
    return std::sqrt(error / norm);
}

struct Spectrum {
    std::vector<double> re, im;
};

Spectrum transform(const std::vector<double>& xr, const std::vector<double>* xi) {
    std::int32_t n = static_cast<std::int32_t>(xr.size());
    Tables t = tables_for(n);
    Spectrum X{std::vector<double>(n), std::vector<double>(n)};
    FFT(xr.data(), xi ? xi->data() : nullptr, t.sin, t.cos, X.re.data(), X.im.data(), n);
    return X;
}

TEST(FftExact, TwoPoints) {
    std::vector<double> x{0.75, -2.5};
    Spectrum X = transform(x, nullptr);
    EXPECT_EQ(X.re, (std::vector<double>{-1.75, 3.25}));
    EXPECT_EQ(X.im, (std::vector<double>{0, 0}));
}

TEST(FftExact, FourPointsPackedAndUnpacked) {
    std::vector<double> x{1, 2, 3, 4};
    Tables t = tables_for(4);
    std::vector<double> a = x;
    rfft(+1, a.data(), t.sin, t.cos, 4);
    EXPECT_EQ(a, (std::vector<double>{10, -2, -2, -2}));
    Spectrum X = transform(x, nullptr);
    EXPECT_EQ(X.re, (std::vector<double>{10, -2, -2, -2}));
    EXPECT_EQ(X.im, (std::vector<double>{0, -2, 0, 2}));
}

// A single point is its own transform; the input array holds that one point only.
TEST(FftExact, OnePointRealAndComplex) {
    std::vector<double> x{-3.5};
    std::vector<double> y{1.25};
    Spectrum real = transform(x, nullptr);
    EXPECT_EQ(real.re[0], -3.5);
    EXPECT_EQ(real.im[0], 0.0);
    Spectrum complex = transform(x, &y);
    EXPECT_EQ(complex.re[0], -3.5);
    EXPECT_EQ(complex.im[0], 1.25);
    std::vector<double> a{7.0};
    rfft(+1, a.data(), nullptr, nullptr, 1);
    EXPECT_EQ(a[0], 7.0);
}

TEST(FftExact, UnpackSpreadsThePackedSpectrum) {
    std::vector<double> a{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<double> im(8, -99);
    FFT_unpackdata(nullptr, nullptr, a.data(), im.data(), 8);
    EXPECT_EQ(a, (std::vector<double>{1, 3, 5, 7, 2, 7, 5, 3}));
    EXPECT_EQ(im, (std::vector<double>{0, 4, 6, 8, 0, -8, -6, -4}));
    std::vector<double> x{1, 2, 3};
    std::vector<double> copy(3);
    FFT_packdata(x.data(), nullptr, copy.data(), nullptr, 3);
    EXPECT_EQ(copy, x);
}

// Real input of a power-of-two length: the upper half is the exact mirror image.
TEST(FftExact, RealPowerOfTwoHalvesMirrorExactly) {
    for (std::int32_t n : {8, 16, 64, 1024, 65536}) {
        Spectrum X = transform(random_values(n, 7 + n), nullptr);
        EXPECT_EQ(X.im[0], 0.0);
        EXPECT_EQ(X.im[n / 2], 0.0);
        for (std::int32_t k = 1; k < n / 2; ++k) {
            ASSERT_EQ(X.re[n - k], X.re[k]) << n << " " << k;
            ASSERT_EQ(X.im[n - k], -X.im[k]) << n << " " << k;
        }
    }
}

// The plus sign of the exponent: an impulse at 1 gives e^(+2 pi i k/N), on both paths.
TEST(FftExact, ImpulseAtOneGivesThePositiveRoots) {
    for (std::int32_t n : {8, 12, 15, 16, 17, 1024}) {
        std::vector<double> x(n, 0.0);
        x[1] = 1.0;
        std::vector<double> zero(n, 0.0);
        for (const std::vector<double>* xi : std::vector<const std::vector<double>*>{nullptr, &zero}) {
            Spectrum X = transform(x, xi);
            for (std::int32_t k = 0; k < n; ++k) {
                ASSERT_NEAR(X.re[k], std::cos(two_pi * k / n), 1e-15) << n << " " << k;
                ASSERT_NEAR(X.im[k], std::sin(two_pi * k / n), 1e-15) << n << " " << k;
            }
        }
    }
}

// The reference itself agrees with the direct sum.
TEST(FftAccuracy, LongDoubleReferenceMatchesDirectSum) {
    std::vector<double> x = random_values(256, 3);
    std::vector<Complex> a = long_double_fft(x);
    std::vector<Complex> b = naive_dft(x, nullptr);
    for (std::size_t k = 0; k < a.size(); ++k) ASSERT_LT(std::abs(a[k] - b[k]), 1e-15L);
}

// Real input of every power-of-two length up to 2^20, fast path and shared tables.
TEST(FftAccuracy, PowersOfTwoWithinOneInTenToTheFifteen) {
    for (int bits = 1; bits <= 20; ++bits) {
        std::int32_t n = std::int32_t{1} << bits;
        std::vector<double> x = random_values(n, 100 + bits);
        Spectrum X = transform(x, nullptr);
        std::vector<Complex> ref = bits <= 10 ? naive_dft(x, nullptr) : long_double_fft(x);
        EXPECT_LE(relative_rms(X.re, X.im, ref), 1e-15L) << "N = " << n;
    }
}

std::vector<std::int32_t> general_lengths() {
    std::vector<std::int32_t> lengths;
    for (std::int32_t n = 1; n <= 64; ++n) lengths.push_back(n);
    for (std::int32_t n : {67, 97, 101, 127, 257, 509, 1009, 2003})  // primes
        lengths.push_back(n);
    for (std::int32_t n : {90, 100, 105, 121, 343, 360, 625, 768, 1000, 1155, 2187, 3000})  // products
        lengths.push_back(n);
    return lengths;
}

// Every length, real and complex input, against the direct long-double sum.
TEST(FftAccuracy, AnyLengthRealAndComplexInput) {
    for (std::int32_t n : general_lengths()) {
        std::vector<double> xr = random_values(n, 1000 + n);
        std::vector<double> xi = random_values(n, 5000 + n);
        Spectrum real = transform(xr, nullptr);
        EXPECT_LE(relative_rms(real.re, real.im, naive_dft(xr, nullptr)), 2e-15L) << "real N = " << n;
        Spectrum complex = transform(xr, &xi);
        EXPECT_LE(relative_rms(complex.re, complex.im, naive_dft(xr, &xi)), 2e-15L) << "complex N = " << n;
    }
}

// The general path with sign -1 is the inverse, up to the factor N.
TEST(FftAccuracy, GeneralPathWithNegativeSignInverts) {
    for (std::int32_t n : {6, 9, 15, 16, 49, 360}) {
        std::vector<double> xr = random_values(n, 11 + n);
        std::vector<double> xi = random_values(n, 13 + n);
        Tables t = tables_for(n);
        std::vector<double> Xr(n), Xi(n), yr(n), yi(n), sr(n), si(n);
        dft_any_n(+1, xr.data(), xi.data(), t.sin, t.cos, 0, 1, Xr.data(), Xi.data(), sr.data(), si.data(), n, n);
        dft_any_n(-1, Xr.data(), Xi.data(), t.sin, t.cos, 0, 1, yr.data(), yi.data(), sr.data(), si.data(), n, n);
        for (std::int32_t j = 0; j < n; ++j) {
            ASSERT_NEAR(yr[j] / n, xr[j], 1e-14) << n;
            ASSERT_NEAR(yi[j] / n, xi[j], 1e-14) << n;
        }
    }
}

// A sub-sequence by offset and stride over tables of the full length.
TEST(FftAccuracy, GeneralPathTransformsAStridedSubsequence) {
    std::int32_t size = 36, offset = 2, stride = 3, count = 12;
    std::vector<double> x = random_values(size, 17);
    Tables t = tables_for(size);
    std::vector<double> Xr(count), Xi(count), sr(count), si(count);
    dft_any_n(+1, x.data(), nullptr, t.sin, t.cos, offset, stride, Xr.data(), Xi.data(), sr.data(), si.data(),
              count, size);
    std::vector<double> sub;
    for (std::int32_t j = 0; j < count; ++j) sub.push_back(x[offset + j * stride]);
    EXPECT_LE(relative_rms(Xr, Xi, naive_dft(sub, nullptr)), 1e-15L);
}

// The inverse real transform gives N/2 times the samples back.
TEST(FftAccuracy, InverseRealTransformRoundTrip) {
    for (std::int32_t n : {2, 4, 8, 16, 32, 1024, 4096}) {
        std::vector<double> x = random_values(n, 19 + n);
        std::vector<double> a = x;
        Tables t = tables_for(n);
        rfft(+1, a.data(), t.sin, t.cos, n);
        rfft(-1, a.data(), t.sin, t.cos, n);
        for (std::int32_t j = 0; j < n; ++j) ASSERT_NEAR(a[j] / (n / 2), x[j], 1e-14) << n << " " << j;
    }
}

// The real power-of-two path works in place: the DM manager sees nothing.
TEST(FftDm, RealPowerOfTwoPathTakesNothing) {
    std::vector<double> x = random_values(1024, 23);
    Tables t = tables_for(1024);
    int records = dm_records_taken();
    std::int64_t bytes = dm_bytes_live();
    std::vector<double> Xr(1024), Xi(1024);
    FFT(x.data(), nullptr, t.sin, t.cos, Xr.data(), Xi.data(), 1024);
    EXPECT_EQ(dm_records_taken(), records);
    EXPECT_EQ(dm_bytes_live(), bytes);
}

// The general path gives back both scratch arrays, for complex input of a
// power-of-two length too.
TEST(FftDm, GeneralPathReleasesItsScratchArrays) {
    for (std::int32_t n : {12, 1024}) {
        std::vector<double> xr = random_values(n, 29), xi = random_values(n, 31);
        Tables t = tables_for(n);
        std::int64_t bytes = dm_bytes_live();
        std::vector<double> Xr(n), Xi(n);
        FFT(xr.data(), xi.data(), t.sin, t.cos, Xr.data(), Xi.data(), n);
        EXPECT_EQ(dm_bytes_live(), bytes) << n;
    }
}

// With one DM record left, the second "FFT any N" array finds the table full:
// the general path takes two arrays, for real input of any other length and
// for complex input of a power-of-two length alike.
TEST(FftDm, GeneralPathTakesTwoArraysTaggedFftAnyN) {
    for (bool complex_input : {false, true}) {
        ChildResult r = run_in_child([complex_input] {
            run_phase = PHASE_LOOP;
            std::int32_t n = complex_input ? 16 : 12;
            Tables t = tables_for(n);
            std::vector<double*> fillers(DM_MAX, nullptr);
            for (int k = 0; dm_records_taken() < DM_MAX - 2; ++k)
                dm_resources_manager(ALLOCATE, &fillers[k], 1, 8, DM_TYPE_DOUBLE, "filler");
            std::vector<double> x(n, 1.0), Xr(n), Xi(n);
            FFT(x.data(), complex_input ? x.data() : nullptr, t.sin, t.cos, Xr.data(), Xi.data(), n);
        });
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err,
                  "\nTAVO Run Time Error:        (dynamic memory manager for FFT any N)\n"
                  " [256] Only 256 concurrent allocations may be processed\n"
                  " Use 'directive DM_MAX nnn' to increase this number\n"
                  "\n\n ****  ERROR detected at loop #0 during the simulation.\n\n")
            << (complex_input ? "complex" : "real");
    }
}

// The general path takes its scratch arrays from the DM manager, whose
// element-count error ends the run for a length of 0.
TEST(FftErrors, ZeroLengthStopsWithTheDmElementCountError) {
    ChildResult r = run_in_child([] {
        run_phase = PHASE_LOOP;
        double x = 0, X = 0, Y = 0;
        FFT(&x, nullptr, nullptr, nullptr, &X, &Y, 0);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "\nTAVO Run Time Error:        (dynamic memory manager for FFT any N)\n"
              " Invalid number of elements: <0> ?\n"
              "\n\n ****  ERROR detected at loop #0 during the simulation.\n\n");
}

}  // namespace
