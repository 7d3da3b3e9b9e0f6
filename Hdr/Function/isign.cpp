// Transfer of sign between doubles.
#include "isign.h"

#include <cmath>

double isign(double a, double b) { return b >= 0 ? std::fabs(a) : -std::fabs(a); }
