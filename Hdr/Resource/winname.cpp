// The weighting-window names: those implemented (position = window code) and those known but not implemented.
#include "winname.h"

// Holds two constant name tables that the window report searches for suggestions. Position matters
// in this first one: BLACKMAN_HARRIS_7 at index 5 has code 6, and DEFAULT at index 37 has code 38.
// A name inserted in the middle would shift every code after it.
const char* const implemented_window_names[implemented_window_count] = {
    "BARTLETT",          "BLACKMAN",
    "BLACKMAN_HARRIS_3", "BLACKMAN_HARRIS_NUTTALL_3",
    "BLACKMAN_HARRIS_4", "BLACKMAN_HARRIS_7",
    "CONNES",            "COSINE",
    "DE_LA_VALLEE_POUSSIN", "EXACT_BLACKMAN",
    "EXACT_HAMMING",     "FLAT_TOP_3",
    "FLAT_TOP_4",        "FLAT_TOP_5",
    "GAUSSIAN",          "HAMMING",
    "KAISER_BESSEL_3",   "MODIFIED_BARTLETT_HANNING",
    "NUTTALL",           "RECTANGULAR",
    "ROSENFELD",         "VON_HANN",
    "WELCH",             "BARTLETT_HANN",
    "BLACKMAN_HARRIS",   "BLACKMAN_HARRIS_HODIE",
    "BOXCAR",            "DIRICHLET",
    "FLAT_TOP",          "HANN",
    "HANNING",           "HODIE",
    "HODIE_7",           "KAISER_BESSEL",
    "SQUARE",            "TRIANGULAR",
    "NONE",              "DEFAULT",
};

// The count in the header must match: an extra name does not compile, while a missing one leaves a
// null entry that the report's copy would read.
const char* const unimplemented_window_names[unimplemented_window_count] = {
    "ABEL",       "BARCILON_TEMES", "BINGHAM",   "BOCHNER",      "BOHMAN",        "CAUCHY",
    "DOLPH_CHEBYSHEV", "FEJER",     "GOSSA",     "HANN_POISSON", "HELIE_A",       "HELIE_B",
    "HODIE_4",    "JACKSON",        "KAISER",    "LANCZOS",      "MLT_SINE",      "MOORER",
    "PARZEN",     "POISSON",        "RIEMANN",   "RIESZ",        "RIFE_VINCENT",  "SARAMAKI",
    "SLEPIAN",    "TUKEY",          "WEIERSTRASS", "CHEBYSHEV",  "COSINE_TAPPER", "HANNING_POISSON",
};
