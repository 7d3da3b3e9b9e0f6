// The band signal-to-noise tool itool_lodric: check, open with its result header, per-sample collection, close.
#include "fft2.h"

#include <cfloat>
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

namespace {

// Drives one call of the band tool from validation to release, with its state in the
// LodricInstance picked by the instance number. The check must run before the open, because it
// stores the filter and window flags that the header reports. The open takes the buffers and the
// stream. Each sample then goes through the shared packet protocol, which gets lodric_packet_line
// as its way back to the measurement. The measurement widens the signal and ratio extents, and the
// close uses them to decide whether a template goes in before the end mark.
[[noreturn]] void check_error(std::uint32_t instance, const char* format, double a, double b, double c) {
    tavo_fprintf(stderr, "\nTAVO Run Time Error:        (lodric[%u])\n", instance);
    // The format gets three doubles whatever it names, so callers pass 0 for those their text does
    // not use.
    tavo_fprintf(stderr, format, a, b, c);
    run_exit(1);
}

bool option(std::uint32_t instance, const char* keyword) {
    return instance_keyword_query("itool_lodric", static_cast<int>(instance), keyword) != 0;
}

// The options in their fixed order: a keyword after the first that answers 1
// is not read, so its flag stays set and fails the leftover test.
void read_options(LodricInstance& t, std::uint32_t instance) {
    if (option(instance, "psophometric")) {
        t.filter = 1;
    } else if (option(instance, "audiometric")) {
        t.filter = 2;
    } else {
        // The answer is ignored because no filtering is the default. The query is still needed so
        // that an explicit no_filtering counts as read and does not trip the leftover test below.
        option(instance, "no_filtering");
        t.filter = 0;
    }
    if (option(instance, "no_window")) {
        t.window_on = 0;
    } else {
        option(instance, "window");
        t.window_on = 1;
    }
    t.template_on = 0;
    // The template is off unless asked for, and no_template wins because template is then not
    // queried.
    if (!option(instance, "no_template") && option(instance, "template")) t.template_on = 1;
    // Runs last, once the known keywords have been read. A leftover is tolerated when delayed_node
    // answers, and that keyword changes nothing in the instance.
    if (option(instance, "_another_") && !option(instance, "delayed_node")) {
        tavo_fprintf(stderr, "\nTAVO Run Time Error:        (lodric[%u])\n", instance);
        std::fputs(" Option is not valid\n", stderr);
        std::fputs(" Valid keywords are: (window) or (no_window),\n", stderr);
        std::fputs("                     (template) or (no_template)\n", stderr);
        std::fputs("                     (psophometric), (audiometric) or (no_filtering)\n\n", stderr);
        run_exit(1);
    }
}

// Both filters are defined between 10 Hz and 100 kHz.
void filter_range_warning(const LodricInstance& t, double fmin, double fmax, std::uint32_t instance) {
    if (t.filter != 1 && t.filter != 2) return;
    // Only warns: the run goes on with the filter applied to the band as given. A band of 5 Hz to
    // 20 kHz warns because of its lower edge.
    if (!(fmin < 10 || fmax > 100000)) return;
    tavo_fprintf(stderr, "\nTAVO Run Time Warning:      (%15s[%u])\n", "lodric", instance);
    tavo_fprintf(stderr, " Bandwidth [%g Hz .. %g Hz] is NOT compatible to", fmin, fmax);
    if (t.filter == 1) {
        tavo_fprintf(stderr, " psophometric filter defined between [%g Hz .. %g Hz]\n", 10.0, 100000.0);
    } else {
        tavo_fprintf(stderr, " audiometric filter defined between [%g Hz .. %g Hz]\n", 10.0, 100000.0);
    }
}

// Adapts the measurement to the callback signature of the protocol, with print fixed at 1 so that
// the packet is measured and written.
void lodric_packet_line(std::int32_t packet_number, std::int32_t instance) {
    itool_lodric_packet(1, static_cast<std::uint32_t>(packet_number), instance);
}

bool extent_spread(double low, double high) {
    // The tolerance is relative to the magnitudes, so extents that differ only by rounding count
    // as equal. One measured packet gives low == high and fails. With no measured packet the
    // extents are still DBL_MAX and -DBL_MAX: both sides overflow to infinity, and infinity >
    // infinity is false.
    return std::fabs(low - high) > 2e-15 * (std::fabs(low) + std::fabs(high));
}

}  // namespace

void itool_lodric_check(double fmin, double fmax, std::int32_t n, std::uint32_t instance) {
    LodricInstance& t = itool_lodric_instances[instance];
    const double fs = tool_sampling_frequency();
    // Written as negations so that a band edge that is not a number is refused too.
    if (!(fmin >= 0) || !(fmin < fmax)) check_error(instance, " Invalid bandwidth [%g Hz .. %g Hz]\n", fmin, fmax, 0);
    if (n < 8) check_error(instance, " A minimum of 8 points must be accumulated\n", 0, 0, 0);
    const double resolution = fs / n;
    // The band must be wider than two bins. With fs = 1 MHz and n = 1000 a bin is 1 kHz, so a band
    // of 2 kHz is refused. This is only a first barrier: itool_lodric_compute demands at least 17
    // usable bins when a packet is measured.
    if (2 * resolution >= fmax - fmin)
        check_error(instance, " Bandwidth [%g Hz .. %g Hz] is far too narrow compared to resolution %g Hz\n", fmin,
                    fmax, resolution);
    read_options(t, instance);
    filter_range_warning(t, fmin, fmax, instance);
    if (!(fs > 0)) fsl_unknown_error("lodric");
}

void itool_lodric_open(const char* file_name, double normalization, const char* node_name, double fmin,
                       double fmax, std::int32_t n, std::int32_t instance) {
    LodricInstance& t = itool_lodric_instances[instance];
    t.fmin = fmin;
    t.n = n;
    t.fmax = fmax;
    // The extents start inverted so that the first measured packet replaces both ends through fmin
    // and fmax.
    t.sig_db_min = DBL_MAX;
    t.ratio_db_min = DBL_MAX;
    t.sig_db_max = -DBL_MAX;
    t.ratio_db_max = -DBL_MAX;
    dm_resources_manager(ALLOCATE, &t.samples, n, 8, DM_TYPE_DOUBLE, "lodric");
    // Bins 0 to n/2 inclusive, which is why there is one element more than n/2.
    dm_resources_manager(ALLOCATE, &t.spectrum, n / 2 + 1, 8, DM_TYPE_DOUBLE, "lodric");
    SC_MANAGER(ALLOCATE, &t.sin_table, &t.cos_table, n, "lodric");
    io_manager(OPEN_WRITE, &t.stream, file_name, ".out", "lodric");

    const double fs = tool_sampling_frequency();
    std::FILE* s = t.stream;
    result_header_opening(s, "lodric - frequency domain analysis");
    // The header shows the upper edge cut to fs/2, but t.fmax keeps the requested value, so
    // itool_lodric_packet can still refuse a band beyond that limit.
    result_packet_keys(s, node_name, normalization, fmin, std::fmin(fmax, fs / 2), t.filter, n, fs);
    if (t.window_on == 1) {
        result_key_text(s, "window", "Blackman Harris 7-Term");
        result_key(s, "window resolution");
        // Sixteen bins: fs = 1 MHz and n = 1000 print 16 kHz. It matches the distance from bin p -
        // 8 to bin p + 8, which the measurement takes as the tone.
        f1printf(s, "%sHz\n", eng(16 * fs / n, 6));
    } else {
        result_key_text(s, "window", "None as specified");
        result_key_text(s, "window resolution", "N.A.");
    }
    result_header_stamp(s);
    f1printf(s, "# packet   frequency(Hz)    sig_RMS(dB)  noise_RMS(dB)       lodric(dB)");
    // The titles follow the same list order as the values that itool_lodric_packet appends, so
    // both loops must change together to keep the columns aligned.
    for (int v = 0; v < program_exported_variables.count; ++v)
        f1printf(s, "%s", program_exported_variables.list[v].title);
    f1printf(s, "\n");
    // The open can run without a current tool, hence the test.
    if (current_tool) current_tool->state = TOOL_IDLE;
}

std::int64_t itool_lodric_sample(double value, double normalization, std::int32_t instance) {
    LodricInstance& t = itool_lodric_instances[instance];
    // No start delay: the band tool collects from the triggering sample on,
    // with the bench's progress lines or none.
    const ToolProgressForm form =
        program_tool_settings.progress_form == TOOL_PROGRESS_BENCH ? TOOL_PROGRESS_BENCH : TOOL_PROGRESS_SILENT;
    // Fields in order: the tool's name, no second entry, and the function that handles a packet.
    PacketToolRun run = {"lodric", nullptr, lodric_packet_line};
    return tool_packet_sample(form, run, t.sample_index, t.packets_done, t.samples, t.n, value, normalization,
                              instance);
}

int itool_lodric_template_due(std::int32_t instance) {
    const LodricInstance& t = itool_lodric_instances[instance];
    return t.template_on == 1 && extent_spread(t.sig_db_min, t.sig_db_max) &&
                   extent_spread(t.ratio_db_min, t.ratio_db_max)
               ? 1
               : 0;
}

void itool_lodric_close(const char* file_name, std::int32_t instance) {
    LodricInstance& t = itool_lodric_instances[instance];
    // The template goes to the same stream, so it must be written before the end mark and before
    // the stream is closed.
    if (itool_lodric_template_due(instance)) itool_lodric_template(instance);
    result_end(t.stream);
    io_manager(CLOSE, &t.stream, file_name, ".out", "lodric");
    // The sizes are computed again from t.n and must equal those of the open, so t.n may not
    // change in between.
    dm_resources_manager(FREE, &t.samples, t.n, 8, DM_TYPE_DOUBLE, "lodric");
    dm_resources_manager(FREE, &t.spectrum, t.n / 2 + 1, 8, DM_TYPE_DOUBLE, "lodric");
    SC_MANAGER(FREE, &t.sin_table, &t.cos_table, t.n, "lodric");
}
