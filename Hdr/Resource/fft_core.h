// The complex stages of the fast real transform: bit reversal and radix-4 butterflies.
#ifndef TAVO_RESOURCE_FFT_CORE_H
#define TAVO_RESOURCE_FFT_CORE_H

#include <cstdint>

// Every stage works in place on the n doubles of a, read as n/2 complex values
// (real part first), n a power of two. Twiddles come from the sine and cosine
// tables of length n; only their first eighth is read.

// Bit-reversal permutation of the n/2 complex values, without a work table; n >= 8.
void fft_bitrev(std::int32_t n, double* a);

// The first radix-4 stage over blocks of 8 complex values; n > 8.
void fft_first_stage(std::int32_t n, double* a, const double* sin_table, const double* cos_table);

// One radix-4 stage of span l doubles; 4 l < n.
void fft_middle_stage(std::int32_t n, std::int32_t l, double* a, const double* sin_table,
                      const double* cos_table);

// The complex transform of the bit-reversed values with exponent sign +
// (forward) or - (backward, by conjugated last stages whose input the caller
// has conjugated); n >= 4.
void fft_forward_core(std::int32_t n, double* a, const double* sin_table, const double* cos_table);
void fft_backward_core(std::int32_t n, double* a, const double* sin_table, const double* cos_table);

#endif
