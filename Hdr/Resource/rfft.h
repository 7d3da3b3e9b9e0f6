// The fast in-place real transform of a power-of-two length and its packed spectrum.
#ifndef TAVO_RESOURCE_RFFT_H
#define TAVO_RESOURCE_RFFT_H

#include <cstdint>

// direction >= 0: the N real values in a become the packed spectrum
// (a[0] = Re X[0], a[1] = Re X[N/2], a[2k] + i a[2k+1] = X[k] for 0 < k < N/2),
// X[k] = sum x[j] e^(+2 pi i jk/N). direction < 0: the inverse, N/2 times the
// inverse transform of a packed spectrum. N a power of two; N < 2 leaves a as
// it is. The tables are the sine and cosine set of length N.
void rfft(double direction, double* a, const double* sin_table, const double* cos_table, std::int32_t N);

// The pass that turns the complex transform of the N/2 pairs into the packed
// real spectrum (forward), and the one that prepares a packed spectrum for the
// complex backward transform (its conjugate input); N >= 8.
void rfft_forward_post(std::int32_t N, double* a, const double* sin_table, const double* cos_table);
void rfft_backward_pre(std::int32_t N, double* a, const double* sin_table, const double* cos_table);

#endif
