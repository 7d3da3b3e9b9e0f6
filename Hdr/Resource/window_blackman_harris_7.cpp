// The 7-term Blackman-Harris window of unit power, the WINDOW choice BLACKMAN_HARRIS_7.
#include "window_blackman_harris_7.h"

// Weights samples by a seven-term cosine sum, taking each harmonic from a single cosine table by
// stepping its index modulo n. The pair form runs the same weighting over up to two arrays.
const double blackman_harris_7_coefficients[7] = {
    0.6164032131405066,    0.9853711927258705,     0.49603771622007525,     0.14992232793243157,
    0.024587191034740264,  0.0017660465148687187,  0.000031581188567106335};

void window_blackman_harris_7(double* x, const double*, const double* cos_table, std::int32_t n) {
    if (n <= 0) return;
    const double* c = blackman_harris_7_coefficients;
    const double* C = cos_table;
    const std::int64_t size = n;
    // With n = 8 and j = 3, the fourth-order term reads C[12 % 8] = C[4]. At j = 0 every cosine is
    // 1 and the weight is only about 1.3e-7.
    for (std::int64_t j = 0; j < size; ++j) {
        // The products m*j stay below 6 * 2^31 in 64 bits, so no remainder overflows.
        const double w = c[0] - c[1] * C[j] + c[2] * C[(2 * j) % size] - c[3] * C[(3 * j) % size] +
                         c[4] * C[(4 * j) % size] - c[5] * C[(5 * j) % size] + c[6] * C[(6 * j) % size];
        x[j] = w * x[j];
    }
}

void window_blackman_harris_7_pair(double* x1, double* x2, const double* sin_table, const double* cos_table,
                                   std::int32_t n) {
    // The calls are independent, so one array passed twice is weighted twice.
    if (x1) window_blackman_harris_7(x1, sin_table, cos_table, n);
    if (x2) window_blackman_harris_7(x2, sin_table, cos_table, n);
}
