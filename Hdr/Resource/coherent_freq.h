// The coherent frequency nearest to a target, and the warning for a frequency that is not coherent.
#ifndef TAVO_RESOURCE_COHERENT_FREQ_H
#define TAVO_RESOURCE_COHERENT_FREQ_H

#include <cstdint>

// The frequency nearest to f (Hz) that completes, in N samples at fs (Hz), a
// whole number of periods sharing no factor with N (one period at least).
// Prints its debug block to the standard error stream and the log stream.
// f outside ]0, fs/2] or N below 16 ends the run.
double coherent_freq(double f, std::int32_t N, double fs);

// Warns, naming the reporter, when N samples at fs do not hold a whole
// number of periods of f; the run goes on.
void check_coherent_sampling(double f, std::int32_t N, double fs, const char* name);

#endif
