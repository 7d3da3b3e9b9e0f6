// White-space compaction, joining, line extraction and pattern replacement.
#ifndef TAVO_RESOURCE_STRING_H
#define TAVO_RESOURCE_STRING_H

// Drops the white space before the first word and after the last, and makes
// every inner run one blank, in place. Returns text (NULL for NULL).
char* compact_spaces(char* text);

// The texts one after the other, cut to 510 characters, each in a static
// buffer of its own that its next call overwrites. An argument may be the
// routine's own previous result.
char* join_2_strings(const char* a, const char* b);
char* join_3_strings(const char* a, const char* b, const char* c);

// Copies the first line of text (up to a newline or a backslash-n) into line,
// at most line_size - 1 characters (a longer line is cut), and returns the
// rest of text after the line end, or its terminator when there is none.
const char* extract_line(const char* text, char* line, int line_size);

// Replaces every occurrence of pattern in text (room for text_size
// characters with the terminator) until none is left. Returns NULL.
// A call that could not end, or whose text would outgrow min(text_size, 4096)
// characters with the terminator, leaves text unchanged: an empty pattern, a
// replacement that holds the pattern, or a text that grows too long.
char* replace_string(char* text, int text_size, const char* pattern, const char* replacement);

// Drop the white space at the start (ltrim) or the end (rtrim) of text, in
// place. Return text (NULL for NULL).
char* ltrim(char* text);
char* rtrim(char* text);

#endif
