// The discretisations of the last few builds, reused when A, B and h come back bitwise the same.
#ifndef TAVO_USER_DRIM_CACHE_H
#define TAVO_USER_DRIM_CACHE_H

#include <cstdint>

#include <Eigen/Dense>

// Models up to this many states and input columns are cached.
constexpr int DRIM_CACHE_ORDER = 8;
// Builds kept; a clocked model alternates between few distinct matrix sets.
constexpr int DRIM_CACHE_ENTRIES = 4;

typedef Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::ColMajor, DRIM_CACHE_ORDER, DRIM_CACHE_ORDER>
    DrimCacheMatrix;

// What one build derived from its A (row by row as fill_matrices wrote it),
// its B and its h: invA, PHI, drim_B and drim_BE are functions of these
// alone, so a build whose three are bitwise equal gets the same bits back.
struct DrimCacheEntry {
    double key_A[DRIM_CACHE_ORDER * DRIM_CACHE_ORDER];
    double key_B[DRIM_CACHE_ORDER * DRIM_CACHE_ORDER];
    double key_h;
    DrimCacheMatrix invA, PHI, drim_B, drim_BE;
};

// Fixed storage inside the instance: looking up and storing allocate nothing.
struct DrimCache {
    std::int32_t used;  // entries filled, from 0
    std::int32_t next;  // the entry a miss overwrites once all are used
    DrimCacheEntry entries[DRIM_CACHE_ENTRIES];
};

#endif
