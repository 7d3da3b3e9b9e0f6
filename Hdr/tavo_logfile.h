// The log file of a run: its creation banner at start-up and its end banner at exit.
#ifndef TAVO_TAVO_LOGFILE_H
#define TAVO_TAVO_LOGFILE_H

// Commands 4 and 6 open the log (log_stream) and write its creation banner;
// command 1 writes its end banner and closes it. What the program's own form
// of the banner does (program_keeps_log_file).
void tavo_logfile_banner(int command);

// The banner in the form with a log file (keeps_log_file non-zero) or
// without one, where commands 1, 4 and 6 do nothing and any other command
// writes an empty line pair to the standard error stream.
void tavo_logfile_banner_in_form(int keeps_log_file, int command);

// The log file's name: the netlist's name with ".log", simplified; in a
// static buffer.
const char* tavo_logfile_name();

#endif
