// Discrete random variates, and the Erlang sum of exponentials grouped with them.
#include "discrete.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "Function/continuous.h"
#include "Function/random.h"
#include "Resource/exit.h"
#include "Resource/exponent_printf.h"
#include "Resource/to_integer.h"

namespace {

constexpr std::int32_t INT32_TOP = std::numeric_limits<std::int32_t>::max();

void error_title(const char* title) { tavo_fprintf(stderr, "\nTAVO Run Time Error:        (%s)\n", title); }

[[noreturn]] void refuse_real(const char* title, const char* detail, double value) {
    error_title(title);
    tavo_fprintf(stderr, detail, value);
    run_exit(1);
}

[[noreturn]] void refuse_count(const char* title, const char* detail, std::int32_t value) {
    error_title(title);
    tavo_fprintf(stderr, detail, value);
    run_exit(1);
}

// One geometric term: no draw when p >= 1. A success that never comes
// (ln(1 - p) = 0) counts as the largest number of trials.
std::int32_t geometric_term(double p) {
    if (p >= 1) return 1;
    double l = std::log(rand_01_x());
    double d = std::log(1.0 - p);
    if (d == 0) return INT32_TOP;
    return trunc_to_int32(1.0 + l / d);
}

// The number of unit exponential gaps that fit below mu (draws minus one).
// The count stops at 2^31 - 1, which also bounds means so large that the sum
// stops growing before it passes them.
std::int32_t poisson_count(double mu) {
    if (mu == std::numeric_limits<double>::infinity()) return INT32_TOP;
    std::int32_t k = -1;
    double s = 0.0;
    do {
        double u = rand_01_x();
        ++k;
        s = s - std::log(u);
    } while (mu > s && k < INT32_TOP);
    return k;
}

void check_poisson_mean(double mu) {
    if (mu <= 0) refuse_real("rand_poisson", " Input <%g> must be strictly positive\n", mu);
}

std::int32_t clamp_to_int32(std::int64_t v) {
    if (v > INT32_TOP) return INT32_TOP;
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

}  // namespace

std::int32_t rand_bernoulli(double p) {
    if (p < 0 || p > 1) refuse_real("rand_bernoulli", " Input <%g> must be in interval [0.0, 1.0]\n", p);
    return rand_01() < p ? 1 : 0;
}

std::int32_t rand_binomial(std::int32_t n, double p) {
    if (n < 0) refuse_count("rand_binomial", " First input <%d> must be a positive integer\n", n);
    if (p < 0 || p > 1) refuse_real("rand_binomial", " Second input <%g> must be in interval [0.0, 1.0]\n", p);
    std::int32_t k = 0;
    for (std::int32_t i = 0; i < n; ++i)
        if (rand_01() < p) ++k;
    return k;
}

std::int32_t rand_equilikely(std::int32_t a, std::int32_t b) {
    if (a == b) return a;
    if (a > b) {
        error_title("rand_equilikely");
        tavo_fprintf(stderr, " First input <%d> must be smaller than second one <%d>\n", a, b);
        run_exit(1);
    }
    // The width b - a + 1 reaches 2^32 at most: formed in 64 bits it is the
    // 32-bit width wherever that exists, and the result stays within [a, b].
    std::int64_t width = static_cast<std::int64_t>(b) - a + 1;
    std::int64_t offset = static_cast<std::int64_t>(rand_01() * static_cast<double>(width));
    return static_cast<std::int32_t>(a + offset);
}

std::int32_t rand_geometric(double p) {
    if (p < 0 || p > 1) refuse_real("rand_geometric", " Probability <%g> must be in interval [0.0, 1.0]\n", p);
    return geometric_term(p);
}

std::int32_t rand_pascal(std::int32_t n, double p) {
    if (n < 0) refuse_count("rand_pascal", " Range <%d> is not a positive integer\n", n);
    if (p < 0 || p > 1) refuse_real("rand_pascal", " Probability <%g> must be inside interval [0.0, 1.0]\n", p);
    if (p >= 1) return n;  // n terms of 1, none of which draws
    std::int64_t sum = 0;
    for (std::int32_t i = 0; i < n; ++i) sum += geometric_term(p);
    return clamp_to_int32(sum);
}

std::int32_t rand_poisson(double mu) {
    check_poisson_mean(mu);
    return poisson_count(mu);
}

std::int32_t rand_skellam(double a, double b) {
    if (a <= 0 || b <= 0) {
        error_title("rand_skellam");
        tavo_fprintf(stderr, " Both inputs, <%g> and <%g>, must be strictly positive\n", a, b);
        run_exit(1);
    }
    std::int32_t first = poisson_count(a);
    std::int32_t second = poisson_count(b);
    return first - second;
}

double rand_erlang(std::int32_t n, double x) {
    if (n <= 0) refuse_count("rand_erlang", " First input <%d> is not a strictly positive integer\n", n);
    if (x <= 0) refuse_real("rand_erlang", " Second input <%g> is not strictly positive\n", x);
    double sum = 0.0;
    for (std::int32_t i = 0; i < n; ++i) sum += std::log(rand_01_x()) * -x;
    return sum;
}

std::int32_t rand_negative_binomial(double p, double n) {
    double x = rand_gamma(n, 1.0);
    double mu = ((1.0 - p) * x) / p;
    check_poisson_mean(mu);
    return poisson_count(mu);
}

std::int32_t rand_hypergeometric(std::int32_t na, std::int32_t nb, std::int32_t t) {
    // Sizes in 64 bits: na + nb may leave the 32-bit range.
    std::int64_t n = static_cast<std::int64_t>(na) + nb;
    std::int64_t draws = t > n ? n : t;
    double a = na;
    double b = static_cast<double>(n);
    std::int64_t k = 0;
    if (draws < n / 2) {
        for (std::int64_t i = 0; i < draws; ++i) {
            double u = rand_01();
            if (u * b < a) {
                if (++k == na) return na;
                a = a - 1.0;
            }
            b = b - 1.0;
        }
        return clamp_to_int32(k);
    }
    // Fewer items are left out than taken: count those left out.
    for (std::int64_t i = 0; i < n - draws; ++i) {
        double u = rand_01();
        if (u * b < a) {
            if (++k == na) return 0;
            a = a - 1.0;
        }
        b = b - 1.0;
    }
    return clamp_to_int32(na - k);
}
