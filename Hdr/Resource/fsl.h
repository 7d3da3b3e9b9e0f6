// The local sampling frequency of the segment being computed, and its check.
#ifndef TAVO_RESOURCE_FSL_H
#define TAVO_RESOURCE_FSL_H

// The program's table of local sampling frequencies (Hz), one per segment.
extern const long double FSL[];

// Reports that the named element has no local sampling frequency; ends the run.
[[noreturn]] void fsl_unknown_error(const char* name);

// FSL of current_segment as a double; a value not above 0 ends the run
// naming the element.
double checked_fsl(const char* name);
double checked_fsl_drim();

#endif
