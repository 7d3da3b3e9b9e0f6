// The constants and tables that every program defines for the library to read.
#ifndef TAVO_PROGRAM_H
#define TAVO_PROGRAM_H

#include <cstdint>

#include "Resource/io.h"

struct PointerArray;
struct ToolControl;
struct ToolProgramSettings;  // Tool/tool_protocol.h
struct WindowHooks;          // Resource/window.h
struct FftToolInstance;      // Tool/fft1.h
struct HistogramInstance;    // Tool/histo1.h
struct HistogramProgramSettings;  // Tool/histo1.h
struct LodricInstance;       // Tool/fft2.h
struct ToolExportedVariables;  // Tool/fft2.h
struct JoinDestination;      // Post/join.h

// The tool calls of the netlist, in netlist order, as start-up sets them up.
struct ToolRecordSpec {
    const char* tool_name;
    int segment;
};

extern char netlist_title[];            // writable: the title as the banner prints it
extern const char build_stamp[];        // "<date as asctime gives it> by <name>"
extern const char compiler_version[];   // "V4.02 for Win64", ...
extern const char netlist_source[];     // netlist name with ".tmp"
extern const std::int64_t random_seed;  // the netlist's seed constant
extern const int ping_width;            // W: 5 plus the longest name of the ping list
extern const char generated_source[];   // the generated code's file name, for the log file's banner
extern const int program_keeps_log_file;  // 1: the run keeps a log file (tavo_logfile_banner)

extern const IoManagerBuild program_io_build;

extern const ToolRecordSpec program_tools[];  // program_tool_count entries
extern const int program_tool_count;
extern ToolControl program_tool_controls[];   // one record per entry of program_tools

// The netlist's parameter pointer array, freed by the last end handler; null
// when the netlist has none.
extern PointerArray* const program_parameter_array;

// The packet tools' form of the program: progress lines and start delay,
// source of the sampling frequency, whether the checks read options.
extern const ToolProgramSettings& program_tool_settings;

// The code generated for the program's WINDOW choice.
extern const WindowHooks& program_window;

// One entry per itool_fft call of the netlist, zero at load.
extern FftToolInstance itool_fft_instances[];

// One entry per itool_histoval call of the netlist, zero at load, and the
// histogram calls' form of the program (number of calls, option check).
extern HistogramInstance itool_histoval_instances[];
extern const HistogramProgramSettings& program_histoval_settings;
// One entry per itool_lodric call of the netlist, zero at load.
extern LodricInstance itool_lodric_instances[];

// The netlist variables appended to every packet line of the band tool.
extern const ToolExportedVariables& program_exported_variables;

// The post_join calls of the netlist (program_join_count of them): one
// destination entry and one destination index per call, and
// program_join_count source names per destination, zero at load.
extern const int program_join_count;
extern JoinDestination program_join_destinations[];
extern char program_join_sources[][256];
extern std::int32_t program_join_destination_of[];

#endif
