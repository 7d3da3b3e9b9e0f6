// Helpers of the program tests: the reference stream, exponent widening, masks, line comparison, run digests and
// keyword answers.
#include "program_output.h"

#include <dirent.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <regex>

#include <gtest/gtest.h>

#include "Resource/keyword.h"
#include "sha256.h"
#include "spectrum.h"
#include "temp_folder.h"

std::string three_digit_exponents(const std::string& text) {
    static const std::regex exponent("e([+-])([0-9]{2})(?![0-9])");
    return std::regex_replace(text, exponent, "e$010$2");
}

std::string format_line(const char* format, ...) {
    char buffer[1024];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(buffer, sizeof buffer, format, ap);
    va_end(ap);
    return three_digit_exponents(buffer);
}

std::string exponent_field(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "% e", value);
    std::string text = three_digit_exponents(buffer);
    return text.size() < 14 ? std::string(14 - text.size(), ' ') + text : text;
}

namespace {
std::uint32_t seed_hash(std::int64_t seed) {
    std::uint64_t magnitude = seed < 0 ? 0 - static_cast<std::uint64_t>(seed) : static_cast<std::uint64_t>(seed);
    std::uint32_t x = static_cast<std::uint32_t>(magnitude);
    return 1u + 1812433253u * (x ^ (x >> 30));
}
}  // namespace

ReferenceStream::ReferenceStream(std::int64_t seed) : generator_(seed_hash(seed)) {}

std::int64_t ReferenceStream::next() { return static_cast<std::int64_t>(generator_() >> 1); }

double ReferenceStream::uniform() { return static_cast<double>(static_cast<std::uint64_t>(next()) >> 10) * 0x1p-53; }

double ReferenceStream::normal() {
    spare_flag_ = -spare_flag_;
    if (spare_flag_ > 0) return spare_;
    double u, v, s;
    do {
        u = 2 * uniform() - 1;
        v = 2 * uniform() - 1;
        s = u * u + v * v;
    } while (!(s > 0 && s <= 1));
    double f = std::sqrt((std::log(s) * (-2)) / s);
    spare_ = u * f;
    return v * f;
}

namespace {

// The line with its stopwatch time H00:M00:S00.000 when it is the stopwatch line.
std::string mask_stopwatch_line(const std::string& line) {
    static const std::regex stopwatch("H[0-9]{2,}:M[0-9]{2}:S[0-9]{2}\\.[0-9]{3}");
    return line.rfind(" ****  Stopwatch", 0) == 0 ? std::regex_replace(line, stopwatch, "H00:M00:S00.000") : line;
}

}  // namespace

std::vector<std::string> mask_stopwatch(std::vector<std::string> lines) {
    for (std::string& l : lines) l = mask_stopwatch_line(l);
    return lines;
}

std::string mask_stopwatch_text(const std::string& text) {
    std::string masked;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        masked += mask_stopwatch_line(text.substr(at, end - at));
        at = end;
    }
    return masked;
}

RunDigests run_digests(const std::string& out, const std::string& err, const std::string& dir) {
    RunDigests digests;
    digests.stdout_digest = sha256_hex(out);
    digests.stderr_digest = sha256_hex(mask_stopwatch_text(err));
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* entry = readdir(d)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                digests.files[name] = sha256_hex(mask_stopwatch_text(read_file(dir + "/" + name)));
        }
        closedir(d);
    }
    return digests;
}

std::string outputs_that_differ(const RunDigests& run, const RunDigests& reference) {
    std::vector<std::string> differ;
    if (run.stdout_digest != reference.stdout_digest) differ.push_back("standard output");
    if (run.stderr_digest != reference.stderr_digest) differ.push_back("standard error");
    for (const auto& [name, digest] : reference.files) {
        const auto found = run.files.find(name);
        if (found == run.files.end())
            differ.push_back("missing file " + name);
        else if (found->second != digest)
            differ.push_back("file " + name);
    }
    for (const auto& file : run.files)
        if (reference.files.count(file.first) == 0) differ.push_back("extra file " + file.first);
    std::string names;
    for (const std::string& d : differ) names += (names.empty() ? "" : ", ") + d;
    return names;
}

void expect_lines(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
    int reported = 0;
    for (size_t i = 0; i < actual.size() && i < expected.size() && reported < 10; ++i) {
        if (actual[i] != expected[i]) ++reported;
        EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;
    }
    EXPECT_EQ(actual.size(), expected.size());
}

ProgramRun run_in_new_dir(const std::string& executable, const std::vector<std::string>& file_names,
                          const std::map<std::string, std::string>& inputs, const StreamTarget& out) {
    const TempFolder folder;
    const std::string& dir = folder.path();
    for (const auto& input : inputs) EXPECT_TRUE(write_file(dir + "/" + input.first, input.second)) << input.first;
    ProgramRun run;
    run.result = run_command({executable}, in_folder(dir).stdout_to(out));
    for (const std::string& name : file_names) run.files[name] = read_file(dir + "/" + name);
    return run;
}

void expect_spectrum_file(const std::vector<std::string>& lines, const std::vector<std::string>& header, int bins,
                          double resolution, int marked_bin) {
    ASSERT_EQ(lines.size(), 15u + bins + 1u);
    expect_lines(std::vector<std::string>(lines.begin(), lines.begin() + 15), header);
    const std::vector<SpectrumBin> b = spectrum_bins(lines);
    ASSERT_EQ(b.size(), static_cast<size_t>(bins));
    for (int k = 0; k < bins; ++k) {
        const std::string expected = "   0      " + exponent_field(k * resolution) + " " + exponent_field(b[k].db) +
                                     (k == marked_bin ? "   01   " : "   00   ");
        ASSERT_EQ(lines[15 + k], expected) << "bin " << k;
    }
    EXPECT_EQ(lines.back(), "# end");
}

void expect_keyword_answers(const std::vector<KeywordQuery>& queries) {
    for (const KeywordQuery& q : queries)
        EXPECT_EQ(instance_keyword_query(q.function, q.instance, q.keyword), q.answer)
            << q.function << "[" << q.instance << "] " << q.keyword;
}
