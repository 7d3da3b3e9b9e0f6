// Names of the I/O registry: the built name of a request and how names compare.
#include "io_name.h"

#include <cctype>
#include <cstring>

namespace {

constexpr std::size_t limit = static_cast<std::size_t>(io_name_limit);

bool holds_dot(const char* text, std::size_t length) { return std::memchr(text, '.', length) != nullptr; }

}  // namespace

bool io_is_stdin(const char* name) { return std::strcmp(name, "stdin") == 0; }

bool io_is_process_stream(const char* name) {
    return io_is_stdin(name) || std::strcmp(name, "stdout") == 0 || std::strcmp(name, "stderr") == 0;
}

void io_build_name(char* built, const char* name, const char* extension) {
    std::size_t name_length = std::strlen(name);
    std::size_t extension_length = std::strlen(extension);
    if (name_length + extension_length <= limit - 1) {
        std::memcpy(built, name, name_length + 1);
        if (!holds_dot(name, name_length) && !io_is_process_stream(name))
            std::memcpy(built + name_length, extension, extension_length + 1);
        return;
    }
    // Too long for the name and its extension: the first 255 characters of the
    // name, and where those still take the extension, only as much of the name
    // as leaves room for it.
    std::size_t kept = name_length < limit ? name_length : limit;
    std::memcpy(built, name, kept);
    built[kept] = '\0';
    if (holds_dot(built, kept) || io_is_process_stream(built)) return;
    std::size_t tail = extension_length < limit ? extension_length : limit;
    if (kept > limit - tail) kept = limit - tail;
    std::memcpy(built + kept, extension, tail);
    built[kept + tail] = '\0';
}

bool io_same_name_ignoring_case(const char* a, const char* b) {
    for (std::size_t i = 0; i < limit; ++i) {
        int ca = std::tolower(static_cast<unsigned char>(a[i]));
        int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return false;
        if (ca == '\0') return true;
    }
    return true;
}
