// The transform entry: the real power-of-two path or the general path with DM scratch.
#include "FFT.h"

#include "command.h"
#include "dm.h"

namespace {

const char scratch_tag[] = "FFT any N";

bool is_power_of_two(std::int32_t n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace

void FFT(const double* xr, const double* xi, const double* sin_table, const double* cos_table, double* Xr,
         double* Xi, std::int32_t N) {
    if (xi == nullptr && is_power_of_two(N)) {
        // One point has no packed form: its transform is the point itself.
        if (N == 1) {
            Xr[0] = xr[0];
            Xi[0] = 0.0;
            return;
        }
        for (std::int32_t j = 0; j < N; ++j) Xr[j] = xr[j];
        rfft(+1.0, Xr, sin_table, cos_table, N);
        FFT_unpackdata(xr, nullptr, Xr, Xi, N);
        return;
    }
    double* scratch_re = nullptr;
    double* scratch_im = nullptr;
    dm_resources_manager(ALLOCATE, &scratch_re, N, 8, DM_TYPE_DOUBLE, scratch_tag);
    dm_resources_manager(ALLOCATE, &scratch_im, N, 8, DM_TYPE_DOUBLE, scratch_tag);
    dft_any_n(+1.0, xr, xi, sin_table, cos_table, 0, 1, Xr, Xi, scratch_re, scratch_im, N, N);
    dm_resources_manager(FREE, &scratch_re, N, 8, DM_TYPE_DOUBLE, scratch_tag);
    dm_resources_manager(FREE, &scratch_im, N, 8, DM_TYPE_DOUBLE, scratch_tag);
}
