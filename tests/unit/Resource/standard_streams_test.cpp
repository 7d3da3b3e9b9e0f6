// The start-up check of the standard descriptors, over every set of them closed, each in a child process.
#include "Resource/standard_streams.h"

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/capture.h"
#include "support/temp_folder.h"

namespace {

// The lowest free descriptor.
int lowest_free() {
    int fd = open("/dev/null", O_RDONLY);
    close(fd);
    return fd;
}

// What descriptor fd is: "closed", "null" (/dev/null, read-only), "file" or "other".
std::string kind_of(int fd) {
    struct stat s, null;
    if (fstat(fd, &s) != 0) return "closed";
    if (stat("/dev/null", &null) == 0 && s.st_rdev == null.st_rdev && S_ISCHR(s.st_mode))
        return (fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY ? "null" : "other";
    return S_ISREG(s.st_mode) ? "file" : "other";
}

struct ClosedCase {
    const char* name;
    std::vector<int> closed;
    const char* found;  // the check's result, then the three descriptors after it
    int lowest_free;    // after it: 1 or 2, or 3 for the first beyond the standard ones
};

void PrintTo(const ClosedCase& c, std::ostream* os) { *os << c.name; }

class HoldStandardStreams : public ::testing::TestWithParam<ClosedCase> {};

TEST_P(HoldStandardStreams, HoldsInputOnDevNullAndLeavesAClosedOutputFree) {
    const ClosedCase c = GetParam();
    ChildResult r = run_in_child([&] {
        // The three on a file of their own, so that a /dev/null on 0 is the check's; the report goes beyond them.
        std::FILE* file = temp_stream();
        int report = fcntl(1, F_DUPFD, 20);
        if (!file || report < 0) _exit(3);
        for (int fd = 0; fd < 3; ++fd) dup2(fileno(file), fd);
        const int beyond = lowest_free();
        for (int fd : c.closed) close(fd);
        const StandardStreams s = hold_standard_streams();
        const int after = lowest_free();
        dprintf(report, "output %s, error %s: %s %s %s, lowest free %d", s.output_open ? "open" : "closed",
                s.error_open ? "open" : "closed", kind_of(0).c_str(), kind_of(1).c_str(), kind_of(2).c_str(),
                after == beyond ? 3 : after);
        _exit(0);
    });
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string(c.found) + ", lowest free " + std::to_string(c.lowest_free));
}

INSTANTIATE_TEST_SUITE_P(
    EverySet, HoldStandardStreams,
    ::testing::Values(ClosedCase{"None", {}, "output open, error open: file file file", 3},
                      ClosedCase{"Input", {0}, "output open, error open: null file file", 3},
                      ClosedCase{"Output", {1}, "output closed, error open: file closed file", 1},
                      ClosedCase{"Error", {2}, "output open, error closed: file file closed", 2},
                      ClosedCase{"InputOutput", {0, 1}, "output closed, error open: null closed file", 1},
                      ClosedCase{"InputError", {0, 2}, "output open, error closed: null file closed", 2},
                      ClosedCase{"OutputError", {1, 2}, "output closed, error closed: file closed closed", 1},
                      ClosedCase{"All", {0, 1, 2}, "output closed, error closed: null closed closed", 1}),
    [](const ::testing::TestParamInfo<ClosedCase>& info) { return std::string(info.param.name); });

TEST(DescriptorIsOpen, TellsOpenFromClosed) {
    ChildResult r = run_in_child([] {
        int fd = open("/dev/null", O_RDONLY);
        std::printf("%d", descriptor_is_open(fd));
        close(fd);
        std::printf(" %d %d %d", descriptor_is_open(fd), descriptor_is_open(-1), descriptor_is_open(2));
    });
    EXPECT_EQ(r.out, "1 0 0 1");
}

}  // namespace
