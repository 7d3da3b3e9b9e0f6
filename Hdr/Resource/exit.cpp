// The one exit of every run: run phases, the error trailer and the end handlers.
#include "exit.h"

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

#include "exponent_printf.h"
#include "simulator.h"

int run_phase = 0;
int run_error_flag = 0;
std::FILE* log_stream = nullptr;

namespace {

constexpr int end_handler_capacity = 32;
void (*end_handlers[end_handler_capacity])(void);
int end_handler_count = 0;
bool exiting = false;
int exit_status = 0;

// True when every stream flushes and no write to the standard streams has
// failed so far (a failed write sets a stream's error indicator for good,
// while the C library drops the buffer it could not write).
bool output_written() { return std::fflush(nullptr) == 0 && !std::ferror(stdout) && !std::ferror(stderr); }

// Runs the handlers not yet run, latest first, and ends the process. A handler
// is taken off the table before it runs, so a run_exit from inside it goes on
// with the ones below it and none runs twice.
[[noreturn]] void end_process(int status) {
    exiting = true;
    if (status != 0) exit_status = status;
    while (end_handler_count > 0) {
        void (*handler)(void) = end_handlers[--end_handler_count];
        handler();
    }
    // Status 0 only for a run whose last bytes reached their files too: a
    // failure here takes the error path, which comes back with status 1. The
    // one check decides, since a buffer that failed is dropped and a second
    // flush would pass.
    if (exit_status == 0) run_exit_unless_written();
    std::fflush(nullptr);
    _exit(exit_status);
}

// A plain exit() (not a path of this system) still runs the end handlers.
void run_end_handlers_at_exit() {
    if (!exiting) end_process(0);
}

// A write to a closed pipe, or past the limit on a file's size, must come
// back as a failed write, so that the error path of the writer reports it,
// instead of killing the process.
struct IgnoreWriteSignals {
    IgnoreWriteSignals() {
        std::signal(SIGPIPE, SIG_IGN);
        std::signal(SIGXFSZ, SIG_IGN);
    }
} ignore_write_signals;

const char* phase_text(int phase) {
    switch (phase) {
        case PHASE_START:
        case PHASE_PRE_INIT: return "before the initialization of the simulation.";
        case PHASE_INIT_1: return "during the 1st part of the initialization of the simulation.";
        case PHASE_INIT_2: return "during the 2nd part of the initialization of the simulation.";
        case PHASE_EXIT: return "during the execution of the TAVO exit code.";
        default: return "";
    }
}

// The trailer of an error with the text of the run phase, then status 1.
[[noreturn]] void error_path() {
    run_error_flag = 1;
    std::fprintf(stderr, "\n\n ****  ERROR detected ");
    if (run_phase == PHASE_LOOP)
        tavo_fprintf(stderr, "at loop #%.0Lf during the simulation.", simulator_index);
    else if (run_phase == PHASE_CLOSE)
        tavo_fprintf(stderr, "at loop #%.0Lf when simulation is closing.", simulator_index);
    else
        std::fputs(phase_text(run_phase), stderr);
    std::fprintf(stderr, "\n\n");
    end_process(1);
}

void report_unwritten() {
    std::fprintf(stderr, "\nTAVO Run Time Error:        (exit)");
    std::fprintf(stderr, " flushing data from I/O buffers was not successful\n\n");
}

}  // namespace

int tavo_atexit(void (*handler)(void)) {
    static bool hooked = false;
    if (!hooked) {
        if (std::atexit(run_end_handlers_at_exit) != 0) return -1;
        hooked = true;
    }
    if (end_handler_count >= end_handler_capacity) return -1;
    end_handlers[end_handler_count++] = handler;
    return 0;
}

void run_exit(int code) {
    if (!output_written())
        report_unwritten();
    else if (code != 1)
        end_process(0);
    error_path();
}

void run_exit_unless_written() {
    if (output_written()) return;
    report_unwritten();
    error_path();
}

void wait_seconds(int n) {
    if (n <= 0) return;
    std::time_t start = std::time(nullptr);
    while (std::time(nullptr) - start <= n) {
    }
}
