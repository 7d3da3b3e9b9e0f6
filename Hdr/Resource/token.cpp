// The tokenizer of text lines: quoted strings, numbers, hexadecimal numbers, words and operators.
#include "token.h"

namespace {

// Splits a text line into tokens by one set of rules in scan_token, which the get and swallow
// functions share. Each call builds a fresh TokenWriter, scans one token and returns the place to
// resume, so a caller walks a line by passing the result back in. The writer counts characters
// even when it can't store them, so cutting or dropping a token never moves that place.
// token_count is separate: it counts runs of blanks and knows nothing of the token rules.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_hex_digit(char c) { return is_digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// A minus, F or L is taken anywhere in a number, so "1-2" is one token.
bool in_number(char c) { return c == '-' || c == '.' || is_digit(c) || c == 'F' || c == 'L'; }

bool in_word(char c) {
    switch (c) {
        case '#': case '$': case '%': case '\'': case '(': case ')': case '.': case ':': case '@': case '_':
            return true;
        default:
            return is_ascii_alnum(c);
    }
}

// Writes into a caller's buffer of a given size (none for size 0), counting
// every character offered so that a cut token consumes the same text.
class TokenWriter {
public:
    TokenWriter(char* token, std::size_t size) : token_(token), size_(size) {}
    void put(char c) {
        // The size test comes first because size_ - 1 would wrap for size 0; the last place is
        // kept for the terminator.
        if (size_ > 0 && written_ < size_ - 1) token_[written_++] = c;
        ++offered_;
    }
    void finish() {
        if (size_ > 0) token_[written_] = 0;
    }
    std::size_t offered() const { return offered_; }

private:
    char* token_;
    std::size_t size_;
    std::size_t written_ = 0;
    std::size_t offered_ = 0;
};

// The rules of one token after the skipped white space; fat keeps that white
// space as blanks and then takes a lone character only when nothing was kept.
const char* scan_token(const char* p, TokenWriter& out, bool fat) {
    while (is_white_space(*p)) {
        if (fat) out.put(' ');
        ++p;
    }
    char c = *p;
    if (c == '"') {
        out.put(*p++);
        while (*p && *p != '"') out.put(*p++);
        if (*p == '"') out.put(*p++);
    } else if (c == '%' || c == ':' || c == '?') {
        // One source character becomes three, so the token can be longer than the text it came
        // from.
        out.put(' ');
        out.put(c);
        out.put(' ');
        ++p;
    } else if (c == '0' && (p[1] == 'x' || p[1] == 'X')) {
        out.put('0');
        out.put('x');
        p += 2;
        // Digits come out in upper case: "0Xff" gives "0xFF".
        for (; is_hex_digit(*p); ++p) out.put((*p >= 'a' && *p <= 'f') ? static_cast<char>(*p - 'a' + 'A') : *p);
    } else if (is_digit(c) || c == '-') {
        for (;;) {
            // An exponent needs a digit after it: "1e-5" is one token, while "2e" ends before the
            // e.
            if (in_number(*p)) {
                out.put(*p++);
            } else if ((*p == 'E' || *p == 'e') &&
                       (is_digit(p[1]) || ((p[1] == '+' || p[1] == '-') && is_digit(p[2])))) {
                out.put(*p++);
                out.put(*p++);
            } else {
                break;
            }
        }
    } else {
        while (in_word(*p)) out.put(*p++);
    }
    // Taking one unmatched character guarantees progress. In fat mode the kept blanks already
    // count, so " +" gives " " first and "+" on the next call.
    if (out.offered() == 0 && *p) out.put(*p++);
    out.finish();
    return p;
}

}  // namespace

bool is_white_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_ascii_alnum(char c) { return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

const char* get_token(const char* text, char* token, std::size_t token_size) {
    TokenWriter out(token, token_size);
    return scan_token(text, out, false);
}

const char* get_fat_token(const char* text, char* token, std::size_t token_size) {
    TokenWriter out(token, token_size);
    return scan_token(text, out, true);
}

const char* swallow_token(const char* text) {
    if (!*text) return text;
    TokenWriter out(nullptr, 0);
    return scan_token(text, out, false);
}

const char* get_nth_token(const char* text, char* token, int n, std::size_t token_size) {
    if (n <= 0 || !*text) return text;
    const char* p = text;
    for (int i = 0; i < n; ++i) {
        p = get_token(p, token, token_size);
        // Stopping here keeps the last token from being overwritten by an empty one.
        if (!*p) break;
    }
    return p;
}

const char* swallow_n_token(const char* text, int n) {
    if (n <= 0 || !*text) return text;
    const char* p = text;
    for (int i = 0; i < n; ++i) {
        // A new writer per token restarts the offered count, on which the lone-character rule
        // depends.
        TokenWriter out(nullptr, 0);
        p = scan_token(p, out, false);
        if (!*p) break;
    }
    return p;
}

int token_count(const char* text) {
    const char* p = text;
    while (*p == ' ') ++p;
    // Starting at 1 means an empty text counts 1, and a trailing run counts too: "a b " gives 3.
    int count = 1;
    for (; *p; ++p) {
        if (*p != ' ') continue;
        while (p[1] == ' ') ++p;
        ++count;
    }
    return count;
}
