// The weighting-window names: those implemented (position = window code) and those known but not implemented.
#ifndef TAVO_RESOURCE_WINNAME_H
#define TAVO_RESOURCE_WINNAME_H

// Where the list is kept, as the window report names it.
#define WINNAME_HEADER_PATH "C:/Simulate/TavoDos/Hdr/Resource/winname"

constexpr int window_name_size = 256;  // a name holds at most 255 characters

constexpr int implemented_window_count = 38;
constexpr int unimplemented_window_count = 30;

// Entry k - 1 is the name of window code k.
extern const char* const implemented_window_names[implemented_window_count];
extern const char* const unimplemented_window_names[unimplemented_window_count];

#endif
