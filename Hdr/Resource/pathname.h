// Lexical path clean-up and shortening.
#ifndef TAVO_RESOURCE_PATHNAME_H
#define TAVO_RESOURCE_PATHNAME_H

// path with ".", empty components and resolvable ".." removed, in a static
// buffer; NULL for NULL.
char* simplify_pathname(const char* path);

// A tail of the simplified path of at most about n characters, starting at a
// separator where one is found.
char* shorten_pathname(const char* path, int n);

#endif
