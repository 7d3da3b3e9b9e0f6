// The continuous variates against independent computations over the raw engine values of a fixed seed.
#include "Function/continuous.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Function/normal.h"
#include "Function/random.h"
#include "support/capture.h"
#include "variate_reference.h"

namespace {

using namespace variate_test;

// Results are compared bit for bit, so this keeps enough digits to give the double nearest to pi;
// a shorter literal would change tangents and sines in their last bits.
const double pi = 3.14159265358979323846;

// The variates recomputed from the draws, as the method of each is published.
struct Reference : Draws {
    // Attempts discarded by the acceptance tests below. The first test requires each counter to
    // end above zero, which shows that its rounds reached the retry paths as well as first-time
    // acceptances.
    int large_rejections = 0;
    int frac_rejections = 0;
    int exppow_rejections = 0;

    using Draws::Draws;

    // Inverts the two-sided exponential with one draw per attempt: u lies in [-1, 1) and its sign
    // picks the side. A draw of 0.75 gives u = 0.5 and -a * ln(0.5); a draw of 0.125 gives u =
    // -0.75 and a * ln(0.75).
    double laplace(double a) {
        double u;
        do u = 2 * u0() - 1;
        while (u == 0);
        return u < 0 ? std::log(-u) * a : (-a) * std::log(u);
    }
    // Rejection method for shapes above 1. The candidate is a - 1 plus a tangent scaled by q, so
    // the number of draws varies from call to call. Shapes of 1/2 and below must not be passed
    // here: the loops would not end, and the tests give such shapes to the library alone.
    double gamma_large(double a) {
        double q = std::sqrt(2 * a - 1);
        for (;;) {
            double y, x;
            // A candidate at or below zero costs one draw and is replaced before the acceptance
            // value v is taken. Drawing v inside this loop would shift the rest of the sequence.
            do {
                y = std::tan(u0() * pi);
                x = a + q * y - 1;
            } while (x <= 0);
            double v = u0();
            // The bound is (1 + y^2) * (x / (a - 1))^(a - 1) * e^(-q * y). With y = 0, x equals a
            // - 1 and the bound is 1, so v passes. The power goes through log and exp because
            // std::pow could round differently.
            if (v <= (1 + y * y) * std::exp(std::log(x / (a - 1)) * (a - 1) - q * y)) return x;
            ++large_rejections;
        }
    }
    // Rejection method for shapes between 0 and 1, with three draws per attempt. With probability
    // p the candidate comes from the power part below 1, otherwise from the exponential tail above
    // 1. For a = 0.5, p is about 0.845.
    double gamma_frac(double a) {
        // The sum and the quotient are formed in long double and rounded once to double. Where
        // long double is wider, plain double arithmetic could move p by a last bit and so change a
        // branch.
        double p = static_cast<double>(2.718281828459045235L / (a + 2.718281828459045235L));
        for (;;) {
            // Both values are taken before the branch, u first, since u chooses the part and v
            // places the candidate in it.
            double u = u0();
            double v = u1();
            double x, q;
            if (u < p) {
                // This is v^(1/a): with a = 0.5 and v = 0.25 the candidate is 0.0625, accepted
                // with probability e^-0.0625, about 0.94.
                x = std::exp(std::log(v) * (1 / a));
                q = std::exp(-x);
            } else {
                x = 1 - std::log(v);
                q = std::exp(std::log(x) * (a - 1));
            }
            if (u0() < q) return x;
            ++frac_rejections;
        }
    }
    // The sum of n unit exponentials, taken as one logarithm of a product, with n draws up to 11;
    // larger shapes go to the rejection method. The edge case gamma(11, b) with its 11 draws pins
    // this limit.
    double gamma_int(int n) {
        if (n > 11) return gamma_large(n);
        double product = 1;
        for (int i = 0; i < n; ++i) product *= u1();
        // Summing the logarithms one by one would round differently. For n of zero or less the
        // product stays 1 and the result is -0.0, whose sign a later test checks.
        return -std::log(product);
    }
    // Splits the shape into an integral and a fractional part and adds two independent variates:
    // 2.5 becomes gamma_int(2) plus gamma_frac(0.5), and 14.25 reaches gamma_large through
    // gamma_int(14). The scale b is a plain factor, so a negative one flips the sign.
    double gamma(double a, double b) {
        double c = std::floor(a);
        // The cast needs a shape within the range of int. The test of larger shapes therefore
        // calls gamma_large directly instead of going through here.
        if (a == c) return gamma_int(static_cast<int>(a)) * b;
        if (c == 0) return gamma_frac(a) * b;
        // A statement of its own, because C++ leaves the order of the operands of + open and the
        // integral part has to draw first.
        double x = gamma_int(static_cast<int>(c));
        return (gamma_frac(a - c) + x) * b;
    }
    // Samples a density proportional to exp(-|x / a|^b). Outside [1, 4] it is a signed power of a
    // gamma variate, 1 and 2 are exact Laplace and Gaussian cases, and the rest is rejection from
    // a Laplace candidate below 2 or a Gaussian one above.
    double exppow(double a, double b) {
        if (b < 1 || b > 4) {
            // The sign is drawn before the gamma variate although it is used after it; swapping
            // the two lines would break the match with the library.
            double u = u0();
            double z = std::pow(gamma(1 / b, 1), 1 / b) * a;
            return u > 0.5 ? z : -z;
        }
        if (b == 1) return laplace(a);
        if (b == 2) return z() * (a / 1.4142135623730951);
        // The candidate's width, b^(-1/b), about 0.707 for b = 4. It is chosen so that the
        // exponent h in both branches peaks at exactly zero.
        double scale = std::pow(1 / b, 1 / b);
        for (;;) {
            double x, h;
            if (b < 2) {
                x = laplace(scale);
                double u = u1();
                // The logarithm of the acceptance probability. At |x| = scale, |x|^b is 1/b and
                // the terms cancel: 1 - 1/b - 1 + 1/b = 0. Elsewhere h is negative.
                h = std::fabs(x) / scale - std::pow(std::fabs(x), b) - 1 + 1 / b;
                if (std::log(u) <= h) return a * x;
            } else {
                x = z() * scale;
                double u = u1();
                // The Gaussian counterpart, with its peak at the same place: 0.5 - 1/b + 1/b - 0.5
                // = 0 for |x| = scale.
                h = x * x / (2 * scale * scale) - std::pow(std::fabs(x), b) + 1 / b - 0.5;
                if (std::log(u) <= h) return a * x;
            }
            ++exppow_rejections;
        }
    }
    // Builds a symmetric stable variate from a uniform angle u between -pi/2 and pi/2 and a unit
    // exponential v, with c as the scale. There is no rejection, so the draw count depends on
    // alpha alone: one at 1, otherwise two.
    double levy(double c, double alpha) {
        double u = pi * (u1() - 0.5);
        // Has to return before v is drawn, or the Cauchy case would use up a second value.
        if (alpha == 1) return std::tan(u) * c;
        double v = -std::log(u1());
        // The general formula reduces to this at alpha = 2: sin(2u) is 2 sin(u) cos(u), and the
        // two square roots of cos(u) cancel the cosine. The short form is kept because its
        // rounding differs.
        if (alpha == 2) return 2 * std::sin(u) * std::sqrt(v) * c;
        double t = std::sin(alpha * u) / std::pow(std::cos(u), 1 / alpha);
        return t * (c * std::pow(std::cos((1 - alpha) * u) / v, (1 - alpha) / alpha));
    }
    double cauchy(double a) {
        double u;
        do u = u0();
        while (u == 0.5);
        return std::tan(u * pi) * a;
    }
};

// One variate computed twice. The library reads the tape through the installed engine, while the
// reference reads its own copy at its own position, so neither call disturbs the other.
struct Step {
    const char* what;
    std::function<double()> library;
    std::function<double(Reference&)> reference;
};

// Each test starts on a fresh tape of raw engine values from a fixed seed. A Reference built from
// tape() starts at the beginning, so tape_pos and ref.pos stay comparable as long as both sides
// make the same calls.
class ContinuousVariates : public ::testing::Test {
protected:
    void SetUp() override { start_tape(seeded_values(780478727, 60000)); }
    void TearDown() override { rand_engine_install(); }
};

// The table runs as one continuous sequence: each variate starts where the previous one stopped,
// so one draw too many or too few shows at the step that took it.
TEST_F(ContinuousVariates, DrawOrderAndValuesFollowTheirMethods) {
    Reference ref(tape());
    const Step steps[] = {
        {"uniform(-1, 3)", [] { return rand_uniform(-1, 3); }, [](Reference& r) { return r.u0() * 4 + -1; }},
        {"uniform_x(2, 2.5)", [] { return rand_uniform_x(2, 2.5); }, [](Reference& r) { return r.u1() * 0.5 + 2; }},
        {"exponential(3)", [] { return rand_exponential(3); }, [](Reference& r) { return std::log(r.u1()) * -3; }},
        {"weibull(2, 1.5)", [] { return rand_weibull(2, 1.5); },
         [](Reference& r) { return std::pow(-std::log(r.u1()), 1 / 1.5) * 2; }},
        {"gumbel1(-2, 3)", [] { return rand_gumbel1(-2, 3); },
         [](Reference& r) { return (std::log(3.0) - std::log(-std::log(r.u1()))) / -2; }},
        {"gumbel2(1.5, 2)", [] { return rand_gumbel2(1.5, 2); },
         [](Reference& r) { return std::pow(-2 / std::log(r.u1()), 1 / 1.5); }},
        {"pareto(2.5, 4)", [] { return rand_pareto(2.5, 4); },
         [](Reference& r) { return std::pow(r.u1(), -1 / 2.5) * 4; }},
        {"logistic(0.5)", [] { return rand_logistic(0.5); },
         [](Reference& r) {
             // Kept in a variable because the formula uses the value twice; two calls of u1()
             // would take two values from the tape.
             double u = r.u1();
             return std::log(u / (1 - u)) * 0.5;
         }},
        {"rayleigh(1.5)", [] { return rand_rayleigh(1.5); },
         [](Reference& r) { return std::sqrt(std::log(r.u1()) * -2) * 1.5; }},
        {"cauchy(2)", [] { return rand_cauchy(2); }, [](Reference& r) { return r.cauchy(2); }},
        {"lorentzian(-1)", [] { return rand_lorentzian(-1); }, [](Reference& r) { return r.cauchy(-1); }},
        {"laplace(1.25)", [] { return rand_laplace(1.25); }, [](Reference& r) { return r.laplace(1.25); }},
        {"gamma(3, 2)", [] { return rand_gamma(3, 2); }, [](Reference& r) { return r.gamma(3, 2); }},
        {"gamma(12, 1)", [] { return rand_gamma(12, 1); }, [](Reference& r) { return r.gamma(12, 1); }},
        {"gamma(0.5, 3)", [] { return rand_gamma(0.5, 3); }, [](Reference& r) { return r.gamma(0.5, 3); }},
        {"gamma(2.5, -1)", [] { return rand_gamma(2.5, -1); }, [](Reference& r) { return r.gamma(2.5, -1); }},
        {"gamma(14.25, 1)", [] { return rand_gamma(14.25, 1); }, [](Reference& r) { return r.gamma(14.25, 1); }},
        {"gamma_large(3.5)", [] { return rand_gamma_large(3.5); }, [](Reference& r) { return r.gamma_large(3.5); }},
        {"gamma_int(5)", [] { return rand_gamma_int(5); }, [](Reference& r) { return r.gamma_int(5); }},
        {"gamma_int(20)", [] { return rand_gamma_int(20); }, [](Reference& r) { return r.gamma_int(20); }},
        {"gamma_frac(0.3)", [] { return rand_gamma_frac(0.3); }, [](Reference& r) { return r.gamma_frac(0.3); }},
        {"beta(2, 0.5)", [] { return rand_beta(2, 0.5); },
         [](Reference& r) {
             double x = r.gamma(2, 1);
             double y = r.gamma(0.5, 1);
             return x / (y + x);
         }},
        {"fdist(3, 5)", [] { return rand_fdist(3, 5); },
         [](Reference& r) {
             // A chi-square variate with n degrees of freedom is a gamma variate of shape n/2 and
             // scale 2, hence 1.5 and 2.5 for 3 and 5. The numerator draws first.
             double y1 = r.gamma(1.5, 2);
             double y2 = r.gamma(2.5, 2);
             return (y1 * 5) / (3 * y2);
         }},
        {"exppow(2, 0.5)", [] { return rand_exppow(2, 0.5); }, [](Reference& r) { return r.exppow(2, 0.5); }},
        {"exppow(1, 1)", [] { return rand_exppow(1, 1); }, [](Reference& r) { return r.exppow(1, 1); }},
        {"exppow(1.5, 1.5)", [] { return rand_exppow(1.5, 1.5); }, [](Reference& r) { return r.exppow(1.5, 1.5); }},
        {"exppow(2, 2)", [] { return rand_exppow(2, 2); }, [](Reference& r) { return r.exppow(2, 2); }},
        {"exppow(1, 3)", [] { return rand_exppow(1, 3); }, [](Reference& r) { return r.exppow(1, 3); }},
        {"exppow(1, 4)", [] { return rand_exppow(1, 4); }, [](Reference& r) { return r.exppow(1, 4); }},
        {"exppow(0.5, 6)", [] { return rand_exppow(0.5, 6); }, [](Reference& r) { return r.exppow(0.5, 6); }},
        {"levy(2, 1)", [] { return rand_levy(2, 1); }, [](Reference& r) { return r.levy(2, 1); }},
        {"levy(1.5, 2)", [] { return rand_levy(1.5, 2); }, [](Reference& r) { return r.levy(1.5, 2); }},
        {"levy(1, 0.7)", [] { return rand_levy(1, 0.7); }, [](Reference& r) { return r.levy(1, 0.7); }},
        {"levy(3, 1.6)", [] { return rand_levy(3, 1.6); }, [](Reference& r) { return r.levy(3, 1.6); }},
    };
    // Repeating the table varies the tape position at which each variate starts, which brings in
    // rejections and both states of the Gaussian spare.
    for (int round = 0; round < 60; ++round) {
        for (const Step& s : steps) {
            double got = s.library();
            double want = s.reference(ref);
            ASSERT_EQ(bits(got), bits(want)) << "round " << round << ": " << s.what << " " << got << " vs " << want;
            ASSERT_EQ(tape_pos, ref.pos) << "round " << round << ": " << s.what;
            // A positive flag in the library corresponds to no stored spare in the reference.
            // Without this check a wrong spare would surface only at a later Gaussian draw.
            ASSERT_EQ(gauss_spare_flag > 0, !ref.has_spare) << s.what;
        }
    }
    EXPECT_FALSE(tape_overrun);
    // The rejection branches were taken.
    EXPECT_GT(ref.large_rejections, 0);
    EXPECT_GT(ref.frac_rejections, 0);
    EXPECT_GT(ref.exppow_rejections, 0);
}

TEST_F(ContinuousVariates, DrawCountsOfTheEdgeCases) {
    struct Count {
        const char* what;
        std::function<double()> call;
        std::size_t draws;
    };
    // For gamma_frac(0), p is e / e = 1 and 1 / a is infinite, so the candidate is 0 and its
    // acceptance probability 1: one attempt of three draws.
    const Count cases[] = {
        {"uniform(2, 2)", [] { return rand_uniform(2, 2); }, 1},
        {"gamma(3, b)", [] { return rand_gamma(3, 7); }, 3},
        {"gamma(11, b)", [] { return rand_gamma(11, 7); }, 11},
        {"gamma_int(0)", [] { return rand_gamma_int(0); }, 0},
        {"gamma_int(-4)", [] { return rand_gamma_int(-4); }, 0},
        {"gamma_frac(0)", [] { return rand_gamma_frac(0); }, 3},
        {"levy(c, 1)", [] { return rand_levy(1, 1); }, 1},
        {"levy(c, 2)", [] { return rand_levy(1, 2); }, 2},
        {"levy(c, 0.5)", [] { return rand_levy(1, 0.5); }, 2},
    };
    for (const Count& c : cases) {
        std::size_t before = tape_pos;
        c.call();
        EXPECT_EQ(tape_pos - before, c.draws) << c.what;
    }
    EXPECT_EQ(rand_uniform(2, 2), 2.0);
    EXPECT_EQ(bits(rand_gamma_frac(0)), bits(0.0));
    EXPECT_EQ(bits(rand_gamma_int(0)), bits(-0.0));
    EXPECT_FALSE(tape_overrun);
}

TEST_F(ContinuousVariates, GammaDrawsTheIntegerPartFirst) {
    Reference ref(tape());
    double got = rand_gamma(2.5, 1);
    // The order in which the two calls run does not matter here, since the product is the same
    // either way.
    double x = ref.u1() * ref.u1();
    double integral = -std::log(x);
    double want = ref.gamma_frac(0.5) + integral;
    EXPECT_EQ(bits(got), bits(want));
    EXPECT_EQ(tape_pos, ref.pos);
}

// Plays the same tape twice, first through rand_exppow and then through the plain variates, and
// compares values and final positions. Exponent 2 is called twice so that the second Gaussian of a
// pair is covered too.
TEST_F(ContinuousVariates, ExppowAtOneAndTwoIsLaplaceAndGaussianDrawForDraw) {
    std::vector<std::int64_t> values = tape();
    for (int i = 0; i < 50; ++i) {
        double a = 0.5 + i * 0.1;
        start_tape(values);
        double e1 = rand_exppow(a, 1);
        double e2 = rand_exppow(a, 2);
        double e3 = rand_exppow(a, 2);
        std::size_t used = tape_pos;
        start_tape(values);
        EXPECT_EQ(bits(e1), bits(rand_laplace(a)));
        EXPECT_EQ(bits(e2), bits(rand_gaussian(a / 1.4142135623730951)));
        EXPECT_EQ(bits(e3), bits(rand_gaussian(a / 1.4142135623730951)));
        EXPECT_EQ(tape_pos, used);
        // Dropping the first value shifts the tape by one, so each round works on different draws
        // as well as on a different a, from 0.5 to 5.4.
        values.erase(values.begin());
    }
}

TEST_F(ContinuousVariates, CauchyAndLaplaceDrawAgainOnTheirSingularPoint) {
    // u = 0.5 gives tan(pi / 2) for Cauchy; 2u - 1 = 0 has no logarithm for Laplace.
    start_tape({raw_u0(0.5), raw_u0(0.5), raw_u0(0.25)});
    EXPECT_EQ(bits(rand_cauchy(3)), bits(std::tan(0.25 * pi) * 3));
    EXPECT_EQ(tape_pos, 3u);
    // The first call discards 0.5 and uses 0.75, the second discards 0.5 and uses 0.125, which
    // covers both signs.
    start_tape({raw_u0(0.5), raw_u0(0.75), raw_u0(0.5), raw_u0(0.125)});
    EXPECT_EQ(bits(rand_laplace(2)), bits(-2 * std::log(0.5)));
    EXPECT_EQ(tape_pos, 2u);
    EXPECT_EQ(bits(rand_laplace(2)), bits(std::log(0.75) * 2));
    EXPECT_EQ(tape_pos, 4u);
    EXPECT_FALSE(tape_overrun);
}

TEST_F(ContinuousVariates, UncheckedArgumentsPassThrough) {
    // The checks are ordered comparisons: NaN passes, and so do the untested arguments.
    EXPECT_TRUE(std::isnan(rand_uniform(NAN, 1)));
    EXPECT_TRUE(std::isnan(rand_exponential(NAN)));
    EXPECT_LT(rand_gamma(3, -1), 0);
    EXPECT_LT(rand_pareto(2, -1), 0);
    // A NaN shape: an integral part of no terms (its count is 0), then one
    // fractional attempt, accepted since nothing compares below NaN.
    std::size_t before = tape_pos;
    // The expected value is written out by hand because the reference's own gamma_frac would loop
    // forever on a NaN bound. The position is moved up to the tape's, and the first draw is
    // skipped since it merely picks the tail branch.
    Reference ref(tape());
    ref.pos = tape_pos;
    ref.u0();
    double x = 1 - std::log(ref.u1());
    EXPECT_EQ(bits(rand_gamma(NAN, 1)), bits((x + -0.0) * 1));
    EXPECT_EQ(tape_pos - before, 3u);
    before = tape_pos;
    EXPECT_TRUE(std::isnan(rand_exppow(1, NAN)));  // one Gaussian attempt
    EXPECT_LE(tape_pos - before, 3u + 2 * 20);
    EXPECT_FALSE(tape_overrun);
}

// Shapes outside a helper's domain for which no attempt can be accepted end with NaN.
TEST_F(ContinuousVariates, HelpersOutsideTheirDomainEndWithNan) {
    // With shape 1/2, q is 0 and the candidate is -0.5 whatever is drawn, so one draw is enough to
    // give up.
    std::size_t before = tape_pos;
    EXPECT_TRUE(std::isnan(rand_gamma_large(0.5)));
    EXPECT_EQ(tape_pos - before, 1u);
    before = tape_pos;
    // Here 1 / a is -1e300, the candidate overflows to infinity and its acceptance probability is
    // 0. With -1e300 below, p is negative, the tail branch is taken and the power underflows to 0
    // instead.
    EXPECT_TRUE(std::isnan(rand_gamma_frac(-1e-300)));
    EXPECT_EQ(tape_pos - before, 3u);
    before = tape_pos;
    EXPECT_TRUE(std::isnan(rand_gamma_frac(-1e300)));
    EXPECT_EQ(tape_pos - before, 3u);
    // Shapes between 0 and 1/2 give NaN after one attempt, as the method does.
    before = tape_pos;
    // The square root of 2 * 0.25 - 1 is NaN, so the candidate passes the test for x <= 0 and the
    // acceptance value is drawn as well, hence two draws.
    EXPECT_TRUE(std::isnan(rand_gamma_large(0.25)));
    EXPECT_EQ(tape_pos - before, 2u);
    EXPECT_FALSE(tape_overrun);
}

TEST_F(ContinuousVariates, GammaBeyondTheIntegerRangeStaysDefined) {
    // The integral shape is taken as a 32-bit integer; larger ones stop at its end.
    Reference ref(tape());
    double got = rand_gamma(1e12, 1);
    EXPECT_EQ(bits(got), bits(ref.gamma_large(2147483647.0)));
    EXPECT_EQ(tape_pos, ref.pos);
    got = rand_gamma(std::numeric_limits<double>::infinity(), 2);
    EXPECT_EQ(bits(got), bits(ref.gamma_large(2147483647.0) * 2));
    EXPECT_EQ(tape_pos, ref.pos);
}

// Error blocks; every draw prints "D" on the standard output.
std::int64_t marked_draw() {
    // Leaves a mark for each engine call, so a child's output tells how many draws were made
    // before it ended.
    std::fputc('D', stdout);
    return raw_u0(0.75);
}

const char* const trailer = "\n\n ****  ERROR detected \n\n";

// A failed check ends the process, so each call runs in a child. Empty output proves two things at
// once: no draw was made, and the call did not come back to print "returned".
TEST(ContinuousVariateErrors, ChecksPrintTheirBlockBeforeAnyDraw) {
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* title;
        const char* detail;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The texts pin the number format, such as three exponent digits in 1e-007 and the sign of -0.
    // Pairs with two bad inputs, such as beta -1, -2, also pin that the first input is reported.
    const Case cases[] = {
        {"uniform 3, 2", [] { rand_uniform(3, 2); }, "rand_uniform",
         " First input <3> must be smaller than the second input <2>\n"},
        {"uniform inf, 1e-7", [=] { rand_uniform(inf, 1e-7); }, "rand_uniform",
         " First input <inf> must be smaller than the second input <1e-007>\n"},
        {"uniform_x 2, 2", [] { rand_uniform_x(2, 2); }, "rand_uniform_x",
         " First input <2> must be smaller than the second input <2>\n"},
        {"exponential 0", [] { rand_exponential(0); }, "rand_exponential", " Input <0> must be strictly positive\n"},
        {"exponential -1.5", [] { rand_exponential(-1.5); }, "rand_exponential",
         " Input <-1.5> must be strictly positive\n"},
        {"gamma 0", [] { rand_gamma(0, 1); }, "rand_gamma", " First input <0> is not strictly positive\n"},
        {"gamma -2e+300", [] { rand_gamma(-2e300, -1); }, "rand_gamma",
         " First input <-2e+300> is not strictly positive\n"},
        {"beta 0, 1", [] { rand_beta(0, 1); }, "rand_beta", " First input <0> is not strictly positive\n"},
        {"beta -1, -2", [] { rand_beta(-1, -2); }, "rand_beta", " First input <-1> is not strictly positive\n"},
        {"beta 1, -2", [] { rand_beta(1, -2); }, "rand_beta", " Second input <-2> is not strictly positive\n"},
        {"fdist -3, 1", [] { rand_fdist(-3, 1); }, "rand_fdist", " First input <-3> is not strictly positive\n"},
        {"fdist 1, 0", [] { rand_fdist(1, 0); }, "rand_fdist", " Second input <0> is not strictly positive\n"},
        {"weibull 0, 1", [] { rand_weibull(0, 1); }, "rand_weibull", " First input <0> is not strictly positive\n"},
        {"weibull 1, -0.25", [] { rand_weibull(1, -0.25); }, "rand_weibull",
         " Second input <-0.25> is not strictly positive\n"},
        {"exppow 0, 2", [] { rand_exppow(0, 2); }, "rand_exppow", " First input <0> must be strictly positive\n"},
        {"exppow 1, -inf", [=] { rand_exppow(1, -inf); }, "rand_exppow",
         " Second input <-inf> must be strictly positive\n"},
        {"gumbel1 0, 0", [] { rand_gumbel1(0, 0); }, "gumbel1", " First input <0> cannot be zero\n"},
        {"gumbel1 1, 0", [] { rand_gumbel1(1, 0); }, "gumbel1", " Second input <0> is not strictly positive\n"},
        {"gumbel2 -0, 1", [] { rand_gumbel2(-0.0, 1); }, "gumbel2", " First input <-0> cannot be zero\n"},
        {"gumbel2 2, -3", [] { rand_gumbel2(2, -3); }, "gumbel2", " Second input <-3> is not strictly positive\n"},
        {"pareto 0, -1", [] { rand_pareto(0, -1); }, "pareto", " First input <0> cannot be zero\n"},
    };
    for (const Case& c : cases) {
        ChildResult r = run_in_child([&] {
            rand_engine_install();
            // Must follow the installation, which would otherwise put the real engine back in
            // place of the marker.
            rand_engine.next = marked_draw;
            c.call();
            std::fputs("returned", stdout);
        });
        EXPECT_TRUE(r.exited) << c.what;
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_EQ(r.err, std::string("\nTAVO Run Time Error:        (") + c.title + ")\n" + c.detail + trailer)
            << c.what;
        EXPECT_EQ(r.out, "") << c.what;
    }
}

// Equal bounds are accepted by rand_uniform but not by rand_uniform_x, and rand_pareto takes a
// zero scale. Each of the four calls makes one draw, hence four marks.
TEST(ContinuousVariateErrors, ArgumentsAtTheLimitsAreAccepted) {
    ChildResult r = run_in_child([] {
        rand_engine_install();
        rand_engine.next = marked_draw;
        rand_uniform(2, 2);
        rand_uniform_x(2, 2.5);
        rand_gumbel1(-1, 1e-300);
        rand_pareto(-1, 0);
        std::fputs("|ok", stdout);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "DDDD|ok");
}

// The installed engine from a fixed seed in a fresh process, against the raw values of the same seed.
TEST(ContinuousVariateEngine, SeededRunMatchesTheReference) {
    ChildResult variates = run_in_child([] {
        rand_engine_install();
        rand_engine.seed(790189172);
        // A braced list is evaluated from left to right, so the draw order is fixed and the
        // reference below can follow it.
        double out[6] = {rand_uniform(0, 2 * pi), rand_exponential(2), rand_gamma(4.5, 1),
                         rand_exppow(1, 3),       rand_beta(2, 3),     rand_levy(1, 1.2)};
        std::fwrite(out, sizeof out, 1, stdout);
    });
    ChildResult raws = run_in_child([] {
        rand_engine_install();
        rand_engine.seed(790189172);
        // Has to hold at least as many values as the six variates use up together; rejections make
        // that number depend on the seed.
        std::int64_t v[400];
        for (auto& x : v) x = mt64_next();
        std::fwrite(v, sizeof v, 1, stdout);
    });
    ASSERT_EQ(variates.out.size(), 6 * sizeof(double));
    ASSERT_EQ(raws.out.size(), 400 * sizeof(std::int64_t));
    double got[6];
    std::memcpy(got, variates.out.data(), sizeof got);
    std::vector<std::int64_t> raw(400);
    std::memcpy(raw.data(), raws.out.data(), raws.out.size());
    Reference ref(raw);
    double want[6];
    want[0] = ref.u0() * (2 * pi - 0) + 0;
    want[1] = std::log(ref.u1()) * -2;
    want[2] = ref.gamma(4.5, 1);
    want[3] = ref.exppow(1, 3);
    double x = ref.gamma(2, 1);
    want[4] = x / (ref.gamma(3, 1) + x);
    want[5] = ref.levy(1, 1.2);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(bits(got[i]), bits(want[i])) << i << ": " << got[i] << " vs " << want[i];
}

}  // namespace
