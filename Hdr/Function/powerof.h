// Integer powers and power tests.
#ifndef TAVO_FUNCTION_POWEROF_H
#define TAVO_FUNCTION_POWEROF_H

#include <cstdint>

// base^e for 0 <= e <= E(base), the largest exponent that keeps the power
// within 2^63. A base below 2 (of a base within the 32-bit range: its low 32
// bits) stops with logn's base error; an exponent out of range stops too.
std::uint64_t powerof(std::int64_t base, std::int32_t e);
std::uint64_t powerof2(std::uint32_t e);   // 2^e, e <= 63
std::uint64_t powerof10(std::uint32_t e);  // 10^e, e <= 18

// 1 when x is a power (exponent 0 included) of base, else 0; x <= 0 gives 0.
// A base <= 0 ends the run; base 1 has only the power 1.
std::int32_t ispowerof(std::int64_t base, std::int64_t x);
std::int32_t ispowerof2(std::uint64_t x);
std::int32_t ispowerof10(std::int64_t x);

#endif
