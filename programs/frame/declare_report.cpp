// The value lines of a declare part's report, to the standard error stream and the log.
#include "declare_report.h"

#include <cstdio>

#include "Resource/eng.h"
#include "Resource/format.h"
#include "Resource/fprintf.h"
#include "Resource/exit.h"

void declare_report_value(double value, const char* unit, const char* netlist_name) {
    f2printf(stderr, log_stream, " ****  %15s%-6s<-  %-28s\n", eng(value, 4), unit, remove_prefix(netlist_name));
}
