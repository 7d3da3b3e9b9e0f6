// Helpers of the I/O manager tests: requests in a child, exact error texts, a scratch directory.
#ifndef TAVO_TESTS_IO_FIXTURE_H
#define TAVO_TESTS_IO_FIXTURE_H

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Resource/command.h"
#include "Resource/io.h"

namespace io_test {

// The whole stderr text of a refusal under the owner's title, with the trailer
// that run_exit adds in phase 0.
inline std::string refusal(const std::string& owner, const std::string& detail) {
    return "\nTAVO Run Time Error:        (I/O manager for " + owner + ")\n" + detail +
           "\n\n ****  ERROR detected \n\n";
}

// Writes a report line of the child to its standard output.
inline void say(const std::string& text) { std::fputs((text + "\n").c_str(), stdout); }

inline bool exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// The registry entry of a name as "name mode in out open|closed", or "none".
inline std::string describe(int index) {
    const IoStreamEntry* e = io_registry_entry(index);
    if (!e) return "none";
    return std::string(e->name) + " " + std::to_string(e->mode) + " " + std::to_string(e->used_as_input) + " " +
           std::to_string(e->used_as_output) + (e->stream ? " open" : " closed");
}

// Moves the child into dir; a failure ends it with a status no test expects.
inline void enter(const std::string& dir) {
    if (chdir(dir.c_str()) != 0) _exit(99);
}

}  // namespace io_test

#endif
