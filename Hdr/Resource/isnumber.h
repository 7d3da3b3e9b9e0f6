// Tests whether a text is one number, or one whole number.
#ifndef TAVO_RESOURCE_ISNUMBER_H
#define TAVO_RESOURCE_ISNUMBER_H

// 1 when the whole of text is one number as strtod reads it (decimal or
// hexadecimal, infinity and NaN included), with no white space before or
// after; 0 otherwise and for NULL or the empty text.
int is_a_number(const char* text);

// 1 when is_a_number holds and the value survives a round trip through a
// signed 64-bit integer (truncated toward zero); 0 otherwise.
int is_an_integer_number(const char* text);

#endif
