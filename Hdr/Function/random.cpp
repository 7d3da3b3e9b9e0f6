// The random engine: MT19937-64 behind three replaceable hooks, and its uniform conversions.
#include "random.h"

#include <ctime>

// Runs a 312-word Mersenne Twister and publishes its hash, next and seed functions through
// rand_engine. The hooks are null until rand_engine_install, which must come before mt64_seed
// because seeding calls the hash hook. Seeding fills the state, mt64_next hands out its words one
// by one, and regenerate renews the whole block once it is used up.
RandEngine rand_engine = {nullptr, nullptr, nullptr};

namespace {

constexpr int NN = 312;
constexpr int MM = 156;
constexpr std::uint64_t MATRIX_A = 0xB5026F5AA96619E9ULL;
constexpr std::uint64_t UPPER = 0xFFFFFFFF80000000ULL;  // most significant 33 bits
constexpr std::uint64_t LOWER = 0x7FFFFFFFULL;          // least significant 31 bits

std::uint64_t mt[NN];
int mt_index = 0;
std::int32_t hash_counter = 1;

inline std::uint64_t twist(std::uint64_t upper, std::uint64_t lower, std::uint64_t far) {
    std::uint64_t x = (upper & UPPER) | (lower & LOWER);
    return far ^ (x >> 1) ^ ((x & 1) ? MATRIX_A : 0);
}

void regenerate() {
    int i = 0;
    for (; i < NN - MM; ++i) mt[i] = twist(mt[i], mt[i + 1], mt[i + MM]);
    // From here the far word is one already renewed in this pass (i = 156 reads mt[0]), so the
    // words must be renewed in rising order.
    for (; i < NN - 1; ++i) mt[i] = twist(mt[i], mt[i + 1], mt[i + (MM - NN)]);
    mt[NN - 1] = twist(mt[NN - 1], mt[0], mt[MM - 1]);
    mt_index = 0;
}

}  // namespace

std::uint32_t mt64_seed_hash(std::uint32_t x) {
    std::uint32_t h = static_cast<std::uint32_t>(hash_counter) + 1812433253u * (x ^ (x >> 30));
    // Seeding does not reset the counter, so hashing the same x again gives a result one higher,
    // modulo 2^32.
    hash_counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(hash_counter) + 1u);
    return h;
}

std::int64_t mt64_seed(std::int64_t s) {
    std::int64_t effective;
    if (s != 0) {
        // Two's-complement negation: the most negative value stays as it is.
        effective = s < 0 ? static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(s)) : s;
    } else {
        effective = static_cast<std::int64_t>(std::time(nullptr)) / 2;
    }
    mt[0] = rand_engine.hash(static_cast<std::uint32_t>(static_cast<std::uint64_t>(effective)));
    for (int i = 1; i < NN; ++i)
        mt[i] = 6364136223846793005ULL * (mt[i - 1] ^ (mt[i - 1] >> 62)) + static_cast<std::uint64_t>(i);
    // Marks the block as used up, so that the first draw regenerates it.
    mt_index = NN;
    return effective;
}

std::int64_t mt64_next() {
    if (mt_index >= NN) regenerate();
    std::uint64_t x = mt[mt_index++];
    x ^= (x >> 29) & 0x5555555555555555ULL;
    x ^= (x << 17) & 0x71D67FFFEDA60000ULL;
    x ^= (x << 37) & 0xFFF7EEE000000000ULL;
    x ^= (x >> 43);
    // Dropping the lowest bit leaves 63 bits, so the signed result is never negative.
    return static_cast<std::int64_t>(x >> 1);
}

std::uint64_t mt64_state_word(int i) { return mt[i]; }

void rand_engine_install() {
    rand_engine.hash = mt64_seed_hash;
    rand_engine.next = mt64_next;
    rand_engine.seed = mt64_seed;
}
