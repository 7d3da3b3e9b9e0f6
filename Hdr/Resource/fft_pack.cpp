// Conversion between the packed real spectrum and full real and imaginary arrays.
#include "fft_pack.h"

void FFT_unpackdata(const double*, const double*, double* a, double* im, std::int32_t N) {
    // One point (or none) has no packed form: a[0] is already its transform.
    if (N < 2) {
        if (N == 1) im[0] = 0.0;
        return;
    }
    std::int32_t h = N / 2;
    im[0] = 0.0;
    double nyquist = a[1];
    for (std::int32_t k = 1; k < h; ++k) {
        a[k] = a[2 * k];
        im[k] = a[2 * k + 1];
    }
    a[h] = nyquist;
    im[h] = 0.0;
    for (std::int32_t k = 1; k < h; ++k) {
        a[N - k] = a[k];
        im[N - k] = -im[k];
    }
}

void FFT_packdata(const double* xr, const double*, double* a, double*, std::int32_t N) {
    for (std::int32_t j = 0; j < N; ++j) a[j] = xr[j];
}
