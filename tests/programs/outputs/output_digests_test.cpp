// Every program's whole output, stopwatch masked, against the digests of the form it has been released with and
// against a second run.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/capture.h"
#include "support/program_output.h"
#include "support/sha256.h"
#include "support/temp_folder.h"

namespace {

struct ResultFile {
    const char* name;
    const char* digest;
};

// One program: the SHA-256 of its standard output, of its standard error with
// the stopwatch masked, and of each file it writes in its run folder, its log
// file masked the same way (no other file may appear there). The data files it
// reads are copied into the folder from its source folder first.
struct ProgramDigests {
    const char* program;
    const char* stdout_digest;
    const char* stderr_digest;
    std::vector<ResultFile> files;
    std::vector<const char*> inputs = {};
};

const ProgramDigests programs[] = {
    {"Tarsin", "033df6079012b709dee91888db66a9b82a85352443b0cb26cc5fbcccccb2d77c",
     "3308f26166612e250d5065353ea2a8e5ede2891ff4e16e08018f59d9225a208e", {}},
    {"Morvel", "bdda20aedeb413f5f487735eec31b73cb43fabe8262c78f3326ab56ce5fa38bc",
     "73fc4781697a770e605e3cc57fc13b4172906514e7cc2ac2bfca4c57477f58cb", {}},
    {"Belrun", "c4ec2ac318b7a99b573c3c3225123ee84a6840bd01122be9323812a33a566539",
     "19ece937a8a80f067ca4eb51865813823949669d308bf8b19e62ab9f5062fdfb", {}},
    {"Lodric", "40ea9ba54b742d844d7d9c077cd562f1d2e88c82c0c2f9b82eff4a4582906926",
     "55c842e0cbe52e061a2cb8c3b6fff89022694baffe5ebd38c5d4a8d604f37276",
     {{"tmp2.out", "822629b521fa17cb6401e90a890bc74ae4448bc354157aec46f8f8358f075e06"},
      {"tmp3.out", "faec51f68d702c70f9fbf3638bcc68d180e7fc4e5e5a4cdeb4103b09b316d795"}}},
    {"tool", "fe86a02141cc9c5ba1049f97edec6ed111c80a7e54ecc9437f80c40f285167c5",
     "094f9fc130a8280b5351f7a370537a681915e439bb2a628aa0c04b39d5d54cd7",
     {{"fft.out", "e6c76aabd15cd5e12b9146aea7f671a7a7f7e11321dd3576a10551e5398945c2"},
      {"lodric.out", "b216b3e2a36a2384f4e6c6b28012026751fd4e40479a2c80dfbb0bb7b0184cb3"}}},
    {"Fennic", "cd54530a3a0d52ca4e99a8da084464378aca90a626ad4b3d848b6b9c3ac1e55d",
     "3ed6947af990821cf885ee9ab8bd39ca196ea2c280c160a2279de9a0a646410a",
     {{"fft.out", "2a2e99cfeeda0bf4685bfb2bdb71f3f7a60bb57122252e4453a4b8e5f073e974"},
      {"histo.out", "e39f73cf0baeb44d6163800e2b1de163653b23205b8a73d59d7581effe011775"}}},
    {"update", "717c25752dd7b206717bd907192a05c026edb825f26c0ff3d062fb1a3149d729",
     "99d0d41ca80d74c8b54931336a34930073039877a18ea86a5e827ad9a8e296e3", {}},
    {"Quenby", "d7a46c6ad20db178557117f1e0e0fd54a943997fcaa60602e4bfe610e82bf62a",
     "43da3294455f137029bbd743d78dd97f6698faf5e1606c2486035723eee8dc0c",
     {{"Quenby.log", "c433d3dbcbbffa6cf279032c851a451479ade71aaa602785540eefd6bc8d5faa"}},
     {"mypwl.in"}},
};

TEST(Sha256, GivesTheKnownDigests) {
    EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: the length no longer fits in the first block.
    EXPECT_EQ(sha256_hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(StopwatchMask, ChangesOnlyTheStopwatchTime) {
    EXPECT_EQ(mask_stopwatch_text("a\n ****  Stopwatch        :           H01:M02:S03.456 ****\nb"),
              "a\n ****  Stopwatch        :           H00:M00:S00.000 ****\nb");
    EXPECT_EQ(mask_stopwatch_text(" ****  Simulator Index  : H01:M02:S03.456\n"),
              " ****  Simulator Index  : H01:M02:S03.456\n");
}

TEST(OutputsThatDiffer, NamesEveryOutputWhoseDigestChanged) {
    const RunDigests reference{"o", "e", {{"a.out", "1"}, {"b.out", "2"}}};
    struct Case {
        RunDigests run;
        const char* differ;
    };
    const Case cases[] = {
        {reference, ""},
        {{"O", "e", {{"a.out", "1"}, {"b.out", "2"}}}, "standard output"},
        {{"o", "E", {{"a.out", "1"}, {"b.out", "2"}}}, "standard error"},
        {{"o", "e", {{"a.out", "1"}, {"b.out", "3"}}}, "file b.out"},
        {{"o", "e", {{"b.out", "2"}}}, "missing file a.out"},
        {{"o", "e", {{"a.out", "1"}, {"b.out", "2"}, {"c.out", "1"}}}, "extra file c.out"},
        {{"O", "E", {{"a.out", "2"}, {"c.out", "2"}}}, "standard output, standard error, file a.out, missing file b.out, "
                                                       "extra file c.out"},
    };
    for (const Case& c : cases) EXPECT_EQ(outputs_that_differ(c.run, reference), c.differ);
}

// A run of the program in a new folder that holds its data files: how it
// ended and what it left there.
struct DigestedRun {
    bool exited;
    int status;
    RunDigests digests;
};

DigestedRun digested_run(const ProgramDigests& p) {
    const TempFolder folder;
    const std::string& dir = folder.path();
    for (const char* input : p.inputs) {
        const std::string source = std::string(PROGRAM_SOURCE_DIR) + "/" + p.program + "/" + input;
        EXPECT_TRUE(write_file(dir + "/" + input, read_file(source))) << source;
    }
    const ChildResult r = run_command({std::string(PROGRAM_DIR) + "/" + p.program}, in_folder(dir));
    return {r.exited, r.status, run_digests(r.out, r.err, dir)};
}

// The first run of each program, made once for both tests of it.
const DigestedRun& first_run(const ProgramDigests& p) {
    static std::map<std::string, DigestedRun> made;
    auto found = made.find(p.program);
    if (found == made.end()) found = made.emplace(p.program, digested_run(p)).first;
    return found->second;
}

class OutputDigests : public ::testing::TestWithParam<ProgramDigests> {};

TEST_P(OutputDigests, EveryByteAsReleased) {
    const ProgramDigests& p = GetParam();
    std::set<std::string> expected_names(p.inputs.begin(), p.inputs.end());
    const DigestedRun& r = first_run(p);
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    const RunDigests& digests = r.digests;
    EXPECT_EQ(digests.stdout_digest, p.stdout_digest) << "standard output";
    EXPECT_EQ(digests.stderr_digest, p.stderr_digest) << "standard error";
    for (const ResultFile& f : p.files) {
        expected_names.insert(f.name);
        const auto found = digests.files.find(f.name);
        EXPECT_EQ(found == digests.files.end() ? "(not written)" : found->second, f.digest) << f.name;
    }
    std::set<std::string> names;
    for (const auto& file : digests.files) names.insert(file.first);
    EXPECT_EQ(names, expected_names);
}

// The same seed, the same bytes: a second run in a folder of its own leaves
// what the first left, every output and file, the stopwatch aside.
TEST_P(OutputDigests, TwoRunsGiveTheSameBytes) {
    const DigestedRun& first = first_run(GetParam());
    const DigestedRun second = digested_run(GetParam());
    ASSERT_TRUE(first.exited && second.exited);
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(outputs_that_differ(second.digests, first.digests), "");
}

INSTANTIATE_TEST_SUITE_P(Programs, OutputDigests, ::testing::ValuesIn(programs),
                         [](const ::testing::TestParamInfo<ProgramDigests>& info) {
                             return std::string(info.param.program);
                         });

}  // namespace
