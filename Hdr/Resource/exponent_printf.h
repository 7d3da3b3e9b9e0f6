// printf-compatible formatting whose exponents always carry at least three digits.
#ifndef TAVO_RESOURCE_EXPONENT_PRINTF_H
#define TAVO_RESOURCE_EXPONENT_PRINTF_H

#include <cstdarg>
#include <cstddef>
#include <cstdio>

// Every text the system prints goes through these routines. They accept the
// formats of the C library's printf and give the same text, except that an
// exponent of the e, E, g and G conversions (double and long double) has at
// least three digits ("1.000000e-012", "1e+006"); width, sign, zero padding and
// justification are applied after the exponent is widened.
//
// Results follow the C library's: the number of characters the whole text has
// (not cut), or a negative value on an output or format error. The buffered
// forms cut the text at size - 1 characters and always terminate it when size
// is not 0. The stream forms also give a negative value when the stream's
// error indicator turned on during the call, whatever count the C library
// gave (a failed flush inside a line-buffered write keeps the whole count).
int tavo_vsnprintf(char* buffer, std::size_t size, const char* format, std::va_list args);
int tavo_snprintf(char* buffer, std::size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int tavo_vfprintf(std::FILE* stream, const char* format, std::va_list args);
int tavo_fprintf(std::FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));
int tavo_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Widens the exponent of one converted number in place to at least three
// digits. text holds length characters and room for two more; returns the new
// length. Text without an exponent is left alone.
int tavo_widen_exponent(char* text, int length);

#endif
