// The commands of the I/O manager on one request, its refusals and its trace lines.
#ifndef TAVO_RESOURCE_IO_REQUEST_H
#define TAVO_RESOURCE_IO_REQUEST_H

#include <cstdio>

#include "io.h"

// One request after its name is built and looked up.
struct IoRequest {
    unsigned int command;
    std::FILE** stream;    // the caller's handle; may be null
    const char* name;      // the built name
    const char* owner;     // the owner label of the error title
    IoStreamEntry* entry;  // the registered entry of the name, null when never registered
    bool tracing;          // print a line on each open, close, rewind and delete
};

// Prints the error title for owner and the detail line, then ends the run as
// io_end_refusal does.
[[noreturn]] void io_refuse(const char* owner, const char* detail, ...) __attribute__((format(printf, 2, 3)));

// The end of every refusal, once its block is printed: runs and clears the
// routine set by io_on_refusal, if any, then ends the run.
[[noreturn]] void io_end_refusal();

// Each returns the command's result, or refuses the request.
int io_open(IoRequest& request);    // commands 2 to 7 and 10
int io_close(IoRequest& request);   // command 1
int io_rewind(IoRequest& request);  // command 9
int io_delete(IoRequest& request);  // command 13
int io_query(IoRequest& request);   // command 8
int io_debug(IoRequest& request);   // command 15

#endif
