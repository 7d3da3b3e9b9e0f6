// Weighting of bin magnitudes by a table of (frequency, gain) rows, interpolated in ln f.
#include "spectrum_weighting.h"

#include <cmath>

#include "fsl.h"
#include "simulator.h"

void weight_spectrum(const double (*table)[2], int rows, double* magnitudes, std::int32_t n,
                     std::int32_t first_bin, std::int32_t end_bin) {
    if (first_bin >= end_bin) return;
    const double resolution = static_cast<double>(FSL[current_segment]) / n;
    int i = 0;
    bool stale = true;
    double slope = 0.0;
    for (std::int32_t b = first_bin; b < end_bin; ++b) {
        double f = b * resolution;
        // The cursor stops at the last interval, whose end row zeroes the bin,
        // also for a frequency beyond the last row.
        while (i + 2 < rows && f > table[i + 1][0]) {
            ++i;
            stale = true;
        }
        if (stale) {
            slope = (table[i + 1][1] - table[i][1]) / (std::log(table[i + 1][0]) - std::log(table[i][0]));
            stale = false;
        }
        if (table[i + 1][1] == weighting_end_gain || table[i][1] == weighting_end_gain) {
            magnitudes[b] = 0;
        } else {
            magnitudes[b] *= std::pow(10, ((std::log(f) - std::log(table[i][0])) * slope + table[i][1]) * 0.05);
        }
    }
}
