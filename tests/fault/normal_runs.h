// The programs that write files by name, the files each reads and writes in its folder, and its run alone.
#ifndef TAVO_TESTS_FAULT_NORMAL_RUNS_H
#define TAVO_TESTS_FAULT_NORMAL_RUNS_H

#include <map>
#include <string>
#include <vector>

#include "support/capture.h"
#include "support/program_output.h"

namespace normal_runs {

inline std::string program_path(const std::string& name) { return std::string(PROGRAM_DIR) + "/" + name; }

// The files a program reads and writes in its folder.
struct ProgramFiles {
    std::map<std::string, std::string> inputs;  // name and content
    std::vector<std::string> results;
};

inline ProgramFiles files_of(const std::string& program) {
    static const std::string data_file = read_file(std::string(PROGRAM_SOURCE_DIR) + "/Quenby/mypwl.in");
    if (program == "Quenby") return {{{"mypwl.in", data_file}}, {"Quenby.log"}};
    if (program == "tool") return {{}, {"fft.out", "lodric.out"}};
    if (program == "Fennic") return {{}, {"fft.out", "histo.out"}};
    return {{}, {"tmp2.out", "tmp3.out"}};  // Lodric
}

// A program's run alone in a folder of its own, made once a test process.
inline const ProgramRun& normal_run(const std::string& program) {
    static std::map<std::string, ProgramRun> runs;
    auto found = runs.find(program);
    if (found == runs.end()) {
        const ProgramFiles f = files_of(program);
        found = runs.emplace(program, run_in_new_dir(program_path(program), f.results, f.inputs)).first;
    }
    return found->second;
}

}  // namespace normal_runs

#endif
