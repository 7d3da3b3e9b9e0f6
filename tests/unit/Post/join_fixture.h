// What the join tests share: the options table, result files as the tools write them, and a join run in a child.
#ifndef TAVO_TESTS_UNIT_POST_JOIN_FIXTURE_H
#define TAVO_TESTS_UNIT_POST_JOIN_FIXTURE_H

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "Post/join.h"
#include "Resource/exit.h"
#include "Resource/io.h"
#include "Resource/keyword.h"
#include "Resource/simulator.h"
#include "support/capture.h"
#include "support/temp_folder.h"
#include "support/test_program.h"

inline const char* const join_functions[] = {"post_join"};
inline const char* const join_keywords[] = {"force", "compact", "keep", "bogus", "delayed_node"};
constexpr int keyword_count = 5;
inline int join_flags[4 * keyword_count];
inline KeywordTable join_table = {join_functions, 1, 4, join_keywords, keyword_count, join_flags};

// Options per instance.
inline void give_options(const std::vector<std::vector<std::string>>& options) {
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < keyword_count; ++k) {
            join_flags[k + keyword_count * i] = 0;
            if (i < static_cast<int>(options.size()))
                for (const std::string& o : options[i])
                    if (o == join_keywords[k]) join_flags[k + keyword_count * i] = 1;
        }
    test_keyword_table = &join_table;
}

// A result file as a tool writes it: title, tool line, lines 3 to 14 (the
// given ones first), the column line, the data and "# end".
inline std::string result_text(const std::string& columns, const std::vector<std::string>& data,
                        std::vector<std::string> extra_header = {}) {
    std::string text = "# some title\n# (tool                ) lodric - frequency domain analysis\n";
    for (int k = 3; k <= 14; ++k) {
        if (!extra_header.empty()) {
            text += extra_header.front() + "\n";
            extra_header.erase(extra_header.begin());
        } else {
            text += "# (line " + std::to_string(k) + ") value\n";
        }
    }
    text += columns + "\n";
    for (const std::string& d : data) text += d + "\n";
    return text + "# end\n";
}

// The header lines as the join writes them for file i of n called name.
inline std::string joined_header(int i, int n, const std::string& name, const std::string& columns) {
    std::string text = "# unit test\n# (tool                ) lodric - frequency domain analysis - (JOINED File " +
                       std::to_string(i) + "/" + std::to_string(n) + ", \"" + name + "\")\n";
    for (int k = 3; k <= 14; ++k) text += "# (line " + std::to_string(k) + ") value\n";
    return text + columns + "\n";
}

// Writes a source as the tools do, through the I/O manager, so that the run
// counts it as its own output.
inline void write_source(const std::string& path, const std::string& text) {
    std::FILE* s = nullptr;
    io_manager(OPEN_WRITE, &s, path.c_str(), ".out", "lodric");
    std::fwrite(text.data(), 1, text.size(), s);
    io_manager(CLOSE, &s, path.c_str(), ".out", "lodric");
}

inline bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

inline const std::string columns = "# packet   frequency(Hz)    sig_RMS(dB)";
inline const std::string progress2 = "\nTAVO Posts Information:     (           join[0]) Append 2 Files as requested";

struct Joined {
    TempFolder folder;  // the sources and the destination, removed with the result
    ChildResult child;
    std::string out;  // the destination file
};

// Writes the sources, opens instance i for source i in phase 4, closes every
// instance in phase 6 and ends the run normally; the destination is a file
// of the directory (its full path, symbolic links resolved) unless it is
// "stdout". before_close, when given, runs in the child just before the
// closes, with the directory.
inline Joined join_files(const std::vector<std::pair<std::string, std::string>>& sources,
                         const std::vector<std::vector<std::string>>& options, const std::string& destination,
                         std::string* dir_out = nullptr,
                         const std::function<void(const std::string&)>& before_close = {}) {
    Joined j;
    const std::string& dir = j.folder.path();
    if (dir_out) *dir_out = dir;
    const std::string dest = destination == "stdout" ? destination : dir + "/" + destination;
    j.child = run_in_child([&] {
        give_options(options);
        simulator_index = 0;
        for (const auto& s : sources) write_source(dir + "/" + s.first, s.second);
        run_phase = PHASE_INIT_2;
        for (std::size_t i = 0; i < sources.size(); ++i)
            post_join_open("lodric", (dir + "/" + sources[i].first).c_str(), dest.c_str(), static_cast<int>(i));
        if (before_close) before_close(dir);
        run_phase = PHASE_CLOSE;
        for (std::size_t i = 0; i < sources.size(); ++i) post_join_close("lodric", dest.c_str(), static_cast<int>(i));
        run_phase = PHASE_EXIT;
        run_exit(0);
    });
    if (destination != "stdout") j.out = read_file(dest);
    return j;
}

inline std::string closing_error(const std::string& text) {
    return text + "\n\n ****  ERROR detected at loop #0 when simulation is closing.\n\n";
}

#endif
