// Run-time globals shared by the generated main routine and the library.
#include "simulator.h"

long double simulator_index = 0;
long double simulator_time = 0;
int current_segment = 0;
std::int64_t tool_index = 0;
std::int64_t packets_requested = 1;
std::int64_t effective_seed = 0;
