// Conversion between the packed real spectrum and full real and imaginary arrays.
#ifndef TAVO_RESOURCE_FFT_PACK_H
#define TAVO_RESOURCE_FFT_PACK_H

#include <cstdint>

// Spreads the packed spectrum in a (a[0] = Re X[0], a[1] = Re X[N/2], a[2k] and
// a[2k+1] = X[k]) in place into a = Re X[0 .. N-1] and im = Im X[0 .. N-1],
// filling the upper half as the mirror image. xr and xi are not used.
void FFT_unpackdata(const double* xr, const double* xi, double* a, double* im, std::int32_t N);

// Copies xr[0 .. N-1] into a; xi and im are not used.
void FFT_packdata(const double* xr, const double* xi, double* a, double* im, std::int32_t N);

#endif
