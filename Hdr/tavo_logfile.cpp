// The log file of a run: its creation banner at start-up and its end banner at exit.
#include "tavo_logfile.h"

#include <cstdio>
#include <cstring>

#include "Resource/exit.h"
#include "Resource/exponent_printf.h"
#include "Resource/fprintf.h"
#include "Resource/io.h"
#include "Resource/pathname.h"
#include "Resource/string.h"
#include "program.h"
#include "tavo.h"

namespace {

// One source line of the banner: the text, then blanks to 47 characters (at
// least one), four blanks and the closing stars.
void source_line(const char* arrow, const char* name) {
    int w = tavo_fprintf(log_stream, "       %s  %s", arrow, name);
    tavo_fprintf(log_stream, "%*s    ", 47 - w, " ");
    tavo_fprintf(log_stream, " ****\n");
}

void creation_banner() {
    tavo_fprintf(log_stream, "\n ****\n");
    tavo_fprintf(log_stream, " ****\n");
    tavo_fprintf(log_stream, " ****  TAVO Log File, Created %s\n", build_stamp);
    tavo_fprintf(log_stream, " ****\n");
    tavo_fprintf(log_stream, " ****\n\n");
    tavo_fprintf(log_stream, " ****\n");
    print_title_lines(log_stream);
    tavo_fprintf(log_stream, " ****\n\n");
    tavo_fprintf(log_stream, " ****\n");
    tavo_fprintf(log_stream, " ****  TAVO and Code Sources : %20s ****\n", " ");
    source_line("<-", netlist_source);
    source_line("->", generated_source);
    tavo_fprintf(log_stream, " ****\n\n");
}

void end_banner() {
    tavo_fprintf(log_stream, "\n");
    tavo_fprintf(log_stream, " ****\n");
    tavo_fprintf(log_stream, " ****\n");
    tavo_fprintf(log_stream, " ****  End of TAVO Log File  ********************** ****\n");
    tavo_fprintf(log_stream, " ****\n");
    tavo_fprintf(log_stream, " ****\n");
}

}  // namespace

const char* tavo_logfile_name() {
    // The netlist's name is netlist_source without its extension.
    static char base[256];
    std::strncpy(base, netlist_source, sizeof base - 1);
    base[sizeof base - 1] = 0;
    char* dot = std::strrchr(base, '.');
    char* slash = std::strrchr(base, '/');
    char* backslash = std::strrchr(base, '\\');
    if (dot && dot > base && (!slash || dot > slash) && (!backslash || dot > backslash)) *dot = 0;
    static char name[256];
    std::strncpy(name, join_3_strings(base, ".", "log"), 254);
    name[254] = 0;
    // A copy of its own: the I/O manager's requests may reuse the path helper's buffer.
    static char simplified[1024];
    std::strncpy(simplified, simplify_pathname(name), sizeof simplified - 1);
    simplified[sizeof simplified - 1] = 0;
    return simplified;
}

void tavo_logfile_banner_in_form(int keeps_log_file, int command) {
    if (!keeps_log_file) {
        if (command != CLOSE && command != OPEN_WRITE && command != OPEN_APPEND) std::fputs("\n\n", stderr);
        return;
    }
    const char* name = tavo_logfile_name();
    if (command == OPEN_WRITE || command == OPEN_APPEND) {
        io_manager(static_cast<unsigned>(command), &log_stream, name, ".log", "log file");
        creation_banner();
        std::fputs("\n\n", stderr);
    } else if (command == CLOSE && log_stream) {
        end_banner();
        io_manager(CLOSE, &log_stream, name, ".log", "log file");
        f1printf(stderr, "\n ****  LOG File Ready   : %25s ****\n", name);
        f1printf(stderr, "\n\n");
    }
}

void tavo_logfile_banner(int command) { tavo_logfile_banner_in_form(program_keeps_log_file, command); }
