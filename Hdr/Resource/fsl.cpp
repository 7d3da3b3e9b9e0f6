// The local sampling frequency of the segment being computed, and its check.
#include "fsl.h"

#include "exit.h"
#include "exponent_printf.h"
#include "simulator.h"

void fsl_unknown_error(const char* name) {
    tavo_fprintf(stderr, "\nTAVO Run Time Error:        (%s)\n", name);
    std::fputs(" Due to the netlist structure or the conditions of the simulation,\n", stderr);
    std::fputs(" the local sampling frequency FSL is unknown.\n", stderr);
    run_exit(1);
}

double checked_fsl(const char* name) {
    // A value too small for a double becomes 0 here and is then rejected as well.
    double f = static_cast<double>(FSL[current_segment]);
    // The negated comparison also catches NaN, which a test for f <= 0 would let through.
    if (!(f > 0)) fsl_unknown_error(name);
    return f;
}

double checked_fsl_drim() { return checked_fsl("drim"); }
