// Lodric: the constants its netlist was generated with, its tool records, window code, exports and joins.
#include "Post/join.h"
#include "Resource/fsl.h"
#include "Resource/ping.h"
#include "Resource/window.h"
#include "Resource/window_blackman_harris_7.h"
#include "Tool/fft2.h"
#include "Tool/tool_protocol.h"
#include "netlist.h"
#include "program.h"
#include "tavo.h"

char netlist_title[] = "LODRIC Analysis of a MASH 2+1 SWC Sigma-Delta Modulator";
const char build_stamp[] = "Thu Jan  1 00:00:00 2026 by designer";
const char compiler_version[] = "V4.02 for Win64";
const char netlist_source[] = "LODRIC.tmp";
const char generated_source[] = "LODRIC.cpp";
const std::int64_t random_seed = 780428190;
const IoManagerBuild program_io_build = IO_MANAGER_FULL;
const int program_keeps_log_file = 0;
const int ping_width = 18;

// The one rate is built into the code; the table keeps its single entry.
const long double FSL[] = {2e6L};

const ToolRecordSpec program_tools[] = {{"itool_lodric", 0}, {"itool_lodric", 0}};
const int program_tool_count = 2;
ToolControl program_tool_controls[2];
PointerArray* const program_parameter_array = nullptr;

namespace {
// No start delay, no progress lines, the fixed 2 MHz.
const ToolProgramSettings tool_settings = {TOOL_PROGRESS_SILENT, nullptr, 0, 2e6, 0};
// BLACKMAN_HARRIS_7: window code 6, resolution 16 fs / N.
const WindowHooks window = {"6", window_blackman_harris_7, 7, "Blackman Harris 7-Term", 16};
// The input level ends every packet line of both instances.
const ToolExportedVariable exported_list[] = {{"            ampldb", &lodric.ampldb}};
const ToolExportedVariables exported_variables = {exported_list, 1};
}  // namespace

const ToolProgramSettings& program_tool_settings = tool_settings;
const WindowHooks& program_window = window;
const ToolExportedVariables& program_exported_variables = exported_variables;
LodricInstance itool_lodric_instances[2];

const int program_join_count = 2;
JoinDestination program_join_destinations[2];
char program_join_sources[2 * 2][256];
std::int32_t program_join_destination_of[2];

namespace {
const PingEntry pings[] = {{"itool_lodric", PING_HDR_FFT2},       {"post_join", PING_HDR_JOIN},
                           {"print_newline", PING_HDR_PRINT_VAR}, {"print_var", PING_HDR_PRINT_VAR},
                           {"rand_normal", PING_HDR_RANDOM},      {"rand_uniform", PING_HDR_RANDOM}};
}  // namespace

void ping_used_functions(int force) { ping_list(pings, 6, force); }
