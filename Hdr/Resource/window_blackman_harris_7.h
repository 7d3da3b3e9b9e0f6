// The 7-term Blackman-Harris window of unit power, the WINDOW choice BLACKMAN_HARRIS_7.
#ifndef TAVO_RESOURCE_WINDOW_BLACKMAN_HARRIS_7_H
#define TAVO_RESOURCE_WINDOW_BLACKMAN_HARRIS_7_H

#include <cstdint>

// c0 .. c6: the 7-term coefficients divided by the window's RMS value; the
// terms of odd order are subtracted.
extern const double blackman_harris_7_coefficients[7];

// Weights x[0 .. n-1] in place with the periodic window, reading the cosine
// table cos_table[k] = cos(2 pi k / n) of the instance; the sine table is
// accepted and never read. n <= 0 changes nothing and reads no table.
void window_blackman_harris_7(double* x, const double* sin_table, const double* cos_table, std::int32_t n);

// The same for each of the two arrays that is not null, the first one first.
void window_blackman_harris_7_pair(double* x1, double* x2, const double* sin_table, const double* cos_table,
                                   std::int32_t n);

#endif
