// The band signal-to-noise tool itool_lodric: the band's magnitudes of a packet, its measurement and its line.
#include "fft2.h"
#include "packet_spectrum.h"

#include <cmath>

#include "program.h"
#include "tool_protocol.h"
#include "Resource/dm.h"
#include "Resource/eng.h"
#include "Resource/exit.h"
#include "Resource/exponent_printf.h"
#include "Resource/fprintf.h"
#include "Resource/window_blackman_harris_7.h"

namespace {

// The first bin of the measurement, the first bin of the peak search of the
// 7-term window, whether the instance's window is on or not.
constexpr std::int32_t lowest_usable_bin = 7;

// The detail text must be a format that takes exactly the two band edges. The resolution follows
// on a line of its own.
[[noreturn]] void narrow_band_error(int instance, const char* detail, double fmin, double fmax, double resolution) {
    tavo_fprintf(stderr, "\nTAVO Run Time Error:        (lodric[%d])\n", instance);
    tavo_fprintf(stderr, detail, fmin, fmax);
    tavo_fprintf(stderr, " Current frequency resolution is%sHz\n", eng(resolution, 3));
    run_exit(1);
}

// x limited to [2e-15, 1e30]; a value that is not a number takes the floor.
double level_limit(double x) {
    // The floor keeps log10 finite for an empty sum: 2e-15 gives about -147 dB, and the ceiling
    // 1e30 gives 300 dB.
    if (!(x > 2e-15)) return 2e-15;
    if (x >= 1e30) return 1e30;
    return x;
}

}  // namespace

void itool_lodric_packet(int print, std::uint32_t packet_number, int instance) {
    LodricInstance& t = itool_lodric_instances[instance];
    const std::int32_t n = t.n;
    const double fs = tool_sampling_frequency();
    const std::int32_t half = n / 2;

    // The band's bin numbers are bounded before they become integers: a top
    // edge above fs/2 (N < 2 * band_end_bin), however large or not a number,
    // stops the run here.
    const double end_position = t.fmax / fs * n;
    // The bound half + 1 keeps the truncated bin at or below half, the last index of the spectrum.
    // With n = 1000 and fmax = fs/2 the position is 500, which is below 501 and passes.
    if (!(end_position < static_cast<double>(half) + 1)) {
        tavo_fprintf(stderr, "\nTAVO Run Time Error:        (lodric[%d])\n", instance);
        tavo_fprintf(stderr, " Bandwidth [%g Hz .. %g Hz] is not compatible with Nyquist frequency [%g Hz]\n",
                     t.fmin, t.fmax, fs / 2);
        run_exit(1);
    }
    const std::int32_t band_end_bin = static_cast<std::int32_t>(end_position);
    // Both edges are truncated towards zero. With fs = 1 MHz and n = 1000, a band of 20.5 kHz to
    // 100.5 kHz becomes bins 20 and 100.
    const double low_position = t.fmin / fs * n;
    std::int32_t band_low_bin = 0;
    // Keeps the low bin from passing the end bin when both edges fall inside the same bin.
    if (low_position >= band_end_bin) {
        band_low_bin = band_end_bin;
    } else if (low_position > 0) {
        band_low_bin = static_cast<std::int32_t>(low_position);
    }

    // Fills only the band's bins of t.spectrum, so later code must not read outside them. The
    // window function is handed over only when the option is on and the samples exist.
    packet_rms_spectrum(t.samples, t.sin_table, t.cos_table, n, band_low_bin, band_end_bin, t.spectrum, t.filter,
                        "lodric", t.window_on == 1 && t.samples ? window_blackman_harris_7 : nullptr);
    // With print 0 the caller gets the spectrum alone: no line is written and the extents stay as
    // they are.
    if (print == 0) return;

    double frequency = 0, signal_db = 0, noise_db = 0, ratio_db = 0;
    if (itool_lodric_compute(t.spectrum, &frequency, &signal_db, &noise_db, &ratio_db, band_low_bin, band_end_bin,
                             n, instance) == 1) {
        // Only packets with a usable tone widen the extents, so a rejected packet cannot stretch
        // the template's viewport.
        t.sig_db_min = std::fmin(t.sig_db_min, signal_db);
        t.sig_db_max = std::fmax(t.sig_db_max, signal_db);
        t.ratio_db_min = std::fmin(t.ratio_db_min, ratio_db);
        t.ratio_db_max = std::fmax(t.ratio_db_max, ratio_db);
        f1printf(t.stream, " %3u      % 14e % 14e % 14e % 14e", packet_number, frequency, signal_db, noise_db,
                 ratio_db);
    } else {
        // Question marks hold the four columns so that the exported values below stay in theirs.
        f1printf(t.stream, " %3u      %14s %14s %14s %14s", packet_number, "?", "?", "?", "?");
    }
    // The values are read through their pointers now, so the line shows them as they are when the
    // packet is written.
    for (int v = 0; v < program_exported_variables.count; ++v)
        f1printf(t.stream, " % .9e", *program_exported_variables.list[v].value);
    f1printf(t.stream, "\n");
}

int itool_lodric_compute(const double* spectrum, double* frequency_out, double* signal_out, double* noise_out,
                         double* ratio_out, std::int32_t band_low_bin, std::int32_t band_end_bin, std::int32_t n,
                         int instance) {
    const LodricInstance& t = itool_lodric_instances[instance];
    const double fs = tool_sampling_frequency();
    const std::int32_t b = band_low_bin;
    const std::int32_t e = band_end_bin;
    // Bins below 7 take part in neither the peak search nor the noise sum: a band starting at bin
    // 2 is searched from bin 7.
    const std::int32_t lo = b > lowest_usable_bin ? b : lowest_usable_bin;
    // The tone takes 17 bins, the peak and eight on each side, so fewer usable bins cannot hold
    // it.
    if (e - lo <= 16)
        narrow_band_error(instance, " Too narrow bandwidth [%g Hz .. %g Hz] prevents to compute LODRIC\n", t.fmin,
                          t.fmax, fs / n);

    std::int32_t p = lo;
    // The strict comparison keeps the lowest bin when several share the maximum.
    for (std::int32_t k = lo + 1; k < e; ++k)
        if (spectrum[k] > spectrum[p]) p = k;

    // These four tests leave p between lo + 8 and e - 9, so that the tone's 17 bins lie inside the
    // band. With lo = 20 and e = 100, peaks from 28 to 91 are measured. The first and third tests
    // only choose a more exact message for a peak on the edge bin itself.
    if (p == lo) {
        std::fputs("    Warning! Signal detected below frequency boundary                  \r", stderr);
        return 0;
    }
    if (p < lo + 8) {
        std::fputs("    Warning! Signal detected extending below frequency boundary        \r", stderr);
        return 0;
    }
    if (p == e - 1) {
        std::fputs("    Warning! Signal detected above frequency boundary                  \r", stderr);
        return 0;
    }
    if (p > e - 9) {
        std::fputs("    Warning! Signal detected extending above frequency boundary        \r", stderr);
        return 0;
    }

    double signal = 0;
    // The bins hold RMS magnitudes, so their squares add up as power.
    for (std::int32_t k = p - 8; k <= p + 8; ++k) signal += spectrum[k] * spectrum[k];
    double noise_sum = 0;
    // The noise is what remains on both sides of the tone. With lo = 20, p = 50 and e = 100 it is
    // bins 20 to 41 and 59 to 99, 63 bins in all.
    for (std::int32_t k = lo; k <= p - 9; ++k) noise_sum += spectrum[k] * spectrum[k];
    for (std::int32_t k = p + 9; k < e; ++k) noise_sum += spectrum[k] * spectrum[k];

    const std::int32_t w = e - b;
    const std::int32_t m = w - 17;
    // Reached with exactly 17 bins: they pass the width test above and a central peak passes the
    // edge tests, but no bin is left for noise.
    if (m <= 0) {
        tavo_fprintf(stderr, "\nTAVO Run Time Error:        (lodric[%d])\n", instance);
        std::fputs(" Division by zero. Too narrow bandwidth prevents to compute LODRIC\n", stderr);
        tavo_fprintf(stderr, " Current frequency resolution is%sHz\n", eng(fs / n, 3));
        run_exit(1);
    }
    // Extends the noise to the full band width, as if the bins under the tone held the average of
    // the others. For bins 20 to 99 the factor is 80/63, about 1.27.
    const double noise = noise_sum * (static_cast<double>(w) / m);

    const double signal_db = 10 * std::log10(level_limit(signal));
    const double noise_db = 10 * std::log10(level_limit(noise));
    double ratio = signal_db - noise_db;
    // The two limited levels can lie up to about 447 dB apart, so the ratio needs its own limit.
    if (!(ratio > -300)) {
        ratio = -300;
    } else if (ratio >= 300) {
        ratio = 300;
    }
    double frequency = p * fs / n;
    // A level or ratio at the 300 dB limit is no real measurement, and frequency 0 marks it. The
    // call still returns 1, so the packet counts towards the extents.
    if (std::fabs(ratio) >= 300 || std::fabs(signal_db) >= 300) frequency = 0;

    *frequency_out = frequency;
    *signal_out = signal_db;
    *noise_out = noise_db;
    *ratio_out = ratio;
    return 1;
}
