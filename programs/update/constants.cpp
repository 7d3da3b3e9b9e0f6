// update: the constants its netlist was generated with.
#include "Resource/ganging.h"
#include "program.h"
#include "tavo.h"

char netlist_title[] = "variables and events";
const char build_stamp[] = "Thu Jan  1 00:00:00 2026 by designer";
const char compiler_version[] = "V4.02 for Win64";
const char netlist_source[] = "update.tmp";
const char generated_source[] = "update.cpp";
const int program_keeps_log_file = 0;
const std::int64_t random_seed = 780385340;
const IoManagerBuild program_io_build = IO_MANAGER_STREAMLINED;

// No tool and no parameter array.
const ToolRecordSpec program_tools[1] = {{"", 0}};
const int program_tool_count = 0;
ToolControl program_tool_controls[1];
PointerArray* const program_parameter_array = nullptr;
