// The end-of-input state of the input tables and its warning at exit.
#ifndef TAVO_RESOURCE_READ_H
#define TAVO_RESOURCE_READ_H

#include <cstdint>

// The loop of the first read outside an input table made at a loop above 0
// (0: none), and whether the warning about it has been printed.
extern std::int64_t read_eof_loop;
extern std::int32_t read_eof_reported;

// End handler: once, when a loop was recorded, the warning to the standard
// error stream and the log stream, both then flushed.
void _read_eof_msg();

#endif
