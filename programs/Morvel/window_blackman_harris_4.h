// The 4-term Blackman-Harris window of unit power: Morvel's WINDOW choice.
#ifndef TAVO_MORVEL_WINDOW_BLACKMAN_HARRIS_4_H
#define TAVO_MORVEL_WINDOW_BLACKMAN_HARRIS_4_H

#include <cstdint>

// Weights x[0 .. n-1] in place with the cosine table cos[k] = cos(2 pi k / n);
// the 64-bit argument is not used. n <= 0 changes nothing.
void window_blackman_harris_4(double* x, std::int64_t unused, const double* cos, std::int32_t n);
// The same for each of the two arrays that is not null.
void window_blackman_harris_4_pair(double* x1, double* x2, std::int64_t unused, const double* cos, std::int32_t n);

#endif
