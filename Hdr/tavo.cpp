// Start-up, title banner, run summary, stopwatch and the two end handlers.
#include "tavo.h"

#include <cstring>

#include "Function/random.h"
#include "Resource/eng.h"
#include "Resource/exit.h"
#include "Resource/exponent_printf.h"
#include "Resource/fprintf.h"
#include "Resource/ganging.h"
#include "Resource/io.h"
#include "Resource/number3.h"
#include "Resource/pathname.h"
#include "Resource/simulator.h"
#include "Resource/standard_streams.h"
#include "Resource/time.h"
#include "program.h"
#include "tavo_logfile.h"

ToolControl* current_tool = nullptr;
long start_ticks = 0;

void print_title_lines(std::FILE* stream) {
    static char text[16384];
    std::strncpy(text, netlist_title, 16382);
    text[16382] = 0;
    // Lines end at a newline or at the two characters backslash and n.
    char* line = text;
    for (char* p = text;; ++p) {
        bool newline = *p == '\n';
        bool escaped = *p == '\\' && p[1] == 'n';
        if (newline || escaped || *p == 0) {
            bool end = *p == 0;
            if (end && p == line) break;
            *p = 0;
            f1printf(stream, " ****  %s\n", line);
            if (end) break;
            if (escaped) ++p;
            line = p + 1;
        }
    }
}

void print_title_banner() {
    // A program with a log file creates it first, so that every later
    // two-stream report reaches it.
    if (program_keeps_log_file) tavo_logfile_banner(OPEN_WRITE);
    f1printf(stderr, "\n ****\n");
    print_title_lines(stderr);
    f1printf(stderr, " ****\n");
    f2printf(stderr, log_stream, "\n");
}

namespace {

// tavo_end first, so that tavo_close, registered after it, runs before it.
void register_end_handlers() {
    if (tavo_atexit(tavo_end) != 0) {
        std::fputs("\nTAVO Run Time Error:        (tavo_end)\n", stderr);
        std::fputs(" atexit() registering of 'tavo_end()' did not succeed\n", stderr);
        run_exit(1);
    }
    if (tavo_atexit(tavo_close) != 0) {
        std::fputs("\nTAVO Run Time Error:        (tavo_close)\n", stderr);
        std::fputs(" atexit() registering of 'tavo_close()' did not succeed\n", stderr);
        run_exit(1);
    }
}

// A run whose standard output or error is closed is refused before it opens a
// file, since that file would take the descriptor and receive the stream's
// bytes. The block needs an open standard error (a closed one can only be
// told by the exit status); the end handlers are registered before the exit,
// so that the refusal ends with their error notice as a failed run does.
[[noreturn]] void refuse_closed_stream(const StandardStreams& streams) {
    if (streams.error_open) {
        std::fputs("\nTAVO Run Time Error:        (start-up)\n", stderr);
        std::fputs(" Standard output stream is closed\n", stderr);
    }
    register_end_handlers();
    run_exit(1);
}

}  // namespace

void tavo_startup() {
    const StandardStreams streams = hold_standard_streams();
    if (!streams.output_open || !streams.error_open) refuse_closed_stream(streams);
    start_ticks = tavo_clock();
    rand_engine_install();
    print_title_banner();
    register_end_handlers();
    if (program_tool_count > 0) {
        for (int k = 0; k < program_tool_count; ++k) {
            ToolControl& t = program_tool_controls[k];
            std::memset(&t, 0, sizeof t);
            t.state = TOOL_IDLE;
            t.trigger = 1;
            t.result = 0;
            t.tool_number = k;
            t.segment = program_tools[k].segment;
            tavo_snprintf(t.tool_name, sizeof t.tool_name, "%s", program_tools[k].tool_name);
            tavo_snprintf(t.node_name, sizeof t.node_name, "i_node__void%d", k);
        }
        current_tool = &program_tool_controls[program_tool_count - 1];
        tool_index = packets_requested - 1;
    }
}

namespace {

// The whole part of the step counter.
long long whole_index() { return static_cast<long long>(simulator_index); }

// One pass of the stream list: the entries whose input and output flags are
// as asked, with their arrow and marker.
void list_streams(std::FILE* first, std::FILE* second, int input, int output, const char* arrow,
                  const char* marker) {
    for (int i = 0; i < io_registry_count(); ++i) {
        const IoStreamEntry* e = io_registry_entry(i);
        if ((e->used_as_input != 0) != (input != 0) || (e->used_as_output != 0) != (output != 0)) continue;
        int n;
        if (std::strlen(e->name) < 32)
            n = f2printf(first, second, "       %s  %s", arrow, simplify_pathname(e->name));
        else
            n = f2printf(first, second, "       %s  ... %s", arrow, shorten_pathname(e->name, 29));
        f2printf(first, second, "%*s%s ****\n", 46 - n, " ", marker);
    }
}

// Steps 2 to 5 of the stopwatch line.
void stopwatch_line(std::FILE* first, std::FILE* second, const char* label) {
    f1printf(second, " ****\n");
    if (label[0])
        f2printf(first, second, " ****  [%12s]  :", label);
    else
        f2printf(first, second, " ****  Stopwatch        :");
    double elapsed = static_cast<double>(tavo_clock() - start_ticks) / static_cast<double>(tavo_clocks_per_sec);
    f2printf(first, second, "           %s ****\n", time2ASCII(elapsed));
    f1printf(first, "\n");
    f1printf(second, " ****\n");
}

}  // namespace

void tavo_wrap_up(std::FILE* first, std::FILE* second, const char* label) {
    f1printf(first, "\n");
    if (label[0]) {
        long long index = whole_index();
        if (index > 999999)
            f2printf(first, second, " ****  Simulator Index  : %25s ****\n", number3(index));
        else
            f2printf(first, second, " ****  Simulator Index  : %-25lld ****\n", index);
        f2printf(first, second, " ****  %-34s ***\n", label);
    } else if (run_phase > 1) {
        long long tag = rand_engine.next() % 1000000000;
        f1printf(second, "\n ****\n");
        f2printf(first, second, "\n ****  Random Seed [I]  : % 25lld ****\n", static_cast<long long>(random_seed));
        f2printf(first, second, " ****  Output Tag  [O]  : % 25lld ****\n", tag);
        f2printf(first, second, "\n ****  TAVO Compiler    : %25s ****\n", compiler_version);
        f1printf(first, "\n ****  Main Netlist     : %25s ****\n", netlist_source);
        const char* time_text = eng(static_cast<double>(simulator_time), 6);
        f1printf(first, "\n ****  Simulator Time   : %24ss ****\n", time_text);
        f1printf(second, " ****\n");
        f1printf(second, " ****  Simulator Time   : %24ss ****\n", time_text);
        long long index = whole_index();
        if (index <= 999998)
            f2printf(first, second, " ****  Simulator Index  : % 25lld ****\n", index);
        else
            f2printf(first, second, " ****  Simulator Index  : %25s ****\n", number3(index));
        if (program_tool_count > 0)
            f2printf(first, second, " ****  Tool Index       : % 25lld ****\n", static_cast<long long>(tool_index));
    }
    f1printf(second, " ****\n\n");
    f1printf(second, " ****");
    f1printf(first, "\n ****  Run Time I/O     : %25s ****\n\n", " ");
    f1printf(second, "\n ****  Run Time I/O     : %25s ****\n", " ");
    list_streams(first, second, 1, 0, "<-", "[I  ]");
    list_streams(first, second, 1, 1, "<>", "[I/O]");
    list_streams(first, second, 0, 1, "->", "[  O]");
    f1printf(second, " ****\n");
    f1printf(first, "\n\n");
}

void tavo_stopwatch(std::FILE* first, std::FILE* second, const char* label) {
    if (run_phase <= 1) return;
    stopwatch_line(first, second, label);
}

void tavo_close() {
    if (run_error_flag) {
        f2printf(stderr, log_stream, "\n ****\n");
        f2printf(stderr, log_stream, " ****  TAVO Run Time Error!\n");
        f2printf(stderr, log_stream, " ****\n\n");
        if (program_keeps_log_file) tavo_logfile_banner(CLOSE);
        return;
    }
    tavo_wrap_up(stderr, log_stream, "");
    if (run_phase > 1) stopwatch_line(stderr, log_stream, "");
    bool stdout_registered = false;
    for (int i = 0; i < io_registry_count(); ++i)
        if (std::strncmp(io_registry_entry(i)->name, "stdout", 6) == 0) stdout_registered = true;
    if (!stdout_registered) {
        f1printf(stdout, "\n ****\n");
        f1printf(stdout, " ****  TAVO Run Time Information: (%18s):\n", "atexit");
        f1printf(stdout, " ****\n");
        f1printf(stdout, " ****  %s\n", netlist_title);
        f1printf(stdout, " ****  %s\n", build_stamp);
        f1printf(stdout, " ****  In this simulation, no output was directed to standard output stream.\n");
        f1printf(stdout, " ****\n");
        tavo_wrap_up(nullptr, stdout, "");
        f1printf(stdout, "\n");
    }
    if (program_keeps_log_file) tavo_logfile_banner(CLOSE);
}

void tavo_end() {
    PointerArray* array = program_parameter_array;
    if (array && array->name[0]) pointer_array_release(array);
    if (run_error_flag) return;
    io_manager(FREE, nullptr, nullptr, nullptr, "end");
    // The banner tells that the run wrote everything: only after every
    // earlier write has been seen to succeed, and through a checked write.
    run_exit_unless_written();
    f1printf(stderr, "\n ****  Normal Termination %25s ****\n", " ");
}
