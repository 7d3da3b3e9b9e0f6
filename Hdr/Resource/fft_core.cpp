// The complex stages of the fast real transform: bit reversal and radix-4 butterflies.
#include "fft_core.h"

namespace {

// cos(pi/4), the rotation of the second half of every block.
constexpr double wn4r = 0.7071067811865476;

inline void swap_pair(double* a, std::int32_t j, std::int32_t k) {
    double xr = a[j];
    double xi = a[j + 1];
    a[j] = a[k];
    a[j + 1] = a[k + 1];
    a[k] = xr;
    a[k + 1] = xi;
}

// Next value of a bit-reversed counter whose top bit weighs top.
inline std::int32_t reversed_increment(std::int32_t r, std::int32_t top) {
    std::int32_t bit = top;
    while (bit > 0 && (r & bit)) {
        r ^= bit;
        bit >>= 1;
    }
    return r | bit;
}

// The twiddles of one block: wk1 from the tables at kr/4, wk2 = wk1^2, wk3 = wk1^3.
struct Twiddles {
    double wk1r, wk1i, wk2r, wk2i, wk3r, wk3i;
};

inline Twiddles block_twiddles(std::int32_t kr, const double* sin_table, const double* cos_table) {
    Twiddles w;
    w.wk1r = cos_table[kr >> 2];
    w.wk1i = sin_table[kr >> 2];
    w.wk2r = 1 - 2 * w.wk1i * w.wk1i;
    w.wk2i = 2 * w.wk1i * w.wk1r;
    w.wk3r = w.wk1r - 2 * w.wk2i * w.wk1i;
    w.wk3i = 2 * w.wk2i * w.wk1r - w.wk1i;
    return w;
}

// The same twiddles for the second half of the block: wk1 turned by pi/4, wk2 by pi/2.
inline void rotate_half(Twiddles& w) {
    double x0r = wn4r * (w.wk1r - w.wk1i);
    w.wk1i = wn4r * (w.wk1r + w.wk1i);
    w.wk1r = x0r;
    w.wk3r = w.wk1r - 2 * w.wk2r * w.wk1i;
    w.wk3i = 2 * w.wk2r * w.wk1r - w.wk1i;
}

// Radix-4 butterflies with twiddles 1, wk1, wk2, wk3 on the points j, j1, j2, j3.
inline void butterfly(double* a, std::int32_t j, std::int32_t j1, std::int32_t j2, std::int32_t j3,
                      const Twiddles& w) {
    double x0r = a[j] + a[j1];
    double x0i = a[j + 1] + a[j1 + 1];
    double x1r = a[j] - a[j1];
    double x1i = a[j + 1] - a[j1 + 1];
    double x2r = a[j2] + a[j3];
    double x2i = a[j2 + 1] + a[j3 + 1];
    double x3r = a[j2] - a[j3];
    double x3i = a[j2 + 1] - a[j3 + 1];
    a[j] = x0r + x2r;
    a[j + 1] = x0i + x2i;
    x0r -= x2r;
    x0i -= x2i;
    a[j2] = w.wk2r * x0r - w.wk2i * x0i;
    a[j2 + 1] = w.wk2r * x0i + w.wk2i * x0r;
    x0r = x1r - x3i;
    x0i = x1i + x3r;
    a[j1] = w.wk1r * x0r - w.wk1i * x0i;
    a[j1 + 1] = w.wk1r * x0i + w.wk1i * x0r;
    x0r = x1r + x3i;
    x0i = x1i - x3r;
    a[j3] = w.wk3r * x0r - w.wk3i * x0i;
    a[j3 + 1] = w.wk3r * x0i + w.wk3i * x0r;
}

// The same for the second half of a block, where wk2 is i times the first half's.
inline void butterfly_rotated(double* a, std::int32_t j, std::int32_t j1, std::int32_t j2, std::int32_t j3,
                              const Twiddles& w) {
    double x0r = a[j] + a[j1];
    double x0i = a[j + 1] + a[j1 + 1];
    double x1r = a[j] - a[j1];
    double x1i = a[j + 1] - a[j1 + 1];
    double x2r = a[j2] + a[j3];
    double x2i = a[j2 + 1] + a[j3 + 1];
    double x3r = a[j2] - a[j3];
    double x3i = a[j2 + 1] - a[j3 + 1];
    a[j] = x0r + x2r;
    a[j + 1] = x0i + x2i;
    x0r -= x2r;
    x0i -= x2i;
    a[j2] = -w.wk2i * x0r - w.wk2r * x0i;
    a[j2 + 1] = -w.wk2i * x0i + w.wk2r * x0r;
    x0r = x1r - x3i;
    x0i = x1i + x3r;
    a[j1] = w.wk1r * x0r - w.wk1i * x0i;
    a[j1 + 1] = w.wk1r * x0i + w.wk1i * x0r;
    x0r = x1r + x3i;
    x0i = x1i - x3r;
    a[j3] = w.wk3r * x0r - w.wk3i * x0i;
    a[j3 + 1] = w.wk3r * x0i + w.wk3i * x0r;
}

// Butterflies with twiddles 1, 1, 1, 1 (the first block of a stage).
inline void butterfly_unit(double* a, std::int32_t j, std::int32_t j1, std::int32_t j2, std::int32_t j3) {
    double x0r = a[j] + a[j1];
    double x0i = a[j + 1] + a[j1 + 1];
    double x1r = a[j] - a[j1];
    double x1i = a[j + 1] - a[j1 + 1];
    double x2r = a[j2] + a[j3];
    double x2i = a[j2 + 1] + a[j3 + 1];
    double x3r = a[j2] - a[j3];
    double x3i = a[j2 + 1] - a[j3 + 1];
    a[j] = x0r + x2r;
    a[j + 1] = x0i + x2i;
    a[j2] = x0r - x2r;
    a[j2 + 1] = x0i - x2i;
    a[j1] = x1r - x3i;
    a[j1 + 1] = x1i + x3r;
    a[j3] = x1r + x3i;
    a[j3 + 1] = x1i - x3r;
}

// Butterflies with twiddles 1, e^(i pi/4), i, e^(3i pi/4) (the second half of the first block).
inline void butterfly_eighth(double* a, std::int32_t j, std::int32_t j1, std::int32_t j2, std::int32_t j3) {
    double x0r = a[j] + a[j1];
    double x0i = a[j + 1] + a[j1 + 1];
    double x1r = a[j] - a[j1];
    double x1i = a[j + 1] - a[j1 + 1];
    double x2r = a[j2] + a[j3];
    double x2i = a[j2 + 1] + a[j3 + 1];
    double x3r = a[j2] - a[j3];
    double x3i = a[j2 + 1] - a[j3 + 1];
    a[j] = x0r + x2r;
    a[j + 1] = x0i + x2i;
    a[j2] = x2i - x0i;
    a[j2 + 1] = x0r - x2r;
    x0r = x1r - x3i;
    x0i = x1i + x3r;
    a[j1] = wn4r * (x0r - x0i);
    a[j1 + 1] = wn4r * (x0r + x0i);
    x0r = x3i + x1r;
    x0i = x3r - x1i;
    a[j3] = wn4r * (x0i - x0r);
    a[j3 + 1] = wn4r * (x0i + x0r);
}

// The last stage (radix 4 when 4 l = n, else radix 2); conjugate gives the
// conjugated outputs of the backward core.
void last_stage(std::int32_t n, std::int32_t l, double* a, bool conjugate) {
    if ((l << 2) == n) {
        for (std::int32_t j = 0; j < l; j += 2) {
            std::int32_t j1 = j + l;
            std::int32_t j2 = j1 + l;
            std::int32_t j3 = j2 + l;
            if (!conjugate) {
                butterfly_unit(a, j, j1, j2, j3);
                continue;
            }
            double x0r = a[j] + a[j1];
            double x0i = -a[j + 1] - a[j1 + 1];
            double x1r = a[j] - a[j1];
            double x1i = -a[j + 1] + a[j1 + 1];
            double x2r = a[j2] + a[j3];
            double x2i = a[j2 + 1] + a[j3 + 1];
            double x3r = a[j2] - a[j3];
            double x3i = a[j2 + 1] - a[j3 + 1];
            a[j] = x0r + x2r;
            a[j + 1] = x0i - x2i;
            a[j2] = x0r - x2r;
            a[j2 + 1] = x0i + x2i;
            a[j1] = x1r - x3i;
            a[j1 + 1] = x1i - x3r;
            a[j3] = x1r + x3i;
            a[j3 + 1] = x1i + x3r;
        }
    } else {
        for (std::int32_t j = 0; j < l; j += 2) {
            std::int32_t j1 = j + l;
            double x0r = a[j] - a[j1];
            if (!conjugate) {
                double x0i = a[j + 1] - a[j1 + 1];
                a[j] += a[j1];
                a[j + 1] += a[j1 + 1];
                a[j1] = x0r;
                a[j1 + 1] = x0i;
            } else {
                double x0i = -a[j + 1] + a[j1 + 1];
                a[j] += a[j1];
                a[j + 1] = -a[j + 1] - a[j1 + 1];
                a[j1] = x0r;
                a[j1 + 1] = x0i;
            }
        }
    }
}

void core(std::int32_t n, double* a, const double* sin_table, const double* cos_table, bool conjugate) {
    std::int32_t l = 2;
    if (n > 8) {
        fft_first_stage(n, a, sin_table, cos_table);
        l = 8;
        while ((l << 2) < n) {
            fft_middle_stage(n, l, a, sin_table, cos_table);
            l <<= 2;
        }
    }
    last_stage(n, l, a, conjugate);
}

}  // namespace

void fft_bitrev(std::int32_t n, double* a) {
    // With M = n/2 values of b bits, index (t, mid, s) (top bit, b-2 middle
    // bits, bottom bit) goes to (s, rev(mid), t): one counter over the middle
    // bits serves four swaps, and its fixed points one.
    std::int32_t half = n >> 1;       // M, in complex values
    std::int32_t top = half >> 1;     // 2^(b-1), in complex values
    std::int32_t mids = half >> 2;    // 2^(b-2)
    std::int32_t rmid = 0;
    for (std::int32_t mid = 0; mid < mids; ++mid) {
        if (mid < rmid) {
            std::int32_t j = 2 * mid;
            std::int32_t k = 2 * rmid;
            swap_pair(a, 2 * j, 2 * k);
            swap_pair(a, 2 * (j + top + 1), 2 * (k + top + 1));
            swap_pair(a, 2 * (j + 1), 2 * (k + top));
            swap_pair(a, 2 * (j + top), 2 * (k + 1));
        } else if (mid == rmid) {
            std::int32_t j = 2 * mid;
            swap_pair(a, 2 * (j + 1), 2 * (j + top));
        }
        rmid = reversed_increment(rmid, mids >> 1);
    }
}

void fft_first_stage(std::int32_t n, double* a, const double* sin_table, const double* cos_table) {
    butterfly_unit(a, 0, 2, 4, 6);
    butterfly_eighth(a, 8, 10, 12, 14);
    std::int32_t kr = 0;
    for (std::int32_t j = 16; j < n; j += 16) {
        kr = reversed_increment(kr, n >> 2);
        Twiddles w = block_twiddles(kr, sin_table, cos_table);
        butterfly(a, j, j + 2, j + 4, j + 6, w);
        rotate_half(w);
        butterfly_rotated(a, j + 8, j + 10, j + 12, j + 14, w);
    }
}

void fft_middle_stage(std::int32_t n, std::int32_t l, double* a, const double* sin_table,
                      const double* cos_table) {
    std::int32_t m = l << 2;
    for (std::int32_t j = 0; j < l; j += 2) butterfly_unit(a, j, j + l, j + 2 * l, j + 3 * l);
    for (std::int32_t j = m; j < l + m; j += 2) butterfly_eighth(a, j, j + l, j + 2 * l, j + 3 * l);
    std::int32_t kr = 0;
    std::int32_t m2 = 2 * m;
    for (std::int32_t k = m2; k < n; k += m2) {
        kr = reversed_increment(kr, n >> 2);
        Twiddles w = block_twiddles(kr, sin_table, cos_table);
        for (std::int32_t j = k; j < l + k; j += 2) butterfly(a, j, j + l, j + 2 * l, j + 3 * l, w);
        rotate_half(w);
        for (std::int32_t j = k + m; j < l + (k + m); j += 2)
            butterfly_rotated(a, j, j + l, j + 2 * l, j + 3 * l, w);
    }
}

void fft_forward_core(std::int32_t n, double* a, const double* sin_table, const double* cos_table) {
    core(n, a, sin_table, cos_table, false);
}

void fft_backward_core(std::int32_t n, double* a, const double* sin_table, const double* cos_table) {
    core(n, a, sin_table, cos_table, true);
}
