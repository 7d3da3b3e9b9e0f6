// The end-of-input state of the input tables and its warning at exit.
#include "read.h"

#include <cstdio>

#include "exit.h"
#include "fprintf.h"

std::int64_t read_eof_loop = 0;
std::int32_t read_eof_reported = 0;

void _read_eof_msg() {
    if (read_eof_loop <= 0 || read_eof_reported) return;
    f2printf(stderr, log_stream, "\nTAVO Run Time Warning:      (%18s)\n", "reading file");
    f2printf(stderr, log_stream, " The end of an input file was reached at loop %lld of the simulation.\n\n",
             static_cast<long long>(read_eof_loop));
    f2flush(stderr, log_stream);
    read_eof_reported = 1;
}
