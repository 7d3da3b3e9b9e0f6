// The tables of the sigma-delta netlist that its builds share: rates, tool record, start delays, parameter array.
#include "Resource/fsl.h"
#include "Tool/fft1.h"
#include "Tool/tool_protocol.h"
#include "program.h"
#include "sd1_netlist.h"
#include "tavo.h"

const IoManagerBuild program_io_build = IO_MANAGER_FULL;
const int ping_width = 19;
const int program_keeps_log_file = 0;

// Segment 0 is the analog part (the loop's step), segment 1 the 2 MHz samples.
const long double FSL[] = {2e9L, 2e6L, 0.0L};

const ToolRecordSpec program_tools[] = {{"itool_fft", 1}};
const int program_tool_count = 1;
ToolControl program_tool_controls[1];
PointerArray* const program_parameter_array = &sd1__sdparm;

namespace {
const std::int64_t tool_start_delay[] = {0, 0};
const ToolProgramSettings tool_settings = {TOOL_PROGRESS_DELAYED, tool_start_delay, 1, 0.0, 1};
}  // namespace

const ToolProgramSettings& program_tool_settings = tool_settings;
FftToolInstance itool_fft_instances[1];
