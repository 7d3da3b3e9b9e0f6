// The one exit of every run: run phases, the error trailer and the end handlers.
#ifndef TAVO_RESOURCE_EXIT_H
#define TAVO_RESOURCE_EXIT_H

#include <cstdio>

enum RunPhase {
    PHASE_START = 1,
    PHASE_PRE_INIT = 2,
    PHASE_INIT_1 = 3,
    PHASE_INIT_2 = 4,
    PHASE_LOOP = 5,
    PHASE_CLOSE = 6,
    PHASE_EXIT = 7
};

extern int run_phase;       // set by the main routine, 0 before it starts
extern int run_error_flag;  // 1 once run_exit took its error path
extern std::FILE* log_stream;  // second stream of two-stream reports, null without a log

// Flushes every stream and ends the process: status 0 for any code but 1;
// code 1 (or a failed flush or write) prints the error trailer with the phase
// text and ends with status 1. The end handlers run once each, latest first,
// also when run_exit is entered again from inside one of them; status 0 also
// needs the last flush after them to succeed.
[[noreturn]] void run_exit(int code);

// Returns when every stream flushes and no write to the standard output or
// error stream has failed so far; otherwise ends the run as run_exit does
// after a failed flush ("(exit)" block, error trailer, status 1).
void run_exit_unless_written();

// Registers an end handler, run by run_exit in the reverse order of
// registration. Returns 0, or non-zero when the table of handlers is full.
int tavo_atexit(void (*handler)(void));

// Busy-waits n seconds of calendar time; n <= 0 returns at once.
void wait_seconds(int n);

#endif
