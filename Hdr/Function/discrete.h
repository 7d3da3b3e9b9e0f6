// Discrete random variates, and the Erlang sum of exponentials grouped with them.
#ifndef TAVO_FUNCTION_DISCRETE_H
#define TAVO_FUNCTION_DISCRETE_H

#include <cstdint>

// As for the continuous variates, each draws a fixed sequence of engine
// values (U0 = rand_01, U1 = rand_01_x); the argument tests come before the
// first draw, end the run on a bad value, and let NaN pass. Results that
// would leave the 32-bit range stop at its ends.

std::int32_t rand_bernoulli(double p);                      // 1 when U0 < p; p in [0, 1]
std::int32_t rand_binomial(std::int32_t n, double p);       // successes in n trials; n >= 0, p in [0, 1]
std::int32_t rand_equilikely(std::int32_t a, std::int32_t b);  // uniform in [a, b]; a = b draws nothing
// Trials up to the first success, at least 1; p >= 1 draws nothing. p = 0
// (or 1 - p rounding to 1) never succeeds and gives 2^31 - 1.
std::int32_t rand_geometric(double p);
std::int32_t rand_pascal(std::int32_t n, double p);         // sum of n geometric terms
// Unit exponential gaps counted below mu (mu > 0); an infinite mean gives
// 2^31 - 1 without a draw, and every count stops there.
std::int32_t rand_poisson(double mu);
std::int32_t rand_skellam(double a, double b);              // Poisson(a) - Poisson(b); both > 0
double rand_erlang(std::int32_t n, double x);               // sum of n exponentials of mean x
std::int32_t rand_negative_binomial(double p, double n);    // Poisson of a gamma-mixed mean
// Items of the first kind among t drawn without replacement from na of the
// first and nb of the second kind; no argument tests.
std::int32_t rand_hypergeometric(std::int32_t na, std::int32_t nb, std::int32_t t);

#endif
