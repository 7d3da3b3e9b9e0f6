// The warning of phase 4 for a run that opened no explicit output.
#ifndef TAVO_FRAME_OUTPUT_WARNING_H
#define TAVO_FRAME_OUTPUT_WARNING_H

// Once the tools are opened: when no write-side request has set
// explicit_output, the warning on the standard error stream (the run goes on).
void warn_if_no_explicit_output();

#endif
