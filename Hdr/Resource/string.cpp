// White-space compaction, joining, line extraction and pattern replacement.
#include "string.h"

#include <cctype>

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
