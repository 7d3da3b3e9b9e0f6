// The discrete Fourier transform of one packet: the fast real path and the general path.
#ifndef TAVO_RESOURCE_FFT_H
#define TAVO_RESOURCE_FFT_H

#include <cstdint>

#include "fft_any_n.h"
#include "fft_pack.h"
#include "rfft.h"

// X[k] = sum over j of (xr[j] + i xi[j]) e^(+2 pi i jk/N), unscaled, into Xr and
// Xi (N doubles each, distinct from the inputs). xi null means real input. The
// tables are the sine and cosine set of this N. Real input of a power-of-two
// length works in place in Xr; every other case takes two "FFT any N" scratch
// arrays from the DM manager, whose errors end the run (N <= 0 included).
void FFT(const double* xr, const double* xi, const double* sin_table, const double* cos_table, double* Xr,
         double* Xi, std::int32_t N);

#endif
