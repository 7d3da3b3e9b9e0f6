// Run-time globals shared by the generated main routine and the library.
#ifndef TAVO_RESOURCE_SIMULATOR_H
#define TAVO_RESOURCE_SIMULATOR_H

#include <cstdint>

extern long double simulator_index;  // every step of the run, never reset
extern long double simulator_time;   // simulator_index times the fastest step
extern int current_segment;          // FSL entry of the element being computed
extern std::int64_t tool_index;         // completed runs
extern std::int64_t packets_requested;  // packets every tool must reach, 1 at start
extern std::int64_t effective_seed;     // what rand_engine.seed returned

#endif
