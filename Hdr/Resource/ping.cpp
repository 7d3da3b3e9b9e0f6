// Ping lines: the list of library names a program uses, and one stub per public name of the library.
#include "ping.h"

#include <cstdio>
#include <cstring>

#include "exponent_printf.h"
#include "program.h"

namespace {

bool list_printed = false;

}  // namespace

void ping_line(const char* name, const char* header) {
    // "function '%-*s" over name + "()'", written without building the joined text.
    int pad = ping_width - static_cast<int>(std::strlen(name)) - 3;
    std::fputs("TAVO Ping Information:     ", stderr);
    tavo_fprintf(stderr, "function '%s()'%*s", name, pad > 0 ? pad : 0, "");
    tavo_fprintf(stderr, "from file \"%s\"", header);
    std::fputs("\n", stderr);
}

void ping_list(const PingEntry* entries, int count, int force) {
    if (list_printed && force == 0) return;
    std::fputs("\n\n", stderr);
    for (int i = 0; i < count; ++i) ping_line(entries[i].name, entries[i].header);
    list_printed = true;
}

#define TAVO_PING_DEFINE_STUB(name, header) \
    void ping_##name() { ping_line(#name, header); }
TAVO_PING_NAMES(TAVO_PING_DEFINE_STUB)
#undef TAVO_PING_DEFINE_STUB

#define TAVO_PING_ENTRY(name, header) {#name, header},
const PingEntry ping_stub_table[] = {TAVO_PING_NAMES(TAVO_PING_ENTRY)};
#undef TAVO_PING_ENTRY

const int ping_stub_count = static_cast<int>(sizeof ping_stub_table / sizeof ping_stub_table[0]);
