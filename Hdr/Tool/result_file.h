// The common lines of the tools' result files: title, common keys, build stamp and end line.
#ifndef TAVO_TOOL_RESULT_FILE_H
#define TAVO_TOOL_RESULT_FILE_H

#include <cstdio>

// "# (" and the key padded to 20 characters, then ")"; the caller writes the
// value (an eng() text follows at once, any other after a blank) and "\n".
void result_key(std::FILE* stream, const char* key);

// A whole key line whose value is a text: "# (key) text\n".
void result_key_text(std::FILE* stream, const char* key, const char* text);

// Header lines 1 to 5: the netlist title, then the keys tool (with tool_text),
// compiler version, source file and random seed.
void result_header_opening(std::FILE* stream, const char* tool_text);

// Header lines 13 and 14: "# " and the build stamp.
void result_header_stamp(std::FILE* stream);

// Lines 6 to 10 of a packet tool's header: normalization, bandwidth (up to
// band_top, with the filter named: 1 psophometric, 2 audiometric), samples,
// sampling frequency and frequency resolution.
void result_packet_keys(std::FILE* stream, const char* node_name, double normalization, double fmin,
                        double band_top, int filter, int n, double fs);

// The last line of every result file.
void result_end(std::FILE* stream);

#endif
