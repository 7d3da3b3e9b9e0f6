// Continuous random variates: inversions, the gamma family, exponential power and stable laws.
#ifndef TAVO_FUNCTION_CONTINUOUS_H
#define TAVO_FUNCTION_CONTINUOUS_H

#include <cstdint>

// Every variate draws a fixed sequence of engine values (rand_01 or
// rand_01_x, left to right as its formula is written); that order is part of
// the contract. Validating variates test their arguments before the first
// draw and end the run on a bad value; the tests are ordered comparisons, so
// NaN passes them.

double rand_uniform(double a, double b);    // [a, b); a > b refused; a = b gives a after one draw
double rand_uniform_x(double a, double b);  // (a, b); a >= b refused
double rand_exponential(double mu);         // mean mu; mu <= 0 refused
double rand_weibull(double a, double b);    // scale a, shape b; both must be > 0
double rand_gumbel1(double a, double b);    // a != 0, b > 0
double rand_gumbel2(double a, double b);    // a != 0, b > 0
double rand_pareto(double a, double b);     // shape a != 0, scale b (not tested)
double rand_gamma(double a, double b);      // shape a > 0, scale b (not tested)
double rand_beta(double a, double b);       // a > 0, b > 0
double rand_fdist(double nu1, double nu2);  // nu1 > 0, nu2 > 0
double rand_exppow(double a, double b);     // scale a > 0, power b > 0; shares the normal cache

// Variates without argument tests.
double rand_cauchy(double a);
double rand_lorentzian(double a);  // rand_cauchy under a second name
double rand_laplace(double a);
double rand_levy(double c, double alpha);  // symmetric stable law; alpha not range-tested
double rand_logistic(double a);
double rand_rayleigh(double s);

// The gamma helpers behind rand_gamma: large shapes (a > 1) by tangent
// rejection, integral shapes n (n > 11 through the large method, n <= 0 gives
// -0), and fractional shapes 0 < a < 1. A shape outside a helper's domain
// for which no attempt can ever be accepted gives NaN instead of drawing for
// ever.
double rand_gamma_large(double a);
double rand_gamma_int(std::int32_t n);
double rand_gamma_frac(double a);

#endif
