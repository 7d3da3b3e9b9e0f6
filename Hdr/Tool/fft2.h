// The band signal-to-noise tool itool_lodric: check, open with its result header, per-sample collection,
// packet measurement and packet line, close.
#ifndef TAVO_TOOL_FFT2_H
#define TAVO_TOOL_FFT2_H

#include <cstdint>
#include <cstdio>

// One itool_lodric call of the netlist (the program holds one per call,
// itool_lodric_instances in program.h).
struct LodricInstance {
    std::int32_t template_on;  // 1: the ad hoc template is due at close
    std::int32_t window_on;    // 1: the 7-term Blackman-Harris window before the FFT
    std::int32_t filter;       // 0 none, 1 psophometric, 2 audiometric
    std::int32_t n;
    double fmin;
    double fmax;
    double sig_db_min;  // extents over the measured packets
    double sig_db_max;
    double ratio_db_min;
    double ratio_db_max;
    double* samples;   // N values / normalization
    double* spectrum;  // N/2 + 1 RMS bin magnitudes; only the band's bins are written
    double* sin_table;
    double* cos_table;
    std::FILE* stream;
    std::int32_t sample_index;
    std::int32_t packets_done;
};

// A netlist variable whose current value ends every packet line.
struct ToolExportedVariable {
    const char* title;    // column title, the name right-aligned in 18 characters
    const double* value;
};

// The exported variables of the program, in column order (program_exported_variables
// in program.h).
struct ToolExportedVariables {
    const ToolExportedVariable* list;
    int count;
};

// Validates band, points and resolution and reads the options; ends the run
// on an error, warns when a filter does not cover the band.
void itool_lodric_check(double fmin, double fmax, std::int32_t n, std::uint32_t instance);

// Takes buffers and tables, opens file_name and writes the 15 header lines.
void itool_lodric_open(const char* file_name, double normalization, const char* node_name, double fmin,
                       double fmax, std::int32_t n, std::int32_t instance);

// Runs the tool protocol on current_tool (no start delay); returns the packets
// done, also stored in the record's result.
std::int64_t itool_lodric_sample(double value, double normalization, std::int32_t instance);

// Turns the collected packet into the band's RMS magnitudes and, when print
// is 1, measures it and writes its line. A band above fs/2 ends the run.
void itool_lodric_packet(int print, std::uint32_t packet_number, int instance);

// Measures the strongest tone of spectrum[band_low_bin .. band_end_bin-1]
// against the rest of the band. 1: the four results are written; 0: the tone
// lies at an edge of the band (a warning ending in a carriage return went to
// the standard error stream) and nothing is written. A band too narrow to
// measure ends the run.
int itool_lodric_compute(const double* spectrum, double* frequency_out, double* signal_out, double* noise_out,
                         double* ratio_out, std::int32_t band_low_bin, std::int32_t band_end_bin, std::int32_t n,
                         int instance);

// 1 when close is to append the ad hoc template: the option is on and both the
// signal and the ratio extents of the measured packets are not degenerate.
int itool_lodric_template_due(std::int32_t instance);

// Appends the ad hoc template, iso-noise segments clipped to a viewport
// around the instance's extents, to its stream (nothing for degenerate
// extents), with a progress line.
void itool_lodric_template(std::int32_t instance);

// Appends the template when it is due, writes "# end" and releases stream, buffers and tables.
void itool_lodric_close(const char* file_name, std::int32_t instance);

#endif
