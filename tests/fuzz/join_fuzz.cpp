// Fuzz target of the file joiner: one or two result files joined into one destination.
//
// Input: one byte of options (bit 0: "force"; bit 1: "compact"; bit 2:
// "keep"; bit 3: a second source; bit 4: an unknown option; bit 5:
// "delayed_node"), then the first source, then, after a line "%%", the second.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Post/join.h"
#include "Resource/exit.h"
#include "Resource/keyword.h"
#include "fuzz_support.h"
#include "program.h"
#include "support/test_program.h"

namespace {

const char* const functions[] = {"post_join"};
const char* const keywords[] = {"force", "compact", "keep", "bogus", "delayed_node"};
constexpr int keyword_count = 5;
int flags[2 * keyword_count];
KeywordTable table = {functions, 1, 2, keywords, keyword_count, flags};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A data line by its first byte that is not a blank, tab or newline.
bool is_data_line(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t\n");
    return first != std::string::npos && line[first] != '#';
}

// Every data line of the first source is in the destination, whole and in
// order, and the destination ends with the end line.
void check_joined(const std::string& source, const std::string& joined) {
    const std::vector<std::string> out = lines_of(joined);
    std::size_t at = 0;
    for (const std::string& line : lines_of(source)) {
        if (!is_data_line(line)) continue;
        while (at < out.size() && out[at] != line) ++at;
        if (at == out.size()) fuzz_fail("a data line of the first source is not in the destination whole");
        ++at;
    }
    if (joined.size() < 6 || joined.compare(joined.size() - 6, 6, "# end\n") != 0)
        fuzz_fail("the destination does not end with its end line");
}

void reset_join() {
    std::memset(program_join_destinations, 0, sizeof(JoinDestination) * program_join_count);
    std::memset(program_join_sources, 0, sizeof(char[256]) * program_join_count * program_join_count);
    std::memset(program_join_destination_of, 0, sizeof(std::int32_t) * program_join_count);
    join_destination_count = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int options = data[0];
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const bool two = (options & 8) != 0;
    std::string first = rest;
    std::string second;
    const std::size_t split = rest.find("\n%%\n");
    if (split != std::string::npos) {
        first = rest.substr(0, split + 1);
        second = rest.substr(split + 4);
    }
    const std::string a = fuzz_path("a.out");
    const std::string b = fuzz_path("b.out");
    const std::string joined = fuzz_path("joined.out");
    fuzz_write_file(a, first.data(), first.size());
    fuzz_write_file(b, second.data(), second.size());
    for (int i = 0; i < 2; ++i) {
        flags[0 + keyword_count * i] = options & 1;
        flags[1 + keyword_count * i] = (options >> 1) & 1;
        flags[2 + keyword_count * i] = (options >> 2) & 1;
        flags[3 + keyword_count * i] = i == 1 ? (options >> 4) & 1 : 0;
        flags[4 + keyword_count * i] = i == 1 ? (options >> 5) & 1 : 0;
    }
    test_keyword_table = &table;

    fuzz_begin_input();
    const bool done = fuzz_run([&] {
        post_join_open("fuzz", a.c_str(), joined.c_str(), 0);
        if (two) post_join_open("fuzz", b.c_str(), joined.c_str(), 1);
        run_phase = PHASE_CLOSE;
        post_join_close("fuzz", joined.c_str(), 0);
        if (two) post_join_close("fuzz", joined.c_str(), 1);
    });
    fuzz_end_input();
    if (done) check_joined(first, fuzz_read_file(joined));
    reset_join();
    std::remove(a.c_str());
    std::remove(b.c_str());
    std::remove(joined.c_str());
    return 0;
}
