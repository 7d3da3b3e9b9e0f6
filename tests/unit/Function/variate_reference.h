// Test support for the variates: an engine that plays back a tape, and the uniform and normal draws recomputed from raw values.
#ifndef TAVO_TESTS_VARIATE_REFERENCE_H
#define TAVO_TESTS_VARIATE_REFERENCE_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Function/normal.h"
#include "Function/random.h"

namespace variate_test {

// The engine hands out a tape of values; past its end it answers 0 and notes it.
inline std::vector<std::int64_t>& tape() {
    static std::vector<std::int64_t> t;
    return t;
}
inline std::size_t tape_pos = 0;
inline bool tape_overrun = false;

inline std::int64_t play() {
    if (tape_pos >= tape().size()) {
        tape_overrun = true;
        return 0;
    }
    return tape()[tape_pos++];
}

// Plays the given values from their start, with the normal cache as a program starts with it.
inline void start_tape(const std::vector<std::int64_t>& values) {
    tape() = values;
    tape_pos = 0;
    tape_overrun = false;
    rand_engine_install();
    rand_engine.next = play;
    gauss_spare = 0.0;
    gauss_spare_flag = 1;
}

// The raw values of a fixed seed, from the installed engine.
inline std::vector<std::int64_t> seeded_values(std::int64_t seed, int count) {
    rand_engine_install();
    rand_engine.seed(seed);
    std::vector<std::int64_t> v;
    for (int i = 0; i < count; ++i) v.push_back(mt64_next());
    return v;
}

// The raw value whose [0, 1) conversion is u (u a multiple of 2^-53), and
// one whose (0, 1) conversion is u (u an odd multiple of 2^-53).
inline std::int64_t raw_u0(double u) { return static_cast<std::int64_t>(std::ldexp(u, 53)) << 10; }
inline std::int64_t raw_u1(double u) { return static_cast<std::int64_t>(std::ldexp(u, 52) - 0.5) << 11; }

inline std::uint64_t bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// Uniform and polar normal draws over a list of raw values, with their own cache.
struct Draws {
    const std::vector<std::int64_t>& raw;
    std::size_t pos = 0;
    bool has_spare = false;
    double spare = 0.0;

    explicit Draws(const std::vector<std::int64_t>& values) : raw(values) {}

    std::uint64_t next() { return static_cast<std::uint64_t>(raw.at(pos++)); }
    double u0() { return std::ldexp(static_cast<double>(next() >> 10), -53); }
    double u1() { return std::ldexp(static_cast<double>(next() >> 11) + 0.5, -52); }
    double z() {
        if (has_spare) {
            has_spare = false;
            return spare;
        }
        for (;;) {
            double u = 2 * u0() - 1;
            double v = 2 * u0() - 1;
            double s = u * u + v * v;
            if (s > 0 && s <= 1) {
                double f = std::sqrt((std::log(s) * -2) / s);
                spare = u * f;
                has_spare = true;
                return v * f;
            }
        }
    }
};

}  // namespace variate_test

#endif
