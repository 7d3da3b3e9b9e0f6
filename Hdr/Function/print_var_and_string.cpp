// The line of characters behind the netlist's line-printing macros (the macros themselves expand in place).
#include "Function/print_var_and_string.h"

namespace {
char line_buffer[256];
}

const char* make_line_of_chars(int width, int character) {
    // Widths of 5 or less give no characters (tested first: width - 5 would overflow near INT_MIN).
    const int n = width <= 5 ? 0 : width <= 259 ? width - 5 : 255;
    for (int i = 0; i < n; ++i) line_buffer[i] = static_cast<char>(character & 0xff);
    line_buffer[n] = '\0';
    return line_buffer;
}
