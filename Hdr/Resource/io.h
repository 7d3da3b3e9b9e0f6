// The I/O stream manager: one registry of named streams for the whole run.
#ifndef TAVO_RESOURCE_IO_H
#define TAVO_RESOURCE_IO_H

#include <cstdio>

#include "command.h"

struct IoStreamEntry {
    std::FILE* stream;   // null while not open
    char* name;          // built name, extension included; owned by the entry
    int mode;            // 1 closed, 2..7 open command in force, 13 deleted
    int used_as_input;
    int used_as_output;
};

// The three builds of the manager; each program picks one (program.h).
enum IoManagerBuild {
    IO_MANAGER_FULL = 0,         // every command
    IO_MANAGER_TRACING = 1,      // every command, with a line on each open, close, rewind, delete
    IO_MANAGER_STREAMLINED = 2   // commands 1, 2, 4 and 12 only
};

constexpr int io_registry_capacity = 63;

extern int explicit_output;  // set by every write-side request

// Opens, closes, rewinds, deletes, queries or describes the stream called
// name (default extension added to a bare name) for the owner label, keeping
// the handle in *stream. Returns the command's result; a refused request
// reports under "(I/O manager for owner)" and ends the run. A file opened
// for writing by name is locked against other runs from before it is
// truncated until the process ends or the run deletes it (io_lock.h); one
// that another run holds is refused, and so is a regular file that the run
// already writes under another name or as its standard output or error, or
// reads as its standard input. A file opened for reading that the run writes
// under another name is refused too.
int io_manager(unsigned int command, std::FILE** stream, const char* name, const char* extension,
               const char* owner);

// The same request served by the given build of the manager; io_manager
// passes the program's own build (program_io_build).
int io_manager_with_build(IoManagerBuild build, unsigned int command, std::FILE** stream, const char* name,
                          const char* extension, const char* owner);

// Sets the routine that the manager runs, with context, when it refuses a
// request, after its error block and before the run ends, or clears it (a
// null routine): a caller sets it around a request whose refusal must first
// end the caller's own output. The routine is cleared before it runs, so that
// a refusal within it ends the run at once.
void io_on_refusal(void (*routine)(void* context), void* context);

// The registry, in registration order, for the run summary.
int io_registry_count();
const IoStreamEntry* io_registry_entry(int index);

#endif
