// Fennic: the constants its netlist was generated with, its tool records, window code and tool instances.
#include "Resource/fsl.h"
#include "Resource/ping.h"
#include "Resource/window.h"
#include "Resource/window_blackman_harris_7.h"
#include "Tool/fft1.h"
#include "Tool/histo1.h"
#include "Tool/tool_protocol.h"
#include "program.h"
#include "tavo.h"

char netlist_title[] = "ANALOG 3RD ORDER MODULATOR SIGMA-DELTA '2+1' WITH SIMPLE PARASITICS, Fennic.tav";
const char build_stamp[] = "Thu Jan  1 00:00:00 2026 by designer";
const char compiler_version[] = "V4.02 for Win64";
const char netlist_source[] = "Fennic.tmp";
const char generated_source[] = "Fennic.cpp";
const std::int64_t random_seed = 780731492;
const IoManagerBuild program_io_build = IO_MANAGER_FULL;
const int program_keeps_log_file = 0;
const int ping_width = 19;

// The one rate is built into the code; the table keeps its single entry.
const long double FSL[] = {2e6L};

const ToolRecordSpec program_tools[] = {
    {"itool_fft", 0}, {"itool_histoval", 0}, {"itool_histoval", 0}, {"itool_histoval", 0}};
const int program_tool_count = 4;
ToolControl program_tool_controls[4];
PointerArray* const program_parameter_array = nullptr;

namespace {
const std::int64_t tool_start_delay[] = {0};
// The samples are taken at the built-in 2 MHz; the netlist gives the FFT no option.
const ToolProgramSettings tool_settings = {TOOL_PROGRESS_DELAYED, tool_start_delay, 0, 2e6, 0};
// BLACKMAN_HARRIS_7: its peak search starts at bin 7.
const WindowHooks window = {"6", window_blackman_harris_7, 7, "Blackman Harris 7-Term", 16};
const HistogramProgramSettings histoval_settings = {3, 0};
}  // namespace

const ToolProgramSettings& program_tool_settings = tool_settings;
const WindowHooks& program_window = window;
FftToolInstance itool_fft_instances[1];
const HistogramProgramSettings& program_histoval_settings = histoval_settings;
HistogramInstance itool_histoval_instances[3];

namespace {
const PingEntry pings[] = {
    {"itool_fft", PING_HDR_FFT1}, {"itool_histoval", PING_HDR_HISTO1}, {"rand_normal", PING_HDR_RANDOM}};
}  // namespace

void ping_used_functions(int force) { ping_list(pings, 3, force); }
