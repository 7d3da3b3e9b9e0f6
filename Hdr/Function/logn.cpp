// Logarithm to an integer base.
#include "logn.h"

#include <cmath>
#include <cstdio>

#include "Resource/exit.h"
#include "Resource/exponent_printf.h"

namespace {

// Divides two natural logarithms, after ending the run with a message for a bad base or argument.
[[noreturn]] void refuse(const char* detail, double x, std::int32_t n) {
    tavo_fprintf(stderr, "\nTAVO Run Time Error:        (%s)\n", "logn");
    tavo_fprintf(stderr, detail, x, n);
    run_exit(1);
}

}  // namespace

void logn_refuse_base(double x, std::int32_t n) { refuse(" Illegal value in base of logn(%g, %d)\n", x, n); }

double logn(double x, std::int32_t n) {
    if (n <= 1) logn_refuse_base(x, n);
    if (x <= 0) refuse(" Non positive value in argument of logn(%g, %d)\n", x, n);
    // Example: logn(8, 2) is 2.079 / 0.693 = 3, up to the rounding of the two logarithms.
    return std::log(x) / std::log(static_cast<double>(n));
}
