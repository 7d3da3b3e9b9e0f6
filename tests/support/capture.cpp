// Running code or a program in a child process and capturing what it prints.
#include "capture.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string slurp_fd(int fd) {
    std::string text;
    lseek(fd, 0, SEEK_SET);
    char buffer[65536];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    return text;
}

int temp_fd() {
    char name[] = "/tmp/tavo_capture_XXXXXX";
    int fd = mkstemp(name);
    unlink(name);
    return fd;
}

// A forked child whose standard streams are set up, and the temporary files
// that capture them (-1 where a path or a descriptor of the caller takes
// the stream instead).
struct Started {
    pid_t pid = -1;
    int out_fd = -1;
    int err_fd = -1;
};

// Forks a child that runs child with its standard output on stdout_path, on
// stdout_fd or on a temporary file, its standard error on stderr_path or on
// a temporary file, and its standard input on /dev/null; a child that
// returns ends with status 0 after a flush.
Started start(const std::function<void()>& child, const std::string& stdout_path, int stdout_fd,
              const std::string& stderr_path) {
    std::fflush(nullptr);
    Started started;
    if (stdout_path.empty() && stdout_fd < 0) started.out_fd = temp_fd();
    if (stderr_path.empty()) started.err_fd = temp_fd();
    started.pid = fork();
    if (started.pid == 0) {
        int out = started.out_fd;
        if (!stdout_path.empty()) out = open(stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (stdout_fd >= 0) out = stdout_fd;
        int err = started.err_fd;
        if (!stderr_path.empty()) err = open(stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (out < 0 || err < 0 || in < 0) _exit(127);
        dup2(out, 1);
        dup2(err, 2);
        dup2(in, 0);
        child();
        std::fflush(nullptr);
        _exit(0);
    }
    return started;
}

// Waits for a started child; out and err hold what its temporary files got.
ChildResult finish(const Started& started) {
    ChildResult result;
    int wstatus = 0;
    if (started.pid > 0 && waitpid(started.pid, &wstatus, 0) == started.pid) {
        result.exited = WIFEXITED(wstatus);
        result.status = result.exited ? WEXITSTATUS(wstatus) : WTERMSIG(wstatus);
    }
    for (const auto& [fd, text] : {std::pair<int, std::string*>{started.out_fd, &result.out},
                                   std::pair<int, std::string*>{started.err_fd, &result.err}}) {
        if (fd < 0) continue;
        *text = slurp_fd(fd);
        close(fd);
    }
    return result;
}

ChildResult run(const std::function<void()>& child, const std::string& stdout_path, int stdout_fd = -1,
                const std::string& stderr_path = "") {
    return finish(start(child, stdout_path, stdout_fd, stderr_path));
}

// argv as execv takes it, built before the fork, so that the child only
// changes folder and executes.
std::vector<char*> exec_arguments(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    return args;
}

// The child's part of a command: its folder, the descriptors closed, those
// kept made to stay open across the exec, then the executable.
[[noreturn]] void exec_in(const std::string& dir, const std::vector<char*>& args, const std::vector<int>& closed = {},
                          const std::vector<int>& kept = {}) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    for (int fd : closed) close(fd);
    for (int fd : kept)
        if (fcntl(fd, F_SETFD, 0) != 0) _exit(127);
    execv(args[0], args.data());
    _exit(127);
}

}  // namespace

ChildResult run_in_child(const std::function<void()>& body, const std::string& stdout_path) {
    return run(body, stdout_path);
}

ChildResult run_program(const std::string& executable, const std::string& dir, const std::string& stdout_path) {
    return run_command({executable}, dir, stdout_path);
}

ChildResult run_command(const std::vector<std::string>& argv, const std::string& dir,
                        const std::string& stdout_path) {
    const std::vector<char*> args = exec_arguments(argv);
    return run([&] { exec_in(dir, args); }, stdout_path);
}

ChildResult run_command_with_closed(const std::vector<std::string>& argv, const std::string& dir,
                                    const std::vector<int>& closed) {
    const std::vector<char*> args = exec_arguments(argv);
    return run([&] { exec_in(dir, args, closed); }, "");
}

ChildResult run_command_to_files(const std::vector<std::string>& argv, const std::string& dir,
                                 const std::string& stdout_path, const std::string& stderr_path) {
    const std::vector<char*> args = exec_arguments(argv);
    ChildResult r = run([&] { exec_in(dir, args); }, stdout_path, -1, stderr_path);
    r.out = read_file(stdout_path);
    r.err = read_file(stderr_path);
    return r;
}

StartedCommand start_command_to_files(const std::vector<std::string>& argv, const std::string& dir,
                                      const std::string& stdout_path, const std::string& stderr_path,
                                      const std::vector<int>& kept) {
    const std::vector<char*> args = exec_arguments(argv);
    const Started started = start([&] { exec_in(dir, args, {}, kept); }, stdout_path, -1, stderr_path);
    return {started.pid, stdout_path, stderr_path};
}

ChildResult wait_for_command(const StartedCommand& command) {
    Started started;
    started.pid = command.pid;
    ChildResult result = finish(started);
    result.out = read_file(command.stdout_path);
    result.err = read_file(command.stderr_path);
    return result;
}

ChildResult run_program_to_fd(const std::string& executable, const std::string& dir, int stdout_fd) {
    const std::vector<std::string> argv = {executable};
    const std::vector<char*> args = exec_arguments(argv);
    return run([&] { exec_in(dir, args); }, "", stdout_fd);
}

std::string make_temp_dir() {
    char name[] = "/tmp/tavo_run_XXXXXX";
    char* dir = mkdtemp(name);
    return dir ? dir : "/tmp";
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < text.size()) {
        std::string::size_type end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string stream_text(std::FILE* stream) {
    std::fflush(stream);
    std::rewind(stream);
    std::string text;
    int c;
    while ((c = std::fgetc(stream)) != EOF) text.push_back(static_cast<char>(c));
    return text;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out.flush());
}
