/* A preload library that holds a run in the middle of writing one file: once the stream of that file has taken a
   given number of bytes, they go out to the file, a byte on one pipe tells the test, and the run waits until a byte
   comes on another pipe (or that pipe is closed), then goes on as if nothing had happened. It holds once. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* TAVO_HOLD_FILE names the file as the program opens it, TAVO_HOLD_AFTER the bytes written before the hold, and
   TAVO_HOLD_READY_FD and TAVO_HOLD_RELEASE_FD the descriptors of the two pipes, inherited from the test. */
static FILE* watched = NULL;
static int held = 0;

static void* real(const char* name) {
    void* routine = dlsym(RTLD_NEXT, name);
    if (!routine) abort();
    return routine;
}

static int descriptor(const char* variable) {
    const char* value = getenv(variable);
    return value ? atoi(value) : -1;
}

/* Called after every write to a stream: holds the run once the watched stream has reached its count. */
static void after_write(FILE* stream) {
    if (held || !watched || stream != watched) return;
    const char* after = getenv("TAVO_HOLD_AFTER");
    const long position = ftell(stream);
    if (!after || position < atol(after)) return;
    held = 1;
    const int saved = errno;
    fflush(stream);
    const char ready = 'h';
    const int ready_fd = descriptor("TAVO_HOLD_READY_FD");
    const int release_fd = descriptor("TAVO_HOLD_RELEASE_FD");
    if (ready_fd >= 0) {
        while (write(ready_fd, &ready, 1) < 0 && errno == EINTR) {
        }
        close(ready_fd);
    }
    if (release_fd >= 0) {
        char c;
        while (read(release_fd, &c, 1) < 0 && errno == EINTR) {
        }
        close(release_fd);
    }
    errno = saved;
}

FILE* fopen(const char* path, const char* mode) {
    FILE* (*open_stream)(const char*, const char*) = (FILE * (*)(const char*, const char*)) real("fopen");
    FILE* stream = open_stream(path, mode);
    const char* name = getenv("TAVO_HOLD_FILE");
    if (stream && !held && name && strcmp(path, name) == 0 && mode[0] != 'r') watched = stream;
    return stream;
}

int fclose(FILE* stream) {
    int (*close_stream)(FILE*) = (int (*)(FILE*))real("fclose");
    if (stream == watched) watched = NULL;
    return close_stream(stream);
}

int vfprintf(FILE* stream, const char* format, va_list args) {
    int (*print)(FILE*, const char*, va_list) = (int (*)(FILE*, const char*, va_list))real("vfprintf");
    const int n = print(stream, format, args);
    after_write(stream);
    return n;
}

int fprintf(FILE* stream, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = vfprintf(stream, format, args);
    va_end(args);
    return n;
}

size_t fwrite(const void* bytes, size_t size, size_t count, FILE* stream) {
    size_t (*write_stream)(const void*, size_t, size_t, FILE*) =
        (size_t(*)(const void*, size_t, size_t, FILE*))real("fwrite");
    const size_t n = write_stream(bytes, size, count, stream);
    after_write(stream);
    return n;
}

int fputs(const char* text, FILE* stream) {
    int (*put)(const char*, FILE*) = (int (*)(const char*, FILE*))real("fputs");
    const int n = put(text, stream);
    after_write(stream);
    return n;
}

int fputc(int c, FILE* stream) {
    int (*put)(int, FILE*) = (int (*)(int, FILE*))real("fputc");
    const int n = put(c, stream);
    after_write(stream);
    return n;
}
