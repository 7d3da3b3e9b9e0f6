// strace for the tests: where it is, its presence check, the parser of its write trace and its fault injection.
#include "strace.h"

#include "capture.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

const char strace_path[] = "/usr/bin/strace";

std::string strace_missing() {
    struct stat info;
    if (stat(strace_path, &info) == 0) return "";
    return std::string(strace_path) + " is missing: scripts/setup installs it";
}

std::vector<TracedWrite> traced_writes(const std::string& trace) {
    std::vector<TracedWrite> writes;
    for (const std::string& line : split_lines(trace)) {
        // A write's line is 'write(1, ""..., 256)   = R', its result R the count,
        // or -1 and the errno's name, or ? when the process ended inside it.
        int fd = -1;
        const std::size_t result = line.rfind(" = ");
        if (std::sscanf(line.c_str(), "write(%d,", &fd) != 1 || result == std::string::npos) continue;
        const char* count = line.c_str() + result + 3;
        if (std::isdigit(static_cast<unsigned char>(*count)))
            writes.push_back({fd, std::stoul(count), false});
        else
            writes.push_back({fd, 0, true});
    }
    return writes;
}

namespace {

// The probe of the attach: access() on the file, failed with an errno that
// access never gives for a file that exists.
const char probe_calls[] = "access,faccessat,faccessat2";
constexpr int probe_error = EXDEV;
const char probe_error_name[] = "EXDEV";

// The system call names of an injection ("write" of "write:error=EIO").
std::string calls_of(const std::string& injection) { return injection.substr(0, injection.find(':')); }

}  // namespace

void fail_system_calls(const std::string& path, const std::vector<std::string>& injections) {
    std::string traced = probe_calls;
    for (const std::string& i : injections) traced += "," + calls_of(i);
    std::vector<std::string> argv = {strace_path, "-qq", "-o", "/dev/null", "-P", path, "-e", "trace=" + traced,
                                     "-e", std::string("inject=") + probe_calls + ":error=" + probe_error_name};
    for (const std::string& i : injections) argv.insert(argv.end(), {"-e", "inject=" + i});
    argv.insert(argv.end(), {"-p", std::to_string(getpid())});
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    std::fflush(nullptr);
    if (fork() == 0) {
        // strace's own words would mix with what the process under test writes.
        const int null = open("/dev/null", O_RDWR);
        for (int fd = 0; fd <= 2; ++fd) dup2(null, fd);
        execv(args[0], args.data());
        _exit(127);
    }
    // strace is in force once the probe fails as it injects.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(access(path.c_str(), F_OK) != 0 && errno == probe_error)) {
        if (std::chrono::steady_clock::now() > give_up) {
            std::fprintf(stderr, "%s did not attach to the process for %s\n", strace_path, path.c_str());
            std::fflush(stderr);
            _exit(125);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
