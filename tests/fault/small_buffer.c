/* A preload library that gives the stream of one file a small buffer, as a file system with small blocks does (the
   C library sizes a file's buffer by the block size that the file system reports), so that its writes go out in
   pieces while the program prints. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

/* TAVO_SMALL_BUFFER_FILE names the file (any path to it) and TAVO_SMALL_BUFFER_SIZE the buffer's size in bytes, at
   most the size of the one buffer below. */
static char buffer[4096];

static int is_the_file(FILE* stream, const char* path) {
    struct stat file, open_file;
    return stat(path, &file) == 0 && fstat(fileno(stream), &open_file) == 0 && file.st_dev == open_file.st_dev &&
           file.st_ino == open_file.st_ino;
}

static FILE* with_small_buffer(FILE* stream) {
    static int given = 0;
    const char* path = getenv("TAVO_SMALL_BUFFER_FILE");
    const char* size = getenv("TAVO_SMALL_BUFFER_SIZE");
    if (stream && !given && path && size && is_the_file(stream, path)) {
        long n = strtol(size, NULL, 10);
        if (n > 0 && (size_t)n <= sizeof buffer && setvbuf(stream, buffer, _IOFBF, (size_t)n) == 0) given = 1;
    }
    return stream;
}

typedef FILE* (*fopen_routine)(const char*, const char*);

FILE* fopen(const char* path, const char* mode) {
    static fopen_routine real_fopen = NULL;
    if (!real_fopen) real_fopen = (fopen_routine)dlsym(RTLD_NEXT, "fopen");
    return with_small_buffer(real_fopen(path, mode));
}

FILE* fopen64(const char* path, const char* mode) {
    static fopen_routine real_fopen64 = NULL;
    if (!real_fopen64) real_fopen64 = (fopen_routine)dlsym(RTLD_NEXT, "fopen64");
    return with_small_buffer(real_fopen64(path, mode));
}
