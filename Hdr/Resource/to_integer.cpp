// Truncating conversions of floating-point values to integers that are defined for every input.
#include "to_integer.h"

#include <limits>

std::int32_t trunc_to_int32(long double x) {
    if (x != x) return 0;
    if (x >= 0x1p31L) return std::numeric_limits<std::int32_t>::max();
    if (x <= -0x1p31L) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(x);
}

std::int64_t trunc_to_int64(long double x) {
    if (x != x) return 0;
    if (x >= 0x1p63L) return std::numeric_limits<std::int64_t>::max();
    if (x <= -0x1p63L) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(x);
}
