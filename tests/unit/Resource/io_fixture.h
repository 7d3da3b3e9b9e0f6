// Helpers of the I/O manager tests: requests in a child, exact error texts, a scratch folder for each test.
#ifndef TAVO_TESTS_IO_FIXTURE_H
#define TAVO_TESTS_IO_FIXTURE_H

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "Resource/command.h"
#include "Resource/io.h"
#include "support/capture.h"
#include "support/temp_folder.h"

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

// A test in a folder of its own (its full path, symbolic links resolved),
// removed with all it holds when the test ends.
class InScratchFolder : public ::testing::Test {
protected:
    const TempFolder folder;
    const std::string dir = folder.path();
    std::string path(const std::string& name) const { return dir + "/" + name; }
    // Runs body in a child inside the folder, its standard output where out says.
    ChildResult in_dir(const std::function<void()>& body, const StreamTarget& out = Captured{}) const {
        return run_in_child(body, in_folder(dir).stdout_to(out));
    }
};

}  // namespace io_test

#endif
