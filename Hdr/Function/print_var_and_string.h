// The line of characters behind the netlist's line-printing macros (the macros themselves expand in place).
#ifndef TAVO_FUNCTION_PRINT_VAR_AND_STRING_H
#define TAVO_FUNCTION_PRINT_VAR_AND_STRING_H

// min(width - 5, 255) copies of the low byte of character, empty for a width
// of 5 or less; the text lives in one static buffer that the next call overwrites.
const char* make_line_of_chars(int width, int character);

#endif
