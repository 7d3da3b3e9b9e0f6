// The I/O manager's locks on the files a run writes: refused when another process holds them, the run's own kept.
#include "Resource/io.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

// The character device that the stream is open on, as "major:minor", or
// what else it is.
std::string device_of(std::FILE* stream) {
    struct stat info;
    if (!stream || fstat(fileno(stream), &info) != 0) return "no stream";
    if (!S_ISCHR(info.st_mode)) return "no device";
    return std::to_string(major(info.st_rdev)) + ":" + std::to_string(minor(info.st_rdev));
}

// Only a regular file is locked: a device is every run's (/dev/null), and it
// is written under two names, and as the standard output, while another
// process holds a lock on it. The names are links in the test's folder, so
// that nothing is made beside the device.
TEST_F(IoLock, ADeviceIsNeitherLockedNorRefused) {
    LockHolder other("/dev/null");
    ASSERT_TRUE(other.holding());
    std::FILE* null = std::fopen("/dev/null", "w");
    ASSERT_NE(null, nullptr);
    const std::string device = device_of(null);
    std::fclose(null);
    std::filesystem::create_symlink("/dev/null", path("null.out"));
    std::filesystem::create_symlink("/dev/null", path("void.out"));
    ChildResult r = in_dir(
        [] {
            std::FILE* s = nullptr;
            std::FILE* t = nullptr;
            const int write_mode = io(OPEN_WRITE, &s, "null");
            const int append_mode = io(OPEN_APPEND, &t, "void");
            const std::string first = std::to_string(write_mode) + " " + device_of(s) + "\n";
            const std::string second = std::to_string(append_mode) + " " + device_of(t) + "\n";
            io(CLOSE, &t, "void");
            io(CLOSE, &s, "null");
            const std::string third = std::to_string(io(CREATE, &s, "./null.out")) + " " + device_of(stdout) + "\n";
            std::fputs((first + second + third).c_str(), stderr);
        },
        ToPath{"/dev/null"});
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "4 " + device + "\n6 " + device + "\n10 " + device + "\n");
    EXPECT_TRUE(std::filesystem::is_symlink(path("null.out")));
    EXPECT_TRUE(std::filesystem::is_symlink(path("void.out")));
}

// A file the run writes by name that is already written under another name,
// or that is the run's standard output, error or input: the run ends before
// the file is truncated, whichever write-side command opens it.
struct SameFileCase {
    const char* label;
    const char* first;   // the name the run writes first, or "stdout", "stderr", "stdin"
    const char* second;  // the other name of the same file, opened for writing
    enum class Via { path, hard_link, symbolic_link } via;  // how second comes to name the file
    unsigned int command = OPEN_WRITE;  // the open of second
};

void PrintTo(const SameFileCase& c, std::ostream* os) { *os << c.label; }

class IoLockSameFile : public IoLock, public ::testing::WithParamInterface<SameFileCase> {};

TEST_P(IoLockSameFile, EndsTheRunBeforeTheFileIsTouched) {
    const SameFileCase& c = GetParam();
    const std::string content = "what the run wrote first\n";
    const std::string first = c.first;
    const bool stream = first == "stdout" || first == "stderr" || first == "stdin";
    const std::string file = stream ? "stream.out" : first;
    ASSERT_TRUE(write_file(path(file), stream ? content : ""));
    if (c.via == SameFileCase::Via::hard_link) std::filesystem::create_hard_link(path(file), path(c.second));
    if (c.via == SameFileCase::Via::symbolic_link) std::filesystem::create_symlink(file, path(c.second));
    ChildResult r = in_dir([&] {
        std::FILE* s = nullptr;
        if (first == "stdin") {
            const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 || dup2(fd, STDIN_FILENO) < 0) _exit(99);
        } else if (stream) {
            const int fd = open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            if (fd < 0 || dup2(fd, first == "stdout" ? STDOUT_FILENO : STDERR_FILENO) < 0) _exit(99);
        } else {
            io(OPEN_WRITE, &s, c.first, "lodric");
            std::fputs(content.c_str(), s);
            io(CLOSE, &s, c.first, "lodric");
        }
        io(OPEN_APPEND, &s, "other", "fft");  // a file of its own besides
        io(CLOSE, &s, "other", "fft");
        io(c.command, &s, c.second, "histoval");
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

using Via = SameFileCase::Via;

INSTANTIATE_TEST_SUITE_P(
    Table, IoLockSameFile,
    ::testing::Values(SameFileCase{"AnotherPath", "own.out", "./own.out", Via::path},
                      SameFileCase{"AHardLink", "own.out", "link.out", Via::hard_link},
                      SameFileCase{"ASymbolicLink", "own.out", "link.out", Via::symbolic_link},
                      SameFileCase{"AHardLinkWrittenBinary", "own.out", "link.out", Via::hard_link, OPEN_WRITE_BINARY},
                      SameFileCase{"AHardLinkAppended", "own.out", "link.out", Via::hard_link, OPEN_APPEND},
                      SameFileCase{"ASymbolicLinkAppendedBinary", "own.out", "link.out", Via::symbolic_link,
                                   OPEN_APPEND_BINARY},
                      SameFileCase{"AnotherPathCreated", "own.out", "./own.out", Via::path, CREATE},
                      SameFileCase{"TheStandardOutput", "stdout", "stream.out", Via::path},
                      SameFileCase{"TheStandardOutputByALink", "stdout", "link.out", Via::hard_link},
                      SameFileCase{"TheStandardOutputAppended", "stdout", "stream.out", Via::path, OPEN_APPEND},
                      SameFileCase{"TheStandardError", "stderr", "link.out", Via::symbolic_link},
                      SameFileCase{"TheStandardErrorCreated", "stderr", "stream.out", Via::path, CREATE},
                      SameFileCase{"TheStandardInput", "stdin", "stream.out", Via::path},
                      SameFileCase{"TheStandardInputByALink", "stdin", "link.out", Via::symbolic_link},
                      SameFileCase{"TheStandardInputWrittenBinary", "stdin", "link.out", Via::hard_link,
                                   OPEN_WRITE_BINARY},
                      SameFileCase{"TheStandardInputAppendedBinary", "stdin", "stream.out", Via::path,
                                   OPEN_APPEND_BINARY}),
    [](const ::testing::TestParamInfo<SameFileCase>& info) { return std::string(info.param.label); });

// The input's own device, /dev/stdin, is a link to the file that is the
// standard input: a result name linked to it is refused as that file is.
TEST_F(IoLock, AResultLinkedToTheInputDeviceIsTheStandardInput) {
    const std::string content = "precious\n";
    ASSERT_TRUE(write_file(path("precious.txt"), content));
    std::filesystem::create_symlink("/dev/stdin", path("log.out"));
    ChildResult r = run_in_child(
        [] {
            std::FILE* s = nullptr;
            io(OPEN_APPEND, &s, "log", "log file");
            say("not reached");
        },
        in_folder(dir).stdin_from(path("precious.txt")));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, refusal("log file", " I/O file <log.out> is the same file as <stdin>\n"));
    EXPECT_EQ(read_file(path("precious.txt")), content);
    // Another input runs as before.
    ASSERT_TRUE(write_file(path("other.txt"), "other\n"));
    std::filesystem::remove(path("log.out"));
    r = run_in_child(
        [] {
            std::FILE* s = nullptr;
            say(std::to_string(io(OPEN_WRITE, &s, "log", "log file")));
            io(CLOSE, &s, "log", "log file");
        },
        in_folder(dir).stdin_from(path("other.txt")));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "4\n");
}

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

// A file system that gives no lock: the run still knows every file it writes,
// and a second name of one is refused as with locks.
TEST_F(IoLock, WithoutLocksTheSameFileIsStillRefused) {
    const std::string file = path("n.out");
    ASSERT_TRUE(write_file(file, ""));
    std::filesystem::create_symlink("n.out", path("link.out"));
    ChildResult r = in_dir([&] {
        fail_system_calls(file, {"flock:error=ENOLCK"});
        std::FILE* s = nullptr;
        io(OPEN_WRITE, &s, "n", "lodric");
        std::fputs("written\n", s);
        io(CLOSE, &s, "n", "lodric");
        say(lock_state("n.out"));
        io(OPEN_APPEND, &s, "n", "lodric");  // the run's own reopening goes on
        io(CLOSE, &s, "n", "lodric");
        io(OPEN_WRITE, &s, "link", "fft");
        say("not reached");
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "free\n");
    EXPECT_EQ(r.err, refusal("fft", " I/O file <link.out> is the same file as <n.out>\n"));
    EXPECT_EQ(read_file(file), "written\n");
}

// A file opened for reading that the run writes under another name has been
// written over: the read is refused with the name it is written under. Read
// under the name it was written under, it is the run's own result.
struct ReadBackCase {
    const char* label;
    const char* read;  // the name read, another name of log.out
    SameFileCase::Via via;
    unsigned int command;
};

void PrintTo(const ReadBackCase& c, std::ostream* os) { *os << c.label; }

class IoLockReadBack : public IoLock, public ::testing::WithParamInterface<ReadBackCase> {};

TEST_P(IoLockReadBack, UnderAnotherNameIsRefused) {
    const ReadBackCase& c = GetParam();
    if (c.via == Via::hard_link || c.via == Via::symbolic_link) {
        ASSERT_TRUE(write_file(path("log.out"), "input\n"));
        if (c.via == Via::hard_link) std::filesystem::create_hard_link(path("log.out"), path(c.read));
        if (c.via == Via::symbolic_link) std::filesystem::create_symlink("log.out", path(c.read));
    }
    ChildResult r = in_dir([&] {
        std::FILE* s = nullptr;
        io(OPEN_WRITE, &s, "log", "log file");
        std::fputs("log\n", s);
        io(CLOSE, &s, "log", "log file");
        io(OPEN_READ, &s, "log", "join");  // its own name: read as written
        say(std::string(1, static_cast<char>(std::fgetc(s))));
        io(CLOSE, &s, "log", "join");
        io(c.command, &s, c.read, "dpwl");
        say("not reached");
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "l\n");
    EXPECT_EQ(r.err, refusal("dpwl", std::string(" I/O file <") + c.read + "> is the same file as <log.out>\n"));
    EXPECT_EQ(read_file(path("log.out")), "log\n");
}

INSTANTIATE_TEST_SUITE_P(
    Table, IoLockReadBack,
    ::testing::Values(ReadBackCase{"AHardLink", "in.out", Via::hard_link, OPEN_READ},
                      ReadBackCase{"ASymbolicLink", "in.out", Via::symbolic_link, OPEN_READ},
                      ReadBackCase{"AnotherPathBinary", "./log.out", Via::path, OPEN_READ_BINARY},
                      ReadBackCase{"ASymbolicLinkBinary", "in.out", Via::symbolic_link, OPEN_READ_BINARY}),
    [](const ::testing::TestParamInfo<ReadBackCase>& info) { return std::string(info.param.label); });

// Inputs that are none of the run's results are read as before, once it
// writes files of its own: another file, the standard input by name, a device.
TEST_F(IoLock, OtherInputsAreReadBesideTheRunsResults) {
    ASSERT_TRUE(write_file(path("in.out"), "i"));
    std::filesystem::create_symlink("/dev/null", path("null.out"));
    ChildResult r = in_dir([] {
        std::FILE* s = nullptr;
        io(OPEN_WRITE, &s, "log", "log file");
        std::FILE* t = nullptr;
        const int mode = io(OPEN_READ, &t, "in");
        say(std::to_string(mode) + " " + std::string(1, static_cast<char>(std::fgetc(t))));
        io(CLOSE, &t, "in");
        say(std::to_string(io(OPEN_READ, &t, "stdin")));
        say(std::to_string(io(OPEN_READ_BINARY, &t, "null")));
        io(CLOSE, &t, "null");
        io(CLOSE, &s, "log", "log file");
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "2 i\n2\n3\n");
}

// Two file systems number their files apart: the first file of each of two
// fresh tmpfs has the same inode number, and they are two files, written by
// a normal run. The mounts live in a mount namespace of the child's own
// (with a user namespace of its own where the test is not root).
TEST_F(IoLock, FilesOfOneInodeNumberOnTwoFileSystemsAreTwoFiles) {
    for (const char* sub : {"a", "b"}) std::filesystem::create_directory(path(sub));
    constexpr int refused = 77;  // the child's status where the mounts cannot be made
    ChildResult r = in_dir([] {
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        if (unshare(CLONE_NEWNS) != 0) {
            // A user may have a mount namespace within a user namespace of its own, mapped to itself.
            if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(refused);
            const std::string uid_map = std::to_string(uid) + " " + std::to_string(uid) + " 1\n";
            const std::string gid_map = std::to_string(gid) + " " + std::to_string(gid) + " 1\n";
            if (!write_file("/proc/self/uid_map", uid_map) || !write_file("/proc/self/setgroups", "deny\n") ||
                !write_file("/proc/self/gid_map", gid_map))
                _exit(refused);
        }
        // Nothing of the mounts reaches the test's namespace.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(refused);
        for (const char* sub : {"a", "b"})
            if (mount("tmpfs", sub, "tmpfs", 0, "size=64k") != 0) _exit(refused);
        struct stat a, b;
        std::FILE* s = nullptr;
        io(OPEN_WRITE, &s, "a/x", "fft");
        std::fputs("a\n", s);
        io(OPEN_WRITE, &s, "b/x", "histoval");
        std::fputs("b\n", s);
        io(CLOSE, &s, "b/x", "histoval");
        io(CLOSE, &s, "a/x", "fft");
        if (stat("a/x.out", &a) != 0 || stat("b/x.out", &b) != 0) _exit(98);
        say(std::string(a.st_ino == b.st_ino ? "one inode number" : "two inode numbers") + ", " +
            (a.st_dev == b.st_dev ? "one device" : "two devices"));
        say(read_file("a/x.out") + read_file("b/x.out") + lock_state("a/x.out") + " " + lock_state("b/x.out"));
    });
    if (r.exited && r.status == refused) GTEST_SKIP() << "no tmpfs can be mounted in a namespace of the test's";
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "one inode number, two devices\na\nb\nlocked locked\n");
}

// The lock table holds as many files as the registry has entries, one more
// than a run can register: only a run that goes on after its purge fills it.
// The file after the last it holds is written unlocked, unknown to the table.
TEST_F(IoLock, AFullTableLeavesTheNextFileUnlocked) {
    ChildResult r = in_dir([] {
        std::FILE* s = nullptr;
        for (int i = 1; i <= 62; ++i) io(CREATE, &s, ("f" + std::to_string(i)).c_str());
        io_manager(FREE, nullptr, nullptr, nullptr, "end");  // the purge keeps the locks
        for (int i = 63; i <= 64; ++i) {
            const std::string name = "f" + std::to_string(i);
            io(OPEN_WRITE, &s, name.c_str());
            std::fputs(name.c_str(), s);
            io(CLOSE, &s, name.c_str());
        }
        say(lock_state("f1.out") + " " + lock_state("f62.out") + " " + lock_state("f63.out") + " " +
            lock_state("f64.out"));
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "locked locked locked free\n");
    EXPECT_EQ(read_file(path("f63.out")) + read_file(path("f64.out")), "f63f64");
}

}  // namespace
