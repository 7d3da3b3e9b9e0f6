// The psophometric weighting filter of a packet's magnitude spectrum.
#ifndef TAVO_RESOURCE_PSOPHOMETRIC_H
#define TAVO_RESOURCE_PSOPHOMETRIC_H

#include <cstdint>

constexpr int psophometric_rows = 27;
// (Hz, dB) rows; the first and the last carry the end gain -999.
extern const double psophometric_table[psophometric_rows][2];

// Weights magnitudes[first_bin .. end_bin-1] of a packet of n points in place;
// every bin at or below 16.66 Hz or above 8 kHz becomes 0.
void psopho_estimate(double* magnitudes, std::int32_t n, std::int32_t first_bin, std::int32_t end_bin);

#endif
