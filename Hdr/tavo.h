// Start-up, title banner, run summary, stopwatch and the two end handlers.
#ifndef TAVO_TAVO_H
#define TAVO_TAVO_H

#include <cstdint>
#include <cstdio>

enum ToolState { TOOL_IDLE = 0, TOOL_DELAY = 1, TOOL_COLLECT = 2, TOOL_PROCESS = 3 };

// One record per tool call of the netlist.
struct ToolControl {
    std::int64_t reserved[4];
    std::int64_t state;    // the instance's ToolState
    std::int64_t trigger;  // 1: armed for the next packet
    std::int64_t result;   // packets_requested in, packets done out
    std::int32_t tool_number;
    std::int32_t segment;
    char tool_name[64];
    char node_name[2048];
};

extern ToolControl* current_tool;
extern long start_ticks;  // tavo_clock() at start-up

// Phase 2 of every main routine: the standard descriptors, clock, random
// hooks, title banner, end handlers, tool records. Before it opens anything it
// holds a closed standard input on /dev/null and refuses a run whose standard
// output or error is closed: "(start-up)" block where standard error is open,
// the end handlers' error notice, status 1.
void tavo_startup();
void print_title_banner();
// The title's lines as the banners print them, " ****  <line>" each: the
// title is cut into lines at each newline and each backslash-n.
void print_title_lines(std::FILE* stream);

// The run summary and one stopwatch line, to a first and a second stream
// (either may be null).
void tavo_wrap_up(std::FILE* first, std::FILE* second, const char* label);
void tavo_stopwatch(std::FILE* first, std::FILE* second, const char* label);

// End handlers, registered by tavo_startup.
void tavo_close();
void tavo_end();

#endif
