// The DEBUG listing that a program's generated pointer-array manager prints.
#ifndef TAVO_RESOURCE_POINTER_ARRAY_DEBUG_H
#define TAVO_RESOURCE_POINTER_ARRAY_DEBUG_H

#include "ganging.h"

// The table in which a parameter of an array lives.
enum PointerKind { POINTER_ANALOG = 0, POINTER_DIGITAL = 1, POINTER_STRING = 2 };

// Prints, on the standard error stream, the listing of a created array in run
// phases 4 to 6: its name and count, the loop number, then one line per
// parameter (its netlist name, left-aligned to the longest, and the current
// value of the variable it points to; kinds[i] tells the table of parameter
// i). In any other phase, or for an array not created, it prints the short
// block that says all pointers are null. A null pointer prints "NULL" as its
// value.
void pointer_array_debug(const PointerArray* array, const PointerKind* kinds);

#endif
