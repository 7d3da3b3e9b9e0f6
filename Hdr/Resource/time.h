// Durations as hours, minutes, seconds and milliseconds.
#ifndef TAVO_RESOURCE_TIME_H
#define TAVO_RESOURCE_TIME_H

// "H%02ld:M%02ld:S%02ld.%03ld" of a duration in seconds (milliseconds rounded
// half away from zero, hours not wrapped), in a static buffer that the next
// call overwrites. The count is 64-bit, so long durations keep their hours.
const char* time2ASCII(double seconds);

// The processor clock as the stopwatch reads it: milliseconds of elapsed
// (wall-clock) time since its first reading, truncated to 32 bits.
long tavo_clock();
constexpr long tavo_clocks_per_sec = 1000;

#endif
