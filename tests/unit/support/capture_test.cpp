// The children that the capture support starts: the descriptors they are given and no other, and where their
// streams go.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/at_once.h"
#include "support/capture.h"
#include "support/temp_folder.h"

namespace {

// Prints the descriptors it was started with, one a line.
const std::string open_descriptors = OPEN_DESCRIPTORS;

// Descriptor numbers as open_descriptors prints them.
std::string listed(const std::vector<int>& fds) {
    std::string text;
    for (int fd : fds) text += std::to_string(fd) + "\n";
    return text;
}

// True when descriptor is open on a file within the folder (its full path).
bool is_within(int fd, const std::string& folder) {
    char target[4096];
    const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
    return n > 0 && std::string(target, static_cast<std::size_t>(n)).rfind(folder + "/", 0) == 0;
}

// The descriptors above 2 of this process that an exec would pass on and that
// are open on files within the folder, in increasing order ({-1} when they
// cannot be listed).
std::vector<int> passed_on_at_exec(const std::string& folder) {
    DIR* listing = opendir("/proc/self/fd");
    if (!listing) return {-1};
    std::vector<int> fds;
    for (dirent* e; (e = readdir(listing)) != nullptr;) {
        const int fd = std::atoi(e->d_name);
        if (e->d_name[0] != '.' && fd > 2 && fd != dirfd(listing) && (fcntl(fd, F_GETFD) & FD_CLOEXEC) == 0 &&
            is_within(fd, folder))
            fds.push_back(fd);
    }
    closedir(listing);
    std::sort(fds.begin(), fds.end());
    return fds;
}

// A pipe of the test's, closed at the end of the scope.
struct Pipe {
    int ends[2] = {-1, -1};
    Pipe() {
        if (pipe2(ends, O_CLOEXEC) != 0) ends[0] = ends[1] = -1;
    }
    ~Pipe() {
        for (int fd : ends)
            if (fd >= 0) close(fd);
    }
};

TEST(CommandDescriptors, AreTheStandardOnesAndThoseKept) {
    // Open across an exec, as a descriptor that the test process inherited is.
    const int inherited = open("/dev/null", O_RDONLY);
    ASSERT_GT(inherited, 2);
    const Pipe pipe;
    ASSERT_GT(pipe.ends[0], inherited);
    ASSERT_GT(pipe.ends[1], pipe.ends[0]);
    const struct {
        const char* what;
        ChildOptions options;
        std::vector<int> expected;
    } cases[] = {
        {"nothing kept", ChildOptions(), {0, 1, 2}},
        {"one end of a pipe kept", ChildOptions().keeping({pipe.ends[0]}), {0, 1, 2, pipe.ends[0]}},
        // The descriptors on either side of it are closed.
        {"the later end kept", ChildOptions().keeping({pipe.ends[1]}), {0, 1, 2, pipe.ends[1]}},
        {"both ends kept, in any order", ChildOptions().keeping({pipe.ends[1], inherited, pipe.ends[0]}),
         {0, 1, 2, inherited, pipe.ends[0], pipe.ends[1]}},
        // The listing takes the lowest free descriptor, 0, and leaves itself out.
        {"standard input closed", ChildOptions().closing({0}), {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ChildResult r = run_command({open_descriptors}, c.options);
        ASSERT_TRUE(r.exited) << "ended by signal " << r.status;
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, listed(c.expected));
        EXPECT_EQ(r.err, "");
    }
    close(inherited);
}

TEST(CommandDescriptors, AStreamOnADescriptorOfTheTestLeavesNoOtherNumberOpen) {
    const Pipe pipe;
    ASSERT_GE(pipe.ends[1], 0);
    const ChildResult r = run_command({open_descriptors}, ChildOptions().stdout_to(ToDescriptor{pipe.ends[1]}));
    ASSERT_TRUE(r.exited) << "ended by signal " << r.status;
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    char text[64] = {};
    ASSERT_GT(read(pipe.ends[0], text, sizeof text - 1), 0);
    EXPECT_EQ(std::string(text), listed({0, 1, 2}));
}

// Cases of a test run on threads: a child forked while its siblings' are
// being set up gets nothing of theirs.
TEST(CommandDescriptors, NoneOfASiblingStartedAtOnce) {
    std::vector<ChildResult> runs(48);
    for_each_at_once(runs.size(), 8, [&](std::size_t i) { runs[i] = run_command({open_descriptors}); });
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].status, 0) << "run " << i;
        EXPECT_EQ(runs[i].out, listed({0, 1, 2})) << "run " << i;
    }
}

// A body runs the test's own code and keeps the test's descriptors, but
// neither its own capture files nor its siblings' would pass an exec there.
// The capture files are the unnamed files under the temporary root: only
// those are looked for, as the sanitizers' run-time makes a pipe without
// close-on-exec for an instant (its probe of memory), which a sibling's
// fork can copy. What the test itself was given there stays.
TEST(BodyDescriptors, NoCaptureFileWouldReachAnExec) {
    const std::string root = std::filesystem::canonical(temp_root()).string();
    const std::vector<int> before = passed_on_at_exec(root);
    // The check sees a capture file that would reach an exec.
    const ChildResult seen = run_in_child([&] {
        const int fd = temp_file_descriptor();
        const bool kept = fd >= 0 && fcntl(fd, F_SETFD, 0) == 0;
        std::vector<int> expected = before;
        expected.push_back(fd);
        std::sort(expected.begin(), expected.end());
        std::fputs(kept && passed_on_at_exec(root) == expected ? "seen\n" : "unseen\n", stdout);
    });
    EXPECT_EQ(seen.out, "seen\n");
    std::vector<ChildResult> runs(48);
    for_each_at_once(runs.size(), 8, [&](std::size_t i) {
        runs[i] = run_in_child([&] { std::fputs(listed(passed_on_at_exec(root)).c_str(), stdout); });
    });
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].status, 0) << "run " << i;
        EXPECT_EQ(runs[i].out, listed(before)) << "run " << i;
    }
}

// The folder a command runs in, and a stream sent to a path: the file holds
// what the result holds.
TEST(CommandStreams, GoWhereTheOptionsSay) {
    const TempFolder folder;
    const std::string& dir = folder.path();
    const ChildResult in_dir = run_command({"/bin/pwd"}, in_folder(dir));
    EXPECT_EQ(in_dir.status, 0);
    EXPECT_EQ(in_dir.out, dir + "\n");
    const ChildResult to_files = run_command(
        {"/bin/sh", "-c", "echo out; echo err >&2"},
        in_folder(dir).stdout_to(ToPath{dir + "/out.txt"}).stderr_to(ToPath{dir + "/err.txt"}));
    EXPECT_EQ(to_files.status, 0);
    EXPECT_EQ(to_files.out, "out\n");
    EXPECT_EQ(to_files.err, "err\n");
    EXPECT_EQ(read_file(dir + "/out.txt"), "out\n");
    EXPECT_EQ(read_file(dir + "/err.txt"), "err\n");
}

TEST(CommandStreams, InputIsTheNullDeviceOrTheFileGiven) {
    const TempFolder folder;
    const std::string& dir = folder.path();
    // The input's own device and inode, as the command sees them on descriptor 0.
    const std::vector<std::string> identity = {"/bin/sh", "-c", "stat -L -c '%t:%T %i' /dev/stdin; cat"};
    const ChildResult by_default = run_command(identity);
    EXPECT_EQ(by_default.status, 0);
    EXPECT_EQ(by_default.out, run_command({"/bin/sh", "-c", "stat -c '%t:%T %i' /dev/null"}).out);
    ASSERT_TRUE(write_file(dir + "/in.txt", "given\n"));
    const ChildResult from_file = run_command({"/bin/cat"}, in_folder(dir).stdin_from(dir + "/in.txt"));
    EXPECT_EQ(from_file.status, 0);
    EXPECT_EQ(from_file.out, "given\n");
    const ChildResult body = run_in_child([] { std::fputs(std::fgetc(stdin) == 'g' ? "read\n" : "none\n", stdout); },
                                          ChildOptions().stdin_from(dir + "/in.txt"));
    EXPECT_EQ(body.out, "read\n");
    EXPECT_EQ(read_file(dir + "/in.txt"), "given\n");
}

}  // namespace
