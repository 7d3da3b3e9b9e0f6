// Morvel: the constants and tables of the earlier build of Tarsin's netlist.
#include "Resource/fsl.h"
#include "Resource/ping.h"
#include "Resource/window.h"
#include "Tool/fft1.h"
#include "Tool/tool_protocol.h"
#include "program.h"
#include "sd1_netlist.h"
#include "tavo.h"
#include "window_blackman_harris_4.h"

char netlist_title[] = "FFT Analysis [ Analog 1st Order SD Modulator with a DRIM model ] ";
const char build_stamp[] = "Thu Jan  1 00:00:00 2026 by designer";
const char compiler_version[] = "V4.02 for Win64";
const char netlist_source[] = "Morvel.tmp";
const std::int64_t random_seed = 780386071;
const IoManagerBuild program_io_build = IO_MANAGER_FULL;
const int ping_width = 19;

const long double FSL[] = {2e9L, 2e6L, 0.0L};

const ToolRecordSpec program_tools[] = {{"itool_fft", 1}};
const int program_tool_count = 1;
ToolControl program_tool_controls[1];
PointerArray* const program_parameter_array = &sd1__sdparm;

namespace {
const std::int64_t tool_start_delay[] = {0, 0};
const ToolProgramSettings tool_settings = {TOOL_PROGRESS_DELAYED, tool_start_delay, 1, 0.0, 1};

void apply_window(double* x, const double*, const double* cos, std::int32_t n) {
    window_blackman_harris_4(x, 0, cos, n);
}
// BLACKMAN_HARRIS_4: its peak search starts at bin 5.
const WindowHooks window = {"5", apply_window, 5, "Blackman Harris 4-Term", 12};
const PingEntry pings[] = {
    {"duser_drim", PING_HDR_DRIM},       {"itool_fft", PING_HDR_FFT1},      {"Integrator2_NI", PING_HDR_INTEGRATOR2_NI},
    {"rand_normal", PING_HDR_RANDOM}, {"rand_uniform", PING_HDR_RANDOM},
};
}  // namespace

const ToolProgramSettings& program_tool_settings = tool_settings;
const WindowHooks& program_window = window;
FftToolInstance itool_fft_instances[1];

const Sd1Build sd1_build = {pings, 5, 0, " -> at line  18 of main netlist\n"};
