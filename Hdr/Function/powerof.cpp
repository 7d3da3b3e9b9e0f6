// Integer powers and power tests.
#include "powerof.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "Function/logn.h"
#include "Resource/exit.h"
#include "Resource/exponent_printf.h"

namespace {

[[noreturn]] void refuse_exponent(const char* title, const char* detail, std::int32_t e, std::int32_t end) {
    tavo_fprintf(stderr, "\nTAVO Run Time Error:        (%s)\n", title);
    tavo_fprintf(stderr, detail, e, end);
    run_exit(1);
}

// Square and multiply, modulo 2^64.
std::uint64_t power(std::uint64_t base, std::uint32_t e) {
    std::uint64_t result = 1;
    do {
        if (e & 1u) result *= base;
        e /= 2;
        if (e != 0) base *= base;
    } while (e != 0);
    return result;
}

// The largest exponent with base^e <= 2^63. Bases within the 32-bit range
// take it from ln 2^63 / ln base. Beyond that range the logarithm of the low
// 32 bits would admit powers that overflow: larger bases have their bound
// exactly (2 up to floor(2^31.5), else 1), and smaller ones are refused as
// every base below 2 is, showing their low 32 bits.
std::int32_t exponent_bound(std::int64_t base) {
    if (base > INT32_MAX) return base <= 3037000499LL ? 2 : 1;
    std::int32_t low = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(base)));
    if (low <= 1 || base < INT32_MIN) logn_refuse_base(9.223372036854776e18, low);
    return static_cast<std::int32_t>(43.66827237527655 / std::log(static_cast<double>(low)));
}

}  // namespace

std::uint64_t powerof(std::int64_t base, std::int32_t e) {
    std::int32_t bound = exponent_bound(base);
    if (e < 0 || e > bound)
        refuse_exponent("powerof", " exponent (%d) must be an integer in interval [0, %d[\n", e, bound + 1);
    return power(static_cast<std::uint64_t>(base), static_cast<std::uint32_t>(e));
}

std::uint64_t powerof2(std::uint32_t e) {
    if (e > 63)
        refuse_exponent("powerof2", " exponent (%d) must be an integer in interval [0, %d[\n",
                        static_cast<std::int32_t>(e), 64);
    return std::uint64_t{1} << e;
}

std::uint64_t powerof10(std::uint32_t e) {
    if (e > 18) {
        tavo_fprintf(stderr, "\nTAVO Run Time Error:        (%s)\n", "powerof10");
        tavo_fprintf(stderr, " Exponent (%d) must be an integer in interval [0, 19[\n", static_cast<std::int32_t>(e));
        run_exit(1);
    }
    return power(10, e);
}

std::int32_t ispowerof(std::int64_t base, std::int64_t x) {
    if (base <= 0) {
        tavo_fprintf(stderr, "\nTAVO Run Time Error:        (%s)\n", "ispowerof");
        tavo_fprintf(stderr, " the base <%" PRId64 "> must be strictly positive\n", base);
        run_exit(1);
    }
    if (x <= 0) return 0;
    // Dividing by 1 never reaches 1 from above: base 1 has only the power 1.
    if (base == 1) return x == 1 ? 1 : 0;
    while (x != 1) {
        if (x % base != 0) return 0;
        x /= base;
    }
    return 1;
}

std::int32_t ispowerof2(std::uint64_t x) { return x != 0 && (x & (x - 1)) == 0 ? 1 : 0; }

std::int32_t ispowerof10(std::int64_t x) {
    if (x <= 0) return 0;
    while (x % 10 == 0) x /= 10;
    return x == 1 ? 1 : 0;
}
