// The histogram tool itool_histoval: check, open with its result header, binning of single values, close.
#include "histo1.h"

#include <cstdint>
#include <cstring>

#include "program.h"
#include "result_file.h"
#include "Resource/dm.h"
#include "Resource/eng.h"
#include "Resource/exit.h"
#include "Resource/exponent_printf.h"
#include "Resource/format.h"
#include "Resource/fprintf.h"
#include "Resource/io.h"
#include "Resource/keyword.h"
#include "Resource/simulator.h"
#include "Resource/to_integer.h"

// Counts values into one histogram per call and writes them side by side as columns of a single
// result file. The calls share this record, so they must agree on file, bins and limits, and
// instance 0 has to be checked first because it sets the reference. Each open takes its own
// counters and title. The last instance also stores the shared bin geometry and starts the file,
// so no value may be counted before that open. Its close writes the table for every call and then
// releases all their blocks; the other closes do nothing.
HistogramTool itool_histoval_tool;

namespace {

// Both programs that carry the tool run at 2 MHz.
constexpr double sampling_frequency = 2e6;
// The reciprocal of the frequency above, so the two must change together. In this tool they only
// feed the header.
constexpr double sampling_period = 5e-7;

[[noreturn]] void check_error(std::int32_t instance, const char* detail) {
    tavo_fprintf(stderr, "\nTAVO Run Time Error:        (histoval[%d])\n", instance);
    // Written as plain text without format conversion, which is why the message about the limits
    // below prints its numbers itself.
    std::fputs(detail, stderr);
    run_exit(1);
}

// Copies at most 127 characters of text into a buffer of 128.
void copy_127(char* buffer, const char* text) {
    // strncpy leaves no terminator when the text has 127 characters or more, so the last byte is
    // set explicitly.
    std::strncpy(buffer, text, 127);
    buffer[127] = '\0';
}

bool is_last(std::int32_t instance) { return instance == program_histoval_settings.calls - 1; }

}  // namespace

void itool_histoval_check(const char* file_name, double min, double max, std::int32_t bins, std::int32_t instance) {
    HistogramTool& h = itool_histoval_tool;
    if (instance == 0) {
        // Stored before validation, which does no harm because a failed test ends the run.
        copy_127(h.reference_file, file_name);
        h.reference_bins = bins;
        h.reference_min = min;
        h.reference_max = max;
        if (bins < 2) {
            check_error(instance, " A minimum of 2 bins is requested...\n");
        } else if (min >= max) {
            tavo_fprintf(stderr, "\nTAVO Run Time Error:        (histoval[%d])\n", instance);
            tavo_fprintf(stderr, " Max boundary <%g> must be larger than min boundary <%g>\n", max, min);
            run_exit(1);
        }
    } else {
        if (std::strcmp(file_name, h.reference_file) != 0) {
            check_error(instance, " Output file must be unique for all HISTOVAL tools\n");
        } else if (bins != h.reference_bins) {
            // The limits must match exactly, without tolerance, because all columns share one
            // xvalue column. The negated comparisons also refuse a limit that is not a number.
            check_error(instance, " Number of bins is not compatible with other histogram call\n");
        } else if (!(min == h.reference_min) || !(max == h.reference_max)) {
            check_error(instance, " Limits are not compatible with other histogram calls\n");
        }
    }
    // Options are looked at only when the program setting asks for it. A leftover keyword is then
    // an error unless delayed_node answers.
    if (program_histoval_settings.check_reads_options &&
        instance_keyword_query("itool_histoval", instance, "_another_") &&
        !instance_keyword_query("itool_histoval", instance, "delayed_node"))
        check_error(instance, " No qualifier is currently accepted\n");
}

void itool_histoval_open(const char* file_name, const char* node_name, double min, double max, std::int32_t bins,
                         std::int32_t instance) {
    HistogramInstance& t = itool_histoval_instances[instance];
    // In 64 bits: N + 1 must not overflow for the largest bin count.
    const std::int64_t count = static_cast<std::int64_t>(bins) + 1;
    dm_resources_manager(ALLOCATE, &t.counters, count, 8, DM_TYPE_COUNTER, "histoval");
    dm_resources_manager(ALLOCATE, &t.title, 128, 1, DM_TYPE_CHAR, "histoval");
    t.counter_count = count;
    // Clears the overflow counter at index N as well.
    for (std::int64_t i = 0; i < count; ++i) t.counters[i] = 0;
    copy_127(t.title, remove_prefix(node_name));
    // The earlier instances stop here, with their counters and title ready for the common table.
    if (!is_last(instance)) return;

    HistogramTool& h = itool_histoval_tool;
    h.bins = bins;
    h.min = min;
    h.max = max;
    // itool_histoval_add divides by this width to find the bin. Limits 0 and 1 with 10 bins give
    // 0.1.
    h.width = (max - min) / bins;
    io_manager(OPEN_WRITE, &h.stream, file_name, ".out", "histoval");
    std::FILE* s = h.stream;
    result_header_opening(s, "histoval");
    result_key(s, "number of bins");
    f1printf(s, " %ld\n", static_cast<long>(bins));
    result_key(s, "limit low");
    f1printf(s, " % -14e\n", min);
    result_key(s, "limit high");
    f1printf(s, " % -14e\n", max);
    result_key(s, "bin width");
    f1printf(s, " % -14e\n", h.width);
    result_key(s, "sampling frequency");
    f1printf(s, "%sHz\n", eng(sampling_frequency, 6));
    result_key(s, "sampling period");
    f1printf(s, "%ss\n", eng(sampling_period, 6));
}

void itool_histoval_clear(std::int32_t count, std::int32_t instance) {
    HistogramInstance& t = itool_histoval_instances[instance];
    // The smaller of the two bounds the loop. A count of N leaves the overflow counter alone and N
    // + 1 clears it too. After the close counter_count is 0, so nothing is touched.
    const std::int64_t n = count < t.counter_count ? count : t.counter_count;
    for (std::int64_t i = 0; i < n; ++i) t.counters[i] = 0;
}

void itool_histoval_close(const char* file_name, std::int32_t instance) {
    if (!is_last(instance)) return;
    HistogramTool& h = itool_histoval_tool;
    const std::int32_t calls = program_histoval_settings.calls;
    const std::int32_t n = h.bins;
    std::FILE* s = h.stream;

    // Totals in 64 bits: the sum of N counts of 32 bits cannot overflow. The
    // factors live in the instances, so that the close allocates nothing.
    for (std::int32_t k = 0; k < calls; ++k) {
        const std::int32_t* c = itool_histoval_instances[k].counters;
        std::int64_t total = 0;
        // Stops before index N, so the overflow counter does not enter the total.
        for (std::int32_t i = 0; i < n; ++i) total += c[i];
        // Scales the counts so that a column's values times the bin width add up to 2. With 1000
        // counts and a width of 0.1 the factor is 0.02, and a bin holding 50 counts prints 1.
        itool_histoval_instances[k].density_factor = 2 / (static_cast<double>(total) * h.width);
    }

    // The header is finished here rather than in the open because the simulation counter has its
    // final value only now.
    result_key(s, "simulation counter");
    f1printf(s, " %lld\n", static_cast<long long>(trunc_to_int64(simulator_index)));
    result_header_stamp(s);
    f1printf(s, "#        xvalue");
    for (std::int32_t k = 0; k < calls; ++k) f1printf(s, " %14s", itool_histoval_instances[k].title);
    f1printf(s, "\n");
    for (std::int32_t i = 0; i < n; ++i) {
        // The centre of the values rounded to this index: with min 0 and width 0.1, row 3 prints
        // 0.3 and stands for about 0.25 to 0.35. Multiplying by i avoids the rounding error that
        // repeated addition would build up.
        f1printf(s, " % 14e", h.width * i + h.min);
        for (std::int32_t k = 0; k < calls; ++k) {
            const HistogramInstance& t = itool_histoval_instances[k];
            f1printf(s, " % 14e", t.density_factor * t.counters[i]);
        }
        f1printf(s, " \n");
    }
    result_end(s);
    io_manager(CLOSE, &h.stream, file_name, ".out", "histoval");

    for (std::int32_t k = 0; k < calls; ++k) {
        HistogramInstance& t = itool_histoval_instances[k];
        // The size must be the one used by the open, so counter_count is reset only after this
        // release.
        dm_resources_manager(FREE, &t.counters, t.counter_count, 8, DM_TYPE_COUNTER, "histoval");
        dm_resources_manager(FREE, &t.title, 128, 1, DM_TYPE_CHAR, "histoval");
        t.counter_count = 0;
    }
}
