// The coherent frequency nearest to a target, and the warning for a frequency that is not coherent.
#include "coherent_freq.h"

#include <cmath>
#include <cstdio>

#include "eng.h"
#include "exit.h"
#include "exponent_printf.h"
#include "fprintf.h"
#include "to_integer.h"

namespace {

// Euclid's algorithm, first step N mod candidate.
std::int64_t gcd(std::int64_t a, std::int64_t b) {
    while (b != 0) {
        std::int64_t t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// The period count coprime with N nearest to n, the upper one first at every
// distance; none (0) for n below 2.
std::int64_t coprime_count(std::int32_t N, std::int32_t n) {
    if (n <= 1) return 0;
    // Candidates are formed in 64 bits: n + k cannot overflow before the
    // search reaches n - k = 1.
    for (std::int64_t k = 0;; ++k) {
        if (gcd(N, n + k) == 1) return n + k;
        if (n - k != 0 && gcd(N, n - k) == 1) return n - k;
    }
}

}  // namespace

double coherent_freq(double f, std::int32_t N, double fs) {
    if (f <= 0 || f > fs * 0.5) {
        tavo_fprintf(stderr, "\nTAVO Run Time Error:        (%s)\n", "coherent_freq");
        tavo_fprintf(stderr, " Target frequency <%gHz>", f);
        tavo_fprintf(stderr, " must be in interval ]0.0Hz, %gHz])\n", fs * 0.5);
        run_exit(1);
    }
    if (N <= 15) {
        tavo_fprintf(stderr, "\nTAVO Run Time Error:        (%s)\n", "coherent_freq");
        tavo_fprintf(stderr, " <%d>, the number of samples, must be much larger than 16\n", N);
        run_exit(1);
    }
    const long double d = static_cast<long double>(N) / fs;  // record length
    const long double r = 1 / d;                               // one period per record
    const long double c = f * d;                               // the target's periods
    // Rounded half up; a NaN count (NaN target or rate) is taken as none.
    const std::int32_t n = static_cast<std::int32_t>(static_cast<std::uint32_t>(trunc_to_int64(c + 0.5L)));
    const std::int64_t p = coprime_count(N, n);
    const long double pr = p * r;
    const long double R = pr > r ? pr : r;
    const long double delta = R - f;
    const long double q = delta * 100 / f;

    f2printf(stderr, log_stream, "\nTAVO Debug Information:     (%18s)\n", "coherent_freq");
    f2printf(stderr, log_stream, " Sampling frequency     :%sHz\n", eng(fs, 9));
    f2printf(stderr, log_stream, " Frequency target       :%sHz\n", eng(f, 9));
    f2printf(stderr, log_stream, " Coherent frequency     :%sHz,", eng(static_cast<double>(R), 9));
    f2printf(stderr, log_stream, "   Delta: %sHz", eng(static_cast<double>(delta), 9));
    if (q > 0.1 || q < -0.1)
        f2printf(stderr, log_stream, "  ( %+3.1Lf%% )\n", q);
    else if (q > 0.01 || q < -0.01)
        f2printf(stderr, log_stream, "  ( %+3.2Lf%% )\n", q);
    else if (q > 0.001 || q < -0.001)
        f2printf(stderr, log_stream, "  ( %+3.3Lf%% )\n", q);
    else
        f2printf(stderr, log_stream, "\n");
    f2printf(stderr, log_stream, "   # samples            :%11d\n", N);
    f2printf(stderr, log_stream, "   # periods of signal  :%11Lg\n\n", R * d);

    check_coherent_sampling(static_cast<double>(R), N, fs, "coherent");
    return static_cast<double>(R);
}

void check_coherent_sampling(double f, std::int32_t N, double fs, const char* name) {
    const double c = (N * f) / fs;
    // Rounded half away from zero in double precision: the same value as
    // through a 64-bit integer wherever that is defined, and a count beyond
    // it is whole already. A NaN or infinite count is never whole.
    const double rounded = c >= 0 ? std::trunc(c + 0.5) : std::trunc(c - 0.5);
    if (std::isfinite(c) && rounded == c) return;
    f2printf(stderr, log_stream, "\nTAVO Debug Warning:    (%12s)\n", name);
    f2printf(stderr, log_stream, " Frequency <%sHz> is not coherent", eng(f, 6));
    f2printf(stderr, log_stream, " when sampling %d points at%sHz\n\n", N, eng(fs, 6));
}
