// Running code or a program in a child process and capturing what it prints.
#include "capture.h"

#include "temp_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace {

std::string slurp_fd(int fd) {
    std::string text;
    lseek(fd, 0, SEEK_SET);
    char buffer[65536];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    return text;
}

// What a stream sent to path left there: the file's content when it is a
// regular one, else "" (a device such as /dev/full, or no path at all).
std::string regular_file_text(const std::string& path) {
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return "";
    return read_file(path);
}

// The path of a ToPath target, "" for the others.
std::string path_of(const StreamTarget& target) {
    const ToPath* to = std::get_if<ToPath>(&target);
    return to ? to->path : "";
}

// In the child: the descriptor that takes a stream (its capture file, the
// path opened, or the test's descriptor), -1 when the path cannot be opened.
int stream_fd(const StreamTarget& target, int capture_fd) {
    if (const ToPath* to = std::get_if<ToPath>(&target))
        return open(to->path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (const ToDescriptor* to = std::get_if<ToDescriptor>(&target)) return to->fd;
    return capture_fd;
}

// Closes the descriptors from first to last (both included) in the child,
// one by one up to open_max where the kernel has no close_range.
void close_between(unsigned first, unsigned last, long open_max) {
    if (close_range(first, last, 0) == 0) return;
    for (long fd = first; fd <= static_cast<long>(last) && fd < open_max; ++fd) close(static_cast<int>(fd));
}

// Closes every descriptor above 2 but those of kept (increasing, each above
// 2) in a child about to execute; it allocates nothing, as the child of a
// process with threads must not.
void close_all_but(const std::vector<int>& kept, long open_max) {
    unsigned first = 3;
    for (int fd : kept) {
        if (static_cast<unsigned>(fd) > first) close_between(first, static_cast<unsigned>(fd) - 1, open_max);
        first = static_cast<unsigned>(fd) + 1;
    }
    close_between(first, ~0U, open_max);
}

// argv as execv takes it, built before the fork, so that the child only
// sets up its descriptors and executes.
std::vector<char*> exec_arguments(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    return args;
}

}  // namespace

// The one fork of every child: standard input where options say, the two streams
// where options say, then its folder and the closed descriptors, then child,
// which either executes or returns for _exit(0) after a flush.
struct ChildStart {
    static StartedChild start(const std::function<void()>& child, const ChildOptions& options) {
        std::fflush(nullptr);
        StartedChild started;
        // Closed at any exec, so that a capture file reaches no other child of the test.
        if (std::holds_alternative<Captured>(options.out)) started.out_fd_ = temp_file_descriptor();
        if (std::holds_alternative<Captured>(options.err)) started.err_fd_ = temp_file_descriptor();
        started.out_path_ = path_of(options.out);
        started.err_path_ = path_of(options.err);
        started.pid = fork();
        if (started.pid == 0) {
            const int out = stream_fd(options.out, started.out_fd_);
            const int err = stream_fd(options.err, started.err_fd_);
            const int in = open(options.input.c_str(), O_RDONLY | O_CLOEXEC);
            if (out < 0 || err < 0 || in < 0) _exit(127);
            dup2(out, 1);
            dup2(err, 2);
            dup2(in, 0);
            // The descriptors opened for the streams are theirs now; a test's own stays the test's.
            for (int fd : {std::holds_alternative<ToDescriptor>(options.out) ? -1 : out,
                           std::holds_alternative<ToDescriptor>(options.err) ? -1 : err, in})
                if (fd > 2) close(fd);
            if (!options.folder.empty() && chdir(options.folder.c_str()) != 0) _exit(127);
            for (int fd : options.closed) close(fd);
            child();
            std::fflush(nullptr);
            _exit(0);
        }
        return started;
    }
};

ChildOptions ChildOptions::in(const std::string& dir) const {
    ChildOptions o = *this;
    o.folder = dir;
    return o;
}

ChildOptions ChildOptions::stdin_from(const std::string& path) const {
    ChildOptions o = *this;
    o.input = path;
    return o;
}

ChildOptions ChildOptions::stdout_to(const StreamTarget& target) const {
    ChildOptions o = *this;
    o.out = target;
    return o;
}

ChildOptions ChildOptions::stderr_to(const StreamTarget& target) const {
    ChildOptions o = *this;
    o.err = target;
    return o;
}

ChildOptions ChildOptions::closing(const std::vector<int>& fds) const {
    ChildOptions o = *this;
    o.closed = fds;
    return o;
}

ChildOptions ChildOptions::keeping(const std::vector<int>& fds) const {
    ChildOptions o = *this;
    o.kept = fds;
    return o;
}

ChildOptions in_folder(const std::string& dir) { return ChildOptions().in(dir); }

StartedChild::StartedChild(StartedChild&& other) noexcept { *this = std::move(other); }

StartedChild& StartedChild::operator=(StartedChild&& other) noexcept {
    if (this != &other) {
        close_files();
        pid = std::exchange(other.pid, -1);
        out_fd_ = std::exchange(other.out_fd_, -1);
        err_fd_ = std::exchange(other.err_fd_, -1);
        out_path_ = std::move(other.out_path_);
        err_path_ = std::move(other.err_path_);
    }
    return *this;
}

StartedChild::~StartedChild() { close_files(); }

void StartedChild::close_files() {
    for (int* fd : {&out_fd_, &err_fd_}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

ChildResult run_in_child(const std::function<void()>& body, const ChildOptions& options) {
    StartedChild child = ChildStart::start(body, options);
    return wait_for(child);
}

StartedChild start_command(const std::vector<std::string>& argv, const ChildOptions& options) {
    const std::vector<char*> args = exec_arguments(argv);
    std::vector<int> kept;
    for (int fd : options.kept)
        if (fd > 2) kept.push_back(fd);
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    const long open_max = sysconf(_SC_OPEN_MAX);
    return ChildStart::start(
        [&] {
            for (int fd : kept)
                if (fcntl(fd, F_SETFD, 0) != 0) _exit(127);
            close_all_but(kept, open_max);
            execv(args[0], args.data());
            _exit(127);
        },
        options);
}

ChildResult wait_for(StartedChild& child) {
    ChildResult result;
    if (child.pid > 0) {
        int wstatus = 0;
        pid_t ended;
        while ((ended = waitpid(child.pid, &wstatus, 0)) < 0 && errno == EINTR) {
        }
        if (ended == child.pid) {
            result.exited = WIFEXITED(wstatus);
            result.status = result.exited ? WEXITSTATUS(wstatus) : WTERMSIG(wstatus);
        }
    }
    child.pid = -1;
    result.out = child.out_fd_ >= 0 ? slurp_fd(child.out_fd_) : regular_file_text(child.out_path_);
    result.err = child.err_fd_ >= 0 ? slurp_fd(child.err_fd_) : regular_file_text(child.err_path_);
    child.close_files();
    return result;
}

ChildResult run_command(const std::vector<std::string>& argv, const ChildOptions& options) {
    StartedChild child = start_command(argv, options);
    return wait_for(child);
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
