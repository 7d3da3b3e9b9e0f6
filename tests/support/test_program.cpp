// Neutral program constants for the unit tests.
#include "program.h"
#include "tavo.h"
#include "Resource/fsl.h"
#include "Resource/ganging.h"
#include "Resource/keyword.h"

char netlist_title[20000] = "unit test";
const char build_stamp[] = "Thu Jan  1 00:00:00 2026 by designer";
const char compiler_version[] = "V4.02 for Win64";
const char netlist_source[] = "unit.tmp";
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
int instance_keyword_query(const char* function, int instance, const char* keyword) {
    return test_keyword_table ? keyword_table_query(test_keyword_table, function, instance, keyword) : 0;
}
