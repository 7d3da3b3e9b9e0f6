// Coherent frequencies for the current clock domain: from a target, a sweep point or a domain fraction.
#include "coherent.h"

#include <cmath>
#include <limits>

#include "Resource/coherent_freq.h"
#include "Resource/fsl.h"
#include "Resource/simulator.h"

namespace {

// i / (n - 1) with both taken to double first; n - 1 of the most negative n
// is formed in double, where it rounds to n.
double sweep_fraction(std::int64_t i, std::int64_t n) {
    double last = n == std::numeric_limits<std::int64_t>::min() ? static_cast<double>(n)
                                                                : static_cast<double>(n - 1);
    return static_cast<double>(i) / last;
}

double log_ratio(double fmin, double fmax) {
    double r = fmax / fmin;
    if (r < 2e-15) r = 2e-15;
    return std::log10(r);
}

}  // namespace

double coherent(double f, std::int32_t N) {
    return coherent_freq(f, N, static_cast<double>(FSL[current_segment]));
}

double coherent_linsweep(std::int64_t i, double fmin, double fmax, std::int64_t n, std::int32_t N) {
    return coherent(sweep_fraction(i, n) * (fmax - fmin) + fmin, N);
}

double coherent_logsweep(std::int64_t i, double fmin, double fmax, std::int64_t n, std::int32_t N) {
    return coherent(std::pow(10.0, sweep_fraction(i, n) * log_ratio(fmin, fmax)) * fmin, N);
}

double coherent_lindomain(double x, double fmin, double fmax, std::int32_t N) {
    return coherent(x * (fmax - fmin) + fmin, N);
}

double coherent_logdomain(double x, double fmin, double fmax, std::int32_t N) {
    return coherent(std::pow(10.0, log_ratio(fmin, fmax) * x) * fmin, N);
}
