// printf-compatible formatting whose exponents always carry at least three digits.
#include "exponent_printf.h"

#include <cstdlib>
#include <cstring>

namespace {

// One conversion as read from a format: flags, width, precision, length, letter.
struct Conversion {
    bool minus = false, plus = false, space = false, hash = false, zero = false;
    int width = -1;      // -1: none
    int precision = -1;  // -1: none
    char length[3] = {0, 0, 0};
    char conversion = 0;
};

bool is_flag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0' || c == '\''; }
bool is_length(char c) {
    return c == 'h' || c == 'l' || c == 'L' || c == 'q' || c == 'j' || c == 'z' || c == 'Z' || c == 't';
}
bool widens(char c) { return c == 'e' || c == 'E' || c == 'g' || c == 'G'; }

// Skips one conversion after its '%'; returns the conversion character.
const char* skip_conversion(const char* p, char* conversion) {
    while (is_flag(*p)) ++p;
    while (*p == '*' || (*p >= '0' && *p <= '9')) ++p;
    if (*p == '.') {
        ++p;
        while (*p == '*' || (*p >= '0' && *p <= '9')) ++p;
    }
    while (is_length(*p)) ++p;
    *conversion = *p;
    return *p ? p + 1 : p;
}

// True when the format holds a conversion whose exponent must be widened.
bool needs_widening(const char* format) {
    for (const char* p = format; *p;) {
        if (*p++ != '%') continue;
        char c;
        p = skip_conversion(p, &c);
        if (widens(c)) return true;
    }
    return false;
}

// Writes a count that is not negative in decimal at o; gives the end. (A
// printf of its own here would cost more than the conversion it describes.)
char* put_count(char* o, int value) {
    char digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (n > 0) *o++ = digits[--n];
    return o;
}

// Writes a conversion back as format text, with '*' already resolved. Width and
// the '-' and '0' flags are left out when with_width is false.
void write_conversion(char* out, const Conversion& s, bool with_width) {
    char* o = out;
    *o++ = '%';
    if (s.minus && with_width) *o++ = '-';
    if (s.plus) *o++ = '+';
    if (s.space) *o++ = ' ';
    if (s.hash) *o++ = '#';
    if (s.zero && with_width) *o++ = '0';
    if (with_width && s.width >= 0) o = put_count(o, s.width);
    if (s.precision >= 0) {
        *o++ = '.';
        o = put_count(o, s.precision);
    }
    for (int i = 0; i < 2 && s.length[i]; ++i) *o++ = s.length[i];
    *o++ = s.conversion;
    *o = 0;
}

// The output being built: characters past the buffer are counted, not stored.
struct Sink {
    char* buffer;
    std::size_t size;
    std::size_t length = 0;
    void put(const char* text, std::size_t n) {
        if (length + 1 < size) {
            std::size_t room = size - 1 - length;
            std::memcpy(buffer + length, text, n < room ? n : room);
        }
        length += n;
    }
    void fill(char c, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) put(&c, 1);
    }
    char* free_area() { return length < size ? buffer + length : nullptr; }
    std::size_t room() const { return length < size ? size - length : 0; }
};

// Pads a converted number to the width of its conversion.
void put_padded(Sink& sink, const char* text, int n, const Conversion& s) {
    int pad = s.width > n ? s.width - n : 0;
    if (pad == 0) {
        sink.put(text, n);
    } else if (s.minus) {
        sink.put(text, n);
        sink.fill(' ', pad);
    } else if (s.zero && n > 0 && (text[n - 1] >= '0' && text[n - 1] <= '9')) {
        int sign = (text[0] == '-' || text[0] == '+' || text[0] == ' ') ? 1 : 0;
        sink.put(text, sign);
        sink.fill('0', pad);
        sink.put(text + sign, n - sign);
    } else {
        sink.fill(' ', pad);
        sink.put(text, n);
    }
}

}  // namespace

int tavo_widen_exponent(char* text, int length) {
    int e = length - 1;
    while (e >= 0 && text[e] != 'e' && text[e] != 'E') --e;
    if (e < 0 || e + 1 >= length || (text[e + 1] != '+' && text[e + 1] != '-')) return length;
    int digits = length - (e + 2);
    if (digits >= 3) return length;
    int add = 3 - digits;
    std::memmove(text + e + 2 + add, text + e + 2, digits + 1);
    for (int i = 0; i < add; ++i) text[e + 2 + i] = '0';
    return length + add;
}

namespace {

// tavo_vsnprintf for a format that needs_widening has found to hold an
// exponent conversion: each conversion is made on its own and joined.
int widened_vsnprintf(char* buffer, std::size_t size, const char* format, std::va_list args) {
    std::va_list ap;
    va_copy(ap, args);
    Sink sink{buffer, size};
    const char* p = format;
    while (*p) {
        const char* literal = p;
        while (*p && *p != '%') ++p;
        if (p > literal) sink.put(literal, p - literal);
        if (!*p) break;
        ++p;  // '%'
        if (*p == '%') {
            sink.put("%", 1);
            ++p;
            continue;
        }
        Conversion s;
        for (; is_flag(*p); ++p) {
            switch (*p) {
                case '-': s.minus = true; break;
                case '+': s.plus = true; break;
                case ' ': s.space = true; break;
                case '#': s.hash = true; break;
                case '0': s.zero = true; break;
                default: break;  // grouping flag: no effect in the C locale
            }
        }
        if (*p == '*') {
            int w = va_arg(ap, int);
            if (w < 0) {
                s.minus = true;
                w = -w;
            }
            s.width = w;
            ++p;
        } else if (*p >= '0' && *p <= '9') {
            s.width = 0;
            while (*p >= '0' && *p <= '9') s.width = s.width * 10 + (*p++ - '0');
        }
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                int q = va_arg(ap, int);
                s.precision = q < 0 ? -1 : q;
                ++p;
            } else {
                s.precision = 0;
                while (*p >= '0' && *p <= '9') s.precision = s.precision * 10 + (*p++ - '0');
            }
        }
        for (int i = 0; is_length(*p); ++p)
            if (i < 2) s.length[i++] = *p;
        s.conversion = *p;
        if (!*p) break;
        ++p;

        char directive[64];
        const char c = s.conversion;
        const bool long_double = s.length[0] == 'L' || s.length[0] == 'q';
        if (widens(c)) {
            write_conversion(directive, s, false);
            char small[512];
            char* text = small;
            char* large = nullptr;
            long double ld = 0;
            double d = 0;
            if (long_double) ld = va_arg(ap, long double); else d = va_arg(ap, double);
            int n = long_double ? std::snprintf(small, sizeof small - 2, directive, ld)
                                : std::snprintf(small, sizeof small - 2, directive, d);
            if (n < 0) {
                va_end(ap);
                return n;
            }
            if (n >= static_cast<int>(sizeof small) - 2) {
                large = static_cast<char*>(std::malloc(n + 3));
                if (!large) {
                    va_end(ap);
                    return -1;
                }
                text = large;
                n = long_double ? std::snprintf(large, n + 1, directive, ld) : std::snprintf(large, n + 1, directive, d);
            }
            n = tavo_widen_exponent(text, n);
            put_padded(sink, text, n, s);
            std::free(large);
            continue;
        }
        write_conversion(directive, s, true);
        int n = 0;
        char* area = sink.free_area();
        std::size_t room = sink.room();
        switch (c) {
            case 'd': case 'i': case 'o': case 'u': case 'x': case 'X': {
                const char* l = s.length;
                if (l[0] == 'h' && l[1] == 'h') n = std::snprintf(area, room, directive, va_arg(ap, int));
                else if (l[0] == 'h') n = std::snprintf(area, room, directive, va_arg(ap, int));
                else if ((l[0] == 'l' && l[1] == 'l') || l[0] == 'q' || l[0] == 'L')
                    n = std::snprintf(area, room, directive, va_arg(ap, long long));
                else if (l[0] == 'l') n = std::snprintf(area, room, directive, va_arg(ap, long));
                else if (l[0] == 'j') n = std::snprintf(area, room, directive, va_arg(ap, long long));
                else if (l[0] == 'z' || l[0] == 'Z') n = std::snprintf(area, room, directive, va_arg(ap, std::size_t));
                else if (l[0] == 't') n = std::snprintf(area, room, directive, va_arg(ap, std::ptrdiff_t));
                else n = std::snprintf(area, room, directive, va_arg(ap, int));
                break;
            }
            case 'f': case 'F': case 'a': case 'A':
                if (long_double) n = std::snprintf(area, room, directive, va_arg(ap, long double));
                else n = std::snprintf(area, room, directive, va_arg(ap, double));
                break;
            case 'c':
                n = std::snprintf(area, room, directive, va_arg(ap, int));
                break;
            case 's':
                n = std::snprintf(area, room, directive, va_arg(ap, const char*));
                break;
            case 'p':
                n = std::snprintf(area, room, directive, va_arg(ap, void*));
                break;
            case 'n': {
                int* target = va_arg(ap, int*);
                if (target) *target = static_cast<int>(sink.length);
                break;
            }
            default:
                va_end(ap);
                return -1;
        }
        if (n < 0) {
            va_end(ap);
            return n;
        }
        sink.length += n;
    }
    va_end(ap);
    if (size > 0) buffer[sink.length < size ? sink.length : size - 1] = 0;
    return static_cast<int>(sink.length);
}

}  // namespace

int tavo_vsnprintf(char* buffer, std::size_t size, const char* format, std::va_list args) {
    if (needs_widening(format)) return widened_vsnprintf(buffer, size, format, args);
    std::va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(buffer, size, format, copy);
    va_end(copy);
    return n;
}

int tavo_snprintf(char* buffer, std::size_t size, const char* format, ...) {
    std::va_list ap;
    va_start(ap, format);
    int n = tavo_vsnprintf(buffer, size, format, ap);
    va_end(ap);
    return n;
}

namespace {

int print_to_stream(std::FILE* stream, const char* format, std::va_list args) {
    std::va_list ap;
    va_copy(ap, args);
    if (!needs_widening(format)) {
        int n = std::vfprintf(stream, format, ap);
        va_end(ap);
        return n;
    }
    char small[2048];
    char* text = small;
    int n = widened_vsnprintf(small, sizeof small, format, ap);
    va_end(ap);
    if (n < 0) return n;
    char* large = nullptr;
    if (n >= static_cast<int>(sizeof small)) {
        large = static_cast<char*>(std::malloc(static_cast<std::size_t>(n) + 1));
        if (!large) return -1;
        va_copy(ap, args);
        widened_vsnprintf(large, static_cast<std::size_t>(n) + 1, format, ap);
        va_end(ap);
        text = large;
    }
    std::size_t written = std::fwrite(text, 1, static_cast<std::size_t>(n), stream);
    std::free(large);
    return written == static_cast<std::size_t>(n) ? n : -1;
}

}  // namespace

int tavo_vfprintf(std::FILE* stream, const char* format, std::va_list args) {
    // A flush that fails inside the C library's write of a line-buffered
    // stream (a terminal's) may still give the whole count: then only the
    // error indicator tells that the text is lost. The indicator is read
    // without the stream's lock, a flag test inlined: the run has one thread,
    // and this is on the path of every line a program prints.
    const bool clean = !ferror_unlocked(stream);
    int n = print_to_stream(stream, format, args);
    return n >= 0 && clean && ferror_unlocked(stream) ? -1 : n;
}

int tavo_fprintf(std::FILE* stream, const char* format, ...) {
    std::va_list ap;
    va_start(ap, format);
    int n = tavo_vfprintf(stream, format, ap);
    va_end(ap);
    return n;
}

int tavo_printf(const char* format, ...) {
    std::va_list ap;
    va_start(ap, format);
    int n = tavo_vfprintf(stdout, format, ap);
    va_end(ap);
    return n;
}
