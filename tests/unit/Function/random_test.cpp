// The random engine against the reference MT19937-64, its seeding, hooks and uniform conversions.
#include "Function/random.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/capture.h"

namespace {

// Compares the random engine's state and stream with std::mt19937_64 started from the same first
// word, then checks its seed hash, its replaceable hooks and the conversions to doubles. Engine
// state, hash counter and hook records are globals, so engine tests run in a child process and
// report through its standard output. Within a body, rand_engine_install comes before calls
// through rand_engine, and seeded state words are read before the first draw, because generating
// replaces them.
constexpr int state_words = 312;
constexpr int stream_length = 1000;  // crosses three regenerations

// Every test that touches the engine runs in a fresh process: body returns ""
// when its checks hold, else a description of what failed.
void expect_in_fresh_engine(const std::function<std::string()>& body) {
    ChildResult r = run_in_child([&] { std::fputs(body().c_str(), stdout); });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

// What a fresh engine gives for one seed: the effective seed, the state right
// after seeding, and the first values of the stream.
struct SeedRun {
    std::int64_t effective = 0;
    std::vector<std::uint64_t> state;
    std::vector<std::int64_t> stream;
};

// Writes the effective seed, then the state words, then the stream, parted by spaces. The reader
// in seed_in_fresh_engine relies on this order, since the text carries no counts.
std::string serialise(const SeedRun& run) {
    std::ostringstream out;
    out << run.effective;
    for (std::uint64_t w : run.state) out << ' ' << w;
    for (std::int64_t v : run.stream) out << ' ' << v;
    return out.str();
}

// Seeds and draws in a child, then rebuilds the SeedRun from its text, as the child's memory is
// not visible here. The hash counter therefore starts at 1 for every call, whatever seeds ran
// before.
SeedRun seed_in_fresh_engine(std::int64_t seed) {
    ChildResult r = run_in_child([seed] {
        rand_engine_install();
        SeedRun run;
        run.effective = rand_engine.seed(seed);
        for (int i = 0; i < state_words; ++i) run.state.push_back(mt64_state_word(i));
        for (int i = 0; i < stream_length; ++i) run.stream.push_back(rand_engine.next());
        std::fputs(serialise(run).c_str(), stdout);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    std::istringstream in(r.out);
    SeedRun run;
    in >> run.effective;
    run.state.resize(state_words);
    run.stream.resize(stream_length);
    for (std::uint64_t& w : run.state) in >> w;
    for (std::int64_t& v : run.stream) in >> v;
    EXPECT_FALSE(in.fail()) << r.out.substr(0, 200);
    return run;
}

// The state words of the standard library's engine right after seeding.
std::vector<std::uint64_t> reference_state(std::uint64_t mt0) {
    std::mt19937_64 reference(mt0);
    std::stringstream text;
    text << reference;
    std::vector<std::uint64_t> words(state_words);
    for (std::uint64_t& w : words) text >> w;
    return words;
}

std::vector<std::int64_t> reference_stream(std::uint64_t mt0, int n) {
    std::mt19937_64 reference(mt0);
    std::vector<std::int64_t> values;
    for (int i = 0; i < n; ++i) values.push_back(static_cast<std::int64_t>(reference() >> 1));
    return values;
}

// mt0 is the first state word, from which the remaining 311 follow. The size is asserted first
// because run.state[0] would be invalid on an empty vector.
void expect_reference(const SeedRun& run, std::uint64_t mt0) {
    ASSERT_EQ(run.state.size(), static_cast<std::size_t>(state_words));
    EXPECT_EQ(run.state[0], mt0);
    EXPECT_EQ(run.state, reference_state(mt0));
    EXPECT_EQ(run.stream, reference_stream(mt0, stream_length));
}

TEST(RandomEngine, SeedOneMatchesTheReferenceGenerator) {
    SeedRun run = seed_in_fresh_engine(1);
    EXPECT_EQ(run.effective, 1);
    // With counter 1 and seed 1, x ^ (x >> 30) is 1, so the hash is the counter plus one
    // multiplier.
    expect_reference(run, 1u + 1812433253u);
}

TEST(RandomEngine, StreamIsSixtyThreeBits) {
    SeedRun run = seed_in_fresh_engine(790189172);
    for (std::int64_t v : run.stream) ASSERT_GE(v, 0);
    // 1000 values of 63 bits: the top bit of some is set.
    bool high = false;
    for (std::int64_t v : run.stream) high = high || (static_cast<std::uint64_t>(v) >> 62) != 0;
    EXPECT_TRUE(high);
}

struct SeedCase {
    std::int64_t seed;
    std::int64_t effective;
    std::uint32_t hashed;  // the low 32 bits of the effective seed
};

void PrintTo(const SeedCase& c, std::ostream* os) { *os << "seed " << c.seed; }

class SeedForms : public ::testing::TestWithParam<SeedCase> {};

// mt[0] is the hash of the effective seed's low half with the counter at 1.
TEST_P(SeedForms, EffectiveSeedAndReferenceState) {
    const SeedCase& c = GetParam();
    SeedRun run = seed_in_fresh_engine(c.seed);
    EXPECT_EQ(run.effective, c.effective);
    std::uint32_t x = c.hashed;
    expect_reference(run, static_cast<std::uint32_t>(1u + 1812433253u * (x ^ (x >> 30))));
}

// A negative seed is replaced by its magnitude, except INT64_MIN, which has no positive
// counterpart and stays as it is. Adding 2^32 to 5 changes the effective seed but leaves the low
// half at 5, so the expected state is the same.
INSTANTIATE_TEST_SUITE_P(Seeds, SeedForms,
                         ::testing::Values(SeedCase{5, 5, 5}, SeedCase{-5, 5, 5},
                                           SeedCase{5 + (std::int64_t(1) << 32), 5 + (std::int64_t(1) << 32), 5},
                                           SeedCase{-(5 + (std::int64_t(1) << 32)), 5 + (std::int64_t(1) << 32), 5},
                                           SeedCase{INT64_MAX, INT64_MAX, 0xFFFFFFFFu},
                                           SeedCase{INT64_MIN, INT64_MIN, 0u},
                                           SeedCase{780385355, 780385355, 780385355u}));

// Only the low half reaches the hash, so 5, -5 and 5 + 2^32 share one mt[0]. Each run needs its
// own process, since the growing counter would make even equal seeds differ.
TEST(RandomEngine, SeedsOfEqualMagnitudeOrLowHalfGiveOneStream) {
    SeedRun plus = seed_in_fresh_engine(5);
    SeedRun minus = seed_in_fresh_engine(-5);
    SeedRun wide = seed_in_fresh_engine(5 + (std::int64_t(1) << 32));
    SeedRun other = seed_in_fresh_engine(6);
    EXPECT_EQ(plus.stream, minus.stream);
    EXPECT_EQ(plus.stream, wide.stream);
    EXPECT_EQ(plus.effective, minus.effective);
    EXPECT_NE(plus.effective, wide.effective);
    EXPECT_NE(plus.stream, other.stream);
}

TEST(RandomEngine, SeedZeroTakesHalfTheCalendarTime) {
    expect_in_fresh_engine([] {
        rand_engine_install();
        // The clock may tick during the call, so the effective seed is held between readings taken
        // before and after it, each halved in the same way.
        std::int64_t before = static_cast<std::int64_t>(std::time(nullptr)) / 2;
        std::int64_t effective = rand_engine.seed(0);
        std::int64_t after = static_cast<std::int64_t>(std::time(nullptr)) / 2;
        if (effective < before || effective > after) return "effective seed not time / 2\n";
        std::uint32_t x = static_cast<std::uint32_t>(effective);
        std::uint64_t mt0 = static_cast<std::uint32_t>(1u + 1812433253u * (x ^ (x >> 30)));
        if (mt64_state_word(0) != mt0) return "mt[0] is not the hash of the time seed\n";
        std::vector<std::int64_t> expected = reference_stream(mt0, 400);
        for (int i = 0; i < 400; ++i)
            if (rand_engine.next() != expected[i]) return "stream differs from the reference\n";
        return "";
    });
}

// Hashing 0 leaves just the counter, which makes the first three results 1, 2 and 3. The later
// inputs cover the shift: for 0xFFFFFFFF, x ^ (x >> 30) is 0xFFFFFFFC, the product is 1340201580
// modulo 2^32, and counter 4 brings it to 1340201584.
TEST(RandomEngine, HashCounterGrowsByOneEachCall) {
    expect_in_fresh_engine([] {
        std::ostringstream failures;
        const std::uint32_t expected[] = {1, 2, 3};
        for (std::uint32_t e : expected) {
            std::uint32_t h = mt64_seed_hash(0);
            if (h != e) failures << "hash(0) gave " << h << ", not " << e << "\n";
        }
        std::uint32_t h = mt64_seed_hash(0xFFFFFFFFu);  // counter 4
        if (h != 1340201581u + 3u) failures << "hash(2^32 - 1) gave " << h << "\n";
        h = mt64_seed_hash(0x80000000u);  // counter 5
        if (h != 1477382860u + 3u) failures << "hash(2^31) gave " << h << "\n";
        return failures.str();
    });
}

// Seeding advances the counter too, and seeding never resets it.
TEST(RandomEngine, ReseedingUsesTheNextCounterValue) {
    expect_in_fresh_engine([] {
        rand_engine_install();
        rand_engine.seed(5);
        std::int64_t first = rand_engine.next();
        rand_engine.seed(5);
        // For seed 5 the product is 472231673 modulo 2^32, so counters 1, 2 and 3 give 472231674,
        // 472231675 and 472231676.
        if (mt64_state_word(0) != 472231676u - 1u) return "second seed did not hash with counter 2\n";
        if (rand_engine.next() == first) return "second stream equals the first\n";
        if (mt64_seed_hash(5) != 472231676u) return "counter not at 3 after two seeds\n";
        return "";
    });
}

// An all-zero state regenerates to zeros, since the recurrence only shifts, masks and combines by
// exclusive or; 1000 draws show that this holds across regenerations. rand_01_x still gives 2^-53,
// because it adds a half before scaling: (0 + 0.5) * 2^-52.
TEST(RandomEngine, DrawBeforeAnySeedingIsZero) {
    expect_in_fresh_engine([] {
        rand_engine_install();
        for (int i = 0; i < stream_length; ++i)
            if (rand_engine.next() != 0) return "a draw from the unseeded engine was not 0\n";
        for (int i = 0; i < state_words; ++i)
            if (mt64_state_word(i) != 0) return "the unseeded state was not all zero\n";
        if (rand_01() != 0.0) return "rand_01 of the unseeded engine was not 0\n";
        if (rand_01_x() != 0x1p-53) return "rand_01_x of the unseeded engine was not 2^-53\n";
        return "";
    });
}

std::uint32_t recorded_argument = 0;
int hash_calls = 0;
std::uint32_t fixed_hash(std::uint32_t x) {
    recorded_argument = x;
    ++hash_calls;
    return 42;
}

// A replaced hash changes the seeding, and the built-in counter stays put.
TEST(RandomEngineHooks, SeedingHashesThroughTheRecord) {
    expect_in_fresh_engine([] {
        rand_engine_install();
        rand_engine.hash = fixed_hash;
        // The magnitude is 7 * 2^32 + 9, so the hook must receive 9, and the upper half shows up
        // only in the effective seed.
        std::int64_t effective = rand_engine.seed(-((std::int64_t(7) << 32) + 9));
        if (effective != (std::int64_t(7) << 32) + 9) return "wrong effective seed\n";
        if (hash_calls != 1 || recorded_argument != 9) return "hash hook not called once with the low half\n";
        if (mt64_state_word(0) != 42) return "mt[0] is not the hook's value\n";
        std::vector<std::uint64_t> state = reference_state(42);
        for (int i = 0; i < state_words; ++i)
            if (mt64_state_word(i) != state[i]) return "state differs from the reference\n";
        std::vector<std::int64_t> expected = reference_stream(42, stream_length);
        for (int i = 0; i < stream_length; ++i)
            if (rand_engine.next() != expected[i]) return "stream differs from the reference\n";
        // The built-in counter starts at 1, so hash(0) gives 1 only if no earlier call advanced
        // it.
        if (mt64_seed_hash(0) != 1) return "the built-in hash ran during seeding\n";
        return "";
    });
}

std::int64_t fixed_value = 0;
int next_calls = 0;
std::int64_t fixed_next() {
    ++next_calls;
    return fixed_value;
}

TEST(RandomEngineHooks, UniformDrawsTakeOneValueFromTheRecord) {
    expect_in_fresh_engine([] {
        rand_engine_install();
        rand_engine.next = fixed_next;
        fixed_value = INT64_MAX;
        // The left side of || runs first, so next_calls already counts this draw when compared.
        // INT64_MAX >> 10 is 2^53 - 1, which scales to 1 - 2^-53.
        if (rand_01() != 1.0 - 0x1p-53 || next_calls != 1) return "rand_01 did not draw once through the hook\n";
        fixed_value = 2048;
        // 2048 >> 11 is 1, and (1 + 0.5) * 2^-52 is 3 * 2^-53. The call count carries on from the
        // draw above, hence 2.
        if (rand_01_x() != 3 * 0x1p-53 || next_calls != 2) return "rand_01_x did not draw once through the hook\n";
        return "";
    });
}

// Each conversion consumes exactly one engine value, in stream order.
TEST(RandomEngine, ConversionsFollowTheStream) {
    expect_in_fresh_engine([] {
        rand_engine_install();
        rand_engine.seed(12345);
        // mt[0] must be read before the first draw. The loop pairs even positions with rand_01 and
        // odd ones with rand_01_x, so a conversion that drew twice would shift the later
        // comparisons.
        std::vector<std::int64_t> expected = reference_stream(mt64_state_word(0), 2 * stream_length);
        for (int i = 0; i < 2 * stream_length; i += 2) {
            if (rand_01() != rand_01_of(expected[i])) return "rand_01 out of step\n";
            if (rand_01_x() != rand_01_x_of(expected[i + 1])) return "rand_01_x out of step\n";
        }
        return "";
    });
}

TEST(RandomEngine, ConversionsStayInTheirRanges) {
    expect_in_fresh_engine([] {
        rand_engine_install();
        rand_engine.seed(790189172);
        for (int i = 0; i < 100000; ++i) {
            double u = rand_01();
            if (!(u >= 0.0 && u < 1.0)) return "rand_01 out of [0, 1)\n";
            double scaled = u * 0x1p53;
            if (scaled != std::floor(scaled)) return "rand_01 not a multiple of 2^-53\n";
            double x = rand_01_x();
            if (!(x > 0.0 && x < 1.0)) return "rand_01_x out of (0, 1)\n";
            // An odd multiple of 2^-53 is (k + 0.5) * 2^-52, so removing the half must leave a
            // whole number.
            double half = x * 0x1p52 - 0.5;
            if (half != std::floor(half)) return "rand_01_x not an odd multiple of 2^-53\n";
        }
        return "";
    });
}

struct ConversionCase {
    std::int64_t value;
    double u01;
    double u01x;
};

void PrintTo(const ConversionCase& c, std::ostream* os) { *os << "value " << c.value; }

class ConversionValues : public ::testing::TestWithParam<ConversionCase> {};

// Exact equality works because the kept bits fit a double's 53 and scaling by a power of two does
// not round.
TEST_P(ConversionValues, AreExact) {
    const ConversionCase& c = GetParam();
    EXPECT_EQ(rand_01_of(c.value), c.u01) << c.value;
    EXPECT_EQ(rand_01_x_of(c.value), c.u01x) << c.value;
}

// rand_01_of drops 10 low bits and rand_01_x_of drops 11, so the values sit on both sides of a
// step: 1023 gives 0 and 1024 gives 2^-53, while the second conversion first moves at 2048.
// INT64_MAX stays below 1 in both.
INSTANTIATE_TEST_SUITE_P(
    Extremes, ConversionValues,
    ::testing::Values(ConversionCase{0, 0.0, 0x1p-53}, ConversionCase{1023, 0.0, 0x1p-53},
                      ConversionCase{1024, 0x1p-53, 0x1p-53}, ConversionCase{2047, 0x1p-53, 0x1p-53},
                      ConversionCase{2048, 2 * 0x1p-53, 3 * 0x1p-53},
                      ConversionCase{std::int64_t(1) << 62, 0.5, 0.5 + 0x1p-53},
                      ConversionCase{(std::int64_t(1) << 62) - 1, 0.5 - 0x1p-53, 0.5 - 0x1p-53},
                      ConversionCase{INT64_MAX - 2047, 1.0 - 0x1p-52, 1.0 - 0x1p-53},
                      ConversionCase{INT64_MAX - 1023, 1.0 - 0x1p-53, 1.0 - 0x1p-53},
                      ConversionCase{INT64_MAX, 1.0 - 0x1p-53, 1.0 - 0x1p-53}));

}  // namespace
