// Durations as hours, minutes, seconds and milliseconds.
#include "time.h"

#include <cstdint>
#include <ctime>

#include "exponent_printf.h"

namespace {

char time_buffer[32];

// Milliseconds rounded half away from zero. The count is 64-bit so that
// durations of 2^31 ms and more (about 596 hours) keep their hours; values
// beyond the 64-bit range saturate and NaN counts as zero.
long rounded_milliseconds(double seconds) {
    double ms = seconds * 1000;
    ms = ms > 0 ? ms + 0.5 : ms - 0.5;
    if (ms != ms) return 0;
    if (ms >= 9223372036854775808.0) return INT64_MAX;
    if (ms <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<long>(ms);
}

}  // namespace

const char* time2ASCII(double seconds) {
    const long ms = rounded_milliseconds(seconds);
    const long hours = ms / 3600000;
    const long minutes = (ms / 60000) % 60;
    const long secs = (ms / 1000) % 60;
    const long millis = ms % 1000;
    tavo_snprintf(time_buffer, sizeof time_buffer - 1, "H%02ld:M%02ld:S%02ld.%03ld", hours, minutes, secs,
                  millis);
    return time_buffer;
}

long tavo_clock() {
    // The start is the first reading, as a process clock starts with the
    // process, so the 32-bit count wraps only after about 24.8 days of run.
    static bool started = false;
    static long long start_ms = 0;
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long ms = static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    if (!started) {
        started = true;
        start_ms = ms;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms - start_ms));
}
