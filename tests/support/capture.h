// Running code or a program in a child process and capturing what it prints.
#ifndef TAVO_TESTS_CAPTURE_H
#define TAVO_TESTS_CAPTURE_H

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

struct ChildResult {
    bool exited = false;  // ended through exit, not a signal
    int status = -1;      // exit status, or the signal number
    std::string out;      // standard output
    std::string err;      // standard error
};

// Runs body in a forked child with its standard output and error captured.
// A body that returns ends the child through run_exit's path-free _exit(0)
// after flushing. stdout_path, when given, receives the standard output
// instead (for example "/dev/full"); out is then empty.
ChildResult run_in_child(const std::function<void()>& body, const std::string& stdout_path = "");

// Runs an executable with no arguments in directory dir, standard input
// from /dev/null; stdout_path as above.
ChildResult run_program(const std::string& executable, const std::string& dir,
                        const std::string& stdout_path = "");

// The same for a command line: argv[0] is the executable's path, the rest its
// arguments.
ChildResult run_command(const std::vector<std::string>& argv, const std::string& dir,
                        const std::string& stdout_path = "");

// The same with the closed descriptors (of 0, 1 and 2) closed in the child
// just before it executes, as a shell's "<&-" or ">&-" leaves them; a stream
// captured there stays empty.
ChildResult run_command_with_closed(const std::vector<std::string>& argv, const std::string& dir,
                                    const std::vector<int>& closed);

// The same with both streams written to named files (made or emptied first),
// which out and err then hold: a tracer can tell the two apart by their paths.
ChildResult run_command_to_files(const std::vector<std::string>& argv, const std::string& dir,
                                 const std::string& stdout_path, const std::string& stderr_path);

// A program started without waiting for it (start_command_to_files).
struct StartedCommand {
    int pid = -1;
    std::string stdout_path;
    std::string stderr_path;
};

// Starts a command line as run_command_to_files runs it, and returns at once.
// The descriptors in kept stay open in it across the exec (a pipe to the
// test, say); every other descriptor marked close-on-exec is closed there.
StartedCommand start_command_to_files(const std::vector<std::string>& argv, const std::string& dir,
                                      const std::string& stdout_path, const std::string& stderr_path,
                                      const std::vector<int>& kept = {});

// Waits for a started command to end; out and err hold its two files.
ChildResult wait_for_command(const StartedCommand& command);

// The same with the standard output on an open descriptor (a pipe, say).
ChildResult run_program_to_fd(const std::string& executable, const std::string& dir, int stdout_fd);

// A new empty directory under the system's temporary directory.
std::string make_temp_dir();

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
