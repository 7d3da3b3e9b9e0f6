// The piece-wise-linear reader with the file faults linked in: a first pass that sees more lines than a table can
// index, and a file that grew between the two passes.
#include "User/pwl.h"

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "Resource/exit.h"
#include "Resource/keyword.h"
#include "support/capture.h"
#include "support/temp_folder.h"
#include "support/test_program.h"

namespace {

const std::string title0 = "\nTAVO Run Time Error:        (dpwl[0])\n";
const std::string trailer = "\n\n ****  ERROR detected \n\n";

// The reader's options: duser_pwl instance 0, mirrored or not.
struct Options {
    const char* functions[1] = {"duser_pwl"};
    const char* keywords[1] = {"symmetric"};
    int flags[4] = {};
    KeywordTable table{functions, 1, 4, keywords, 1, flags};
    explicit Options(bool symmetric) {
        flags[0] = symmetric;
        test_keyword_table = &table;
    }
    ~Options() { test_keyword_table = nullptr; }
};

// A table that was read is freed through the memory manager when the run
// ends, whatever the end: its guard bands then report any write past it.
void release_table_at_exit() {
    if (pwl_sources.times[0]) pwl_release(0);
}

// Checks and reads the file at path in a child, with the environment of the faults set there.
ChildResult read_in_child(const std::string& path, bool symmetric,
                          std::initializer_list<std::pair<const char*, std::string>> environment) {
    return run_in_child([&] {
        for (const auto& e : environment) setenv(e.first, e.second.c_str(), 1);
        if (tavo_atexit(release_table_at_exit) != 0) std::_Exit(125);
        Options options(symmetric);
        pwl_check_qualifiers(1, 0);
        pwl_read_data_file(path.c_str(), 1, 0);
    });
}

// A first pass that counts more data lines than the table's 32-bit count can
// index: two lines in the file, the rest added after its end.
struct TooManyCase {
    const char* name;
    bool symmetric;
    long long lines;
};

void PrintTo(const TooManyCase& c, std::ostream* os) { *os << c.name; }

class PwlReaderTooManyPoints : public ::testing::TestWithParam<TooManyCase> {};

TEST_P(PwlReaderTooManyPoints, AreRefusedAfterTheFirstPass) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a billion lines and more take minutes under the sanitizers";
#endif
    const TooManyCase& c = GetParam();
    const TempFolder folder;
    const std::string path = folder.path() + "/data.in";
    ASSERT_TRUE(write_file(path, "0 1\n1 2\n"));
    const ChildResult r = read_in_child(
        path, c.symmetric, {{"TAVO_EXTRA_LINES_FILE", path}, {"TAVO_EXTRA_LINES", std::to_string(c.lines - 2)}});
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, title0 + " Too many points in file <" + path + ">\n" + trailer);
}

INSTANTIATE_TEST_SUITE_P(Table, PwlReaderTooManyPoints,
                         ::testing::Values(
                             // 2^30 + 1 lines mirrored make 2^31 + 1 points.
                             TooManyCase{"Mirrored", true, (1LL << 30) + 1},
                             // 2^31 lines as read make 2^31 points, one more than a 32-bit count holds.
                             TooManyCase{"AsRead", false, 1LL << 31}),
                         [](const ::testing::TestParamInfo<TooManyCase>& info) { return std::string(info.param.name); });

TEST(PwlReaderFault, AFileThatGrewIsRefusedBeforeItsNewPointIsStored) {
    const TempFolder folder;
    const std::string& dir = folder.path();
    const std::string path = dir + "/data.in";
    // Points enough to pass the guard bands of the memory manager's blocks;
    // freed at the end, the blocks show whether one of them was stored.
    std::string grown;
    for (int k = 0; k < 16; ++k) grown += std::to_string(k) + " " + std::to_string(k + 1) + "\n";
    ASSERT_TRUE(write_file(dir + "/grown.in", grown));
    for (bool symmetric : {false, true}) {
        SCOPED_TRACE(symmetric ? "mirrored" : "as read");
        ASSERT_TRUE(write_file(path, "0 1\n1 2\n"));
        const ChildResult r = read_in_child(path, symmetric,
                                            {{"TAVO_CHANGE_FILE", path}, {"TAVO_CHANGE_TO", dir + "/grown.in"}});
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, title0 + " File <" + path + "> changed while it was read\n" + trailer);
    }
}

}  // namespace
