// The I/O stream manager: one entry point for every stream of the run, in three builds.
#include "io.h"

#include <cstdio>
#include <cstring>

#include "command.h"
#include "exponent_printf.h"
#include "io_name.h"
#include "io_registry.h"
#include "io_request.h"
#include "program.h"

// Turns a call into one IoRequest and hands it to the handler of its command. The buffers are
// flushed, the name is built and looked up, and the build is checked, in that order, so a handler
// gets a built name with its registry entry, or null for a new name. Handlers update the entry and
// the caller's handle, while FREE bypasses them and purges the registry directly. Refusals end the
// run, so no error code comes back to the caller.
int explicit_output = 0;

namespace {

// The commands that the streamlined build lacks but the full build has.
bool streamlined_lacks(unsigned int command) {
    return command == OPEN_READ_BINARY || (command >= OPEN_WRITE_BINARY && command <= CREATE) ||
           command == DEBUG;
}

bool streamlined_has(unsigned int command) {
    return command == CLOSE || command == OPEN_READ || command == OPEN_WRITE || command == FREE;
}

[[noreturn]] void refuse_command(const char* owner, unsigned int command) {
    io_refuse(owner, " Unknown I/O stream management command <%d>\n", static_cast<int>(command));
}

[[noreturn]] void refuse_collision(const char* owner, const char* name, const char* registered) {
    tavo_fprintf(stderr, "\nTAVO Run Time Error:        (I/O manager for %s)\n\n", owner);
    std::fputs(" Collision between I/O streams in a case-insensitive context:", stderr);
    tavo_fprintf(stderr, " <%s> and <%s>\n\n", name, registered);
    io_end_refusal();
}

}  // namespace

int io_manager(unsigned int command, std::FILE** stream, const char* name, const char* extension,
               const char* owner) {
    return io_manager_with_build(program_io_build, command, stream, name, extension, owner);
}

int io_manager_with_build(IoManagerBuild build, unsigned int command, std::FILE** stream, const char* name,
                          const char* extension, const char* owner) {
    if (!owner) owner = "";
    // A null argument flushes every output stream of the process, so a buffered write that fails
    // here is refused before any command runs, FREE included.
    if (std::fflush(nullptr) != 0) io_refuse(owner, " flushing data from buffers I/O was not successful\n");
    if (command == FREE) {
        io_registry_purge();
        return FREE;
    }
    if (!name || !*name) io_refuse(owner, " I/O stream name is missing\n");
    char built[io_name_limit + 1];
    io_build_name(built, name, extension ? extension : "");
    IoStreamEntry* entry = io_registry_find(built);
    // The lookup ignores case, so a hit may be spelled differently: with "out.txt" registered, a
    // request for "Out.txt" finds that entry and is refused, since both could be one file where
    // the file system ignores case.
    if (entry && std::strcmp(entry->name, built) != 0) refuse_collision(owner, built, entry->name);

    if (build == IO_MANAGER_STREAMLINED && !streamlined_has(command)) {
        if (streamlined_lacks(command))
            io_refuse(owner, " I/O stream management command <%d> not implemented in this streamlined manager\n",
                      static_cast<int>(command));
        refuse_command(owner, command);
    }
    // The request points into the local buffer, so it must not outlive this call; a newly
    // registered entry gets its own copy of the name.
    IoRequest request{command, stream, built, owner, entry, build == IO_MANAGER_TRACING};
    switch (command) {
        case CLOSE: return io_close(request);
        case OPEN_READ:
        case OPEN_READ_BINARY:
        case OPEN_WRITE:
        case OPEN_WRITE_BINARY:
        case OPEN_APPEND:
        case OPEN_APPEND_BINARY:
        case CREATE: return io_open(request);
        case QUERY: return io_query(request);
        case REWIND: return io_rewind(request);
        case DELETE: return io_delete(request);
        case DEBUG: return io_debug(request);
        default: refuse_command(owner, command);
    }
}
