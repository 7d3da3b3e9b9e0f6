// SC_MANAGER: shared, reference-counted sine and cosine tables, one set per length.
#ifndef TAVO_RESOURCE_SC_H
#define TAVO_RESOURCE_SC_H

#include <cstdint>

#include "command.h"

// One set of tables: sin[i] = sin(2 pi i/n) and cos[i] = cos(2 pi i/n), i < n.
struct ScSet {
    double* sin;
    double* cos;
    std::int32_t n;
    std::int32_t shares;     // holders; 0 once released
    std::int32_t dm_result;  // sum of the DM manager's results for the set's arrays
    std::int32_t layout;     // 1 (n odd), 2 (n mod 4 = 2) or 4 (n mod 4 = 0); 0 once released
};

constexpr int SC_MAX = 256;

// Entries are used in order and never given back: a released set stays, dead,
// with its old pointers.
extern ScSet sc_sets[SC_MAX];
extern std::int32_t sc_set_count;

// ALLOCATE (n >= 8): shares the newest live set of length n, or builds one
// with its arrays from the DM manager, tagged after name; stores its tables
// into *sin_address and *cos_address and returns n. FREE: gives back the set
// holding both pointers (its arrays go back to the DM manager with the last
// share), nulls them and returns 0. QUERY: n of the live set holding either
// pointer, else a warning and 0. Every other case ends the run with its message.
std::int32_t SC_MANAGER(int command, double** sin_address, double** cos_address, std::int32_t n,
                        const char* name);

#endif
