// Truncating conversions of floating-point values to integers that are defined for every input.
#ifndef TAVO_RESOURCE_TO_INTEGER_H
#define TAVO_RESOURCE_TO_INTEGER_H

#include <cstdint>

// x truncated toward zero. A value beyond the type's range gives the nearest
// end of the range (infinities included) and NaN gives 0, where the language
// leaves the plain conversion undefined.
std::int32_t trunc_to_int32(long double x);
std::int64_t trunc_to_int64(long double x);

#endif
