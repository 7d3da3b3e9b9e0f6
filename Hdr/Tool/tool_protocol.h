// The per-sample state machine of the packet tools and their progress lines.
#ifndef TAVO_TOOL_TOOL_PROTOCOL_H
#define TAVO_TOOL_TOOL_PROTOCOL_H

#include <cstdint>
#include <cstdio>

struct ToolControl;

// How a program's packet tools start a packet and report progress.
enum ToolProgressForm {
    TOOL_PROGRESS_DELAYED = 0,  // Tarsin, Morvel, Fennic: start delay, a Process line per packet
    TOOL_PROGRESS_BENCH = 1,    // tool: Collect, Process and End lines
    TOOL_PROGRESS_SILENT = 2    // Lodric: no delay, no lines
};

// What a program fixes for its tools (each program defines one,
// program_tool_settings in program.h).
struct ToolProgramSettings {
    ToolProgressForm progress_form;
    const std::int64_t* tool_start_delay;  // samples skipped after a trigger, per segment; null: none
    int fs_from_segment;                   // 1: fs is FSL of current_segment; 0: fixed_fs
    double fixed_fs;                       // Hz, when fs_from_segment is 0
    int fft_check_reads_options;           // 1: the FFT check reads the instance's options
};

// Progress-line types.
enum ToolProgressLine {
    TOOL_LINE_COLLECT_SUB = 1,
    TOOL_LINE_PROCESS_SUB = 2,
    TOOL_LINE_PROCESS = 3,
    TOOL_LINE_END_SUB = 4,
    TOOL_LINE_END = 5
};

// The whole step at which a tool last printed a progress line or started a
// packet, shared by all instances; -1 at load.
extern std::int64_t last_progress_index;

// simulator_index truncated toward zero.
std::int64_t current_step();

// The sampling frequency of the tools' samples: FSL of current_segment or
// the program's fixed rate.
double tool_sampling_frequency();

// Prints one progress line of the given type in the program's form; every
// call ends by setting last_progress_index to the current step.
void tool_process_line(std::int32_t type, std::int32_t packet, std::int32_t sub, const char* title,
                       std::int32_t instance);

// One packet tool instance as the state machine sees it.
struct PacketToolRun {
    const char* title;     // short title of the progress lines ("fft")
    std::FILE* stream;     // receives "\n\n" before every packet block but the first; null: none
    void (*packet)(std::int32_t packet_number, std::int32_t instance);  // computes and writes one block
};

// The per-sample operation on current_tool's record in the given form: stores
// value / normalization while collecting, and in the call of the N-th sample
// writes the packet. Returns packets_done, which it also stores in the
// record's result.
std::int64_t tool_packet_sample(ToolProgressForm form, const PacketToolRun& run, std::int32_t& sample_index,
                                std::int32_t& packets_done, double* samples, std::int32_t n, double value,
                                double normalization, std::int32_t instance);

#endif
