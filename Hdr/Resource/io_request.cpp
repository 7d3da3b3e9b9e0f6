// The commands of the I/O manager on one request, its refusals and its trace lines.
#include "io_request.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "command.h"
#include "exit.h"
#include "exponent_printf.h"
#include "io_lock.h"
#include "io_name.h"
#include "io_registry.h"
#include "simulator.h"

namespace {

const char* open_mode(unsigned int command) {
    switch (command) {
        case OPEN_READ: return "r";
        case OPEN_READ_BINARY: return "rb";
        case OPEN_WRITE_BINARY: return "wb";
        case OPEN_APPEND: return "a";
        case OPEN_APPEND_BINARY: return "ab";
        default: return "w";  // OPEN_WRITE and CREATE
    }
}

bool is_read(unsigned int command) { return command == OPEN_READ || command == OPEN_READ_BINARY; }

std::FILE* process_stream(const char* name) {
    if (io_is_stdin(name)) return stdin;
    return std::strcmp(name, "stdout") == 0 ? stdout : stderr;
}

void trace(const IoRequest& request, const char* title) {
    if (!request.tracing) return;
    tavo_fprintf(stderr, "TAVO Debug Information:     (%s)", title);
    tavo_fprintf(stderr, " %18s for %-18s <- % .0Lf\n", request.name, request.owner, simulator_index);
}

// What io_on_refusal set: run by the next refusal, then cleared.
void (*refusal_routine)(void*) = nullptr;
void* refusal_context = nullptr;

}  // namespace

void io_on_refusal(void (*routine)(void* context), void* context) {
    refusal_routine = routine;
    refusal_context = context;
}

void io_end_refusal() {
    void (*routine)(void*) = refusal_routine;
    void* context = refusal_context;
    refusal_routine = nullptr;
    refusal_context = nullptr;
    if (routine) routine(context);
    run_exit(1);
}

void io_refuse(const char* owner, const char* detail, ...) {
    tavo_fprintf(stderr, "\nTAVO Run Time Error:        (I/O manager for %s)\n", owner);
    std::va_list args;
    va_start(args, detail);
    tavo_vfprintf(stderr, detail, args);
    va_end(args);
    io_end_refusal();
}

int io_open(IoRequest& request) {
    const char* name = request.name;
    unsigned int command = request.command;
    if (is_read(command)) {
        if (io_is_process_stream(name) && !io_is_stdin(name))
            io_refuse(request.owner, " Standard I/O stream <%s> cannot be opened for read\n", name);
    } else {
        if (io_is_stdin(name)) io_refuse(request.owner, " Standard Input <%s> cannot be opened for write\n", name);
        explicit_output = 1;
    }
    IoStreamEntry* entry = request.entry;
    if (entry && entry->stream) io_refuse(request.owner, " I/O stream <%s> cannot be opened twice\n", name);
    bool fresh = entry == nullptr;
    if (fresh) {
        // Refused before anything is opened, so that a refused request leaves
        // no file behind.
        if (io_registry_full())
            io_refuse(request.owner,
                      " Internal arrays overflow (max = 63 I/O) while registering I/O stream <%s>\n", name);
        entry = io_registry_reserve(name);
        if (!entry)
            io_refuse(request.owner, " Dynamic memory allocation error while recording I/O stream <%s>\n", name);
    }
    if (!is_read(command) && !io_is_process_stream(name)) {
        // Checked and held before the open below truncates the file, so that
        // neither a second run in the same folder nor this run under another
        // name can damage what this one writes.
        const char* other = nullptr;
        switch (io_lock_for_writing(name, &other)) {
            case IO_LOCK_IN_USE: io_refuse(request.owner, " I/O file <%s> is in use by another run\n", name);
            case IO_LOCK_SAME_FILE:
                io_refuse(request.owner, " I/O file <%s> is the same file as <%s>\n", name, other);
            case IO_LOCK_GO_ON: break;
        }
    }
    std::FILE* stream = io_is_process_stream(name) ? process_stream(name) : std::fopen(name, open_mode(command));
    if (!stream) io_refuse(request.owner, " Unable to open I/O file <%s>\n", name);
    if (is_read(command) && !io_is_process_stream(name)) {
        // A file the run writes under another name has been written over by
        // now: reading it would only report its lines as faulty.
        if (const char* other = io_lock_written_elsewhere(fileno(stream), name)) {
            std::fclose(stream);
            io_refuse(request.owner, " I/O file <%s> is the same file as <%s>\n", name, other);
        }
    }
    if (request.stream) *request.stream = stream;
    entry->stream = stream;
    entry->mode = command == CREATE ? static_cast<int>(OPEN_WRITE) : static_cast<int>(command);
    if (is_read(command))
        entry->used_as_input = 1;
    else
        entry->used_as_output = 1;
    if (fresh) io_registry_commit();
    trace(request, "Open   I/O stream ");
    if (command == CREATE) {
        request.entry = entry;
        io_close(request);
    }
    return static_cast<int>(command);
}

int io_close(IoRequest& request) {
    IoStreamEntry* entry = request.entry;
    if (!entry)
        io_refuse(request.owner, " I/O stream <%s> cannot be closed as it has not been registered\n", request.name);
    if (!entry->stream) io_refuse(request.owner, " I/O stream <%s> is already closed\n", request.name);
    if (!io_is_process_stream(request.name)) {
        // A write that failed earlier (a flush when the buffer filled, in a
        // print that nobody checks) dropped its bytes and left only the error
        // indicator: the file is incomplete though fclose succeeds. A stream
        // open for reading keeps the indicator of a failed read, which its
        // reader has reported already: only a written stream counts it.
        const bool lost_write = !is_read(static_cast<unsigned int>(entry->mode)) && std::ferror(entry->stream);
        int failed = std::fclose(entry->stream);
        // The stream is gone whether or not the close succeeded: no handle may
        // be left to it for the end handlers.
        entry->stream = nullptr;
        if (request.stream) *request.stream = nullptr;
        if (failed != 0 || lost_write) io_refuse(request.owner, " Unable to close I/O stream <%s>\n", request.name);
    }
    entry->stream = nullptr;
    if (request.stream) *request.stream = nullptr;
    entry->mode = CLOSE;
    trace(request, "Close  I/O stream ");
    return CLOSE;
}

int io_rewind(IoRequest& request) {
    const char* name = request.name;
    IoStreamEntry* entry = request.entry;
    if (io_is_process_stream(name))
        io_refuse(request.owner, " Rewind of standard I/O stream <%s> is not possible\n", name);
    if (!entry)
        io_refuse(request.owner, " Rewind of I/O stream <%s> is not possible as it has not been registered\n", name);
    if (entry->mode == DELETE)
        io_refuse(request.owner, " Rewind of I/O stream <%s> is not possible as it has been deleted\n", name);
    if (!entry->stream)
        io_refuse(request.owner, " Rewind of I/O stream <%s> is not possible as it is not currently open\n", name);
    // std::rewind gives no result, so a stream that cannot seek (a pipe)
    // would pass for rewound: the seek is checked, then the stream's end and
    // error indicators are cleared as rewind clears them.
    if (std::fseek(entry->stream, 0L, SEEK_SET) != 0) {
        const int error = errno;
        io_refuse(request.owner, " Rewind of I/O stream <%s> did not succeed (%s)\n", name, std::strerror(error));
    }
    std::clearerr(entry->stream);
    trace(request, "Rewind I/O stream ");
    return entry->mode;
}

int io_delete(IoRequest& request) {
    const char* name = request.name;
    IoStreamEntry* entry = request.entry;
    if (io_is_process_stream(name)) return 0;
    if (!entry)
        io_refuse(request.owner, " I/O stream <%s> cannot be deleted as it has not been registered\n", name);
    if (!entry->used_as_output) {
        // Only what this run wrote is ever removed; input files stay.
        if (request.tracing) {
            std::fputs("\nTAVO Debug Information:     (I/O stream        )", stderr);
            tavo_fprintf(stderr, " I/O stream <%s> is not deleted, it has not been produced during this simulation\n\n",
                         name);
        }
        return entry->mode;
    }
    if (entry->stream) io_refuse(request.owner, " I/O stream <%s> cannot be deleted as it is not closed\n", name);
    if (std::remove(name) != 0) io_refuse(request.owner, " deleting I/O stream <%s> did not succeed\n", name);
    // Only once the name is gone: until then another run could lock the file
    // and have it removed under it.
    io_lock_release(name);
    entry->used_as_input = 0;
    entry->used_as_output = 0;
    entry->mode = DELETE;
    trace(request, "Delete I/O stream ");
    return DELETE;
}

int io_query(IoRequest& request) { return request.entry ? request.entry->mode : 0; }

int io_debug(IoRequest& request) {
    const IoStreamEntry* entry = request.entry;
    std::fputs("\nTAVO Debug Information:     (I/O stream        )", stderr);
    tavo_fprintf(stderr, " %18s for %-18s <- % .0Lf\n", request.name, request.owner, simulator_index);
    std::fputs(" This stream", stderr);
    if (!entry) {
        std::fputs(" has not been registered\n", stderr);
        return DEBUG;
    }
    if (entry->used_as_input) std::fputs(", used as input", stderr);
    if (entry->used_as_output) std::fputs(", used as output", stderr);
    if (entry->mode == DELETE)
        std::fputs(" has been deleted\n", stderr);
    else
        tavo_fprintf(stderr, ", is currently in mode <%d>\n", entry->mode);
    return DEBUG;
}
