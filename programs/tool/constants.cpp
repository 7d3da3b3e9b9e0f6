// tool: the constants its netlist was generated with.
#include "Resource/fsl.h"
#include "Resource/window.h"
#include "Resource/window_blackman_harris_7.h"
#include "Tool/fft1.h"
#include "Tool/fft2.h"
#include "Tool/tool_protocol.h"
#include "program.h"
#include "tavo.h"

char netlist_title[] = "Frequency Domain Analysis";
const char build_stamp[] = "Thu Jan  1 00:00:00 2026 by designer";
const char compiler_version[] = "V4.02 for Win64";
const char netlist_source[] = "tool.tmp";
const char generated_source[] = "tool.cpp";
const std::int64_t random_seed = 780385506;
const int ping_width = 17;
const int program_keeps_log_file = 0;
const IoManagerBuild program_io_build = IO_MANAGER_TRACING;

// The one rate, 2 MHz, is built into the code; the library's table still needs an entry.
const long double FSL[] = {2e6L};

const ToolRecordSpec program_tools[] = {{"itool_fft", 0}, {"itool_lodric", 0}};
const int program_tool_count = 2;
ToolControl program_tool_controls[2];
PointerArray* const program_parameter_array = nullptr;

namespace {
// Collect, Process and End lines, no start delay, the fixed rate, no option read by the FFT check.
const ToolProgramSettings tool_settings = {TOOL_PROGRESS_BENCH, nullptr, 0, 2e6, 0};
// BLACKMAN_HARRIS_7: window code 6, peak search from bin 7, resolution 16 fs / N.
const WindowHooks window = {"6", window_blackman_harris_7, 7, "Blackman Harris 7-Term", 16};
// The netlist exports no variable to the band tool's lines.
const ToolExportedVariables exported_variables = {nullptr, 0};
}  // namespace

const ToolProgramSettings& program_tool_settings = tool_settings;
const WindowHooks& program_window = window;
const ToolExportedVariables& program_exported_variables = exported_variables;
FftToolInstance itool_fft_instances[1];
LodricInstance itool_lodric_instances[1];
