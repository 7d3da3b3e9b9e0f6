// Names of the I/O registry: the built name of a request and how names compare.
#ifndef TAVO_RESOURCE_IO_NAME_H
#define TAVO_RESOURCE_IO_NAME_H

// A built name has at most this many characters; a buffer for one holds one more.
constexpr int io_name_limit = 255;

// Builds the registry name of a request into built (io_name_limit + 1
// characters): the name itself, with the default extension appended when the
// name holds no '.' anywhere and is not one of the process streams. A name
// that does not fit with its extension in 254 characters is cut to its first
// 255; when the cut name still takes the extension, the name gives way to it so
// that the whole stays within 255 characters.
void io_build_name(char* built, const char* name, const char* extension);

// True for exactly "stdin", "stdout" or "stderr" (case-sensitive).
bool io_is_process_stream(const char* name);
bool io_is_stdin(const char* name);

// True when the two names are equal regardless of case over their first
// io_name_limit characters.
bool io_same_name_ignoring_case(const char* a, const char* b);

#endif
