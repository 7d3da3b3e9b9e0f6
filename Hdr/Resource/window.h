// The program's weighting window as the FFT tools see it, and the report for a window name not in the list.
#ifndef TAVO_RESOURCE_WINDOW_H
#define TAVO_RESOURCE_WINDOW_H

#include <cstdint>

// Weights the n samples of x in place; reads the instance's sine/cosine
// tables of length n.
typedef void (*WindowApplier)(double* x, const double* sin_table, const double* cos_table, std::int32_t n);

// What the code generated for the program's WINDOW choice hands the tools
// (each program defines one, program_window in program.h).
struct WindowHooks {
    const char* code_text;       // the window code in decimal, as the window report shows it
    WindowApplier apply;         // null: the program weights nothing
    std::int32_t peak_first_bin; // first bin of the peak search
    const char* header_text;     // the window as the tool headers name it
    int resolution_factor;       // window resolution = factor * fs / N
};

// Reports that the program's window (its code text) is not a known window
// name, with the known names that sound alike, or with the whole list when
// none does; ends the run.
[[noreturn]] void windowing_error();

#endif
