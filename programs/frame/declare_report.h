// A declare part's report: its value lines, to the standard error stream and the log, and the block of a failed check.
#ifndef TAVO_FRAME_DECLARE_REPORT_H
#define TAVO_FRAME_DECLARE_REPORT_H

// " ****  " + the value in engineering notation to four digits (15 wide), the
// unit (6 wide), "<-  " and the display name of the netlist name (28 wide).
void declare_report_value(double value, const char* unit, const char* netlist_name);

// The report of a parameter check of the declare part that failed, on the
// standard error stream: the "(declare)" title, then the lines where the main
// netlist instantiates the circuit, where the circuit's netlist instantiates
// the sub-netlist and where the sub-netlist states the condition, each a whole
// line; then the condition's text. Ends the run.
[[noreturn]] void declare_error(const char* main_line, const char* netlist_line, const char* subnet_line,
                                const char* condition);

#endif
