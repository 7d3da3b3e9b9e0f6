// The normal family: the polar generator with its one shared spare, and the variates built on it.
#ifndef TAVO_FUNCTION_NORMAL_H
#define TAVO_FUNCTION_NORMAL_H

#include <cstdint>

// The one cache of the polar generator, shared by every normal draw of the
// program whoever makes it: the kept value of the last pair, and the
// alternation flag (negated by every draw; positive afterwards: use the spare).
extern double gauss_spare;
extern std::int32_t gauss_spare_flag;

// One unit-normal draw: every other call makes a new pair from two engine
// values (again while the pair falls outside the unit circle or on its
// centre), hands out the value built from the second and keeps the one built
// from the first; the calls between hand out the kept value. Generated code
// that draws a normal in line calls this and scales the result.
double gauss_unit();

// The variates. Argument errors print their block and end the run; the
// checks are ordered comparisons, so NaN passes them.
double rand_gaussian(double sigma);          // sigma * Z; sigma < 0 refused
double rand_normal(double mu, double sigma);  // mu + sigma * Z; sigma 0 gives mu, no draw
double rand_chisquare(std::int32_t n);        // sum of n values Z^2; n <= 0 refused
double rand_tdist(double nu);                 // Student t with real nu
double rand_student(std::int32_t n);          // Student t with n degrees; n <= 0 refused
double rand_halfnormal(double s);             // |s * Z|; s <= 0 refused
double rand_lognormal(double m, double s);    // exp(Z * s + m); s <= 0 refused

#endif
