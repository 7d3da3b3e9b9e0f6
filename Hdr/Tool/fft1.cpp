// The spectrum tool itool_fft: check, open with its result header, per-sample collection, packet spectrum, close.
#include "fft1.h"

#include <cmath>

#include "program.h"
#include "result_file.h"
#include "tavo.h"
#include "tool_protocol.h"
#include "Resource/dm.h"
#include "Resource/eng.h"
#include "Resource/exit.h"
#include "Resource/exponent_printf.h"
#include "Resource/format.h"
#include "Resource/fprintf.h"
#include "Resource/fsl.h"
#include "Resource/io.h"
#include "Resource/keyword.h"
#include "Resource/sc.h"
#include "Resource/window.h"
#include "packet_spectrum.h"

namespace {

// Runs a packet spectrum tool whose state lives in itool_fft_instances, one entry per instance.
// The check validates the band and stores the window, scale and filter choices, which the open and
// packet steps read, so it must run first. Open allocates the buffers and writes the result
// header; each sample then goes to tool_packet_sample together with itool_fft_packet as the packet
// routine. That routine computes the spectrum and writes one line per bin, and close ends the file
// and frees the buffers.
[[noreturn]] void check_error(std::int32_t instance, const char* format, double a, double b, double c) {
    tavo_fprintf(stderr, "\nTAVO Run Time Error:        (fft[%d])\n", instance);
    tavo_fprintf(stderr, format, a, b, c);
    run_exit(1);
}

bool option(std::int32_t instance, const char* keyword) {
    return instance_keyword_query("itool_fft", instance, keyword) != 0;
}

void read_options(FftToolInstance& t, std::int32_t instance) {
    // no_window wins if both keywords are given.
    if (option(instance, "no_window")) {
        t.window_on = 0;
    } else {
        // The answer is not used: the window is on with or without this keyword.
        option(instance, "window");
        t.window_on = 1;
    }
    if (option(instance, "dB")) {
        t.linear = 0;
    } else {
        // With neither dB nor linear given, the scale is dB.
        t.linear = option(instance, "linear") ? 1 : 0;
    }
    // The filter code is 1 psophometric, 2 audiometric, 0 none; psophometric wins over
    // audiometric.
    if (option(instance, "psophometric")) {
        t.filter = 1;
    } else if (option(instance, "audiometric")) {
        t.filter = 2;
    } else {
        option(instance, "no_filtering");
        t.filter = 0;
    }
    if (option(instance, "_another_") && !option(instance, "delayed_node")) {
        tavo_fprintf(stderr, "\nTAVO Run Time Error:        (fft[%d])\n", instance);
        std::fputs(" Option is not valid\n", stderr);
        std::fputs(" Valid keywords are: (window) or (no_window),\n", stderr);
        std::fputs("                     and (dB) or (linear), \n", stderr);
        std::fputs("                     and (psophometric), (audiometric) or (no_filtering)\n\n", stderr);
        run_exit(1);
    }
}

// A bin number of the band edge f, bounded to [0, half] before it becomes an
// integer, so that no edge can overflow the conversion.
std::int32_t band_bin(double f, double fs, std::int32_t n, std::int32_t half) {
    // For f = 1000, fs = 48000 and n = 1024 this is 21.33, truncated to bin 21.
    double bin = f / fs * n;
    // Written as a negation so that NaN, as from 0 / 0, also gives bin 0.
    if (!(bin >= 0)) return 0;
    // The cap is half + 1, one past the middle, which lets the packet routine see that the edge
    // was too high.
    if (bin >= static_cast<double>(half) + 1) return half + 1;
    return static_cast<std::int32_t>(bin);
}

}  // namespace

void itool_fft_check(double fmin, double fmax, std::int32_t n, std::int32_t instance) {
    FftToolInstance& t = itool_fft_instances[instance];
    double fs = tool_sampling_frequency();
    if (fmin < 0 || fmin >= fmax) check_error(instance, " Invalid bandwidth [%g Hz .. %g Hz]\n", fmin, fmax, 0);
    if (n < 8) check_error(instance, " A minimum of 8 points must be accumulated\n", 0, 0, 0);
    double resolution = fs / n;
    // At fs = 48000 and n = 1024 the resolution is 46.875 Hz, so the band must be wider than 93.75
    // Hz.
    if (2 * resolution >= fmax - fmin)
        check_error(instance, " Bandwidth [%g Hz .. %g Hz] is far too narrow compared to resolution %g Hz\n", fmin,
                    fmax, resolution);
    if (!program_tool_settings.fft_check_reads_options) {
        t.window_on = 1;
        t.linear = 0;
        t.filter = 0;
        return;
    }
    read_options(t, instance);
    // A zero frequency gives resolution 0 and passes the width test, so it is caught here.
    if (fs <= 0) fsl_unknown_error("fft");
}

void itool_fft_open(const char* file_name, double normalization, const char* node_name, double fmin,
                    double fmax, std::int32_t n, std::int32_t instance) {
    FftToolInstance& t = itool_fft_instances[instance];
    t.fmin = fmin;
    t.fmax = fmax;
    t.n = n;
    dm_resources_manager(ALLOCATE, &t.samples, n, 8, DM_TYPE_DOUBLE, "fft");
    // Room for bins 0 to n / 2 inclusive.
    dm_resources_manager(ALLOCATE, &t.spectrum, n / 2 + 1, 8, DM_TYPE_DOUBLE, "fft");
    SC_MANAGER(ALLOCATE, &t.sin_table, &t.cos_table, n, "fft");
    io_manager(OPEN_WRITE, &t.stream, file_name, ".out", "fft");

    double fs = tool_sampling_frequency();
    std::FILE* s = t.stream;
    result_header_opening(s, "fft");
    // The header shows the upper edge cut to fs / 2, while t.fmax keeps the requested value.
    result_packet_keys(s, node_name, normalization, fmin, std::fmin(fs * 0.5, fmax), t.filter, n, fs);
    if (t.window_on) {
        result_key_text(s, "window", program_window.header_text);
        result_key(s, "window resolution");
        f1printf(s, "%sHz\n", eng(fs * program_window.resolution_factor / n, 6));
    } else {
        result_key_text(s, "window", "None");
        result_key_text(s, "window resolution", "N.A.");
    }
    result_header_stamp(s);
    if (t.linear) {
        f1printf(s, "# packet   frequency(Hz)            mag   max? ");
    } else {
        f1printf(s, "# packet   frequency(Hz)        mag(dB)   max? ");
    }
    f1printf(s, "\n");
    if (current_tool) current_tool->state = TOOL_IDLE;
}

std::int64_t itool_fft_sample(double value, double normalization, std::int32_t instance) {
    FftToolInstance& t = itool_fft_instances[instance];
    PacketToolRun run = {"fft", t.stream, itool_fft_packet};
    return tool_packet_sample(program_tool_settings.progress_form, run, t.sample_index, t.packets_done, t.samples,
                              t.n, value, normalization, instance);
}

void itool_fft_packet(std::int32_t packet_number, std::int32_t instance) {
    FftToolInstance& t = itool_fft_instances[instance];
    const std::int32_t n = t.n;
    const double fs = tool_sampling_frequency();
    const std::int32_t half = n / 2;
    std::int32_t end = band_bin(t.fmax, fs, n, half);
    // For n = 1024 a capped edge of 513 gives 1026 > 1024, so end becomes 512. end is exclusive.
    if (n < 2 * static_cast<std::int64_t>(end)) end = half;
    std::int32_t first = band_bin(t.fmin, fs, n, half);
    if (first > end) first = end;

    const bool weigh = t.window_on && t.samples && n >= 1;
    packet_rms_spectrum(t.samples, t.sin_table, t.cos_table, n, first, end, t.spectrum, t.filter, "fft",
                        weigh ? program_window.apply : nullptr);

    // Bins below the window's first peak bin are still printed but cannot be marked as the peak.
    std::int32_t peak = first > program_window.peak_first_bin ? first : program_window.peak_first_bin;
    if (peak < end) {
        // The strict comparison keeps the lowest bin on a tie. If the search starts at or past
        // end, no line is marked.
        for (std::int32_t j = peak + 1; j < end; ++j)
            if (t.spectrum[j] > t.spectrum[peak]) peak = j;
    }
    if (first >= end) return;
    const double bin_width = fs / n;
    for (std::int32_t m = first; m < end; ++m) {
        double s = t.spectrum[m];
        double v;
        if (t.linear) {
            // The negated test sends NaN to the floor as well.
            v = !(s >= 1e-15) ? 1e-15 : (s > 1e15 ? 1e15 : s);
        } else {
            // The limits keep the logarithm finite: a bin of 0 prints as about -293.98 dB, and the
            // top is 300 dB.
            v = 20.0 * std::log10(!(s >= 2e-15) ? 2e-15 : (s > 1e15 ? 1e15 : s));
        }
        f1printf(t.stream, " %3d      % 14e % 14e   %02d   ", packet_number, m * bin_width, v, m == peak ? 1 : 0);
        f1printf(t.stream, "\n");
    }
}

void itool_fft_close(const char* file_name, std::int32_t instance) {
    FftToolInstance& t = itool_fft_instances[instance];
    // The end of the results must be written while the stream is still open.
    result_end(t.stream);
    // The sizes are worked out from the stored n, so they match those used in open.
    dm_resources_manager(FREE, &t.samples, t.n, 8, DM_TYPE_DOUBLE, "fft");
    dm_resources_manager(FREE, &t.spectrum, t.n / 2 + 1, 8, DM_TYPE_DOUBLE, "fft");
    SC_MANAGER(FREE, &t.sin_table, &t.cos_table, t.n, "fft");
    io_manager(CLOSE, &t.stream, file_name, ".out", "fft");
}
