// Cleaning text lines read from files: comments, white space and separators.
#include "line.h"

#include "token.h"

// Three independent passes that rewrite the caller's zero-terminated line in place and never
// lengthen it, so the buffer must be writable.
int clean_eol(char* line) {
    if (line[0] == '#') {
        line[0] = 0;
        return 0;
    }
    char* p = line;
    for (; *p; ++p) {
        // Reading p[1] is in bounds: *p is not zero, so p[1] is at worst the terminator.
        if (p[0] == '/' && p[1] == '/') break;
        if (is_white_space(*p)) *p = ' ';
    }
    *p = 0;
    while (p > line && p[-1] == ' ') *--p = 0;
    // "  // note" is cut to two blanks, trimmed to nothing and gives 0.
    return line[0] != 0;
}

int strip_nonalumn(char* line) {
    if (line[0] == '#') {
        line[0] = 0;
        return 0;
    }
    for (char* p = line; *p; ++p) {
        char c = *p;
        bool kept = is_ascii_alnum(c) || c == '\t' || c == '\n' || c == '+' || c == '-' || c == '.' || c == '/';
        if (!kept) *p = ' ';
    }
    return 1;
}

int strip_separator(char* line, int separator) {
    char s = static_cast<char>(separator);
    for (char* p = line; *p; ++p)
        if (*p == s) *p = ' ';
    return 0;
}
