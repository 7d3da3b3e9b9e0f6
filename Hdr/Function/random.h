// The random engine: MT19937-64 behind three replaceable hooks, and its uniform conversions.
#ifndef TAVO_FUNCTION_RANDOM_H
#define TAVO_FUNCTION_RANDOM_H

#include <cstdint>

struct RandEngine {
    std::uint32_t (*hash)(std::uint32_t);   // seed hash
    std::int64_t (*next)(void);             // next value in [0, 2^63)
    std::int64_t (*seed)(std::int64_t);     // seeds; returns the effective seed
};

extern RandEngine rand_engine;  // empty until tavo_startup installs the hooks

std::uint32_t mt64_seed_hash(std::uint32_t x);
std::int64_t mt64_next();
std::int64_t mt64_seed(std::int64_t s);

// Word i (0 <= i < 312) of the engine state as it stands, for inspection.
std::uint64_t mt64_state_word(int i);

// Stores the three MT19937-64 routines in rand_engine.
void rand_engine_install();

// One engine value as a double in [0, 1): a multiple of 2^-53.
inline double rand_01_of(std::int64_t v) {
    return static_cast<double>(static_cast<std::uint64_t>(v) >> 10) * 0x1p-53;
}
// One engine value as a double in (0, 1): never 0 and never 1.
inline double rand_01_x_of(std::int64_t v) {
    return (static_cast<double>(static_cast<std::uint64_t>(v) >> 11) + 0.5) * 0x1p-52;
}
inline double rand_01() { return rand_01_of(rand_engine.next()); }
inline double rand_01_x() { return rand_01_x_of(rand_engine.next()); }

#endif
