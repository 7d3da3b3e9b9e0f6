// 64-bit integers with their digits grouped by three.
#include "number3.h"

#include <cstring>

#include "exponent_printf.h"

namespace {

char number3_buffer[64];

}  // namespace

const char* number3(std::int64_t n) {
    std::memset(number3_buffer, 0, sizeof number3_buffer);
    // The magnitude is taken unsigned so that the most negative value keeps its digits.
    unsigned long long magnitude = static_cast<unsigned long long>(n);
    if (n < 0) {
        number3_buffer[0] = '-';
        magnitude = 0ULL - magnitude;
    } else {
        number3_buffer[0] = ' ';
    }
    char digits[51];
    const int count = tavo_snprintf(digits, sizeof digits, "%llu", magnitude);
    char* out = number3_buffer + 1;
    int lead = count % 3;
    if (lead == 0) lead = 3;
    for (int i = 0; i < count; ++i) {
        if (i > 0 && (i - lead) % 3 == 0) *out++ = ' ';
        *out++ = digits[i];
    }
    *out = 0;
    return number3_buffer;
}
