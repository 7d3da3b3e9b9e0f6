// Continuous random variates: inversions, the gamma family, exponential power and stable laws.
#include "continuous.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "Function/normal.h"
#include "Function/random.h"
#include "Resource/exit.h"
#include "Resource/exponent_printf.h"
#include "Resource/to_integer.h"

namespace {

// Turns uniform draws from the shared engine into continuous variates. The simple laws pass one
// draw through an inverse distribution function, while the gamma helpers and parts of the
// exponential power law propose candidates and redraw until one is accepted. Beta, F and the outer
// exponential power range build on rand_gamma, which joins an integral and a fractional helper.
// Adding or reordering a draw shifts the values that later variates receive.
constexpr double PI = 3.14159265358979323846;

// detail is itself the format and must hold exactly one conversion for a double; the two-value
// messages of the uniform variates are therefore printed in place.
[[noreturn]] void refuse(const char* title, const char* detail, double value) {
    tavo_fprintf(stderr, "\nTAVO Run Time Error:        (%s)\n", title);
    tavo_fprintf(stderr, detail, value);
    run_exit(1);
}

// The two-input tests shared by rand_beta, rand_fdist and rand_weibull.
void check_both_positive(const char* title, double a, double b) {
    if (a <= 0) refuse(title, " First input <%g> is not strictly positive\n", a);
    if (b <= 0) refuse(title, " Second input <%g> is not strictly positive\n", b);
}

// -ln of the product of n values U1 (the empty product for n <= 0).
double gamma_small_int(std::int32_t n) {
    double product = 1.0;
    for (std::int32_t i = 0; i < n; ++i) product *= rand_01_x();
    // One logarithm of the product stands for the sum of n unit exponentials: draws 0.5 and 0.2
    // give -ln 0.1 = 2.303.
    return -std::log(product);
}

}  // namespace

double rand_uniform(double a, double b) {
    if (a > b) {
        tavo_fprintf(stderr, "\nTAVO Run Time Error:        (%s)\n", "rand_uniform");
        tavo_fprintf(stderr, " First input <%g> must be smaller than the second input <%g>\n", a, b);
        run_exit(1);
    }
    return rand_01() * (b - a) + a;
}

double rand_uniform_x(double a, double b) {
    if (a >= b) {
        tavo_fprintf(stderr, "\nTAVO Run Time Error:        (%s)\n", "rand_uniform_x");
        tavo_fprintf(stderr, " First input <%g> must be smaller than the second input <%g>\n", a, b);
        run_exit(1);
    }
    return rand_01_x() * (b - a) + a;
}

double rand_exponential(double mu) {
    if (mu <= 0) refuse("rand_exponential", " Input <%g> must be strictly positive\n", mu);
    // The draw must exclude 0, whose logarithm is infinite; a draw of 0.5 with mu = 2 gives 1.386.
    return std::log(rand_01_x()) * -mu;
}

double rand_weibull(double a, double b) {
    check_both_positive("rand_weibull", a, b);
    return std::pow(-std::log(rand_01_x()), 1.0 / b) * a;
}

double rand_gumbel1(double a, double b) {
    if (a == 0) refuse("gumbel1", " First input <%g> cannot be zero\n", a);
    if (b <= 0) refuse("gumbel1", " Second input <%g> is not strictly positive\n", b);
    return (std::log(b) - std::log(-std::log(rand_01_x()))) / a;
}

double rand_gumbel2(double a, double b) {
    if (a == 0) refuse("gumbel2", " First input <%g> cannot be zero\n", a);
    if (b <= 0) refuse("gumbel2", " Second input <%g> is not strictly positive\n", b);
    return std::pow(-b / std::log(rand_01_x()), 1.0 / a);
}

double rand_pareto(double a, double b) {
    if (a == 0) refuse("pareto", " First input <%g> cannot be zero\n", a);
    return std::pow(rand_01_x(), -1.0 / a) * b;
}

double rand_logistic(double a) {
    double u = rand_01_x();
    // Both ends must be excluded: u = 0 would take ln 0 and u = 1 would divide by zero.
    return std::log(u / (1.0 - u)) * a;
}

double rand_rayleigh(double s) { return std::sqrt(std::log(rand_01_x()) * -2.0) * s; }

double rand_cauchy(double a) {
    double u;
    // The tangent has its pole at 0.5, so that draw is repeated; the rest of [0, 1) covers one
    // full period.
    do u = rand_01();
    while (u == 0.5);
    return std::tan(u * PI) * a;
}

double rand_lorentzian(double a) { return rand_cauchy(a); }

double rand_laplace(double a) {
    double u;
    // The draw is stretched to [-1, 1): its sign picks the side and its size the distance, so u =
    // -0.5 gives -0.693 * a. Zero is redrawn because ln 0 is infinite.
    do u = 2.0 * rand_01() - 1.0;
    while (u == 0);
    if (u < 0) return std::log(-u) * a;
    return -a * std::log(u);
}

double rand_gamma_large(double a) {
    double q = std::sqrt(2.0 * a - 1.0);
    double x, y, v;
    do {
        do {
            y = std::tan(rand_01() * PI);
            // Candidates follow a Cauchy curve centred on a - 1, the peak of the gamma density: a
            // = 13 gives q = 5, so y = 1 proposes 17, while y = -3 proposes -3 and is redrawn.
            x = a + q * y - 1.0;
            // A shape of exactly 1/2 makes q zero and pins x at -1/2.
            if (x <= 0 && q == 0) return std::numeric_limits<double>::quiet_NaN();
        } while (x <= 0);
        v = rand_01();
    } while (v > (1.0 + y * y) * std::exp(std::log(x / (a - 1.0)) * (a - 1.0) - q * y));
    return x;
}

double rand_gamma_int(std::int32_t n) {
    if (n > 11) return rand_gamma_large(n);
    return gamma_small_int(n);
}

double rand_gamma_frac(double a) {
    const long double e = 2.718281828459045235L;
    // p splits the attempts between two envelopes; a = 0.5 gives p = 0.845. Below p, x = v^(1/a)
    // lies under 1 and is kept with probability e^-x; otherwise x = 1 - ln v exceeds 1 and is kept
    // with probability x^(a - 1).
    double p = static_cast<double>(e / (a + e));
    double x, q;
    for (;;) {
        double u = rand_01();
        double v = rand_01_x();
        if (u < p) {
            x = std::exp(std::log(v) * (1.0 / a));
            q = std::exp(-x);
        } else {
            x = 1.0 - std::log(v);
            q = std::exp(std::log(x) * (a - 1.0));
        }
        // Written as a negation so that a NaN q leaves the loop instead of drawing again.
        if (!(rand_01() >= q)) break;
        // q is 0 only for shapes below 0, some of which give nothing else.
        if (q == 0) return std::numeric_limits<double>::quiet_NaN();
    }
    return x;
}

double rand_gamma(double a, double b) {
    if (a <= 0) refuse("rand_gamma", " First input <%g> is not strictly positive\n", a);
    double c = std::floor(a);
    if (a != c) {
        if (c == 0) return rand_gamma_frac(a) * b;
        std::int32_t n = trunc_to_int32(c);
        // The integral part draws before the fractional one, and swapping them would change the
        // sequence: a = 3.7 takes gamma_small_int(3), then rand_gamma_frac of about 0.7.
        double x = n > 11 ? rand_gamma_large(n) : gamma_small_int(n);
        return (rand_gamma_frac(a - c) + x) * b;
    }
    std::int32_t n = trunc_to_int32(a);
    if (n > 11) return rand_gamma_large(n) * b;
    return gamma_small_int(n) * b;
}

double rand_beta(double a, double b) {
    check_both_positive("rand_beta", a, b);
    // Two statements fix the order of the draws, which C++ would leave open inside one expression.
    double x = rand_gamma(a, 1.0);
    double y = rand_gamma(b, 1.0);
    return x / (y + x);
}

double rand_fdist(double nu1, double nu2) {
    check_both_positive("rand_fdist", nu1, nu2);
    double y1 = rand_gamma(nu1 * 0.5, 2.0);
    double y2 = rand_gamma(0.5 * nu2, 2.0);
    return (y1 * nu2) / (nu1 * y2);
}

double rand_exppow(double a, double b) {
    if (a <= 0) refuse("rand_exppow", " First input <%g> must be strictly positive\n", a);
    if (b <= 0) refuse("rand_exppow", " Second input <%g> must be strictly positive\n", b);
    if (b < 1 || b > 4) {
        double u = rand_01();
        double v = rand_gamma(1.0 / b, 1.0);
        double z = std::pow(v, 1.0 / b) * a;
        return u > 0.5 ? z : -z;
    }
    if (b == 1) return rand_laplace(a);
    if (b < 2) {
        double scale = std::pow(1.0 / b, 1.0 / b);
        double x, u, h;
        do {
            x = rand_laplace(scale);
            u = rand_01_x();
            // h peaks at 0 where |x| = scale, since 1 - 1/b - 1 + 1/b cancels there, so exp(h)
            // stays a valid acceptance probability.
            h = std::fabs(x) / scale - std::pow(std::fabs(x), b) - 1.0 + 1.0 / b;
        } while (std::log(u) > h);
        return a * x;
    }
    if (b == 2) return rand_gaussian(a / 1.4142135623730951);
    // 2 < b <= 4, and a NaN b, which ends after one attempt.
    double scale = std::pow(1.0 / b, 1.0 / b);
    double x, u, h;
    do {
        x = rand_gaussian(scale);
        u = rand_01_x();
        h = x * x / (2.0 * (scale * scale)) - std::pow(std::fabs(x), b) + 1.0 / b - 0.5;
    } while (std::log(u) > h);
    return a * x;
}

double rand_levy(double c, double alpha) {
    // u lies between -PI/2 and PI/2, which keeps cos(u) positive as the base of the power below.
    double u = PI * (rand_01_x() - 0.5);
    if (alpha == 1) return std::tan(u) * c;
    double v;
    do v = -std::log(rand_01_x());
    while (v == 0);
    if (alpha == 2) return (std::sin(u) + std::sin(u)) * std::sqrt(v) * c;
    double t = std::sin(alpha * u) / std::pow(std::cos(u), 1.0 / alpha);
    double s = std::pow(std::cos((1.0 - alpha) * u) / v, (1.0 - alpha) / alpha);
    return t * (c * s);
}
