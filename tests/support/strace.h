// strace for the tests: where it is, its presence check, the parser of its write trace and its fault injection.
#ifndef TAVO_TESTS_STRACE_H
#define TAVO_TESTS_STRACE_H

#include <cstddef>
#include <string>
#include <vector>

// Where the tests find strace (Debian's package, which scripts/setup installs).
extern const char strace_path[];

// "" when strace is there, else the reason a test that needs it fails with.
std::string strace_missing();

// One write(2) of a traced run: its descriptor, the count it returned, and
// whether it returned none: it failed ("= -1 EIO", say), and so moved no
// bytes, or the process ended inside it ("= ?"). The count is then 0.
struct TracedWrite {
    int fd;
    std::size_t size;
    bool failed;
};

// The writes that a trace of strace's (-e trace=write -s 0) records, in their
// order, failed ones too, so that the n-th is the one that strace's
// inject=...:when=n counts as n; the lines of other calls are skipped. The
// trace is of one process (no -f), whose calls strace never splits into an
// "<unfinished ...>" line and a "<... write resumed>" one.
std::vector<TracedWrite> traced_writes(const std::string& trace);

// Attaches strace to the calling process with the given injections, each the
// value of one "-e inject=" (for example "write:error=ENOSPC:when=2+"),
// limited to the system calls on the file at path (its full path, symbolic
// links resolved; counted by when= from the attach on), and returns once they
// are in force. Meant for the body of run_in_child: strace ends with the
// process. When strace cannot attach, the process ends with status 125 and a
// line on its standard error.
void fail_system_calls(const std::string& path, const std::vector<std::string>& injections);

#endif
