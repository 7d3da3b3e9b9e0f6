// Fuzz target of the tokenizer and the line cleaners: the input is one line of text (it ends at a NUL byte).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Resource/line.h"
#include "Resource/token.h"
#include "fuzz_support.h"

namespace {

bool white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Walks the text token by token: every call stays inside the text, moves on
// unless only white space is left, and writes at most two characters more
// than it consumed; a cut buffer changes the token, never the position.
void walk_tokens(const char* text, std::size_t length) {
    const char* end = text + length;
    std::vector<char> token(length + 3);
    char cut[4];
    const char* p = text;
    int taken = 0;
    for (;;) {
        const char* r = get_token(p, token.data());
        if (r < p || r > end) fuzz_fail("get_token left the text");
        const std::size_t written = std::strlen(token.data());
        if (written > static_cast<std::size_t>(r - p) + 2) fuzz_fail("get_token wrote more than it may");
        if (get_token(p, cut, sizeof cut) != r) fuzz_fail("a cut token moved the position");
        if (std::strncmp(cut, token.data(), 3) != 0) fuzz_fail("a cut token is not the token's start");
        if (*p && swallow_token(p) != r) fuzz_fail("swallow_token and get_token disagree");
        if (r == p) {
            if (*p) fuzz_fail("get_token made no progress");
            if (written != 0) fuzz_fail("a token at the end of the text");
            break;
        }
        if (written == 0) {
            for (const char* q = p; q < r; ++q)
                if (!white(*q)) fuzz_fail("an empty token that consumed more than white space");
            if (*r) fuzz_fail("an empty token before the end of the text");
        }
        // The nth walks restart at the text's beginning: only the first few.
        if (++taken <= 16) {
            const char* nth = get_nth_token(text, token.data(), taken);
            if (nth != r) fuzz_fail("get_nth_token and the walk disagree");
            if (swallow_n_token(text, taken) != r) fuzz_fail("swallow_n_token and the walk disagree");
        }
        if (!*r) break;
        p = r;
    }
}

void walk_fat_tokens(const char* text, std::size_t length) {
    const char* end = text + length;
    std::vector<char> token(2 * length + 3);
    for (const char* p = text;;) {
        const char* r = get_fat_token(p, token.data());
        if (r < p || r > end) fuzz_fail("get_fat_token left the text");
        if (std::strlen(token.data()) > static_cast<std::size_t>(r - p) + 2)
            fuzz_fail("get_fat_token wrote more than it may");
        if (r == p) {
            if (*p) fuzz_fail("get_fat_token made no progress");
            break;
        }
        p = r;
    }
}

void check_clean_eol(const char* text, std::size_t length) {
    std::string line(text, length);
    const int result = clean_eol(line.data());
    const std::size_t kept = std::strlen(line.c_str());
    if (result != (kept > 0 ? 1 : 0)) fuzz_fail("clean_eol's result does not say whether text is left");
    if (text[0] == '#' && kept != 0) fuzz_fail("clean_eol kept a comment line");
    for (std::size_t i = 0; i < kept; ++i) {
        const char c = line[i];
        if (c != ' ' && white(c)) fuzz_fail("clean_eol left white space that is not a blank");
        if (c != text[i] && !(c == ' ' && white(text[i]))) fuzz_fail("clean_eol changed a character");
        if (c == '/' && i + 1 < kept && line[i + 1] == '/') fuzz_fail("clean_eol kept a comment");
    }
    if (kept > 0 && line[kept - 1] == ' ') fuzz_fail("clean_eol left a trailing blank");
    if (kept > 0 && token_count(line.c_str()) < 1) fuzz_fail("token_count below 1");
}

void check_strip(const char* text, std::size_t length) {
    std::string line(text, length);
    const int result = strip_nonalumn(line.data());
    if (text[0] == '#') {
        if (result != 0 || line[0] != 0) fuzz_fail("strip_nonalumn kept a comment line");
    } else {
        if (result != 1) fuzz_fail("strip_nonalumn's result");
        for (std::size_t i = 0; i < length; ++i)
            if (line[i] != text[i] && line[i] != ' ') fuzz_fail("strip_nonalumn wrote something but a blank");
    }
    std::string separated(text, length);
    const char separator = length > 0 ? text[length / 2] : ',';
    if (strip_separator(separated.data(), separator) != 0) fuzz_fail("strip_separator's result");
    for (std::size_t i = 0; i < length; ++i)
        if (separated[i] == separator && separator != ' ') fuzz_fail("strip_separator kept a separator");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The text as the library sees it: up to the first NUL, in a buffer of
    // its own length so that a read past its end is caught.
    const char* bytes = reinterpret_cast<const char*>(data);
    const std::size_t length = strnlen(bytes, size);
    std::vector<char> text(bytes, bytes + length);
    text.push_back('\0');
    fuzz_begin_input();
    if (!fuzz_run([&] {
            walk_tokens(text.data(), length);
            walk_fat_tokens(text.data(), length);
            check_clean_eol(text.data(), length);
            check_strip(text.data(), length);
            token_count(text.data());
        }))
        fuzz_fail("the tokenizer ended the run");
    fuzz_end_input();
    return 0;
}
