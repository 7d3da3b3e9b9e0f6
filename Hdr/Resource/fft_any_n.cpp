// The recursive mixed-radix transform of any length, over shared sine/cosine tables.
#include "fft_any_n.h"

#include <cmath>

namespace {

// 0 when count is transformed directly, else its smallest factor (2 first).
std::int32_t choose_radix(std::int32_t count) {
    // A composite count has a factor no larger than its square root, so the search can stop at b.
    // Counts 1 to 3 give b = 1 and go straight to the direct sum.
    std::int32_t b = static_cast<std::int32_t>(std::floor(std::sqrt(static_cast<double>(count))));
    if (b <= 1) return 0;
    // Evenness is tested apart because the loop starts at 3: for 4, 6 and 8, b is 2 and the loop
    // would not run at all.
    if (count % 2 == 0 && count > 2) return 2;
    for (std::int32_t i = 3; i <= b; ++i)
        if (count % i == 0) return i;
    return 0;
}

// The table index of the exponent product mod count; the product itself can
// leave the 32-bit range.
inline std::int32_t table_index(std::int32_t c, std::int64_t a, std::int64_t b, std::int32_t count) {
    // The remainder is below count and c is size / count, so the index stays inside the table.
    // With size 12 and count 4, c is 3, and a = b = 3 gives 9 mod 4 = 1, hence entry 3.
    return c * static_cast<std::int32_t>((a * b) % count);
}

void direct_transform(double sign, const double* xr, const double* xi, const double* sin_table,
                      const double* cos_table, std::int32_t offset, std::int32_t stride, double* out_re,
                      double* out_im, std::int32_t count, std::int32_t c) {
    for (std::int32_t j = 0; j < count; ++j) {
        double re = 0.0;
        double im = 0.0;
        for (std::int32_t k = 0; k < count; ++k) {
            std::int32_t t = table_index(c, j, k, count);
            double s = sin_table[t] * sign;
            double w = cos_table[t];
            std::int64_t at = offset + static_cast<std::int64_t>(k) * stride;
            double x_re = xr[at];
            // A real input drops the x_im terms, which saves half the multiplications and never
            // reads through the null pointer.
            if (xi) {
                double x_im = xi[at];
                re = re + (w * x_re - s * x_im);
                im = im + (x_im * w + x_re * s);
            } else {
                re = re + w * x_re;
                im = im + x_re * s;
            }
        }
        out_re[j] = re;
        out_im[j] = im;
    }
}

}  // namespace

void dft_any_n(double sign, const double* xr, const double* xi, const double* sin_table,
               const double* cos_table, std::int32_t offset, std::int32_t stride, double* out_re,
               double* out_im, double* scratch_re, double* scratch_im, std::int32_t count, std::int32_t size) {
    // The tables span size points, so neighbouring angles of a count-point transform lie c entries
    // apart. size stays the same through the recursion while count shrinks, so c grows at each
    // level.
    std::int32_t c = size / count;
    std::int32_t r = choose_radix(count);
    if (r == 0) {
        direct_transform(sign, xr, xi, sin_table, cos_table, offset, stride, out_re, out_im, count, c);
        return;
    }
    std::int32_t n = count / r;
    // Each sub-transform lands in the scratch arrays and borrows the output
    // arrays as its own scratch: the two pairs swap roles at every level.
    for (std::int32_t q = 0; q < r; ++q) {
        std::int64_t at = static_cast<std::int64_t>(q) * n;
        // For count 6, r is 2 and n is 3: q = 0 reads elements 0, 2, 4 and q = 1 reads 1, 3, 5,
        // each result filling its own n slots. The input must not overlap the output or scratch
        // arrays, since later sub-transforms still read it after earlier ones have written.
        dft_any_n(sign, xr, xi, sin_table, cos_table, offset + q * stride, stride * r, scratch_re + at,
                  scratch_im + at, out_re + at, out_im + at, n, size);
    }
    // The q = 0 part has twiddle 1 and repeats with period n, so it is copied r times. This has to
    // wait for the recursion, which used the output arrays as scratch.
    for (std::int32_t l = 0; l < n; ++l) {
        for (std::int32_t m = 0; m < r; ++m) {
            std::int32_t e = l + m * n;
            out_re[e] = scratch_re[l];
            out_im[e] = scratch_im[l];
        }
    }
    for (std::int32_t q = 1; q < r; ++q) {
        const double* g_re = scratch_re + static_cast<std::int64_t>(q) * n;
        const double* g_im = scratch_im + static_cast<std::int64_t>(q) * n;
        for (std::int32_t l = 0; l < n; ++l) {
            double g = g_re[l];
            double v = g_im[l];
            for (std::int32_t m = 0; m < r; ++m) {
                std::int32_t e = l + m * n;
                // Using the full output index e merges the twiddle and the radix-r rotation into
                // one factor.
                std::int32_t t = table_index(c, q, e, count);
                double s = sin_table[t] * sign;
                double w = cos_table[t];
                out_re[e] = (w * g - s * v) + out_re[e];
                out_im[e] = (v * w + g * s) + out_im[e];
            }
        }
    }
}
