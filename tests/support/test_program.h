// What the unit tests' program constants let a test change.
#ifndef TAVO_TESTS_TEST_PROGRAM_H
#define TAVO_TESTS_TEST_PROGRAM_H

#include <cstdint>

#include "Resource/keyword.h"
#include "Resource/window.h"
#include "Tool/histo1.h"
#include "Tool/fft2.h"
#include "Tool/tool_protocol.h"

extern KeywordTable* test_keyword_table;

// The tools' form (program_tool_settings) and its start delays per segment.
extern ToolProgramSettings test_tool_settings;
extern std::int64_t test_tool_start_delay[3];

// The histogram calls' form (program_histoval_settings): calls (at most 4)
// and the option check.
extern HistogramProgramSettings test_histoval_settings;

// The window hooks (program_window).
extern WindowHooks test_window;

// The band tool's exported variables (program_exported_variables).
extern ToolExportedVariables test_exported_variables;

#endif
