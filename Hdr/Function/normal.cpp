// The normal family: the polar generator with its one shared spare, and the variates built on it.
#include "normal.h"

#include <cmath>
#include <cstdio>

#include "Function/random.h"
#include "Resource/exit.h"
#include "Resource/exponent_printf.h"
#include "Resource/to_integer.h"

// Makes unit normals in pairs by the polar method and shapes them into the other variates.
// gauss_unit is their one source of normals: a call that makes a pair returns one value and leaves
// the other in gauss_spare for the next call, whichever variate makes it. The spare and its flag
// therefore belong together, and saving or resetting one without the other breaks the alternation.
double gauss_spare = 0.0;
// Starts positive so that the first call flips it to -1 and makes a pair; the second flips it back
// and takes the spare.
std::int32_t gauss_spare_flag = 1;

namespace {

void error_title(const char* title) {
    tavo_fprintf(stderr, "\nTAVO Run Time Error:        (%s)\n", title);
}

[[noreturn]] void refuse_count(const char* title, std::int32_t value) {
    error_title(title);
    tavo_fprintf(stderr, " Input <%d> is not a strictly positive integer\n", value);
    run_exit(1);
}

// The sum of n squared unit draws, in draw order.
double sum_of_squares(std::int32_t n) {
    double sum = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
        double z = gauss_unit();
        sum += z * z;
    }
    return sum;
}

}  // namespace

double gauss_unit() {
    gauss_spare_flag = -gauss_spare_flag;
    if (gauss_spare_flag > 0) return gauss_spare;
    double v, s;
    do {
        gauss_spare = 2.0 * rand_01() - 1.0;
        v = 2.0 * rand_01() - 1.0;
        s = gauss_spare * gauss_spare + v * v;
    } while (s > 1.0 || s <= 0.0);
    // One factor serves both values of the pair: s = 0.5 gives sqrt(1.386 / 0.5) = 1.665. At s = 0
    // it would not be finite.
    double f = std::sqrt((std::log(s) * -2.0) / s);
    gauss_spare = gauss_spare * f;
    return v * f;
}

double rand_gaussian(double sigma) {
    if (sigma < 0) {
        error_title("rand_gaussian");
        tavo_fprintf(stderr, " Standard deviation <%g> is not positive\n", sigma);
        run_exit(1);
    }
    return gauss_unit() * sigma;
}

double rand_normal(double mu, double sigma) {
    if (sigma == 0) return mu;
    return rand_gaussian(sigma) + mu;
}

double rand_chisquare(std::int32_t n) {
    if (n <= 0) refuse_count("rand_chisquare", n);
    return sum_of_squares(n);
}

double rand_student(std::int32_t n) {
    if (n <= 0) refuse_count("rand_student", n);
    // The numerator is drawn before the n squares; the other order would hand the draws to
    // different roles.
    double y = gauss_unit();
    double sum = sum_of_squares(n);
    return y / std::sqrt(sum / n);
}

double rand_tdist(double nu) {
    if (nu <= 2) {
        double y = gauss_unit();
        double x = rand_chisquare(trunc_to_int32(nu));
        return y / std::sqrt(x / nu);
    }
    // An attempt is rejected only by an ordered comparison, so a NaN nu ends
    // after its first attempt (with a NaN) instead of drawing for ever.
    double y, w;
    for (;;) {
        y = gauss_unit();
        double mu = 1.0 / (nu * 0.5 - 1.0);
        // Drawn before the test on w, so an attempt rejected for w < 0 has used this draw too.
        double l = std::log(rand_01_x());
        double z2 = y * y / (nu - 2.0);
        // Example: nu = 4 and y = 1 give z2 = 0.5 and w = 0.5; if accepted, the result is 1 /
        // sqrt(0.5 * 0.5) = 2.
        w = 1.0 - z2;
        if (w < 0) continue;
        if (std::exp(-(l * -mu) - z2) > w) continue;
        break;
    }
    return y / std::sqrt((1.0 - 2.0 / nu) * w);
}

double rand_halfnormal(double s) {
    if (s <= 0) {
        error_title("rand_halfnormal");
        tavo_fprintf(stderr, " Second input <%g> is not strictly positive\n", s);
        run_exit(1);
    }
    return std::fabs(s * gauss_unit());
}

double rand_lognormal(double m, double s) {
    if (s <= 0) {
        error_title("rand_lognormal");
        tavo_fprintf(stderr, " Second input <%g> is not strictly positive\n", s);
        run_exit(1);
    }
    return std::exp(gauss_unit() * s + m);
}
