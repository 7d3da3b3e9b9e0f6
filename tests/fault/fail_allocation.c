/* A preload library that exhausts the heap on purpose: from the k-th allocation after main starts, every one fails. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "fail_allocation.h"

/* The allocator underneath, which glibc exports beside its public names. */
extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* pointer, size_t size);
extern void* __libc_memalign(size_t alignment, size_t size);

/* TAVO_FAIL_ALLOCATION names k (1 = the first allocation of main fails);
   TAVO_FAIL_ALLOCATION_MARK names a file that the first refused allocation
   creates, so that a run that never reached the k-th one can be told apart. */
static long fail_at = 0;
static const char* mark_path = NULL;
static int armed = 0;
static long allocations = 0;
static int marked = 0;

/* Counting starts when main is entered: what the loader and the start-up code
   allocate before it is beyond the program's reach. */
static int (*real_main)(int, char**, char**);

static int armed_main(int argc, char** argv, char** envp) {
    armed = fail_at > 0;
    return real_main(argc, argv, envp);
}

typedef int (*start_main_routine)(int (*)(int, char**, char**), int, char**, void (*)(void), void (*)(void),
                                  void (*)(void), void*);

int __libc_start_main(int (*main_routine)(int, char**, char**), int argc, char** argv, void (*init)(void),
                      void (*fini)(void), void (*rtld_fini)(void), void* stack_end) {
    const char* k = getenv("TAVO_FAIL_ALLOCATION");
    fail_at = k ? strtol(k, NULL, 10) : 0;
    mark_path = getenv("TAVO_FAIL_ALLOCATION_MARK");
    real_main = main_routine;
    start_main_routine start = (start_main_routine)dlsym(RTLD_NEXT, "__libc_start_main");
    return start(armed_main, argc, argv, init, fini, rtld_fini, stack_end);
}

void tavo_refuse_allocations_from(long k) {
    fail_at = k;
    allocations = 0;
    armed = k > 0;
}

/* True when this allocation is to be refused. The mark is written with plain
   system calls, since the heap is no longer there. */
static int refuse(void) {
    if (!armed) return 0;
    if (++allocations < fail_at) return 0;
    if (!marked && mark_path != NULL) {
        marked = 1;
        int fd = open(mark_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            char text[32];
            int length = snprintf(text, sizeof text, "%ld\n", allocations);
            if (length > 0 && write(fd, text, (size_t)length) < 0) length = 0;
            close(fd);
        }
    }
    errno = ENOMEM;
    return 1;
}

void* malloc(size_t size) { return refuse() ? NULL : __libc_malloc(size); }

void* calloc(size_t count, size_t size) { return refuse() ? NULL : __libc_calloc(count, size); }

void* realloc(void* pointer, size_t size) { return refuse() ? NULL : __libc_realloc(pointer, size); }

void* memalign(size_t alignment, size_t size) { return refuse() ? NULL : __libc_memalign(alignment, size); }

void* aligned_alloc(size_t alignment, size_t size) { return refuse() ? NULL : __libc_memalign(alignment, size); }

void* valloc(size_t size) { return refuse() ? NULL : __libc_memalign((size_t)sysconf(_SC_PAGESIZE), size); }

int posix_memalign(void** result, size_t alignment, size_t size) {
    if (alignment == 0 || alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    if (refuse()) return ENOMEM;
    void* block = __libc_memalign(alignment, size);
    if (block == NULL) return ENOMEM;
    *result = block;
    return 0;
}
