// The I/O manager's locks on the files a run writes: refused when another process holds them, the run's own kept.
#include "Resource/io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "io_fixture.h"
#include "support/capture.h"
#include "support/strace.h"

using namespace io_test;

namespace {

int io(unsigned int command, std::FILE** stream, const char* name, const char* owner = "fft") {
    return io_manager(command, stream, name, ".out", owner);
}

// Whether a descriptor of its own could take the file's exclusive lock now:
// "free", "locked", or "missing". A lock of this very process counts as
// locked, as the locks belong to open file descriptions.
std::string lock_state(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "missing";
    const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return locked ? "locked" : "free";
}

// Another process that holds the file's exclusive lock, as another run
// would, from its construction (once the lock is taken) to its destruction.
class LockHolder {
public:
    explicit LockHolder(const std::string& path) {
        int ready[2], release[2];
        if (pipe2(ready, O_CLOEXEC) != 0 || pipe2(release, O_CLOEXEC) != 0) return;
        std::fflush(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(release[1]);
            const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            const char taken = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
            if (write(ready[1], &taken, 1) != 1) _exit(2);
            char c;
            while (read(release[0], &c, 1) < 0 && errno == EINTR) {
            }
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        release_ = release[1];
        char taken = 'n';
        holding_ = read(ready[0], &taken, 1) == 1 && taken == 'y';
        close(ready[0]);
    }
    ~LockHolder() {
        if (release_ >= 0) close(release_);  // the holder reads the end of the pipe
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    bool holding() const { return holding_; }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool holding_ = false;
};

class IoLock : public InScratchFolder {
protected:
    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
        return names;
    }
};

// A write-side request on a file that another process holds, made by a run
// that holds none yet or a file of its own on the same file system.
struct HeldCase {
    const char* label;
    unsigned int command;
    const char* owner;
    bool own_file_first = false;
};

void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.label; }

class IoLockRefusal : public IoLock, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(IoLockRefusal, EndsTheRunBeforeTheFileIsTouched) {
    const HeldCase& c = GetParam();
    const std::string content = "rows of the other run\n";
    ASSERT_TRUE(write_file(path("held.out"), content));
    LockHolder other(path("held.out"));
    ASSERT_TRUE(other.holding());
    ChildResult r = in_dir([&] {
        std::FILE* s = nullptr;
        if (c.own_file_first) {
            io(OPEN_WRITE, &s, "own");
            io(CLOSE, &s, "own");
        }
        io(c.command, &s, "held", c.owner);
        say("not reached");
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, refusal(c.owner, " I/O file <held.out> is in use by another run\n"));
    EXPECT_EQ(read_file(path("held.out")), content);
    const std::set<std::string> made =
        c.own_file_first ? std::set<std::string>{"held.out", "own.out"} : std::set<std::string>{"held.out"};
    EXPECT_EQ(files(), made);
}

INSTANTIATE_TEST_SUITE_P(WriteSide, IoLockRefusal,
                         ::testing::Values(HeldCase{"Write", OPEN_WRITE, "lodric"},
                                           HeldCase{"WriteBinary", OPEN_WRITE_BINARY, "fft"},
                                           HeldCase{"Append", OPEN_APPEND, "log file"},
                                           HeldCase{"AppendBinary", OPEN_APPEND_BINARY, "histoval"},
                                           HeldCase{"Create", CREATE, "join"},
                                           HeldCase{"WriteAfterOwnFile", OPEN_WRITE, "lodric", true},
                                           HeldCase{"AppendAfterOwnFile", OPEN_APPEND, "log file", true}),
                         [](const ::testing::TestParamInfo<HeldCase>& info) { return info.param.label; });

TEST_F(IoLock, AFileAnotherProcessHoldsIsStillRead) {
    ASSERT_TRUE(write_file(path("held.out"), "x\n"));
    LockHolder other(path("held.out"));
    ASSERT_TRUE(other.holding());
    ChildResult r = in_dir([] {
        std::FILE* s = nullptr;
        const int mode = io(OPEN_READ, &s, "held");
        say(std::to_string(mode) + " " + std::string(1, static_cast<char>(std::fgetc(s))));
        io(CLOSE, &s, "held");
        say(std::to_string(io(OPEN_READ_BINARY, &s, "held")));
        io(CLOSE, &s, "held");
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "2 x\n3\n");
}

TEST_F(IoLock, EveryWriteSideOpenLocksTheFileUntilTheProcessEnds) {
    ChildResult r = in_dir([] {
        std::FILE* s = nullptr;
        const unsigned int commands[] = {OPEN_WRITE, OPEN_WRITE_BINARY, OPEN_APPEND, OPEN_APPEND_BINARY, CREATE};
        const char* const names[] = {"w", "wb", "a", "ab", "c"};
        for (int i = 0; i < 5; ++i) {
            io(commands[i], &s, names[i]);
            if (commands[i] != CREATE) io(CLOSE, &s, names[i]);
            say(std::string(names[i]) + " " + lock_state(std::string(names[i]) + ".out"));
        }
        io(OPEN_READ, &s, "w");
        io(CLOSE, &s, "w");
        io(OPEN_WRITE, &s, "stdout");  // a process stream is never locked
        io(CLOSE, &s, "stdout");
        io_manager(FREE, nullptr, nullptr, nullptr, "end");  // the purge keeps the locks
        say(std::to_string(io_registry_count()) + " " + lock_state("w.out") + " " + lock_state("c.out"));
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "w locked\nwb locked\na locked\nab locked\nc locked\n0 locked locked\n");
    // The kernel dropped them with the process, and no file was added for them.
    for (const char* name : {"w.out", "wb.out", "a.out", "ab.out", "c.out"})
        EXPECT_EQ(lock_state(path(name)), "free") << name;
    EXPECT_EQ(files(), (std::set<std::string>{"w.out", "wb.out", "a.out", "ab.out", "c.out"}));
}

TEST_F(IoLock, TheRunsOwnReopeningsAreNotRefused) {
    ChildResult r = in_dir([] {
        std::FILE* s = nullptr;
        io(CREATE, &s, "own");
        say(std::to_string(io(OPEN_WRITE, &s, "own")));
        std::fputs("1", s);
        io(CLOSE, &s, "own");
        say(std::to_string(io(OPEN_APPEND, &s, "own")));
        std::fputs("2", s);
        io(CLOSE, &s, "own");
        say(std::to_string(io(OPEN_WRITE_BINARY, &s, "own")));
        std::fputs("4", s);
        io(CLOSE, &s, "own");
        say(lock_state("own.out"));
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "4\n6\n5\nlocked\n");
    EXPECT_EQ(read_file(path("own.out")), "4");
}

// Only a regular file is locked: a device is every run's (/dev/null), and it
// is written under two names, and as the standard output, while another
// process holds a lock on it.
TEST_F(IoLock, ADeviceIsNeitherLockedNorRefused) {
    LockHolder other("/dev/null");
    ASSERT_TRUE(other.holding());
    std::filesystem::create_symlink("/dev/null", path("null.out"));
    ChildResult r = in_dir([] {
        if (dup2(open("/dev/null", O_WRONLY | O_CLOEXEC), STDOUT_FILENO) < 0) _exit(99);
        std::FILE* s = nullptr;
        say(std::to_string(io(OPEN_WRITE, &s, "null")));
        say(std::to_string(io(OPEN_APPEND, &s, "/dev/null")));
        io(CLOSE, &s, "/dev/null");
        io(CLOSE, &s, "null");
        std::fputs(std::to_string(io(CREATE, &s, "/dev/null")).c_str(), stderr);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "10");
}

// A file the run writes by name that is already written under another name,
// or that is the run's standard output or error: the run ends before the file
// is truncated.
struct SameFileCase {
    const char* label;
    const char* first;   // the name the run writes first, or "stdout", "stderr"
    const char* second;  // the other name of the same file, opened for writing
    enum class Via { path, hard_link, symbolic_link } via;  // how second comes to name the file
};

void PrintTo(const SameFileCase& c, std::ostream* os) { *os << c.label; }

class IoLockSameFile : public IoLock, public ::testing::WithParamInterface<SameFileCase> {};

TEST_P(IoLockSameFile, EndsTheRunBeforeTheFileIsTouched) {
    const SameFileCase& c = GetParam();
    const std::string content = "what the run wrote first\n";
    const std::string first = c.first;
    const bool stream = first == "stdout" || first == "stderr";
    const std::string file = stream ? "stream.out" : first;
    ASSERT_TRUE(write_file(path(file), stream ? content : ""));
    if (c.via == SameFileCase::Via::hard_link) std::filesystem::create_hard_link(path(file), path(c.second));
    if (c.via == SameFileCase::Via::symbolic_link) std::filesystem::create_symlink(file, path(c.second));
    ChildResult r = in_dir([&] {
        std::FILE* s = nullptr;
        if (stream) {
            const int fd = open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            if (fd < 0 || dup2(fd, first == "stdout" ? STDOUT_FILENO : STDERR_FILENO) < 0) _exit(99);
        } else {
            io(OPEN_WRITE, &s, c.first, "lodric");
            std::fputs(content.c_str(), s);
            io(CLOSE, &s, c.first, "lodric");
        }
        io(OPEN_APPEND, &s, "other", "fft");  // a file of its own besides
        io(CLOSE, &s, "other", "fft");
        io(OPEN_WRITE, &s, c.second, "histoval");
        say("not reached");
    });
    const std::string block =
        refusal("histoval", std::string(" I/O file <") + c.second + "> is the same file as <" + c.first + ">\n");
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    if (first == "stderr") {
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(read_file(path(file)), content + block);
    } else {
        EXPECT_EQ(r.err, block);
        EXPECT_EQ(read_file(path(file)), content);
    }
    EXPECT_EQ(r.out, "");
    // The kernel dropped the run's lock on the file with the process.
    EXPECT_EQ(lock_state(path(file)), "free");
}

INSTANTIATE_TEST_SUITE_P(
    Table, IoLockSameFile,
    ::testing::Values(SameFileCase{"AnotherPath", "own.out", "./own.out", SameFileCase::Via::path},
                      SameFileCase{"AHardLink", "own.out", "link.out", SameFileCase::Via::hard_link},
                      SameFileCase{"ASymbolicLink", "own.out", "link.out", SameFileCase::Via::symbolic_link},
                      SameFileCase{"TheStandardOutput", "stdout", "stream.out", SameFileCase::Via::path},
                      SameFileCase{"TheStandardOutputByALink", "stdout", "link.out", SameFileCase::Via::hard_link},
                      SameFileCase{"TheStandardError", "stderr", "link.out", SameFileCase::Via::symbolic_link}),
    [](const ::testing::TestParamInfo<SameFileCase>& info) { return std::string(info.param.label); });

TEST_F(IoLock, AFileMadeAgainAfterItsDeleteIsLockedAgain) {
    ChildResult r = in_dir([] {
        std::FILE* s = nullptr;
        io(OPEN_WRITE, &s, "d");
        io(CLOSE, &s, "d");
        int result = io(DELETE, &s, "d");
        say(std::to_string(result) + " " + lock_state("d.out"));
        result = io(OPEN_WRITE, &s, "d");
        say(std::to_string(result) + " " + lock_state("d.out"));
        std::fputs("again", s);
        io(CLOSE, &s, "d");
        io(DELETE, &s, "d");
        result = io(CREATE, &s, "d");
        say(std::to_string(result) + " " + lock_state("d.out"));
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "13 missing\n4 locked\n10 locked\n");
    EXPECT_EQ(read_file(path("d.out")), "");
}

TEST_F(IoLock, DeleteReleasesTheDeletedFilesLockOnly) {
    ChildResult r = in_dir([] {
        std::FILE* s = nullptr;
        for (const char* name : {"a", "b"}) {
            io(OPEN_WRITE, &s, name);
            io(CLOSE, &s, name);
        }
        io(DELETE, &s, "a");
        say(lock_state("a.out") + " " + lock_state("b.out"));
        io(OPEN_WRITE, &s, "a");
        io(CLOSE, &s, "a");
        say(lock_state("a.out") + " " + lock_state("b.out"));
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "missing locked\nlocked locked\n");
}

// A built name of the longest length is kept whole: the same name less its
// last character is another file, locked of its own.
TEST_F(IoLock, ANameOfTheFullLengthIsHeldWhole) {
    const std::string longest = "x." + std::string(253, 'n');
    const std::string shorter = longest.substr(0, longest.size() - 1);
    ASSERT_EQ(longest.size(), 255u);
    ChildResult r = in_dir([&] {
        std::FILE* s = nullptr;
        for (const std::string& name : {longest, shorter}) {
            io(OPEN_WRITE, &s, name.c_str());
            io(CLOSE, &s, name.c_str());
        }
        say(describe(0) + "\n" + describe(1));
        say(lock_state(longest) + " " + lock_state(shorter));
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, longest + " 1 0 1 closed\n" + shorter + " 1 0 1 closed\nlocked locked\n");
}

// A file system that gives no lock, or a lock's own open that fails, once:
// the run goes on as it would without locks, and tries again at the next open.
struct NoLockCase {
    const char* label;
    std::string injection;  // on the file, by its full path
    int status;
};

void PrintTo(const NoLockCase& c, std::ostream* os) { *os << c.label; }

class IoLockUnavailable : public IoLock, public ::testing::WithParamInterface<NoLockCase> {};

TEST_P(IoLockUnavailable, TheRunGoesOnAsWithoutLocks) {
    const NoLockCase& c = GetParam();
    const std::string file = path("n.out");
    ASSERT_TRUE(write_file(file, "old"));
    ChildResult r = in_dir([&] {
        fail_system_calls(file, {c.injection});
        std::FILE* s = nullptr;
        int mode = io(OPEN_WRITE, &s, file.c_str());
        std::fputs("1", s);
        io(CLOSE, &s, file.c_str());
        say(std::to_string(mode) + " " + lock_state(file));
        mode = io(OPEN_APPEND, &s, file.c_str());
        std::fputs("2", s);
        io(CLOSE, &s, file.c_str());
        say(std::to_string(mode) + " " + lock_state(file));
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, c.status);
    if (c.status == 0) {
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, "4 free\n6 locked\n");
        EXPECT_EQ(read_file(file), "12");
    } else {
        EXPECT_EQ(r.err, refusal("fft", " Unable to open I/O file <" + file + ">\n"));
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(read_file(file), "old");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, IoLockUnavailable,
    ::testing::Values(NoLockCase{"NoLocks", "flock:error=ENOLCK:when=1", 0},
                      NoLockCase{"NotSupported", "flock:error=EOPNOTSUPP:when=1", 0},
                      NoLockCase{"Invalid", "flock:error=EINVAL:when=1", 0},
                      // The first open of the file is the lock's; the stream's own open follows it.
                      NoLockCase{"LockOpenFails", "openat:error=EACCES:when=1", 0},
                      NoLockCase{"EveryOpenFails", "openat:error=EACCES", 1}),
    [](const ::testing::TestParamInfo<NoLockCase>& info) { return std::string(info.param.label); });

}  // namespace
