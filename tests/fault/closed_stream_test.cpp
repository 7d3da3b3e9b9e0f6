// The eight programs started with a standard stream closed, as a script's ">&-", "2>&-" or "<&-" starts them.
//
// A closed standard output or error ends the run at start-up before it opens a file; a closed standard input changes
// nothing.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/at_once.h"
#include "support/capture.h"
#include "support/program_output.h"
#include "support/temp_folder.h"
#include "run_endings.h"

namespace fs = std::filesystem;
using namespace run_endings;

namespace {

const char* const programs[] = {"Tarsin", "Morvel", "Belrun", "Quenby", "Lodric", "tool", "Fennic", "update"};

const std::string refusal = "\nTAVO Run Time Error:        (start-up)\n Standard output stream is closed\n";

// The data files that a program reads, copied into its folder from its source folder.
std::vector<std::string> inputs_of(const std::string& program) {
    return program == "Quenby" ? std::vector<std::string>{"mypwl.in"} : std::vector<std::string>{};
}

// One run of a program in a new folder of its own: how it ended and what it left there.
struct FolderRun {
    ChildResult run;
    RunDigests digests;
    std::set<std::string> names() const {
        std::set<std::string> n;
        for (const auto& file : digests.files) n.insert(file.first);
        return n;
    }
};

FolderRun run_with_closed(const std::string& program, const std::vector<int>& closed) {
    const TempFolder folder;
    const std::string& dir = folder.path();
    for (const std::string& input : inputs_of(program))
        fs::copy_file(fs::path(PROGRAM_SOURCE_DIR) / program / input, fs::path(dir) / input);
    FolderRun r;
    r.run = run_command({std::string(PROGRAM_DIR) + "/" + program}, in_folder(dir).closing(closed));
    r.digests = run_digests(r.run.out, r.run.err, dir);
    return r;
}

// What a program prints before start-up: its ping list, "" for a program without one.
std::string ping_list_of(const std::string& err) {
    const std::string label = "\nTAVO Ping Information:";
    const std::size_t last = err.rfind(label);
    return last == std::string::npos ? "" : err.substr(0, err.find('\n', last + 1) + 1);
}

// The rows of the table: every program run normally and with each closed set of descriptors.
struct Row {
    FolderRun normal, no_output, no_error, no_input, no_input_or_output;
};

// Its runs go four at a time: the test declares four processors.
constexpr unsigned at_once = 4;

const std::map<std::string, Row>& rows() {
    static const std::map<std::string, Row> made = [] {
        std::map<std::string, Row> m;
        for (const char* p : programs) m[p];  // every row exists before the workers fill them
        struct Job {
            const char* program;
            FolderRun Row::*run;
            std::vector<int> closed;
        };
        std::vector<Job> jobs;
        for (const char* p : programs) {
            jobs.push_back({p, &Row::normal, {}});
            jobs.push_back({p, &Row::no_output, {1}});
            jobs.push_back({p, &Row::no_error, {2}});
            jobs.push_back({p, &Row::no_input, {0}});
            jobs.push_back({p, &Row::no_input_or_output, {0, 1}});
        }
        for_each_at_once(jobs.size(), at_once, [&](std::size_t i) {
            m.at(jobs[i].program).*jobs[i].run = run_with_closed(jobs[i].program, jobs[i].closed);
        });
        return m;
    }();
    return made;
}

class ClosedStream : public ::testing::TestWithParam<const char*> {
protected:
    const Row& row() const { return rows().at(GetParam()); }
    std::set<std::string> inputs() const {
        const std::vector<std::string> i = inputs_of(GetParam());
        return {i.begin(), i.end()};
    }
    void expect_normal(const FolderRun& normal) const {
        ASSERT_TRUE(normal.run.exited);
        ASSERT_EQ(normal.run.status, 0) << normal.run.err;
    }
    // Refused at start-up: status 1 and no file made. A file that the run opened would have taken the closed
    // descriptor, and that stream's bytes with it. What the closed stream's capture holds proves nothing: it stays
    // empty, whatever the run writes (run_command_with_closed); the open stream's is the caller's to check.
    void expect_refused(const FolderRun& r) const {
        ASSERT_TRUE(r.run.exited) << "ended by signal " << r.run.status;
        EXPECT_EQ(r.run.status, 1);
        EXPECT_EQ(r.names(), inputs());
    }
};

TEST_P(ClosedStream, StandardOutputClosedIsRefusedBeforeAnyFileIsOpened) {
    expect_normal(row().normal);
    expect_refused(row().no_output);
    EXPECT_EQ(row().no_output.run.err, ping_list_of(row().normal.run.err) + refusal + start_trailer + notice);
}

// Quenby's run is the one that shows the refusal: it creates its log before its title banner, so that a closed
// standard error would let the log take descriptor 2 and the run go on. The other seven open no file before the
// banner, whose checked print to the closed stream ends them with status 1 anyway.
TEST_P(ClosedStream, StandardErrorClosedEndsWithStatusOneAndNoFile) {
    expect_refused(row().no_error);
    EXPECT_EQ(row().no_error.run.out, "");
}

TEST_P(ClosedStream, StandardInputClosedChangesNoByte) {
    expect_normal(row().normal);
    const FolderRun& r = row().no_input;
    ASSERT_TRUE(r.run.exited) << "ended by signal " << r.run.status;
    EXPECT_EQ(r.run.status, 0) << r.run.err;
    EXPECT_EQ(outputs_that_differ(r.digests, row().normal.digests), "");
}

// /dev/null takes descriptor 0, and the standard output is still seen closed.
TEST_P(ClosedStream, StandardInputAndOutputClosedIsRefusedAsOutputClosed) {
    expect_normal(row().normal);
    expect_refused(row().no_input_or_output);
    EXPECT_EQ(row().no_input_or_output.run.err, ping_list_of(row().normal.run.err) + refusal + start_trailer + notice);
}

INSTANTIATE_TEST_SUITE_P(Programs, ClosedStream, ::testing::ValuesIn(programs),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
