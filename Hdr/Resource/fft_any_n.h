// The recursive mixed-radix transform of any length, over shared sine/cosine tables.
#ifndef TAVO_RESOURCE_FFT_ANY_N_H
#define TAVO_RESOURCE_FFT_ANY_N_H

#include <cstdint>

// Transforms the count elements x[offset + j*stride] (xi null: real input) into
// out_re/out_im[0 .. count-1], decimating in time by the smallest factor first;
// prime counts and counts below 4 are transformed directly. size is the length
// of the tables (a multiple of count); sign multiplies every sine. The scratch
// arrays hold count doubles each and are overwritten.
void dft_any_n(double sign, const double* xr, const double* xi, const double* sin_table,
               const double* cos_table, std::int32_t offset, std::int32_t stride, double* out_re,
               double* out_im, double* scratch_re, double* scratch_im, std::int32_t count, std::int32_t size);

#endif
