// Morvel: the constants of the earlier build of Tarsin's netlist.
#include "Resource/ping.h"
#include "Resource/window.h"
#include "program.h"
#include "sd1_netlist.h"
#include "window_blackman_harris_4.h"

// Supplies the values that set this build of the sigma-delta netlist apart: run texts, random
// seed, window hooks, ping list and the Sd1Build record that the shared netlist routines read.
char netlist_title[] = "FFT Analysis [ Analog 1st Order SD Modulator with a DRIM model ] ";
const char build_stamp[] = "Thu Jan  1 00:00:00 2026 by designer";
const char compiler_version[] = "V4.02 for Win64";
const char netlist_source[] = "Morvel.tmp";
const char generated_source[] = "Morvel.cpp";
const std::int64_t random_seed = 780386071;

namespace {
// Adapts the window to the hook's signature: the second pointer is dropped and 0 fills the unused
// argument.
void apply_window(double* x, const double*, const double* cos, std::int32_t n) {
    window_blackman_harris_4(x, 0, cos, n);
}
// BLACKMAN_HARRIS_4: its peak search starts at bin 5.
const WindowHooks window = {"5", apply_window, 5, "Blackman Harris 4-Term", 12};
const PingEntry pings[] = {
    {"duser_drim", PING_HDR_DRIM},    {"itool_fft", PING_HDR_FFT1},      {"Integrator2_NI", PING_HDR_INTEGRATOR2_NI},
    {"rand_normal", PING_HDR_RANDOM}, {"rand_uniform", PING_HDR_RANDOM},
};
}  // namespace

const WindowHooks& program_window = window;
// The 5 must equal the entries in pings; the 0 after it makes netlist_declare take 1234.56789 as
// the frequency unchanged.
const Sd1Build sd1_build = {pings, 5, 0, " -> at line  18 of main netlist\n", 2e9L, 500};
