/* The refusing allocator of the fault tests, for a process that links it instead of preloading it. */
#ifndef TAVO_TESTS_FAIL_ALLOCATION_H
#define TAVO_TESTS_FAIL_ALLOCATION_H

#ifdef __cplusplus
extern "C" {
#endif

/* From now on the k-th allocation and every later one fail (k <= 0: none). */
void tavo_refuse_allocations_from(long k);

#ifdef __cplusplus
}
#endif

#endif
