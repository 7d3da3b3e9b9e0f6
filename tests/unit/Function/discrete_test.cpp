// The discrete variates against independent computations over the raw engine values of a fixed seed.
#include "Function/discrete.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Function/continuous.h"
#include "Function/random.h"
#include "support/capture.h"
#include "variate_reference.h"

namespace {

using namespace variate_test;

// The largest 32-bit count, at which results too large for the return type are expected to stop.
const std::int32_t top = std::numeric_limits<std::int32_t>::max();

// Computes counts in 64 bits from the same raw values, so its own sums do not overflow where the
// library has to limit its 32-bit results.
struct Reference : Draws {
    using Draws::Draws;

    // Inverts the distribution with one draw: the trial number is 1 + ln(u) / ln(1 - p), cut to an
    // integer. For p = 0.2 and u = 0.5 that is 1 + 0.693 / 0.223 = 4.1, so 4.
    long long geometric(double p) {
        // The formula would also give 1 here, but at the cost of a draw that the library does not
        // make.
        if (p >= 1) return 1;
        return static_cast<long long>(1 + std::log(u1()) / std::log(1 - p));
    }
    // Adds exponential gaps until their sum reaches mu and counts those that fit below it. With mu
    // = 3.5 and gaps 1.2, 1.5 and 1.0 the sum passes on the third draw and the result is 2. An
    // infinite mean would not end, so it is given to the library alone.
    long long poisson(double mu) {
        long long draws = 0;
        double s = 0;
        do {
            s -= std::log(u1());
            ++draws;
        } while (s < mu);
        return draws - 1;
    }
    // The number of the first kind among t items drawn without replacement, item by item.
    long long hypergeometric(long long na, long long nb, long long t) {
        long long first = na, total = na + nb, k = 0;
        // Asking for more items than exist means taking them all.
        if (t > total) t = total;
        // Follows whichever group is smaller, the items taken or those left behind. For 5 + 7
        // items and t = 9, half is 6, so the 3 left out are drawn and the result is na - k.
        bool count_left_out = !(t < total / 2);
        long long rounds = count_left_out ? total - t : t;
        for (long long i = 0; i < rounds; ++i) {
            // True with probability first / total, the share of the first kind among the items
            // still there.
            if (u0() * static_cast<double>(total) < static_cast<double>(first)) {
                ++k;
                // Once the first kind is used up the answer is settled, and returning here leaves
                // the remaining values on the tape. Running the loop to its end would give the
                // same count but a different position.
                if (k == na) return count_left_out ? 0 : na;
                --first;
            }
            --total;
        }
        return count_left_out ? na - k : k;
    }
    // rand_gamma for the shapes the tests use: integral up to 11, or below 1.
    double gamma(double a) {
        if (a == std::floor(a)) {
            double product = 1;
            for (int i = 0; i < a; ++i) product *= u1();
            return -std::log(product);
        }
        // Formed in long double and rounded once, because a last-bit change in p could select the
        // other branch.
        double p = static_cast<double>(2.718281828459045235L / (a + 2.718281828459045235L));
        for (;;) {
            // Initializers in one declaration run from left to right, so u is drawn before v.
            double u = u0(), v = u1(), x, q;
            if (u < p) {
                x = std::exp(std::log(v) * (1 / a));
                q = std::exp(-x);
            } else {
                x = 1 - std::log(v);
                q = std::exp(std::log(x) * (a - 1));
            }
            if (u0() < q) return x;
        }
    }
};

// Results travel as double because a 32-bit integer fits in one exactly; this lets the integer
// counts and the real-valued Erlang variate share one table and one bit comparison.
struct Step {
    const char* what;
    std::function<double()> library;
    std::function<double(Reference&)> reference;
};

// Sets up a fixed-seed tape before each test and reinstalls the engine afterwards. The tape is
// long because the sums of geometric and Poisson terms use many values over 200 rounds.
class DiscreteVariates : public ::testing::Test {
protected:
    void SetUp() override { start_tape(seeded_values(780385355, 200000)); }
    void TearDown() override { rand_engine_install(); }
};

// Alternates library and reference over one continuous sequence, comparing the position after each
// step as well as the value. A wrong draw count is caught even where the small integer results
// happen to agree.
TEST_F(DiscreteVariates, DrawOrderAndValuesFollowTheirMethods) {
    Reference ref(tape());
    const Step steps[] = {
        {"bernoulli(0.3)", [] { return rand_bernoulli(0.3); }, [](Reference& r) { return r.u0() < 0.3 ? 1.0 : 0.0; }},
        {"binomial(7, 0.4)", [] { return rand_binomial(7, 0.4); },
         [](Reference& r) {
             int k = 0;
             // All seven trials draw, whatever their outcomes.
             for (int i = 0; i < 7; ++i) k += r.u0() < 0.4;
             return double(k);
         }},
        {"equilikely(-3, 9)", [] { return rand_equilikely(-3, 9); },
         [](Reference& r) { return double(-3 + static_cast<int>(r.u0() * 13)); }},
        {"geometric(0.2)", [] { return rand_geometric(0.2); }, [](Reference& r) { return double(r.geometric(0.2)); }},
        {"pascal(4, 0.35)", [] { return rand_pascal(4, 0.35); },
         [](Reference& r) {
             long long sum = 0;
             for (int i = 0; i < 4; ++i) sum += r.geometric(0.35);
             return double(sum);
         }},
        {"poisson(3.5)", [] { return rand_poisson(3.5); }, [](Reference& r) { return double(r.poisson(3.5)); }},
        {"poisson(0.01)", [] { return rand_poisson(0.01); }, [](Reference& r) { return double(r.poisson(0.01)); }},
        {"skellam(2, 5)", [] { return rand_skellam(2, 5); },
         [](Reference& r) {
             // Drawn in its own statement, since the operands of a subtraction may be evaluated in
             // either order and the first mean has to come first.
             long long a = r.poisson(2);
             return double(a - r.poisson(5));
         }},
        {"erlang(3, 2)", [] { return rand_erlang(3, 2); },
         [](Reference& r) {
             double sum = 0;
             // A sum of separate logarithms, unlike the gamma reference, which takes one logarithm
             // of a product. The two agree mathematically but not in their last bits, so neither
             // can stand in for the other.
             for (int i = 0; i < 3; ++i) sum += std::log(r.u1()) * -2;
             return sum;
         }},
        {"negative_binomial(0.4, 3)", [] { return rand_negative_binomial(0.4, 3); },
         [](Reference& r) {
             // A Poisson count whose mean is itself random: the gamma variate times (1 - p) / p,
             // which is 1.5 for p = 0.4. The gamma draws come before those of the count.
             double x = r.gamma(3);
             return double(r.poisson(((1 - 0.4) * x) / 0.4));
         }},
        {"negative_binomial(0.7, 0.5)", [] { return rand_negative_binomial(0.7, 0.5); },
         [](Reference& r) {
             double x = r.gamma(0.5);
             return double(r.poisson(((1 - 0.7) * x) / 0.7));
         }},
        {"hypergeometric(5, 7, 4)", [] { return rand_hypergeometric(5, 7, 4); },
         [](Reference& r) { return double(r.hypergeometric(5, 7, 4)); }},
        {"hypergeometric(5, 7, 9)", [] { return rand_hypergeometric(5, 7, 9); },
         [](Reference& r) { return double(r.hypergeometric(5, 7, 9)); }},
        {"hypergeometric(2, 20, 15)", [] { return rand_hypergeometric(2, 20, 15); },
         [](Reference& r) { return double(r.hypergeometric(2, 20, 15)); }},
        {"hypergeometric(12, 3, 2)", [] { return rand_hypergeometric(12, 3, 2); },
         [](Reference& r) { return double(r.hypergeometric(12, 3, 2)); }},
    };
    for (int round = 0; round < 200; ++round) {
        for (const Step& s : steps) {
            double got = s.library();
            double want = s.reference(ref);
            ASSERT_EQ(bits(got), bits(want)) << "round " << round << ": " << s.what << " " << got << " vs " << want;
            ASSERT_EQ(tape_pos, ref.pos) << "round " << round << ": " << s.what;
        }
    }
    EXPECT_FALSE(tape_overrun);
}

TEST_F(DiscreteVariates, DrawCountsAndValuesOfTheEdgeCases) {
    struct Count {
        const char* what;
        std::function<std::int32_t()> call;
        std::int32_t value;  // checked unless it is -99
        std::size_t draws;
    };
    // In hypergeometric(2, 0, 1), 1 is not below half of 2, so the one item left out is drawn and
    // the result is 2 - 1. For geometric(1e-300) the probability is lost in 1 - p, so it acts like
    // 0. In negative_binomial(0, 2) the two draws belong to the gamma part, and the infinite mean
    // that follows takes none.
    const Count cases[] = {
        {"bernoulli(0)", [] { return rand_bernoulli(0); }, 0, 1},
        {"bernoulli(1)", [] { return rand_bernoulli(1); }, 1, 1},
        {"equilikely(4, 4)", [] { return rand_equilikely(4, 4); }, 4, 0},
        {"geometric(1)", [] { return rand_geometric(1); }, 1, 0},
        {"pascal(6, 1)", [] { return rand_pascal(6, 1); }, 6, 0},
        {"pascal(0, 0.5)", [] { return rand_pascal(0, 0.5); }, 0, 0},
        {"binomial(0, 0.5)", [] { return rand_binomial(0, 0.5); }, 0, 0},
        {"binomial(5, 1)", [] { return rand_binomial(5, 1); }, 5, 5},
        {"binomial(5, 0)", [] { return rand_binomial(5, 0); }, 0, 5},
        {"hypergeometric(3, 0, 5)", [] { return rand_hypergeometric(3, 0, 5); }, 3, 0},
        {"hypergeometric(4, 6, 0)", [] { return rand_hypergeometric(4, 6, 0); }, 0, 0},
        {"hypergeometric(4, 6, -3)", [] { return rand_hypergeometric(4, 6, -3); }, 0, 0},
        {"hypergeometric(4, 0, 4)", [] { return rand_hypergeometric(4, 0, 4); }, 4, 0},
        {"hypergeometric(2, 0, 1)", [] { return rand_hypergeometric(2, 0, 1); }, 1, 1},
        // A success that never comes, and an infinite mean: the largest count.
        {"geometric(0)", [] { return rand_geometric(0); }, top, 1},
        {"geometric(1e-300)", [] { return rand_geometric(1e-300); }, top, 1},
        {"geometric(1e-15)", [] { return rand_geometric(1e-15); }, top, 1},
        {"pascal(3, 0)", [] { return rand_pascal(3, 0); }, top, 3},
        {"poisson(inf)", [] { return rand_poisson(std::numeric_limits<double>::infinity()); }, top, 0},
        {"skellam(inf, 1)",
         [] { return rand_skellam(std::numeric_limits<double>::infinity(), 1e-300); }, top, 1},
        {"negative_binomial(0, 2)", [] { return rand_negative_binomial(0, 2); }, top, 2},
        // NaN passes the tests; the counts of a NaN are defined.
        {"geometric(NaN)", [] { return rand_geometric(NAN); }, 0, 1},
        {"poisson(NaN)", [] { return rand_poisson(NAN); }, 0, 1},
    };
    for (const Count& c : cases) {
        std::size_t before = tape_pos;
        std::int32_t got = c.call();
        EXPECT_EQ(tape_pos - before, c.draws) << c.what;
        if (c.value != -99) {
            EXPECT_EQ(got, c.value) << c.what;
        }
    }
    EXPECT_FALSE(tape_overrun);
}

TEST_F(DiscreteVariates, PoissonOfASmallMeanStopsAfterOneDraw) {
    // -ln(1/2) exceeds 0.5: zero gaps fit below the mean.
    start_tape({raw_u1(0.5 + 0x1p-53), raw_u1(0.5 + 0x1p-53)});
    EXPECT_EQ(rand_poisson(0.5), 0);
    EXPECT_EQ(tape_pos, 1u);
    // The gap of 0.693 fits below 0.75 and the next one does not, so one event is counted.
    EXPECT_EQ(rand_poisson(0.75), 1);
    // The position stays at the end of the tape; the extra draw shows up in tape_overrun instead.
    EXPECT_EQ(tape_pos, 2u);
    EXPECT_TRUE(tape_overrun);  // the third draw answered 0, whose gap is 36.7
}

TEST_F(DiscreteVariates, HypergeometricEndsWhenTheFirstKindIsExhausted) {
    // Taking 5 of 2 + 10: the first two draws take both items of the first kind.
    start_tape({raw_u0(0), raw_u0(0), raw_u0(0)});
    // Five is below half of twelve, so the items taken are counted directly. A draw of 0 picks the
    // first kind, and the third value stays unread.
    EXPECT_EQ(rand_hypergeometric(2, 10, 5), 2);
    EXPECT_EQ(tape_pos, 2u);
    // Taking 4 of 1 + 5 counts the 2 left out: the first of them is the one item of the first kind.
    start_tape({raw_u0(0), raw_u0(0)});
    EXPECT_EQ(rand_hypergeometric(1, 5, 4), 0);
    EXPECT_EQ(tape_pos, 1u);
    // u * b < a decides: 0.5 * 6 < 1 fails, then 0.125 * 5 < 1 holds.
    start_tape({raw_u0(0.5), raw_u0(0.125)});
    EXPECT_EQ(rand_hypergeometric(1, 5, 4), 0);
    EXPECT_EQ(tape_pos, 2u);
    start_tape({raw_u0(0.5), raw_u0(0.5)});
    // Neither 3 nor 2.5 is below 1, so the item of the first kind is not among the two left out
    // and must have been taken.
    EXPECT_EQ(rand_hypergeometric(1, 5, 4), 1);
    EXPECT_EQ(tape_pos, 2u);
}

TEST_F(DiscreteVariates, EquilikelyOverTheWholeIntegerRange) {
    const std::int32_t lo = std::numeric_limits<std::int32_t>::min();
    // The full range holds 2^32 values, more than a 32-bit width can express. The draw just below
    // 1 checks that rounding in the product does not step past b: with 7 to 9 it gives slightly
    // less than 3, which is cut to 2 and yields 9.
    const struct {
        double u;
        std::int32_t a, b, want;
    } cases[] = {
        {0.0, lo, top, lo},
        {1 - 0x1p-53, lo, top, top},
        {0.5, lo, top, 0},
        {1 - 0x1p-53, -1, top, top},
        {0.0, lo, lo + 1, lo},
        {1 - 0x1p-53, lo, lo + 1, lo + 1},
        {1 - 0x1p-53, 7, 9, 9},
        {0.5, 7, 9, 8},
    };
    for (const auto& c : cases) {
        start_tape({raw_u0(c.u)});
        EXPECT_EQ(rand_equilikely(c.a, c.b), c.want) << c.a << ", " << c.b << " at " << c.u;
        EXPECT_EQ(tape_pos, 1u);
    }
}

TEST_F(DiscreteVariates, SumsBeyondTheIntegerRangeStopAtItsEnd) {
    // Each geometric term of a tiny p is near 2^31: three of them exceed it.
    start_tape({raw_u1(0x1p-53), raw_u1(0x1p-53), raw_u1(0x1p-53)});
    // ln(2^-53) is about -36.74 and ln(1 - 3e-8) about -3e-8, so a term is about 1.22e9. One fits
    // in 32 bits and two do not; the assertions keep the test meaningful if the constants change.
    double term = 1 + std::log(0x1p-53) / std::log(1 - 3e-8);
    ASSERT_LT(term, 2147483647.0);
    ASSERT_GT(3 * static_cast<double>(static_cast<std::int32_t>(term)), 2147483647.0);
    EXPECT_EQ(rand_pascal(3, 3e-8), top);
    // The sum is already past the limit after two terms, yet the third is still drawn.
    EXPECT_EQ(tape_pos, 3u);
    // One term past the range stops there too.
    start_tape({raw_u1(0x1p-53)});
    EXPECT_EQ(rand_geometric(1e-10), top);
    // Item counts whose sum leaves the 32-bit range.
    start_tape(seeded_values(5, 10));
    // The total of about 4.29e9 items needs 64 bits. Three is far below half of it, so three draws
    // are expected, and the count is checked by its bounds rather than by an exact value.
    std::int32_t k = rand_hypergeometric(top, top, 3);
    EXPECT_GE(k, 0);
    EXPECT_LE(k, 3);
    EXPECT_EQ(tape_pos, 3u);
}

// Marks each draw on the output and answers the same value, which makes the reported mean of a
// failing case predictable.
std::int64_t marked_draw() {
    std::fputc('D', stdout);
    return raw_u0(0.75);
}

const char* const trailer = "\n\n ****  ERROR detected \n\n";

// Runs each failing call in a child, because the check ends the process with status 1. The output
// must equal the expected marks exactly, so a call that came back and printed "returned" would
// fail too.
TEST(DiscreteVariateErrors, ChecksPrintTheirBlock) {
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* title;
        const char* detail;
        const char* draws;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // A failure is reported under the function that detects it, so rand_negative_binomial shows up
    // as rand_gamma or rand_poisson. In the last case the gamma value is -ln(0.75^2) = 0.575364,
    // and the mean is -0.5 * 0.575364 / 1.5 = -0.191788.
    const Case cases[] = {
        {"bernoulli -0.1", [] { rand_bernoulli(-0.1); }, "rand_bernoulli",
         " Input <-0.1> must be in interval [0.0, 1.0]\n", ""},
        {"bernoulli 1.5", [] { rand_bernoulli(1.5); }, "rand_bernoulli",
         " Input <1.5> must be in interval [0.0, 1.0]\n", ""},
        {"binomial -1", [] { rand_binomial(-1, 7); }, "rand_binomial", " First input <-1> must be a positive integer\n",
         ""},
        {"binomial 3, 2", [] { rand_binomial(3, 2); }, "rand_binomial",
         " Second input <2> must be in interval [0.0, 1.0]\n", ""},
        {"equilikely 5, 4", [] { rand_equilikely(5, 4); }, "rand_equilikely",
         " First input <5> must be smaller than second one <4>\n", ""},
        {"equilikely max, min",
         [] { rand_equilikely(std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()); },
         "rand_equilikely", " First input <2147483647> must be smaller than second one <-2147483648>\n", ""},
        {"geometric 1e-9 above", [] { rand_geometric(1.000000001); }, "rand_geometric",
         " Probability <1> must be in interval [0.0, 1.0]\n", ""},
        {"geometric -inf", [=] { rand_geometric(-inf); }, "rand_geometric",
         " Probability <-inf> must be in interval [0.0, 1.0]\n", ""},
        {"pascal -2", [] { rand_pascal(-2, 0.5); }, "rand_pascal", " Range <-2> is not a positive integer\n", ""},
        {"pascal 2, -0.5", [] { rand_pascal(2, -0.5); }, "rand_pascal",
         " Probability <-0.5> must be inside interval [0.0, 1.0]\n", ""},
        {"poisson 0", [] { rand_poisson(0); }, "rand_poisson", " Input <0> must be strictly positive\n", ""},
        {"poisson -3e+100", [] { rand_poisson(-3e100); }, "rand_poisson", " Input <-3e+100> must be strictly positive\n",
         ""},
        {"skellam 0, 1", [] { rand_skellam(0, 1); }, "rand_skellam",
         " Both inputs, <0> and <1>, must be strictly positive\n", ""},
        {"skellam 1, -2", [] { rand_skellam(1, -2); }, "rand_skellam",
         " Both inputs, <1> and <-2>, must be strictly positive\n", ""},
        {"erlang 0, 1", [] { rand_erlang(0, 1); }, "rand_erlang",
         " First input <0> is not a strictly positive integer\n", ""},
        {"erlang 2, 0", [] { rand_erlang(2, 0); }, "rand_erlang", " Second input <0> is not strictly positive\n", ""},
        {"negative_binomial 0.5, 0", [] { rand_negative_binomial(0.5, 0); }, "rand_gamma",
         " First input <0> is not strictly positive\n", ""},
        // The gamma draws come first (an integral shape 2: two draws), then the mean is tested.
        {"negative_binomial 1, 2", [] { rand_negative_binomial(1, 2); }, "rand_poisson",
         " Input <0> must be strictly positive\n", "DD"},
        {"negative_binomial 1.5, 2", [] { rand_negative_binomial(1.5, 2); }, "rand_poisson",
         " Input <-0.191788> must be strictly positive\n", "DD"},
    };
    for (const Case& c : cases) {
        ChildResult r = run_in_child([&] {
            rand_engine_install();
            // Set after the installation, which fills in the engine's functions.
            rand_engine.next = marked_draw;
            c.call();
            std::fputs("returned", stdout);
        });
        EXPECT_TRUE(r.exited) << c.what;
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_EQ(r.err, std::string("\nTAVO Run Time Error:        (") + c.title + ")\n" + c.detail + trailer)
            << c.what;
        EXPECT_EQ(r.out, c.draws) << c.what;
    }
}

// Checks the real seeded engine instead of a tape. One child prints variates, the other the raw
// values of the same seed, and the reference rebuilds the variates from the raw values.
TEST(DiscreteVariateEngine, SeededRunMatchesTheReference) {
    ChildResult variates = run_in_child([] {
        rand_engine_install();
        rand_engine.seed(780428190);
        // The braces fix the evaluation order from left to right, and the Erlang variate is drawn
        // after them; the checks below have to follow the same sequence.
        std::int32_t out[5] = {rand_poisson(4), rand_geometric(0.3), rand_equilikely(1, 6), rand_binomial(10, 0.5),
                               rand_hypergeometric(10, 10, 12)};
        double erlang = rand_erlang(2, 0.5);
        std::fwrite(out, sizeof out, 1, stdout);
        std::fwrite(&erlang, sizeof erlang, 1, stdout);
    });
    ChildResult raws = run_in_child([] {
        rand_engine_install();
        rand_engine.seed(780428190);
        std::int64_t v[200];
        for (auto& x : v) x = mt64_next();
        std::fwrite(v, sizeof v, 1, stdout);
    });
    ASSERT_EQ(variates.out.size(), 5 * sizeof(std::int32_t) + sizeof(double));
    ASSERT_EQ(raws.out.size(), 200 * sizeof(std::int64_t));
    std::int32_t got[5];
    double erlang;
    std::memcpy(got, variates.out.data(), sizeof got);
    // The Erlang value was written straight after the five integers, so it starts at their total
    // size with no padding. Copying the bytes avoids a misaligned read.
    std::memcpy(&erlang, variates.out.data() + sizeof got, sizeof erlang);
    std::vector<std::int64_t> raw(200);
    std::memcpy(raw.data(), raws.out.data(), raws.out.size());
    Reference ref(raw);
    EXPECT_EQ(got[0], ref.poisson(4));
    EXPECT_EQ(got[1], ref.geometric(0.3));
    EXPECT_EQ(got[2], 1 + static_cast<int>(ref.u0() * 6));
    int k = 0;
    for (int i = 0; i < 10; ++i) k += ref.u0() < 0.5;
    EXPECT_EQ(got[3], k);
    // Twelve of twenty is at least half, so the reference draws the eight items left out.
    EXPECT_EQ(got[4], ref.hypergeometric(10, 10, 12));
    // The first term gets its own statement so that it takes the earlier value.
    double first = std::log(ref.u1()) * -0.5;
    EXPECT_EQ(bits(erlang), bits(first + std::log(ref.u1()) * -0.5));
}

}  // namespace
