// The table of registered I/O streams, kept in registration order.
#ifndef TAVO_RESOURCE_IO_REGISTRY_H
#define TAVO_RESOURCE_IO_REGISTRY_H

#include "io.h"

// Registration stops one short of the table's size: a run registers at most
// this many names.
constexpr int io_registry_usable = io_registry_capacity - 1;

// The first registered entry whose name equals name regardless of case; null
// for a name never registered.
IoStreamEntry* io_registry_find(const char* name);

// True when no further name may be registered.
bool io_registry_full();

// Prepares the entry after the last one with its own copy of name, closed and
// without mode or flags; it is not counted until io_registry_commit. Null when
// the copy cannot be allocated. Call only when the registry is not full.
IoStreamEntry* io_registry_reserve(const char* name);
void io_registry_commit();

// Removes every entry that is closed, deleted or was never given a mode,
// releasing its name; the open entries move, whole and in order, to the front.
void io_registry_purge();

#endif
