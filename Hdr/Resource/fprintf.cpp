// Checked printing and flushing to one stream or to two streams.
#include "fprintf.h"

#include <cstdarg>

#include "exit.h"
#include "exponent_printf.h"

namespace {

[[noreturn]] void fail(const char* title, const char* detail) {
    std::fputs(title, stderr);
    std::fputs(detail, stderr);
    run_exit(1);
}

}  // namespace

int f1printf(std::FILE* stream, const char* format, ...) {
    if (!stream) return 0;
    std::va_list ap;
    va_start(ap, format);
    int n = tavo_vfprintf(stream, format, ap);
    va_end(ap);
    if (n < 0) fail("\nTAVO Run Time Error:        (f1print)\n", " writing in I/O was not successful\n");
    return n;
}

void f1write(std::FILE* stream, const char* bytes, std::size_t count) {
    if (!stream || count == 0) return;
    // The whole count does not prove the bytes went out: a failed flush inside
    // a line-buffered write shows only in the error indicator (read without
    // the stream's lock, as in tavo_vfprintf: one thread, a call per line).
    const bool clean = !ferror_unlocked(stream);
    if (std::fwrite(bytes, 1, count, stream) != count || (clean && ferror_unlocked(stream)))
        fail("\nTAVO Run Time Error:        (f1print)\n", " writing in I/O was not successful\n");
}

int f2printf(std::FILE* first, std::FILE* second, const char* format, ...) {
    int n1 = 0;
    std::va_list ap;
    va_start(ap, format);
    if (first) {
        // The list is read twice: each pass works on its own copy.
        std::va_list pass;
        va_copy(pass, ap);
        n1 = tavo_vfprintf(first, format, pass);
        va_end(pass);
        if (n1 < 0) {
            va_end(ap);
            fail("\nTAVO Run Time Error:        (f2print)\n", " writing in first I/O was not successful\n");
        }
    }
    if (second == first || !second) {
        va_end(ap);
        return n1;
    }
    int n2 = tavo_vfprintf(second, format, ap);
    va_end(ap);
    if (n2 < 0) fail("\nTAVO Run Time Error:        (f2print)\n", " writing in second I/O was not successful\n");
    return n2 > n1 ? n2 : n1;
}

int f1flush(std::FILE* stream) {
    if (stream && std::fflush(stream) != 0)
        fail("\nTAVO Run Time Error:        (f1flush)\n", " flushing data from buffer I/O was not successful\n");
    return 0;
}

int f2flush(std::FILE* first, std::FILE* second) {
    if (first && std::fflush(first) != 0)
        fail("\nTAVO Run Time Error:        (f2flush)\n", " flushing data from first buffer I/O  was not successful\n");
    if (second && second != first && std::fflush(second) != 0)
        fail("\nTAVO Run Time Error:        (f2flush)\n", " flushing data from second buffer I/O was not successful\n");
    return 0;
}
