// What every fuzz target shares: the error exit turned into a return, the checks after each input and the reset.
#ifndef TAVO_TESTS_FUZZ_SUPPORT_H
#define TAVO_TESTS_FUZZ_SUPPORT_H

#include <csetjmp>
#include <cstddef>
#include <string>

// Where run_exit returns to; armed by fuzz_begin_input.
extern std::jmp_buf fuzz_exit_point;

// Starts an input: the standard error stream goes to a buffer of its own and
// the run phase is set. Call fuzz_run(body) after it.
void fuzz_begin_input();

// Runs body; true when it returned, false when the library ended the run
// through run_exit(1) (after an error block, which is checked).
template <typename Body>
bool fuzz_run(Body body) {
    if (setjmp(fuzz_exit_point) != 0) return false;
    body();
    return true;
}

// Ends an input: checks the DM manager's guard bands and counters, then
// releases what the input left (DM blocks, open streams, the I/O registry)
// and restores standard error. Aborts on any fault.
void fuzz_end_input();

// Aborts with a message: libFuzzer reports it as a crash with the input.
[[noreturn]] void fuzz_fail(const char* what);

// A file of the target's own temporary directory (made once per process).
std::string fuzz_path(const char* name);
void fuzz_write_file(const std::string& path, const char* data, std::size_t size);
std::string fuzz_read_file(const std::string& path);

// What went to standard error during the current input so far.
std::string fuzz_captured_errors();

#endif
