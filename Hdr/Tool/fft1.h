// The spectrum tool itool_fft (check, open with its result header, per-sample collection, packet spectrum,
// close) and its audiometric filter.
#ifndef TAVO_TOOL_FFT1_H
#define TAVO_TOOL_FFT1_H

#include <cstdint>
#include <cstdio>

#include "Tool/audiometric.h"

// One itool_fft call of the netlist (the program holds one per call,
// itool_fft_instances in program.h).
struct FftToolInstance {
    std::int32_t filter;     // 0 none, 1 psophometric, 2 audiometric
    std::int32_t linear;     // 1 linear magnitudes, 0 dB
    std::int32_t window_on;  // 1 apply the program's window
    double fmax;
    double fmin;
    std::int32_t n;
    std::FILE* stream;
    double* samples;   // N values / normalization
    double* spectrum;  // N/2 + 1 RMS bin magnitudes
    double* sin_table;
    double* cos_table;
    std::int32_t sample_index;
    std::int32_t packets_done;
};

// Validates band, points and options of the instance; ends the run on an error.
void itool_fft_check(double fmin, double fmax, std::int32_t n, std::int32_t instance);

// Takes buffers and tables, opens file_name and writes the 15 header lines.
void itool_fft_open(const char* file_name, double normalization, const char* node_name, double fmin,
                    double fmax, std::int32_t n, std::int32_t instance);

// Runs the tool protocol on current_tool; returns the packets done.
std::int64_t itool_fft_sample(double value, double normalization, std::int32_t instance);

// Computes and writes the spectrum block of the collected packet.
void itool_fft_packet(std::int32_t packet_number, std::int32_t instance);

// Writes "# end" and releases buffers, tables and stream.
void itool_fft_close(const char* file_name, std::int32_t instance);

#endif
