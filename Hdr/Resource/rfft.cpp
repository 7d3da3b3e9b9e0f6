// The fast in-place real transform of a power-of-two length and its packed spectrum.
#include "rfft.h"

#include <cmath>

#include "fft_core.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// The twiddles of the post and pre passes follow a recurrence over blocks of
// this many doubles and restart from the tables at each block's end, so that
// rounding cannot build up over a long packet.
constexpr std::int32_t recurrence_block = 256;

// The recurrence state: wk for the pair at j, wd for the pair at j + 2, where
// the twiddle of index j is (0.5 - 0.5 sin(pi j/N), 0.5 cos(pi j/N)).
struct PassTwiddles {
    double w1r, w1i, ss;
    double wkr, wki, wdr, wdi;
};

PassTwiddles start_pass(std::int32_t N) {
    PassTwiddles t;
    double ec = pi / N;
    t.wkr = 0;
    t.wki = 0;
    t.wdi = std::cos(ec);
    t.wdr = std::sin(ec);
    t.wdi *= t.wdr;
    t.wdr *= t.wdr;
    t.w1r = 1 - 2 * t.wdr;
    t.w1i = 2 * t.wdi;
    t.ss = 2 * t.w1i;
    return t;
}

inline void restart_pass(PassTwiddles& t, std::int32_t i0, const double* sin_table, const double* cos_table) {
    t.wkr = 0.5 * sin_table[i0 >> 1];
    t.wki = 0.5 * cos_table[i0 >> 1];
    t.wdr = 0.5 - (t.wkr * t.w1r - t.wki * t.w1i);
    t.wdi = t.wkr * t.w1i + t.wki * t.w1r;
    t.wkr = 0.5 - t.wkr;
}

// X[k] = Z[k] - W (Z[k] - conj Z[N/2-k]) for the pair of doubles at j and k.
inline void forward_pair(double* a, std::int32_t j, std::int32_t k, double wr, double wi) {
    double xr = a[j] - a[k];
    double xi = a[j + 1] + a[k + 1];
    double yr = wr * xr - wi * xi;
    double yi = wr * xi + wi * xr;
    a[j] -= yr;
    a[j + 1] -= yi;
    a[k] += yr;
    a[k + 1] -= yi;
}

// The conjugate of the inverse of forward_pair.
inline void backward_pair(double* a, std::int32_t j, std::int32_t k, double wr, double wi) {
    double xr = a[j] - a[k];
    double xi = a[j + 1] + a[k + 1];
    double yr = wr * xr + wi * xi;
    double yi = wr * xi - wi * xr;
    a[j] -= yr;
    a[j + 1] = yi - a[j + 1];
    a[k] += yr;
    a[k + 1] = yi - a[k + 1];
}

template <void (*pair)(double*, std::int32_t, std::int32_t, double, double)>
void real_pass(std::int32_t N, double* a, const double* sin_table, const double* cos_table) {
    PassTwiddles t = start_pass(N);
    std::int32_t i = N >> 1;
    for (;;) {
        std::int32_t i0 = i - recurrence_block;
        if (i0 < 4) i0 = 4;
        for (std::int32_t j = i - 4; j >= i0; j -= 4) {
            std::int32_t k = N - j;
            pair(a, j + 2, k - 2, t.wdr, t.wdi);
            t.wkr += t.ss * t.wdi;
            t.wki += t.ss * (0.5 - t.wdr);
            pair(a, j, k, t.wkr, t.wki);
            t.wdr += t.ss * t.wki;
            t.wdi += t.ss * (0.5 - t.wkr);
        }
        if (i0 == 4) break;
        restart_pass(t, i0, sin_table, cos_table);
        i = i0;
    }
    pair(a, 2, N - 2, t.wdr, t.wdi);
}

}  // namespace

void rfft_forward_post(std::int32_t N, double* a, const double* sin_table, const double* cos_table) {
    real_pass<forward_pair>(N, a, sin_table, cos_table);
}

void rfft_backward_pre(std::int32_t N, double* a, const double* sin_table, const double* cos_table) {
    a[(N >> 1) + 1] = -a[(N >> 1) + 1];
    real_pass<backward_pair>(N, a, sin_table, cos_table);
    a[1] = -a[1];
}

void rfft(double direction, double* a, const double* sin_table, const double* cos_table, std::int32_t N) {
    // The packed form needs two values; a single point is its own transform.
    if (N < 2) return;
    if (direction >= 0) {
        if (N > 4) {
            fft_bitrev(N, a);
            fft_forward_core(N, a, sin_table, cos_table);
            rfft_forward_post(N, a, sin_table, cos_table);
        } else if (N == 4) {
            fft_forward_core(N, a, sin_table, cos_table);
        }
        double v = a[0] - a[1];
        a[0] += a[1];
        a[1] = v;
    } else {
        a[1] = 0.5 * (a[0] - a[1]);
        a[0] -= a[1];
        if (N > 4) {
            rfft_backward_pre(N, a, sin_table, cos_table);
            fft_bitrev(N, a);
            fft_backward_core(N, a, sin_table, cos_table);
        } else if (N == 4) {
            fft_forward_core(N, a, sin_table, cos_table);
        }
    }
}
