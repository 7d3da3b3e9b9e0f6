// A declare part's report: its value lines, to the standard error stream and the log, and the block of a failed check.
#include "declare_report.h"

#include <cstdio>

#include "Resource/eng.h"
#include "Resource/format.h"
#include "Resource/fprintf.h"
#include "Resource/exit.h"

void declare_report_value(double value, const char* unit, const char* netlist_name) {
    f2printf(stderr, log_stream, " ****  %15s%-6s<-  %-28s\n", eng(value, 4), unit, remove_prefix(netlist_name));
}

void declare_error(const char* main_line, const char* netlist_line, const char* subnet_line, const char* condition) {
    std::fputs("\nTAVO Run Time Error:        (declare)\n", stderr);
    std::fputs(main_line, stderr);
    std::fputs(netlist_line, stderr);
    std::fputs(subnet_line, stderr);
    std::fputs(condition, stderr);
    run_exit(1);
}
