// White-space compaction, joining, line extraction and pattern replacement.
#include "string.h"

#include <cctype>
#include <cstring>

#include "exponent_printf.h"

namespace {

char join_2_buffer[512];
char join_3_buffer[512];

constexpr int replace_work_size = 4096;

// Equal-length replacements can take many rounds (a swap-like pattern sorts
// the text); this backstop ends any call that would still go on after it.
constexpr long replace_round_limit = static_cast<long>(replace_work_size) * replace_work_size;

bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

char* compact_spaces(char* text) {
    if (!text) return nullptr;
    char* out = text;
    const char* in = text;
    while (*in && std::isspace(static_cast<unsigned char>(*in))) ++in;
    while (*in) {
        if (std::isspace(static_cast<unsigned char>(*in))) {
            while (*in && std::isspace(static_cast<unsigned char>(*in))) ++in;
            if (*in) *out++ = ' ';
        } else {
            *out++ = *in++;
        }
    }
    *out = 0;
    return text;
}

// The joins format into a local buffer first, so that an argument may be the
// static buffer itself.
char* join_2_strings(const char* a, const char* b) {
    char work[sizeof join_2_buffer];
    tavo_snprintf(work, sizeof work - 1, "%s%s", a, b);
    std::memcpy(join_2_buffer, work, sizeof work);
    return join_2_buffer;
}

char* join_3_strings(const char* a, const char* b, const char* c) {
    char work[sizeof join_3_buffer];
    tavo_snprintf(work, sizeof work - 1, "%s%s%s", a, b, c);
    std::memcpy(join_3_buffer, work, sizeof work);
    return join_3_buffer;
}

const char* extract_line(const char* text, char* line, int line_size) {
    int kept = 0;
    const char* p = text;
    while (*p && *p != '\n' && !(p[0] == '\\' && p[1] == 'n')) {
        if (kept + 1 < line_size) line[kept++] = *p;
        ++p;
    }
    if (line_size > 0) line[kept] = 0;
    if (*p == '\n') return p + 1;
    if (*p == '\\') return p + 2;
    return p;
}

char* replace_string(char* text, int text_size, const char* pattern, const char* replacement) {
    if (!text || !pattern || !replacement || !*pattern || std::strstr(replacement, pattern)) return nullptr;
    const long capacity = text_size < replace_work_size ? text_size : replace_work_size;
    const long p_len = static_cast<long>(std::strlen(pattern));
    const long r_len = static_cast<long>(std::strlen(replacement));
    long length = static_cast<long>(std::strlen(text));
    if (length + 1 > capacity) return nullptr;

    char work[replace_work_size];
    std::memcpy(work, text, length + 1);
    // Only the text from the changed place on can hold the next first
    // occurrence, since everything before it was free of the pattern.
    long from = 0;
    for (long round = 0;; ++round) {
        const char* found = std::strstr(work + from, pattern);
        if (!found) break;
        if (round == replace_round_limit) return nullptr;
        const long at = found - work;
        if (length - p_len + r_len + 1 > capacity) return nullptr;
        std::memmove(work + at + r_len, work + at + p_len, length - at - p_len + 1);
        std::memcpy(work + at, replacement, r_len);
        length += r_len - p_len;
        from = at - p_len + 1 > 0 ? at - p_len + 1 : 0;
    }
    std::memcpy(text, work, length + 1);
    return nullptr;
}

char* ltrim(char* text) {
    if (!text) return nullptr;
    const char* p = text;
    while (*p && is_space(*p)) ++p;
    if (p != text) std::memmove(text, p, std::strlen(p) + 1);
    return text;
}

char* rtrim(char* text) {
    if (!text) return nullptr;
    std::size_t n = std::strlen(text);
    while (n > 0 && is_space(text[n - 1])) --n;
    text[n] = 0;
    return text;
}
