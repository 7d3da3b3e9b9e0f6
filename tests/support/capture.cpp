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

ChildResult run(const std::function<void()>& child, const std::string& stdout_path, int stdout_fd = -1,
                const std::string& stderr_path = "") {
    std::fflush(nullptr);
    int out_fd = temp_fd();
    int err_fd = temp_fd();
    pid_t pid = fork();
    if (pid == 0) {
        int target = out_fd;
        if (!stdout_path.empty()) target = open(stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (stdout_fd >= 0) target = stdout_fd;
        int err_target = err_fd;
        if (!stderr_path.empty()) err_target = open(stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (target < 0 || err_target < 0) _exit(127);
        dup2(target, 1);
        dup2(err_target, 2);
        int in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        child();
        std::fflush(nullptr);
        _exit(0);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    ChildResult result;
    result.exited = WIFEXITED(wstatus);
    result.status = result.exited ? WEXITSTATUS(wstatus) : WTERMSIG(wstatus);
    result.out = slurp_fd(out_fd);
    result.err = slurp_fd(err_fd);
    close(out_fd);
    close(err_fd);
    return result;
}

// argv as execv takes it, built before the fork, so that the child only
// changes folder and executes.
std::vector<char*> exec_arguments(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    return args;
}

// The child's part of a command: its folder, the descriptors closed, then
// the executable.
[[noreturn]] void exec_in(const std::string& dir, const std::vector<char*>& args, const std::vector<int>& closed = {}) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    for (int fd : closed) close(fd);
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
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::fflush(nullptr);
    StartedCommand started{-1, stdout_path, stderr_path};
    started.pid = fork();
    if (started.pid == 0) {
        const int out = open(stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int err = open(stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (out < 0 || err < 0 || in < 0) _exit(127);
        dup2(out, 1);
        dup2(err, 2);
        dup2(in, 0);
        for (int fd : kept)
            if (fcntl(fd, F_SETFD, 0) != 0) _exit(127);
        if (chdir(dir.c_str()) != 0) _exit(127);
        execv(args[0], args.data());
        _exit(127);
    }
    return started;
}

ChildResult wait_for_command(const StartedCommand& command) {
    ChildResult result;
    int wstatus = 0;
    if (command.pid <= 0 || waitpid(command.pid, &wstatus, 0) != command.pid) return result;
    result.exited = WIFEXITED(wstatus);
    result.status = result.exited ? WEXITSTATUS(wstatus) : WTERMSIG(wstatus);
    result.out = read_file(command.stdout_path);
    result.err = read_file(command.stderr_path);
    return result;
}

ChildResult run_program_to_fd(const std::string& executable, const std::string& dir, int stdout_fd) {
    return run(
        [&] {
            if (chdir(dir.c_str()) != 0) _exit(127);
            execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        },
        "", stdout_fd);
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
