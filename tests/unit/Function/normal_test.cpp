// The normal family against an independent polar generator fed with the same raw engine values.
#include "Function/normal.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Function/random.h"
#include "support/capture.h"

namespace {

// The engine plays back a tape of values; past its end it answers 0 and notes it.
std::vector<std::int64_t> tape;
// Index of the next value to play, and so the number of raw values used since start_tape(). The
// tests compare it with Polar::pos to show that both sides consumed the same amount.
std::size_t tape_pos = 0;
// Stays set until start_tape() clears it, so one check at the end of a test covers every draw
// before it.
bool tape_overrun = false;

// Stands in for the engine's next function, which lets a test choose the uniforms or replay
// recorded ones.
std::int64_t play() {
    if (tape_pos >= tape.size()) {
        tape_overrun = true;
        return 0;
    }
    return tape[tape_pos++];
}

// The raw value whose [0, 1) conversion is u (u a multiple of 2^-53).
std::int64_t raw_for(double u) { return static_cast<std::int64_t>(std::ldexp(u, 53)) << 10; }

// The cache as a program starts with it (earlier tests of this process moved it).
void fresh_cache() {
    gauss_spare = 0.0;
    // 1 means that no spare is held, so the next draw makes a pair; -1 means that gauss_spare is
    // waiting to be used.
    gauss_spare_flag = 1;
}

// Equality of bits is stricter than ==: it tells -0.0 from 0.0 and admits no rounding difference
// between library and reference.
std::uint64_t bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// The polar method written out independently, over a list of raw values, with its own cache.
struct Polar {
    // A reference, not a copy: the vector must outlive this object, and must not be changed while
    // it is being read.
    const std::vector<std::int64_t>& raw;
    std::size_t pos = 0;
    bool has_spare = false;
    double spare = 0.0;
    // Pairs and t attempts thrown away, counted so that a test can prove that the rejection
    // branches really ran.
    int pair_rejections = 0;
    int tdist_rejections = 0;

    explicit Polar(const std::vector<std::int64_t>& values, std::size_t start = 0) : raw(values), pos(start) {}

    // Drops the low 10 bits of a non-negative 63-bit value, leaving 53 bits for a result in [0,
    // 1). It undoes raw_for(): 0.75 goes in as 0.75 * 2^53 shifted left by 10 and comes back as
    // 0.75. Reading past the end throws, through at().
    double u0() { return std::ldexp(static_cast<double>(static_cast<std::uint64_t>(raw.at(pos++)) >> 10), -53); }
    // Uses 52 bits and adds a half step, so the result lies strictly between 0 and 1: a raw 0
    // gives 2^-53. The logarithm taken of it is therefore finite.
    double u1() {
        return std::ldexp(static_cast<double>(static_cast<std::uint64_t>(raw.at(pos++)) >> 11) + 0.5, -52);
    }
    // One standard normal value. A pair of uniforms yields two, so every other call uses no raw
    // values at all.
    double z() {
        if (has_spare) {
            has_spare = false;
            return spare;
        }
        for (;;) {
            // u must take the earlier raw value and v the later one, because the two play
            // different parts below: swapping them would exchange the spare with the returned
            // value.
            double u = 2 * u0() - 1;
            double v = 2 * u0() - 1;
            double s = u * u + v * v;
            // s = 0 has to go, as it would mean log(0) and a division by zero. s = 1 is kept, and
            // gives zeros.
            if (0 < s && s <= 1) {
                // The grouping of the operations matters: an algebraically equal form could round
                // differently and break the comparison of bits.
                double f = std::sqrt((std::log(s) * -2) / s);
                spare = u * f;
                has_spare = true;
                return v * f;
            }
            ++pair_rejections;
        }
    }
    // Takes n normals through z(), so a waiting spare becomes the first term and an odd n flips
    // whether a spare is left afterwards.
    double chisquare(int n) {
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            double x = z();
            sum += x * x;
        }
        return sum;
    }
    // Rejection method for nu > 2, as 1 / (nu * 0.5 - 1) has no finite value at nu = 2. For nu = 5
    // and y = 1, z2 is 1/3 and w is 2/3; if accepted, the result is 1 / sqrt(0.6 * 2/3), about
    // 1.58.
    double tdist_above_2(double nu) {
        for (;;) {
            double y = z();
            double mu = 1 / (nu * 0.5 - 1);
            // Drawn before w is tested, so an attempt costs one normal and one uniform even when w
            // is already negative.
            double l = std::log(u1());
            double z2 = y * y / (nu - 2);
            double w = 1 - z2;
            // The sign of w is tested first, which keeps a negative value out of the square root.
            // Written plainly, the second condition is u1^mu * exp(-z2) <= 1 - z2.
            if (w >= 0 && std::exp(-(l * -mu) - z2) <= w) return y / std::sqrt((1 - 2 / nu) * w);
            ++tdist_rejections;
        }
    }
};

class NormalFamily : public ::testing::Test {
protected:
    // Records 4000 raw values of the seeded engine, then puts play() in its place. The recording
    // has to come first, and it makes the tape the same for every test of the fixture.
    void SetUp() override {
        rand_engine_install();
        rand_engine.seed(790189172);
        tape.clear();
        for (int i = 0; i < 4000; ++i) tape.push_back(mt64_next());
        start_tape();
    }
    // Puts the real generator back, so that later tests of this process do not draw from the tape.
    void TearDown() override { rand_engine.next = mt64_next; }
    // Rewinds the tape and empties the cache together: a spare left from an earlier tape would
    // shift every draw that follows. A test that assigns its own tape must call this again.
    static void start_tape() {
        tape_pos = 0;
        tape_overrun = false;
        rand_engine.next = play;
        fresh_cache();
    }
};

// A library call and the same variate taken from the reference. Both must use up the same raw
// values and leave the same spare, or the steps after them no longer match.
struct Step {
    const char* what;
    std::function<double()> library;
    std::function<double(Polar&)> reference;
};

TEST_F(NormalFamily, DrawOrderFollowsTheSharedSpare) {
    // One reference serves the whole run, so its cache carries over from step to step just as the
    // library's does.
    Polar ref(tape);
    const Step steps[] = {
        {"rand_gaussian(2)", [] { return rand_gaussian(2); }, [](Polar& p) { return p.z() * 2; }},
        {"rand_normal(5, 0)", [] { return rand_normal(5, 0); }, [](Polar&) { return 5.0; }},
        {"rand_normal(1.5, 3)", [] { return rand_normal(1.5, 3); }, [](Polar& p) { return p.z() * 3 + 1.5; }},
        {"rand_gaussian(0)", [] { return rand_gaussian(0); }, [](Polar& p) { return p.z() * 0; }},
        // An odd number of draws so far: the first term is the spare.
        {"rand_chisquare(3)", [] { return rand_chisquare(3); }, [](Polar& p) { return p.chisquare(3); }},
        {"rand_student(2)", [] { return rand_student(2); },
         [](Polar& p) {
             // Y is drawn in a statement of its own because C++ does not fix the order in which
             // the operands of / are evaluated.
             double y = p.z();
             return y / std::sqrt(p.chisquare(2) / 2);
         }},
        {"rand_tdist(1.5)", [] { return rand_tdist(1.5); },
         [](Polar& p) {
             // The degrees of freedom are cut to an integer for the chi-square, 1.5 to 1, while
             // the divisor stays 1.5.
             double y = p.z();
             return y / std::sqrt(p.chisquare(1) / 1.5);
         }},
        {"rand_tdist(5)", [] { return rand_tdist(5); }, [](Polar& p) { return p.tdist_above_2(5); }},
        {"rand_tdist(2.05)", [] { return rand_tdist(2.05); }, [](Polar& p) { return p.tdist_above_2(2.05); }},
        {"rand_tdist(2.05)", [] { return rand_tdist(2.05); }, [](Polar& p) { return p.tdist_above_2(2.05); }},
        {"rand_tdist(2.05)", [] { return rand_tdist(2.05); }, [](Polar& p) { return p.tdist_above_2(2.05); }},
        {"rand_halfnormal(0.7)", [] { return rand_halfnormal(0.7); }, [](Polar& p) { return std::fabs(0.7 * p.z()); }},
        {"rand_lognormal(0.1, 0.2)", [] { return rand_lognormal(0.1, 0.2); },
         [](Polar& p) { return std::exp(p.z() * 0.2 + 0.1); }},
        {"rand_student(1)", [] { return rand_student(1); },
         [](Polar& p) {
             double y = p.z();
             return y / std::sqrt(p.chisquare(1) / 1);
         }},
        {"rand_chisquare(7)", [] { return rand_chisquare(7); }, [](Polar& p) { return p.chisquare(7); }},
        {"rand_normal(-2, 0.5)", [] { return rand_normal(-2, 0.5); }, [](Polar& p) { return p.z() * 0.5 + -2; }},
    };
    // Repeating the list on a moving tape brings the steps new values.
    for (int round = 0; round < 20; ++round) {
        for (const Step& s : steps) {
            double got = s.library();
            double want = s.reference(ref);
            // ASSERT stops at the first difference; once the two sides are out of step, later
            // failures would say nothing new.
            ASSERT_EQ(bits(got), bits(want)) << "round " << round << ": " << s.what << " " << got << " vs " << want;
            // A value can agree although too many or too few raw values were taken, so the
            // position is checked as well.
            ASSERT_EQ(tape_pos, ref.pos) << "round " << round << ": " << s.what;
            // The flag is positive when the cache is empty, the opposite sense to has_spare.
            ASSERT_EQ(gauss_spare_flag > 0, !ref.has_spare) << s.what;
        }
    }
    EXPECT_FALSE(tape_overrun);
    // The run went through rejected pairs and rejected t attempts.
    EXPECT_GT(ref.pair_rejections, 0);
    // Without these two checks a tape with no rejections would pass and leave the retry loops
    // untested.
    EXPECT_GT(ref.tdist_rejections, 0);
}

TEST_F(NormalFamily, FirstDrawMakesAPairTheSecondTakesTheSpareTheThirdAPairAgain) {
    Polar ref(tape);
    double first = rand_gaussian(1);
    EXPECT_EQ(bits(first), bits(ref.z()));
    // A rejected pair also uses two values, so the count may exceed 2 but must be even.
    EXPECT_GE(tape_pos, 2u);
    EXPECT_EQ(tape_pos % 2, 0u);
    EXPECT_EQ(gauss_spare_flag, -1);
    EXPECT_EQ(bits(gauss_spare), bits(ref.spare));
    std::size_t after_first = tape_pos;
    EXPECT_EQ(bits(rand_gaussian(1)), bits(ref.z()));
    // The spare needs no raw value, so the tape stands still.
    EXPECT_EQ(tape_pos, after_first);
    EXPECT_EQ(gauss_spare_flag, 1);
    EXPECT_EQ(bits(rand_gaussian(1)), bits(ref.z()));
    EXPECT_GE(tape_pos, after_first + 2);
}

TEST_F(NormalFamily, PairsOutsideTheCircleOrOnItsCentreAreDrawnAgain) {
    // (0.875, 0.875) lies outside, (0, 0) is the centre, (0.5, 0.25) is kept.
    tape = {raw_for(0.9375), raw_for(0.9375), raw_for(0.5), raw_for(0.5), raw_for(0.75), raw_for(0.625)};
    // Needed after the tape is replaced: SetUp() prepared the cache and the position for the
    // recorded one.
    start_tape();
    // 0.5^2 + 0.25^2 = 0.3125 is the s of the pair that is kept.
    double f = std::sqrt((std::log(0.3125) * -2) / 0.3125);
    EXPECT_EQ(bits(rand_gaussian(1)), bits(0.25 * f));  // handed out: built from the second uniform
    // Three pairs of two values: two rejected and one accepted.
    EXPECT_EQ(tape_pos, 6u);
    EXPECT_EQ(bits(gauss_spare), bits(0.5 * f));  // kept: built from the first
    // The cache holds the unscaled value, so sigma = 2 is applied when the spare is handed out,
    // not when it is made.
    EXPECT_EQ(bits(rand_gaussian(2)), bits(0.5 * f * 2));
    EXPECT_EQ(tape_pos, 6u);
    EXPECT_FALSE(tape_overrun);
}

TEST_F(NormalFamily, PairOnTheUnitCircleIsKeptAndGivesZeros) {
    tape = {raw_for(0), raw_for(0.5)};  // u = -1, v = 0: s = 1
    start_tape();
    double z = rand_gaussian(1);
    // ln 1 = 0, so f = sqrt(-0 / 1) = -0: the handed-out value is -0 and the kept one +0.
    EXPECT_EQ(bits(z), bits(-0.0));
    EXPECT_EQ(tape_pos, 2u);
    // The kept value is u * f = -1 * -0 = +0, and the returned one 0 * -0 = -0. Plain == could not
    // tell them apart.
    EXPECT_EQ(bits(gauss_spare), bits(0.0));
    EXPECT_EQ(bits(rand_gaussian(1)), bits(0.0));
    EXPECT_FALSE(tape_overrun);
}

TEST_F(NormalFamily, ZeroSigmaOfNormalTouchesNothingButGaussianShiftsTheAlternation) {
    Polar ref(tape);
    // With sigma 0 the mean comes back without a draw: position and flag are unchanged.
    EXPECT_EQ(rand_normal(5, 0), 5.0);
    EXPECT_EQ(tape_pos, 0u);
    EXPECT_EQ(gauss_spare_flag, 1);
    EXPECT_EQ(bits(rand_gaussian(1)), bits(ref.z()));

    double zero = rand_gaussian(0);  // takes the spare
    // The result is dropped; the call uses up the reference's spare to keep it in step with
    // rand_gaussian(0).
    ref.z();
    // Compared as a number, not as bits, since the sign of this zero follows the sign of the
    // spare.
    EXPECT_EQ(zero, 0.0);
    EXPECT_EQ(gauss_spare_flag, 1);
    EXPECT_EQ(bits(rand_gaussian(1)), bits(ref.z()));  // so this one makes a pair
}

TEST_F(NormalFamily, NanArgumentsPassTheChecks) {
    Polar ref(tape);
    EXPECT_TRUE(std::isnan(rand_gaussian(NAN)));
    // The library still consumes a normal although the result is NaN, so the reference must take
    // one too.
    ref.z();
    EXPECT_TRUE(std::isnan(rand_halfnormal(NAN)));
    ref.z();
    EXPECT_TRUE(std::isnan(rand_lognormal(0, NAN)));
    ref.z();
    EXPECT_EQ(tape_pos, ref.pos);
}

// A NaN nu cannot be rejected by an ordered comparison: one attempt, then NaN.
TEST_F(NormalFamily, TdistOfNanEndsAfterOneAttempt) {
    Polar ref(tape);
    EXPECT_TRUE(std::isnan(rand_tdist(NAN)));
    ref.z();
    // A normal and a uniform make up one attempt of the method for nu above 2, which is where a
    // NaN ends up.
    ref.u1();
    EXPECT_EQ(tape_pos, ref.pos);
    EXPECT_TRUE(std::isnan(rand_tdist(-NAN)));
    ref.z();
    ref.u1();
    // The second call takes the spare left by the first, so it moves the tape by a single value,
    // the uniform.
    EXPECT_EQ(tape_pos, ref.pos);
}

// With nu infinite, mu and z2 are 0 and w is 1. The test becomes exp(0) <= 1, which accepts at
// once, and y is divided by sqrt(1). The uniform is drawn all the same.
TEST_F(NormalFamily, TdistOfInfinityIsTheUnitDraw) {
    Polar ref(tape);
    double got = rand_tdist(INFINITY);
    double y = ref.z();
    ref.u1();
    EXPECT_EQ(bits(got), bits(y));
    EXPECT_EQ(tape_pos, ref.pos);
}

// Error blocks, and the draws made before the check (each draw prints "D" on
// the standard output; every pair is accepted at once).
std::int64_t marked_draw() {
    // The marks land in the child's captured output, where their number shows how many raw values
    // were used before the process ended.
    std::fputc('D', stdout);
    return raw_for(0.75);
}

struct ErrorCase {
    const char* what;
    std::function<void()> call;
    const char* title;
    const char* detail;
    // Expected output of the child: one D for each raw value drawn before the check failed, empty
    // when the check comes first.
    const char* draws;
};

const char* const trailer = "\n\n ****  ERROR detected \n\n";

TEST(NormalFamilyErrors, ChecksPrintTheirBlockAndStop) {
    const double inf = std::numeric_limits<double>::infinity();
    // The title names the function whose check fires: a negative sigma in rand_normal is reported
    // by rand_gaussian, and a small nu in rand_tdist by rand_chisquare. rand_tdist draws its
    // normal first, hence "DD", then cuts nu towards zero: 0.5 becomes 0 and -7.9 becomes -7.
    // Values below the 32-bit range appear as -2147483648.
    const ErrorCase cases[] = {
        {"gaussian -1", [] { rand_gaussian(-1); }, "rand_gaussian", " Standard deviation <-1> is not positive\n", ""},
        {"gaussian -1e-7", [] { rand_gaussian(-1e-7); }, "rand_gaussian",
         " Standard deviation <-1e-007> is not positive\n", ""},
        {"gaussian -inf", [=] { rand_gaussian(-inf); }, "rand_gaussian",
         " Standard deviation <-inf> is not positive\n", ""},
        {"normal 1, -2", [] { rand_normal(1, -2); }, "rand_gaussian", " Standard deviation <-2> is not positive\n", ""},
        {"chisquare 0", [] { rand_chisquare(0); }, "rand_chisquare", " Input <0> is not a strictly positive integer\n",
         ""},
        {"chisquare -3", [] { rand_chisquare(-3); }, "rand_chisquare",
         " Input <-3> is not a strictly positive integer\n", ""},
        {"student 0", [] { rand_student(0); }, "rand_student", " Input <0> is not a strictly positive integer\n", ""},
        {"student min", [] { rand_student(std::numeric_limits<std::int32_t>::min()); }, "rand_student",
         " Input <-2147483648> is not a strictly positive integer\n", ""},
        {"tdist 0.5", [] { rand_tdist(0.5); }, "rand_chisquare", " Input <0> is not a strictly positive integer\n",
         "DD"},
        {"tdist -7.9", [] { rand_tdist(-7.9); }, "rand_chisquare", " Input <-7> is not a strictly positive integer\n",
         "DD"},
        {"tdist -1e300", [] { rand_tdist(-1e300); }, "rand_chisquare",
         " Input <-2147483648> is not a strictly positive integer\n", "DD"},
        {"tdist -inf", [=] { rand_tdist(-inf); }, "rand_chisquare",
         " Input <-2147483648> is not a strictly positive integer\n", "DD"},
        {"halfnormal 0", [] { rand_halfnormal(0); }, "rand_halfnormal", " Second input <0> is not strictly positive\n",
         ""},
        {"halfnormal -2", [] { rand_halfnormal(-2); }, "rand_halfnormal",
         " Second input <-2> is not strictly positive\n", ""},
        {"lognormal 1, 0", [] { rand_lognormal(1, 0); }, "rand_lognormal",
         " Second input <0> is not strictly positive\n", ""},
        {"lognormal 1, -2.5", [] { rand_lognormal(1, -2.5); }, "rand_lognormal",
         " Second input <-2.5> is not strictly positive\n", ""},
    };
    for (const ErrorCase& c : cases) {
        ChildResult r = run_in_child([&] {
            // With a spare in the cache, a case that should draw a pair would print no D.
            fresh_cache();
            rand_engine_install();
            rand_engine.next = marked_draw;
            c.call();
            std::fputs("returned", stdout);
        });
        EXPECT_TRUE(r.exited) << c.what;
        EXPECT_EQ(r.status, 1) << c.what;
        // The child must print exactly one block and nothing after it.
        EXPECT_EQ(r.err, std::string("\nTAVO Run Time Error:        (") + c.title + ")\n" + c.detail + trailer)
            << c.what;
        EXPECT_EQ(r.out, c.draws) << c.what;
    }
}

TEST(NormalFamilyErrors, TdistAtTheLimitsOfTheFirstMethodIsAccepted) {
    ChildResult r = run_in_child([] {
        fresh_cache();
        rand_engine_install();
        rand_engine.next = marked_draw;
        // nu = 1 and nu = 2 are still served by the chi-square method, whose integer degrees of
        // freedom are then 1 and 2.
        double one = rand_tdist(1.0);
        double two = rand_tdist(2.0);
        std::fputs(std::isfinite(one) && std::isfinite(two) ? "|ok" : "|bad", stdout);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // tdist(1): Y makes a pair, chisquare(1) takes the spare; tdist(2): Y a pair, then the spare and a pair.
    EXPECT_EQ(r.out, "DD" "DD" "DD" "|ok");
}

// The installed engine from a fixed seed: one child draws the variates,
// another hands out the raw values of the same seed, and the reference
// recomputes the variates from those.
TEST(NormalFamilyEngine, SeededRunMatchesTheReferenceOverRawEngineValues) {
    ChildResult variates = run_in_child([] {
        fresh_cache();
        rand_engine_install();
        rand_engine.seed(790189172);
        double out[8];
        // Takes one raw value and leaves the cache alone, so the pairs that follow start at the
        // second value.
        out[0] = rand_01();  // the start phase draw comes first in a declare part
        // Adding 0 turns a -0.0 into 0.0. The reference does the same, because the comparison is
        // by bits.
        out[1] = rand_normal(0, 0.003) + 0;
        out[2] = rand_normal(0, 0.002) + 0;
        out[3] = rand_gaussian(1);
        out[4] = rand_chisquare(2);
        out[5] = rand_tdist(3.5);
        out[6] = rand_student(3);
        out[7] = rand_lognormal(0, 1);
        // Written as raw bytes, so no digits are lost on the way to the parent.
        std::fwrite(out, sizeof out, 1, stdout);
    });
    ChildResult raws = run_in_child([] {
        rand_engine_install();
        rand_engine.seed(790189172);
        // Must hold at least as many values as the variates and their rejections use; if it were
        // too short, at() in the reference would throw.
        std::int64_t v[200];
        for (auto& x : v) x = mt64_next();
        std::fwrite(v, sizeof v, 1, stdout);
    });
    // The sizes are asserted before the copies, since a child that stopped early would leave too
    // few bytes to read.
    ASSERT_EQ(variates.out.size(), 8 * sizeof(double));
    ASSERT_EQ(raws.out.size(), 200 * sizeof(std::int64_t));
    double got[8];
    std::memcpy(got, variates.out.data(), sizeof got);
    std::vector<std::int64_t> raw(200);
    std::memcpy(raw.data(), raws.out.data(), raws.out.size());

    Polar ref(raw);
    double want[8];
    // From here the order must mirror the child's calls exactly, as all values come from one
    // sequence and share one spare.
    want[0] = ref.u0();
    want[1] = ref.z() * 0.003 + 0;
    want[2] = ref.z() * 0.002 + 0;
    want[3] = ref.z() * 1;
    want[4] = ref.chisquare(2);
    want[5] = ref.tdist_above_2(3.5);
    // Y comes before the three normals of the chi-square, so it is drawn separately.
    double y = ref.z();
    want[6] = y / std::sqrt(ref.chisquare(3) / 3);
    want[7] = std::exp(ref.z() * 1 + 0);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bits(got[i]), bits(want[i])) << i << ": " << got[i] << " vs " << want[i];
}

}  // namespace
