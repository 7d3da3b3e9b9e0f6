// Neutral program constants for the unit tests.
#include "program.h"
#include "tavo.h"
#include "Resource/fsl.h"
#include "Resource/ganging.h"
#include "Resource/keyword.h"
#include "Resource/window.h"
#include "Tool/fft1.h"
#include "Tool/histo1.h"
#include "Tool/fft2.h"
#include "Post/join.h"
#include "Tool/tool_protocol.h"
#include "test_program.h"

char netlist_title[20000] = "unit test";
const char build_stamp[] = "Thu Jan  1 00:00:00 2026 by designer";
const char compiler_version[] = "V4.02 for Win64";
const char netlist_source[] = "unit.tmp";
const char generated_source[] = "unit.cpp";
const int program_keeps_log_file = 0;
const std::int64_t random_seed = 12345;
const int ping_width = 19;
const IoManagerBuild program_io_build = IO_MANAGER_FULL;
const ToolRecordSpec program_tools[] = {{"itool_fft", 1}};
const int program_tool_count = 1;
ToolControl program_tool_controls[1];
PointerArray* const program_parameter_array = nullptr;
const long double FSL[] = {2e9L, 2e6L, 0.0L};

// The option table of the unit tests: a test points test_keyword_table at its
// own table; without one every query answers 0.
KeywordTable* test_keyword_table = nullptr;
__attribute__((weak)) int instance_keyword_query(const char* function, int instance, const char* keyword) {
    return test_keyword_table ? keyword_table_query(test_keyword_table, function, instance, keyword) : 0;
}

// The tools' form: Tarsin's unless a test changes it.
std::int64_t test_tool_start_delay[3] = {0, 0, 0};
ToolProgramSettings test_tool_settings = {TOOL_PROGRESS_DELAYED, test_tool_start_delay, 1, 2e6, 1};
const ToolProgramSettings& program_tool_settings = test_tool_settings;

// No window unless a test installs one.
WindowHooks test_window = {"20", nullptr, 1, "Rectangular", 4};
const WindowHooks& program_window = test_window;

FftToolInstance itool_fft_instances[2];

// One histogram call with the option check unless a test changes it; room
// for four calls.
HistogramProgramSettings test_histoval_settings = {1, 1};
const HistogramProgramSettings& program_histoval_settings = test_histoval_settings;
HistogramInstance itool_histoval_instances[4];
LodricInstance itool_lodric_instances[2];

// No exported variable unless a test lists its own.
ToolExportedVariables test_exported_variables = {nullptr, 0};
const ToolExportedVariables& program_exported_variables = test_exported_variables;

// Room for four post_join calls.
const int program_join_count = 4;
JoinDestination program_join_destinations[4];
char program_join_sources[4 * 4][256];
std::int32_t program_join_destination_of[4];
