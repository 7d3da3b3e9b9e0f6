// The guard of a test's temporary folder: where the folder goes, and that it goes with all it holds, in the
// process that made it alone.
#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/capture.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the scope (unsets it when value is null),
// as it was after.
class VariableSetTo {
public:
    VariableSetTo(const char* name, const char* value) : name_(name) {
        if (const char* was = std::getenv(name)) was_ = was;
        set(value);
    }
    ~VariableSetTo() { set(was_ ? was_->c_str() : nullptr); }

private:
    void set(const char* value) {
        if (value)
            setenv(name_, value, 1);
        else
            unsetenv(name_);
    }
    const char* name_;
    std::optional<std::string> was_;
};

TEST(TempFolder, GoesUnderTmpdirWhenItIsSetElseUnderTmp) {
    const TempFolder root;
    {
        const VariableSetTo set("TMPDIR", root.path().c_str());
        const TempFolder folder;
        EXPECT_EQ(fs::path(folder.path()).parent_path(), root.path());
        EXPECT_TRUE(fs::is_directory(folder.path()));
        EXPECT_TRUE(fs::is_empty(folder.path()));
    }
    // The other names that std::filesystem reads after it, unset too. No
    // folder is made there: a run with TMPDIR set leaves /tmp alone.
    const VariableSetTo tmpdir("TMPDIR", nullptr), tmp("TMP", nullptr), temp("TEMP", nullptr),
        tempdir("TEMPDIR", nullptr);
    EXPECT_EQ(temp_root(), "/tmp");
}

TEST(TempStream, IsAFileUnderTmpdirWithNoName) {
    const TempFolder root;
    const VariableSetTo set("TMPDIR", root.path().c_str());
    std::FILE* stream = temp_stream();
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(fs::is_empty(root.path()));
    EXPECT_NE(fcntl(fileno(stream), F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_GE(std::fputs("text\n", stream), 0);
    EXPECT_EQ(stream_text(stream), "text\n");
    // The kernel names an unnamed file by the folder it was made in.
    const std::string link = fs::read_symlink("/proc/self/fd/" + std::to_string(fileno(stream))).string();
    EXPECT_EQ(link.rfind(root.path() + "/", 0), 0u) << link;
    std::fclose(stream);
}

TEST(TempFolder, GoesWithAllItHolds) {
    std::string path;
    {
        const TempFolder folder;
        path = folder.path();
        fs::create_directories(path + "/a/b");
        ASSERT_TRUE(write_file(path + "/a/b/c.txt", "c"));
        ASSERT_TRUE(write_file(path + "/d.txt", "d"));
        fs::create_symlink("/dev/null", path + "/a/null");
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST(TempFolder, AMoveHandsTheFolderOverAndAnAssignmentRemovesTheOldOne) {
    std::string path;
    {
        TempFolder first;
        path = first.path();
        TempFolder second = std::move(first);
        EXPECT_EQ(first.path(), "");
        EXPECT_EQ(second.path(), path);
        first = TempFolder();
        EXPECT_TRUE(fs::is_directory(path));
        const std::string replaced = first.path();
        first = std::move(second);
        EXPECT_FALSE(fs::exists(replaced));
        EXPECT_TRUE(fs::is_directory(path));
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST(TempFolder, AChildThatDestroysItsParentsGuardLeavesTheFolder) {
    std::optional<TempFolder> folder(std::in_place);
    const std::string path = folder->path();
    const ChildResult r = run_in_child([&] {
        folder.reset();
        std::exit(0);  // through the exit handlers and the destructors of static objects
    });
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(fs::is_directory(path));
    folder.reset();
    EXPECT_FALSE(fs::exists(path));
}

// Run in a child, where a failure stays the child's: its standard error holds
// the paths of a keeping guard destroyed before a failure, then after one,
// then of a plain guard after one.
TEST(TempFolder, OneThatKeepsItsFolderOnFailureKeepsItOnlyAfterAFailure) {
    const TempFolder root;
    const ChildResult r = run_in_child([&] {
        setenv("TMPDIR", root.path().c_str(), 1);
        for (int k = 0; k < 3; ++k) {
            if (k == 1) ADD_FAILURE() << "the child's failure";
            const TempFolder folder(k < 2 ? TempFolder::OnFailure::keep : TempFolder::OnFailure::remove);
            std::fprintf(stderr, "%s\n", folder.path().c_str());
        }
    });
    ASSERT_EQ(r.status, 0);
    const std::vector<std::string> paths = split_lines(r.err);
    ASSERT_EQ(paths.size(), 3u) << r.err;
    EXPECT_FALSE(fs::exists(paths[0])) << "kept, but before any failure";
    EXPECT_TRUE(fs::is_directory(paths[1])) << "kept after a failure";
    EXPECT_FALSE(fs::exists(paths[2])) << "plain, after a failure";
}

}  // namespace
