// The spectrum of one packet as the packet tools measure it: weighting, transform, RMS bin magnitudes, filter.
#ifndef TAVO_TOOL_PACKET_SPECTRUM_H
#define TAVO_TOOL_PACKET_SPECTRUM_H

#include <cstdint>

#include "Resource/window.h"

// spectrum[k] <- sqrt(re^2 + im^2) * 1.4142135623731 / n for k = first .. end-1,
// re and im being the unscaled transform of the n samples. The transform's two
// scratch arrays come from the DM manager under the tool's tag and are freed
// again; weigh, when not null, weights the samples in place first (after the
// scratch arrays are taken). filter 1 then applies the psophometric filter, 2
// the audiometric one, to the bins computed.
void packet_rms_spectrum(double* samples, const double* sin_table, const double* cos_table, std::int32_t n,
                         std::int32_t first, std::int32_t end, double* spectrum, int filter, const char* tag,
                         WindowApplier weigh);

#endif
