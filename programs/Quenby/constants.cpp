// Quenby: the constants its netlist was generated with.
#include "Resource/fsl.h"
#include "Resource/ganging.h"
#include "netlist.h"
#include "program.h"
#include "tavo.h"

char netlist_title[] = "Simulation of a Quenby SWC Integrator";
const char build_stamp[] = "Thu Jan  1 00:00:00 2026 by designer";
const char compiler_version[] = "V4.02 for Win64";
const char netlist_source[] = "Quenby.tmp";
const char generated_source[] = "Quenby.cpp";
const std::int64_t random_seed = 780385355;
const IoManagerBuild program_io_build = IO_MANAGER_FULL;
const int program_keeps_log_file = 1;
const int ping_width = 26;

// The one rate is built into the code; the model engine's table needs an entry.
const long double FSL[] = {1e10L};

// No tool.
const ToolRecordSpec program_tools[1] = {{"", 0}};
const int program_tool_count = 0;
ToolControl program_tool_controls[1];
PointerArray* const program_parameter_array = &int__parm;
