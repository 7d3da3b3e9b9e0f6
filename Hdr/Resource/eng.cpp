// Engineering notation with an SI prefix letter.
#include "eng.h"

#include <cmath>

#include "exponent_printf.h"

namespace {

char eng_buffer[64];
const char eng_prefixes[] = "yzafpnum kMGTPEZY";

// Counts beyond this change nothing that fits in the buffer: the tolerance is
// already below double resolution and the text is cut either way.
constexpr int eng_max_digits = 64;

}  // namespace

const char* eng(double x, int digits) {
    // A count below one is taken as one (three significant digits are printed).
    if (digits < 1) digits = 1;
    if (digits > eng_max_digits) digits = eng_max_digits;
    const double eps = std::pow(10.0, -(digits + 1));
    char sign = ' ';
    double m = x;
    if (x < 0) {
        sign = '-';
        m = -x;
    }
    int index = 8;
    while (m > 0 && m <= 1 + eps && index > 0) {
        --index;
        m *= 1000;
    }
    while (m > 0 && m >= 1000 * (1 - eps) && index < 16) {
        ++index;
        m *= 0.001;
    }
    if (m <= 2e-15) {
        m = 0.0;
        sign = ' ';
    }
    const char prefix = eng_prefixes[index];
    const std::size_t size = sizeof eng_buffer - 1;  // 62 characters and the terminator
    if (digits <= 3) {
        if (m >= 100 * (1 - eps))
            tavo_snprintf(eng_buffer, size, "%c%3.0f %c", sign, m, prefix);
        else if (m >= 10 * (1 - eps))
            tavo_snprintf(eng_buffer, size, "%c%2.1f %c", sign, m, prefix);
        else
            tavo_snprintf(eng_buffer, size, "%c%1.2f %c", sign, m, prefix);
    } else {
        int decimals = digits - 1;
        if (m >= 100 * (1 - eps))
            decimals = digits - 3;
        else if (m >= 10 * (1 - eps))
            decimals = digits - 2;
        tavo_snprintf(eng_buffer, size, "%c%.*f %c", sign, decimals, m, prefix);
    }
    return eng_buffer;
}
