// The audiometric (A-weighting) filter of a packet's magnitude spectrum.
#ifndef TAVO_TOOL_AUDIOMETRIC_H
#define TAVO_TOOL_AUDIOMETRIC_H

#include <cstdint>

constexpr int audiometric_rows = 43;
// (Hz, dB) rows; the first and the last carry the end gain -999.
extern const double audiometric_table[audiometric_rows][2];

// Weights magnitudes[first_bin .. end_bin-1] of a packet of n points in place;
// every bin at or below 10 Hz or above 100 kHz becomes 0.
void audiometric_estimate(double* magnitudes, std::int32_t n, std::int32_t first_bin, std::int32_t end_bin);

#endif
