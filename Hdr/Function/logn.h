// Logarithm to an integer base.
#ifndef TAVO_FUNCTION_LOGN_H
#define TAVO_FUNCTION_LOGN_H

#include <cstdint>

// ln x / ln n. A base n <= 1 and then an argument x <= 0 end the run.
double logn(double x, std::int32_t n);

// logn's base error for logn(x, n): prints it and ends the run.
[[noreturn]] void logn_refuse_base(double x, std::int32_t n);

#endif
