// Every program under an exhausted heap: with the k-th allocation and all later ones refused, for k = 1, 2, ...
// until a run goes through, each run ends with status 0 or with status 1 after an error block, and a run that
// ends with status 0 leaves the outputs of a normal run, byte for byte.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/capture.h"
#include "support/program_output.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// The programs of the sweep. An optional one is swept when its binary has
// been built and skipped otherwise.
struct SweptProgram {
    const char* name;
    bool optional;
};
const SweptProgram swept_programs[] = {
    {"Tarsin", false}, {"Morvel", false}, {"Belrun", false}, {"Quenby", true},
    {"Lodric", false}, {"tool", false},   {"Fennic", false}, {"update", false},
};

constexpr int run_timeout_seconds = 120;
constexpr int failures_shown_per_program = 5;

// The phase texts that may follow " ****  ERROR detected ".
const char* const phase_texts[] = {
    "before the initialization of the simulation.\n\n",
    "during the 1st part of the initialization of the simulation.\n\n",
    "during the 2nd part of the initialization of the simulation.\n\n",
    "at loop #",
    "during the execution of the TAVO exit code.\n\n",
};

// Empty when stderr holds an error block followed by the phase line, else
// what is missing.
std::string error_block_fault(const std::string& err) {
    const std::string::size_type block = err.find("\nTAVO Run Time Error:");
    if (block == std::string::npos) return "no \"TAVO Run Time Error:\" block";
    const std::string phase_line = "\n\n ****  ERROR detected ";
    const std::string::size_type phase = err.find(phase_line, block);
    if (phase == std::string::npos) return "no \" ****  ERROR detected \" line after the error block";
    const std::string rest = err.substr(phase + phase_line.size());
    for (const char* text : phase_texts)
        if (rest.compare(0, std::string(text).size(), text) == 0) return "";
    return "no phase text after \" ****  ERROR detected \"";
}

// One run: k = 0 is the program's normal run, which refuses nothing. Its
// folder holds the captured stdout.txt and stderr.txt, the mark of the first
// refusal, and the folder "run" that the program runs in.
struct Run {
    std::size_t program;
    long k;
    fs::path dir;
    std::chrono::steady_clock::time_point start;
    fs::path work() const { return dir / "run"; }
};

// A run that ended with status 0, with the digests of what it left; it waits
// in its program's state while the normal run's digests are not yet known.
struct StatusZeroRun {
    long k;
    bool refused;
    fs::path dir;
    RunDigests digests;
};

struct ProgramState {
    fs::path executable;
    std::vector<fs::path> data_files;  // *.in of the program's source folder
    long next_k = 0;
    long through_at = 0;  // lowest k >= 1 whose run refused nothing, 0 while unknown
    int in_flight = 0;
    int failures = 0;
    long refused_compared = 0;  // runs with a refusal and status 0 whose outputs were compared
    bool normal_ended = false;  // the normal run has been checked
    bool normal_known = false;  // ... and went through, its digests in normal
    RunDigests normal;
    std::vector<StatusZeroRun> awaiting;
};

class AllocationSweep {
public:
    explicit AllocationSweep(const fs::path& root) : root_(root) {
        const unsigned cores = std::thread::hardware_concurrency();
        jobs_ = static_cast<int>(std::clamp(cores, 1u, 8u));
    }

    void add(const std::string& name) {
        ProgramState state;
        state.executable = fs::path(PROGRAM_DIR) / name;
        const fs::path sources = fs::path(PROGRAM_SOURCE_DIR) / name;
        if (fs::is_directory(sources))
            for (const fs::directory_entry& e : fs::directory_iterator(sources))
                if (e.is_regular_file() && e.path().extension() == ".in") state.data_files.push_back(e.path());
        names_.push_back(name);
        programs_.push_back(state);
    }

    // Runs the k of every program in increasing order, up to jobs_ runs at
    // once, until each program has a run that refused nothing.
    void run() {
        while (true) {
            while (static_cast<int>(running_.size()) < jobs_) {
                const std::size_t p = next_program();
                if (p == programs_.size()) break;
                start(p);
            }
            if (running_.empty()) break;
            reap();
        }
    }

    std::size_t size() const { return programs_.size(); }
    const std::string& name(std::size_t p) const { return names_[p]; }
    long through_at(std::size_t p) const { return programs_[p].through_at; }
    long refused_compared(std::size_t p) const { return programs_[p].refused_compared; }

private:
    // The unfinished program with the fewest runs under way, or size().
    std::size_t next_program() const {
        std::size_t best = programs_.size();
        for (std::size_t p = 0; p < programs_.size(); ++p) {
            const ProgramState& s = programs_[p];
            if (s.through_at != 0) continue;
            if (best == programs_.size() || s.in_flight < programs_[best].in_flight) best = p;
        }
        return best;
    }

    void start(std::size_t p) {
        ProgramState& s = programs_[p];
        Run r{p, s.next_k++, {}, {}};
        r.dir = root_ / names_[p] / (r.k == 0 ? std::string("normal") : "k" + std::to_string(r.k));
        fs::create_directories(r.work());
        for (const fs::path& data : s.data_files) fs::copy_file(data, r.work() / data.filename());
        const std::string k = std::to_string(r.k);
        const std::string mark = (r.dir / "refused").string();
        const std::string out = (r.dir / "stdout.txt").string();
        const std::string err = (r.dir / "stderr.txt").string();
        r.start = std::chrono::steady_clock::now();
        const std::vector<std::string> argv = {"/usr/bin/env", "TAVO_FAIL_ALLOCATION=" + k,
                                               "TAVO_FAIL_ALLOCATION_MARK=" + mark,
                                               "LD_PRELOAD=" FAIL_ALLOCATION_LIBRARY, s.executable.string()};
        // reap() waits for the runs, whichever ends first.
        const pid_t pid =
            start_command(argv, in_folder(r.work().string()).stdout_to(ToPath{out}).stderr_to(ToPath{err})).pid;
        ASSERT_GT(pid, 0) << "fork failed";
        ++s.in_flight;
        running_[pid] = r;
    }

    // Waits for one run to end (killing one that overran its time) and
    // checks it.
    void reap() {
        while (true) {
            int status = 0;
            const pid_t pid = waitpid(-1, &status, WNOHANG);
            if (pid > 0) {
                auto found = running_.find(pid);
                if (found == running_.end()) continue;
                const Run r = found->second;
                running_.erase(found);
                --programs_[r.program].in_flight;
                check(r, status);
                return;
            }
            const auto now = std::chrono::steady_clock::now();
            for (auto& [child, r] : running_)
                if (now - r.start > std::chrono::seconds(run_timeout_seconds)) kill(child, SIGKILL);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    void check(const Run& r, int status) {
        ProgramState& s = programs_[r.program];
        const bool refused = fs::exists(r.dir / "refused");
        const std::string err = read_file((r.dir / "stderr.txt").string());
        std::string fault;
        if (WIFSIGNALED(status)) {
            fault = "ended by signal " + std::to_string(WTERMSIG(status));
        } else if (!WIFEXITED(status)) {
            fault = "did not exit";
        } else if (WEXITSTATUS(status) == 1 && refused) {
            fault = error_block_fault(err);
        } else if (WEXITSTATUS(status) != 0) {
            fault = "ended with status " + std::to_string(WEXITSTATUS(status));
        }
        if (r.k == 0) {
            check_normal(r, refused, fault, err);
            return;
        }
        if (!refused && (s.through_at == 0 || r.k < s.through_at)) s.through_at = r.k;
        if (!fault.empty()) {
            report(r.program, r.k, refused, r.dir, fault, err);
            return;
        }
        if (WEXITSTATUS(status) != 0) {
            fs::remove_all(r.dir);
            return;
        }
        StatusZeroRun ended{r.k, refused, r.dir, digests(r, err)};
        if (s.normal_known)
            compare(r.program, ended);
        else if (!s.normal_ended)
            s.awaiting.push_back(std::move(ended));
    }

    // The normal run must go through with status 0; its digests are then the
    // ones every run with status 0 is held to.
    void check_normal(const Run& r, bool refused, std::string fault, const std::string& err) {
        ProgramState& s = programs_[r.program];
        s.normal_ended = true;
        if (fault.empty() && refused) fault = "had an allocation refused";
        if (!fault.empty()) {
            ADD_FAILURE() << "the normal run of " << names_[r.program] << " " << fault << ", so no run with status 0 "
                          << "could be compared with it; run folder " << r.dir << "\n--- end of stderr ---\n"
                          << tail_of(err);
            s.awaiting.clear();
            return;
        }
        s.normal = digests(r, err);
        s.normal_known = true;
        for (const StatusZeroRun& a : s.awaiting) compare(r.program, a);
        s.awaiting.clear();
    }

    // A run that left what the normal run left has its folder removed; one
    // that did not is reported with the outputs that differ.
    void compare(std::size_t p, const StatusZeroRun& a) {
        const std::string differ = outputs_that_differ(a.digests, programs_[p].normal);
        if (a.refused) ++programs_[p].refused_compared;
        if (differ.empty()) {
            fs::remove_all(a.dir);
            return;
        }
        report(p, a.k, a.refused, a.dir,
               "ended with status 0, but these outputs differ from the normal run's: " + differ +
                   " (normal run folder " + (root_ / names_[p] / "normal").string() + ")",
               read_file((a.dir / "stderr.txt").string()));
    }

    // The digests of what run r left, err being its standard error as read.
    RunDigests digests(const Run& r, const std::string& err) const {
        return run_digests(read_file((r.dir / "stdout.txt").string()), err, r.work().string());
    }

    static std::string tail_of(const std::string& err) {
        return err.size() > 600 ? err.substr(err.size() - 600) : err;
    }

    void report(std::size_t p, long k, bool refused, const fs::path& dir, const std::string& fault,
                const std::string& err) {
        if (++programs_[p].failures > failures_shown_per_program) return;
        ADD_FAILURE() << names_[p] << " with allocation " << k << " and all later ones refused "
                      << (refused ? "" : "(none refused) ") << fault << "; run folder " << dir
                      << "\n--- end of stderr ---\n"
                      << tail_of(err);
    }

    fs::path root_;
    int jobs_;
    std::vector<std::string> names_;
    std::vector<ProgramState> programs_;
    std::map<pid_t, Run> running_;
};

TEST(AllocationSweep, EveryProgramEndsCleanlyWhateverAllocationFails) {
    // Kept when the sweep fails: its failures name run folders in it.
    const TempFolder root_folder(TempFolder::OnFailure::keep);
    const fs::path root = root_folder.path();
    AllocationSweep sweep(root);
    for (const SweptProgram& p : swept_programs) {
        const bool built = fs::exists(fs::path(PROGRAM_DIR) / p.name);
        if (!built && p.optional) continue;
        ASSERT_TRUE(built) << p.name << " is not built in " << PROGRAM_DIR;
        sweep.add(p.name);
    }

    const auto start = std::chrono::steady_clock::now();
    sweep.run();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    for (std::size_t p = 0; p < sweep.size(); ++p) {
        std::printf("%-8s goes through from allocation %ld on (%ld refused runs, %ld of them with status 0)\n",
                    sweep.name(p).c_str(), sweep.through_at(p), sweep.through_at(p) - 1, sweep.refused_compared(p));
        // A run that went through at once means the allocator was never
        // replaced, and the sweep proved nothing.
        EXPECT_GT(sweep.through_at(p), 1) << sweep.name(p) << " had no allocation refused";
    }
    std::printf("sweep wall time %.1f s\n", seconds);
}

}  // namespace
