// The spectrum of one packet as the packet tools measure it: weighting, transform, RMS bin magnitudes, filter.
#include "packet_spectrum.h"

#include <cmath>

#include "Resource/FFT.h"
#include "Resource/command.h"
#include "Resource/dm.h"
#include "Resource/psophometric.h"
#include "Tool/audiometric.h"

void packet_rms_spectrum(double* samples, const double* sin_table, const double* cos_table, std::int32_t n,
                         std::int32_t first, std::int32_t end, double* spectrum, int filter, const char* tag,
                         WindowApplier weigh) {
    double* re = nullptr;
    double* im = nullptr;
    dm_resources_manager(ALLOCATE, &re, n, 8, DM_TYPE_DOUBLE, tag);
    dm_resources_manager(ALLOCATE, &im, n, 8, DM_TYPE_DOUBLE, tag);
    if (weigh) weigh(samples, sin_table, cos_table, n);
    FFT(samples, nullptr, sin_table, cos_table, re, im, n);
    // The constant as the tools write it, not the exact square root of two.
    const double c = 1.4142135623731 / n;
    for (std::int32_t k = first; k < end; ++k) spectrum[k] = std::sqrt(re[k] * re[k] + im[k] * im[k]) * c;
    dm_resources_manager(FREE, &re, n, 8, DM_TYPE_DOUBLE, tag);
    dm_resources_manager(FREE, &im, n, 8, DM_TYPE_DOUBLE, tag);
    if (filter == 1) {
        psopho_estimate(spectrum, n, first, end);
    } else if (filter == 2) {
        audiometric_estimate(spectrum, n, first, end);
    }
}
