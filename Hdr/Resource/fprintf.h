// Checked printing and flushing to one stream or to two streams.
#ifndef TAVO_RESOURCE_FPRINTF_H
#define TAVO_RESOURCE_FPRINTF_H

#include <cstdio>

// Prints to one stream; a null stream prints nothing and gives 0. A failed
// write reports "(f1print)" and ends the run. Here and below, a print during
// which the stream's error indicator turned on is a failed write, whatever
// count the C library gave.
int f1printf(std::FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Writes count bytes as they stand (NUL bytes included) to one stream; a null
// stream writes nothing. A failed write reports "(f1print)" as f1printf does
// and ends the run.
void f1write(std::FILE* stream, const char* bytes, std::size_t count);

// Prints one message to both streams (once when they are the same; a null
// stream is skipped) and gives the larger count. A failed write ends the run.
int f2printf(std::FILE* first, std::FILE* second, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Flush one or both streams; a failure reports and ends the run. Always 0.
int f1flush(std::FILE* stream);
int f2flush(std::FILE* first, std::FILE* second);

#endif
