// Coherent frequencies for the current clock domain: from a target, a sweep point or a domain fraction.
#ifndef TAVO_FUNCTION_COHERENT_H
#define TAVO_FUNCTION_COHERENT_H

#include <cstdint>

// coherent_freq(f, N, fs) with fs the local sampling frequency of
// current_segment (not tested here).
double coherent(double f, std::int32_t N);

// Point i of an n-point sweep from fmin to fmax, linear or logarithmic (a
// ratio fmax/fmin below 2e-15 is taken as 2e-15); then as coherent.
double coherent_linsweep(std::int64_t i, double fmin, double fmax, std::int64_t n, std::int32_t N);
double coherent_logsweep(std::int64_t i, double fmin, double fmax, std::int64_t n, std::int32_t N);

// The fraction x of the range from fmin to fmax, linear or logarithmic; then
// as coherent.
double coherent_lindomain(double x, double fmin, double fmax, std::int32_t N);
double coherent_logdomain(double x, double fmin, double fmax, std::int32_t N);

#endif
