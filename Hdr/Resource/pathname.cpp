// Lexical path clean-up and shortening.
#include "pathname.h"

#include <cstring>

namespace {

constexpr std::size_t path_buffer_size = 1024;
char simplify_buffer[path_buffer_size];
char shorten_buffer[path_buffer_size];

// Copies at most path_buffer_size - 1 characters of path into buffer (which
// path may overlap) and terminates it.
void copy_bounded(char* buffer, const char* path) {
    std::size_t n = 0;
    while (n < path_buffer_size - 1 && path[n]) ++n;
    std::memmove(buffer, path, n);
    buffer[n] = 0;
}

}  // namespace

char* simplify_pathname(const char* path) {
    if (!path) return nullptr;
    char* buf = simplify_buffer;
    copy_bounded(buf, path);
    // The result is built in place: it never grows past what has been read.
    const bool rooted = buf[0] == '/';
    const std::size_t base = rooted ? 1 : 0;
    std::size_t read = base;
    std::size_t write = base;
    std::size_t components = 0;  // in the result so far
    std::size_t kept_up = 0;     // leading ".." kept in a relative result
    while (buf[read]) {
        std::size_t start = read;
        while (buf[read] && buf[read] != '/') ++read;
        const std::size_t len = read - start;
        if (buf[read] == '/') ++read;
        if (len == 0 || (len == 1 && buf[start] == '.')) continue;
        if (len == 2 && buf[start] == '.' && buf[start + 1] == '.') {
            if (components > kept_up) {
                while (write > base && buf[write - 1] != '/') --write;
                if (write > base) --write;
                --components;
                continue;
            }
            if (rooted) continue;
            ++kept_up;
        }
        if (components > 0) buf[write++] = '/';
        std::memmove(buf + write, buf + start, len);
        write += len;
        ++components;
    }
    if (components == 0) {
        buf[0] = rooted ? '/' : '.';
        write = 1;
    }
    buf[write] = 0;
    return buf;
}

char* shorten_pathname(const char* path, int n) {
    copy_bounded(shorten_buffer, path);
    copy_bounded(shorten_buffer, simplify_pathname(shorten_buffer));
    char* s = shorten_buffer;
    const long length = static_cast<long>(std::strlen(s));
    if (n < 0 || length <= n) return s;
    for (long i = length - 1; i >= length - n; --i)
        if (s[i] == '/' || s[i] == '\\') return s + i;
    return s + (length - (n + 1));
}
