// Weighting of bin magnitudes by a table of (frequency, gain) rows, interpolated in ln f.
#ifndef TAVO_RESOURCE_SPECTRUM_WEIGHTING_H
#define TAVO_RESOURCE_SPECTRUM_WEIGHTING_H

#include <cstdint>

// The gain that marks the ends of a response: bins next to such a row become 0.
constexpr double weighting_end_gain = -999;

// Multiplies magnitudes[first_bin .. end_bin-1] in place by 10^(dB/20), dB
// interpolated linearly in ln f between the rows around the bin's frequency
// f = b * (FSL / n), FSL the local sampling frequency of current_segment. The
// rows (Hz, dB) rise in frequency; the first and the last carry the end gain.
void weight_spectrum(const double (*table)[2], int rows, double* magnitudes, std::int32_t n,
                     std::int32_t first_bin, std::int32_t end_bin);

#endif
