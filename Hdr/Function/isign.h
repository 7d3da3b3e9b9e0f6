// Transfer of sign between doubles.
#ifndef TAVO_FUNCTION_ISIGN_H
#define TAVO_FUNCTION_ISIGN_H

// |a| with the sign of b: -|a| when b < 0 or b is NaN; b = -0 counts as >= 0.
double isign(double a, double b);

#endif
