// What every fuzz target shares: the error exit turned into a return, the checks after each input and the reset.
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "Resource/dm.h"
#include "Resource/exit.h"
#include "Resource/io.h"
#include "Resource/read.h"
#include "Resource/simulator.h"

std::jmp_buf fuzz_exit_point;

namespace {

std::FILE* saved_stderr = nullptr;
std::FILE* capture = nullptr;
char* captured = nullptr;
std::size_t captured_size = 0;
bool in_input = false;

const char error_label[] = "\nTAVO Run Time Error:        (";

// An error ends in a block of the system's layout: the label, a name field
// closed by ')', and detail lines each ended by a line end.
bool error_block_printed() {
    const std::string text = fuzz_captured_errors();
    const std::size_t label = text.rfind(error_label);
    if (label == std::string::npos) return false;
    const std::size_t close = text.find(')', label + sizeof error_label - 1);
    return close != std::string::npos && text.size() > close + 1 && text.back() == '\n';
}

bool guard_intact(const DmRecord& r) {
    const unsigned char* user = static_cast<const unsigned char*>(r.data);
    for (int i = 1; i <= 64; ++i)
        if (user[-i] != 'a') return false;
    for (int i = 0; i < 64; ++i)
        if (user[r.bytes + i] != 'z') return false;
    return true;
}

void check_dm() {
    const int taken = dm_records_taken();
    if (taken < 0 || taken > DM_MAX - 1) fuzz_fail("DM record count out of range");
    std::int64_t live = 0;
    for (int i = 0; i < taken; ++i) {
        const DmRecord* r = dm_record_at(i);
        if (!r) fuzz_fail("DM record missing below the count");
        if (r->data) {
            if (r->shares < 1 || r->elements < 1 || r->bytes < 0) fuzz_fail("DM live record with bad counts");
            if (!guard_intact(*r)) fuzz_fail("DM guard band damaged");
            live += r->bytes;
        } else if (r->bytes != 0 || r->elements != 0 || r->shares != 0 || std::strcmp(r->tag, "__dm_free__") != 0) {
            fuzz_fail("DM free record not cleared");
        }
    }
    if (live != dm_bytes_live()) fuzz_fail("DM outstanding bytes differ from the live blocks");
}

// A failure of the reset itself is a fault of the harness or the library.
void release_dm() {
    for (int i = 0; i < dm_records_taken(); ++i) {
        while (const DmRecord* r = dm_record_at(i)) {
            if (!r->data) break;
            void* block = r->data;
            if (setjmp(fuzz_exit_point) != 0) fuzz_fail("DM release of a live block failed");
            dm_resources_manager(FREE, &block, r->elements, 8, r->type, "fuzz");
        }
    }
    if (dm_bytes_live() != 0) fuzz_fail("DM bytes outstanding after every block was released");
}

// Nothing here resets the end-handler table: the DM manager and the
// end-of-input warning register their handlers at their first use, once per
// process, and the state cleared after each input keeps them silent at exit.
void release_streams() {
    if (setjmp(fuzz_exit_point) != 0) fuzz_fail("closing a stream left open failed");
    for (int i = 0; i < io_registry_count(); ++i) {
        const IoStreamEntry* e = io_registry_entry(i);
        if (e->stream) io_manager(CLOSE, nullptr, e->name, "", "fuzz");
    }
    io_manager(FREE, nullptr, "fuzz", "", "fuzz");
    if (io_registry_count() != 0) fuzz_fail("I/O registry not empty after the purge");
    explicit_output = 0;
}

}  // namespace

// The link maps every call of run_exit outside its own file here: an error
// exit returns to the harness, any other exit is a fault inside a library call.
extern "C" [[noreturn]] void __wrap__Z8run_exiti(int code) {
    if (!in_input) fuzz_fail("run_exit outside an input");
    if (code != 1) fuzz_fail("run_exit with a normal code inside a library call");
    if (!error_block_printed()) fuzz_fail("run_exit(1) without an error block");
    std::longjmp(fuzz_exit_point, 1);
}

void fuzz_fail(const char* what) {
    if (saved_stderr) stderr = saved_stderr;
    std::fprintf(stderr, "\nfuzz check failed: %s\n", what);
    if (captured) std::fprintf(stderr, "captured standard error:\n%.*s\n", static_cast<int>(captured_size), captured);
    std::abort();
}

void fuzz_begin_input() {
    saved_stderr = stderr;
    capture = open_memstream(&captured, &captured_size);
    if (!capture) fuzz_fail("no buffer for standard error");
    stderr = capture;
    run_phase = PHASE_INIT_2;
    simulator_index = 0;
    in_input = true;
}

void fuzz_end_input() {
    check_dm();
    release_dm();
    release_streams();
    read_eof_loop = 0;
    read_eof_reported = 0;
    in_input = false;
    stderr = saved_stderr;
    std::fclose(capture);
    std::free(captured);
    capture = nullptr;
    captured = nullptr;
    captured_size = 0;
}

std::string fuzz_captured_errors() {
    if (!capture) return "";
    std::fflush(capture);
    return std::string(captured, captured_size);
}

namespace {

std::string temp_dir;
std::vector<std::string> temp_files;

void remove_temp_dir() {
    for (const std::string& f : temp_files) std::remove(f.c_str());
    rmdir(temp_dir.c_str());
}

}  // namespace

std::string fuzz_path(const char* name) {
    if (temp_dir.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tavo-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) fuzz_fail("no temporary directory");
        temp_dir = pattern;
        // The library's end handlers run at the fuzzer's exit and end the process.
        if (tavo_atexit(remove_temp_dir) != 0) fuzz_fail("no end handler for the temporary directory");
    }
    const std::string path = temp_dir + "/" + name;
    bool known = false;
    for (const std::string& f : temp_files) known = known || f == path;
    if (!known) temp_files.push_back(path);
    return path;
}

void fuzz_write_file(const std::string& path, const char* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) fuzz_fail("cannot write an input file");
    if (size > 0 && std::fwrite(data, 1, size, f) != size) fuzz_fail("cannot write an input file");
    std::fclose(f);
}

std::string fuzz_read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
