// The histogram tool itool_histoval: check, open with its result header, binning of single values, close.
#ifndef TAVO_TOOL_HISTO1_H
#define TAVO_TOOL_HISTO1_H

#include <cstdint>
#include <cstdio>

// One itool_histoval call of the netlist (the program holds one per call,
// itool_histoval_instances in program.h).
struct HistogramInstance {
    std::int32_t* counters;  // N + 1 counts in a DM block of N + 1 elements of 8 bytes; N is the overflow counter
    char* title;             // DM block of 128 characters: the column title
    std::int64_t counter_count;  // N + 1 while the counters are held, else 0
    double density_factor;       // set by the close: 2 / (total of counters 0 to N - 1 x bin width)
};

// What a program fixes for its histogram calls (program_histoval_settings in
// program.h).
struct HistogramProgramSettings {
    std::int32_t calls;                // itool_histoval calls of the netlist; the last instance is calls - 1
    std::int32_t check_reads_options;  // 1: the check refuses any option given to an instance
};

// The values that all instances share, stored by the open of the last instance.
struct HistogramTool {
    char reference_file[128];  // the check of instance 0 stores these four
    std::int32_t reference_bins;
    double reference_min;
    double reference_max;
    std::int32_t bins;
    double min;
    double max;
    double width;  // (max - min) / bins
    std::FILE* stream;
};

extern HistogramTool itool_histoval_tool;
// The program's instances (program.h).
extern HistogramInstance itool_histoval_instances[];

// Instance 0 sets the reference file name, bins and limits and validates
// them; every later instance must repeat them exactly. Ends the run on an
// error.
void itool_histoval_check(const char* file_name, double min, double max, std::int32_t bins, std::int32_t instance);

// Takes the instance's counters (cleared) and title; the last instance also
// stores the shared values, opens file_name and writes header lines 1 to 11.
void itool_histoval_open(const char* file_name, const char* node_name, double min, double max, std::int32_t bins,
                         std::int32_t instance);

// Counts value / normalization in the bin nearest to it (index N when it
// rounds beyond the last bin, 0 when it is not a number); returns the index.
// Inline: a program calls it on every step, and a call there would cost the
// loop the registers it holds.
inline std::int64_t itool_histoval_add(double value, double normalization, std::int32_t instance) {
    const HistogramTool& h = itool_histoval_tool;
    const double v = value / normalization;
    std::int64_t index;
    if (v <= h.min) {
        index = 0;
    } else if (v >= h.max) {
        index = h.bins - 1;
    } else {
        // Rounded half away from zero. t is positive here; a t that is not
        // (not a number, or zero after underflow) counts in bin 0, and one
        // at or beyond N (a bin width that underflowed) in the overflow
        // counter, so that no index leaves the block.
        const double t = (v - h.min) / h.width;
        if (!(t > 0)) {
            index = 0;
        } else if (t >= h.bins) {
            index = h.bins;
        } else {
            index = static_cast<std::int64_t>(t + 0.5);
        }
    }
    // A full counter stays at its largest value instead of overflowing.
    std::int32_t& counter = itool_histoval_instances[instance].counters[index];
    if (counter != INT32_MAX) ++counter;
    return index;
}

// Values waiting to be counted by itool_histoval_add, in the order given. A
// loop that counts one value a pass queues them and drains the queue every
// CAPACITY passes, and before anything reads the counters: the counts are
// those of the adds made one by one, while the two divisions of one add no
// longer hold up the rest of its pass (the adds of a drain overlap).
template <int CAPACITY>
struct HistogramQueue {
    double values[CAPACITY];
    double normalizations[CAPACITY];
    int used = 0;

    // Queues one add; true when the queue is full and must be drained.
    bool push(double value, double normalization) {
        values[used] = value;
        normalizations[used] = normalization;
        return ++used == CAPACITY;
    }

    // The queued adds to the instance's counters, first queued first.
    void drain(std::int32_t instance) {
        for (int i = 0; i < used; ++i) itool_histoval_add(values[i], normalizations[i], instance);
        used = 0;
    }
};

// Sets the instance's first count counters to 0 (nothing when count <= 0;
// at most the N + 1 counters of the block).
void itool_histoval_clear(std::int32_t count, std::int32_t instance);

// For the last instance: writes header lines 12 to 15, the table of every
// instance and "# end", closes the stream and releases every instance's
// blocks. Any other instance returns at once.
void itool_histoval_close(const char* file_name, std::int32_t instance);

#endif
