// 64-bit integers with their digits grouped by three.
#ifndef TAVO_RESOURCE_NUMBER3_H
#define TAVO_RESOURCE_NUMBER3_H

#include <cstdint>

// Sign column, then the digits in groups of three separated by blanks, in a
// static buffer that the next call overwrites.
const char* number3(std::int64_t n);

#endif
