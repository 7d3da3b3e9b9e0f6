// Helpers of the program tests: the reference stream, exponent widening, masks, line comparison, run digests and
// keyword answers.
#ifndef TAVO_TESTS_PROGRAM_OUTPUT_H
#define TAVO_TESTS_PROGRAM_OUTPUT_H

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "capture.h"

// glibc prints two exponent digits; the system prints at least three.
std::string three_digit_exponents(const std::string& text);

// snprintf, then three-digit exponents.
std::string format_line(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "% 14e" as the system prints it: the sign column, the value with its
// exponent of three digits, right-aligned in 14 characters.
std::string exponent_field(double value);

// The engine's stream from a fresh process seeded with seed, rebuilt from
// the reference generator: the seed reaches the state as the hash
// 1 + 1812433253 * (x ^ (x >> 30)) of its low 32 bits, and every value is
// the reference output shifted right by one bit.
class ReferenceStream {
public:
    explicit ReferenceStream(std::int64_t seed);
    std::int64_t next();
    double uniform();  // (next >> 10) * 2^-53
    double normal();   // the polar method with its one spare, as the programs draw
private:
    std::mt19937_64 generator_;
    double spare_ = 0;
    int spare_flag_ = 1;
};

// One run of a program in a new folder of its own, with the named result
// files it wrote there ("" for a file it did not write); the folder is
// removed once they are read.
struct ProgramRun {
    ChildResult result;
    std::map<std::string, std::string> files;
    const std::string& file(const std::string& name) const { return files.at(name); }
};
// The input files (name and content) are written into the folder first;
// standard output goes where out says.
ProgramRun run_in_new_dir(const std::string& executable, const std::vector<std::string>& file_names,
                          const std::map<std::string, std::string>& inputs = {},
                          const StreamTarget& out = Captured{});

// The stopwatch line is the one text the clock sets.
std::vector<std::string> mask_stopwatch(std::vector<std::string> lines);
// The same for a whole text, every other byte as it stands.
std::string mask_stopwatch_text(const std::string& text);

// What a run of a program leaves, as digests: the SHA-256 of its standard
// output, of its standard error with the stopwatch masked, and of every file
// in its run folder (the data files it was given included), masked the same
// way, by file name.
struct RunDigests {
    std::string stdout_digest;
    std::string stderr_digest;
    std::map<std::string, std::string> files;
};
RunDigests run_digests(const std::string& out, const std::string& err, const std::string& dir);

// The outputs of run whose digests are not those of reference, named
// "standard output", "standard error", "file NAME", "missing file NAME" or
// "extra file NAME" and joined with ", "; "" when every digest agrees.
std::string outputs_that_differ(const RunDigests& run, const RunDigests& reference);

// One question to a program's generated keyword table and the answer it must give.
struct KeywordQuery {
    const char* function;
    int instance;
    const char* keyword;
    int answer;
};

// Asks the queries in their order (each answer consumes what it finds) and
// checks every answer, naming the query that differs.
void expect_keyword_answers(const std::vector<KeywordQuery>& queries);

// Compares line by line, naming the first lines that differ, then the counts.
void expect_lines(const std::vector<std::string>& actual, const std::vector<std::string>& expected);

#endif
