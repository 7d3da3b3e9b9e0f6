// Whether the second half of a step finds nothing changed, tested without writing anything.
#ifndef TAVO_USER_DRIM_UNCHANGED_H
#define TAVO_USER_DRIM_UNCHANGED_H

#include <cstdint>

#include <emmintrin.h>

#include "drim_model.h"

// Whether the first count sources hold the values of raw, compared as the
// change detection compares them. Two at a time: cmpneq is the unordered
// not-equal, true for a NaN and false for +0 against -0, exactly !(v == raw).
inline bool drim_same_parameters(double* const* sources, const double* raw, std::int32_t count) {
    __m128d differ = _mm_setzero_pd();
    std::int32_t i = 0;
#pragma GCC unroll 2
    for (; i + 2 <= count; i += 2) {
        const __m128d v = _mm_loadh_pd(_mm_load_sd(sources[i]), sources[i + 1]);
        differ = _mm_or_pd(differ, _mm_cmpneq_pd(v, _mm_loadu_pd(raw + i)));
    }
    if (i < count) differ = _mm_or_pd(differ, _mm_cmpneq_sd(_mm_load_sd(sources[i]), _mm_load_sd(raw + i)));
    return _mm_movemask_pd(differ) == 0;
}

// Whether DRIM_STEP_Tplus would do nothing but latch, copy and evaluate: no
// pending flags, no parameter passes, no extra parameter bound, and h and
// every parameter, each read through its pointer, as they were.
inline bool drim_nothing_changed(const DrimInstance* s) {
    if (s->pending_flags != 0 || s->max_iterations > 0 || s->extra_bound != 0) return false;
    if (!(*s->h_source == s->h)) return false;
    return drim_same_parameters(s->parameter_sources, s->raw_values, s->parameter_count);
}

#endif
