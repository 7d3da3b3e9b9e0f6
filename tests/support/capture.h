// Running code or a program in a child process and capturing what it prints.
#ifndef TAVO_TESTS_CAPTURE_H
#define TAVO_TESTS_CAPTURE_H

#include <sys/types.h>

#include <cstdio>
#include <functional>
#include <string>
#include <variant>
#include <vector>

struct ChildResult {
    bool exited = false;  // ended through exit, not a signal
    int status = -1;      // exit status, or the signal number
    std::string out;      // standard output
    std::string err;      // standard error
};

// Where a child's standard output or error goes.
//   Captured      an unnamed temporary file (temp_folder.h), read into the
//                 result.
//   ToPath        a file made or emptied first, or a device ("/dev/full");
//                 a regular file is read into the result after the child ends.
//   ToDescriptor  an open descriptor of the test's (a pipe, say), which the
//                 test closes; the result holds nothing of that stream.
struct Captured {};
struct ToPath {
    std::string path;
};
struct ToDescriptor {
    int fd;
};
using StreamTarget = std::variant<Captured, ToPath, ToDescriptor>;

// How a child is set up.
struct ChildOptions {
    std::string folder;             // where it runs ("" stays in the test's)
    std::string input = "/dev/null";  // standard input, opened for reading, as a shell's "<" opens it
    StreamTarget out = Captured{};  // standard output
    StreamTarget err = Captured{};  // standard error
    // Of 0, 1 and 2: closed just before the body or the exec, as a shell's
    // "<&-" or ">&-" leaves them; a stream captured there stays empty.
    std::vector<int> closed;
    // Descriptors above 2 that a command keeps across its exec (a pipe to the
    // test, say); a command starts with 0, 1, 2 and these alone. A body keeps
    // every descriptor of the test, as it runs the test's own code.
    std::vector<int> kept;

    ChildOptions in(const std::string& dir) const;
    ChildOptions stdin_from(const std::string& path) const;
    ChildOptions stdout_to(const StreamTarget& target) const;
    ChildOptions stderr_to(const StreamTarget& target) const;
    ChildOptions closing(const std::vector<int>& fds) const;
    ChildOptions keeping(const std::vector<int>& fds) const;
};

// The options of a child that runs in dir, the rest as by default.
ChildOptions in_folder(const std::string& dir);

// Runs body in a forked child set up as options say. A body that returns ends
// the child with _exit(0) after flushing every stdio stream, so no exit
// handler and no destructor of the test's objects runs in it; a body that
// ends the child itself (exit, run_exit, a signal) gives its status, and an
// exit there runs the exit handlers and the destructors of static objects
// (a TempFolder among them leaves its folder to the test).
ChildResult run_in_child(const std::function<void()>& body, const ChildOptions& options = {});

// A command started and not yet waited for: its process and the files that
// capture or receive its streams. Going without a wait leaves the process to
// whoever holds its id.
class StartedChild {
public:
    StartedChild() = default;
    StartedChild(StartedChild&& other) noexcept;
    StartedChild& operator=(StartedChild&& other) noexcept;
    StartedChild(const StartedChild&) = delete;
    StartedChild& operator=(const StartedChild&) = delete;
    ~StartedChild();

    pid_t pid = -1;  // -1 once waited for, or when the fork failed

private:
    friend struct ChildStart;
    friend ChildResult wait_for(StartedChild& child);
    void close_files();
    int out_fd_ = -1;  // the capture files, -1 for a stream that goes elsewhere
    int err_fd_ = -1;
    std::string out_path_;  // the paths of ToPath targets, "" for none
    std::string err_path_;
};

// Starts a command line (argv[0] the executable's path, the rest its
// arguments) in a child set up as options say, and returns at once.
StartedChild start_command(const std::vector<std::string>& argv, const ChildOptions& options = {});

// Waits for a started child to end; out and err hold what its streams got.
ChildResult wait_for(StartedChild& child);

// Runs a command line to its end: start_command, then wait_for.
ChildResult run_command(const std::vector<std::string>& argv, const ChildOptions& options = {});

// The text cut into lines at '\n' (a last line without '\n' is kept).
std::vector<std::string> split_lines(const std::string& text);

// Everything written to an open read-write stream so far (it is flushed and
// rewound first).
std::string stream_text(std::FILE* stream);

// The whole content of a file ("" when it cannot be read).
std::string read_file(const std::string& path);

// Writes text as the whole content of a file; false when that failed.
bool write_file(const std::string& path, const std::string& text);

#endif
