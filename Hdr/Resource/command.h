// The command codes shared by the resource managers (I/O, DM, SC, pointer arrays).
#ifndef TAVO_RESOURCE_COMMAND_H
#define TAVO_RESOURCE_COMMAND_H

enum ResourceCommand {
    CLOSE = 1,
    OPEN_READ = 2,
    OPEN_READ_BINARY = 3,
    OPEN_WRITE = 4,
    OPEN_WRITE_BINARY = 5,
    OPEN_APPEND = 6,
    OPEN_APPEND_BINARY = 7,
    QUERY = 8,
    REWIND = 9,
    CREATE = 10,
    ALLOCATE = 11,
    FREE = 12,
    DELETE = 13,
    RESET = 14,
    DEBUG = 15
};

#endif
