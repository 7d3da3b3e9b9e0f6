// The 4-term Blackman-Harris window of unit power: Morvel's WINDOW choice.
#include "window_blackman_harris_4.h"

namespace {

// c2, c1, c0, c3: the 4-term coefficients scaled by the reciprocal of the
// window's RMS value, stored in this order.
const double coefficients[4] = {0.27816448363292823, 0.9613882765651368, 0.7063385369713548,
                                0.022996610764670168};

}  // namespace

void window_blackman_harris_4(double* x, std::int64_t, const double* cos, std::int32_t n) {
    if (!x || n <= 0) return;
    const double c2 = coefficients[0], c1 = coefficients[1], c0 = coefficients[2], c3 = coefficients[3];
    for (std::int32_t j = 0; j < n; ++j) {
        // The indices stay within 32 bits for every n a packet can have (n < 2^29).
        std::int32_t j2 = static_cast<std::int32_t>((2 * static_cast<std::int64_t>(j)) % n);
        std::int32_t j3 = static_cast<std::int32_t>((3 * static_cast<std::int64_t>(j)) % n);
        x[j] = ((c0 - c1 * cos[j]) + c2 * cos[j2] - c3 * cos[j3]) * x[j];
    }
}

void window_blackman_harris_4_pair(double* x1, double* x2, std::int64_t unused, const double* cos, std::int32_t n) {
    if (x1) window_blackman_harris_4(x1, unused, cos, n);
    if (x2) window_blackman_harris_4(x2, unused, cos, n);
}
