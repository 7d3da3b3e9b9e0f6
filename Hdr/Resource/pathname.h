// Lexical path clean-up and shortening.
#ifndef TAVO_RESOURCE_PATHNAME_H
#define TAVO_RESOURCE_PATHNAME_H

// path with ".", empty components and resolvable ".." removed, in a static
// buffer; NULL for NULL. Only the first 1023 characters of a longer path are
// read. path may be the routine's own previous result.
char* simplify_pathname(const char* path);

// A tail of the simplified path of at most about n characters, starting at a
// separator ('/' or a backslash) where one is found among its last n; the
// whole simplified path when it is no longer than n or n < 0. In a static
// buffer of its own; the call also overwrites simplify_pathname's.
char* shorten_pathname(const char* path, int n);

#endif
