// The flush of every output stream at the end of a run of the packet tools.
#include "tool_flush.h"

#include <cstdio>

#include "Resource/exit.h"

void flush_tool_streams() {
    if (std::fflush(nullptr) == 0) return;
    std::fputs("\nTAVO Run Time Error:        (I/O manager for tools)\n", stderr);
    std::fputs(" flushing data from buffer I/O was not successful\n", stderr);
    run_exit(1);
}
