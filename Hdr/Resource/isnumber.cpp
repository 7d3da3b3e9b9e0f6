// Tests whether a text is one number, or one whole number.
#include "isnumber.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace {

// Reads text as one number into value; false when it is not one.
bool read_number(const char* text, double* value) {
    if (!text || !*text || std::isspace(static_cast<unsigned char>(*text))) return false;
    char* end = nullptr;
    *value = std::strtod(text, &end);
    return end != text && *end == 0;
}

}  // namespace

int is_a_number(const char* text) {
    double value;
    return read_number(text, &value) ? 1 : 0;
}

int is_an_integer_number(const char* text) {
    double value;
    if (!read_number(text, &value)) return 0;
    // Outside [-2^63, 2^63) (and for NaN) the conversion is undefined; such
    // values are not 64-bit integers.
    if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0)) return 0;
    return static_cast<double>(static_cast<std::int64_t>(value)) == value ? 1 : 0;
}
