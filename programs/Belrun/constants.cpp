// Belrun: the constants and tables of Tarsin's netlist on one 2 MHz time base, analysed by a histogram.
#include "Resource/fsl.h"
#include "Resource/ping.h"
#include "Tool/histo1.h"
#include "program.h"
#include "sd1_netlist.h"
#include "tavo.h"

char netlist_title[] = "Histogram Analysis in Time Domain [ Analog 1st Order SD Modulator with a DRIM model ] ";
const char build_stamp[] = "Thu Jan  1 00:00:00 2026 by designer";
const char compiler_version[] = "V4.02 for Win64";
const char netlist_source[] = "Belrun.tmp";
const char generated_source[] = "Belrun.cpp";
const std::int64_t random_seed = 780478727;
const IoManagerBuild program_io_build = IO_MANAGER_FULL;
const int program_keeps_log_file = 0;
const int ping_width = 19;

// The one rate is built into the code; the model engine's table needs an entry.
const long double FSL[] = {2e6L};

const ToolRecordSpec program_tools[] = {{"itool_histoval", 0}};
const int program_tool_count = 1;
ToolControl program_tool_controls[1];
PointerArray* const program_parameter_array = &sd1__sdparm;

namespace {
const HistogramProgramSettings histoval_settings = {1, 1};
const PingEntry pings[] = {
    {"duser_drim", PING_HDR_DRIM},    {"itool_histoval", PING_HDR_HISTO1}, {"Integrator2_NI", PING_HDR_INTEGRATOR2_NI},
    {"rand_normal", PING_HDR_RANDOM}, {"rand_uniform", PING_HDR_RANDOM},
};
}  // namespace

const HistogramProgramSettings& program_histoval_settings = histoval_settings;
HistogramInstance itool_histoval_instances[1];

const Sd1Build sd1_build = {pings, 5, 0, " -> at line  18 of main netlist\n", 2e6L, 200};
