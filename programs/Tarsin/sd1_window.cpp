// The code of Tarsin's WINDOW choice, RECTANGULAR: no weighting, and the peak search of its spectra.
#include "sd1_netlist.h"

std::int32_t find_peak_bin(const double* values, std::int32_t from, std::int32_t to, std::int32_t first_bin) {
    std::int32_t start = from > first_bin ? from : first_bin;
    // Nothing to search: no bin, rather than an index past the range.
    if (start >= to) return -1;
    std::int32_t best = start;
    for (std::int32_t j = start + 1; j < to; ++j)
        if (values[j] > values[best]) best = j;
    return best;
}
