// The value lines of a declare part's report, to the standard error stream and the log.
#ifndef TAVO_FRAME_DECLARE_REPORT_H
#define TAVO_FRAME_DECLARE_REPORT_H

// " ****  " + the value in engineering notation to four digits (15 wide), the
// unit (6 wide), "<-  " and the display name of the netlist name (28 wide).
void declare_report_value(double value, const char* unit, const char* netlist_name);

#endif
