// Tarsin: the constants its build of the sigma-delta netlist was generated with.
#include "Resource/ping.h"
#include "Resource/window.h"
#include "program.h"
#include "sd1_netlist.h"

char netlist_title[] = "FFT Analysis [ Analog 1st Order SD Modulator with a DRIM model ] ";
const char build_stamp[] = "Thu Jan  1 00:00:00 2026 by designer";
const char compiler_version[] = "V4.02a for Win64";
const char netlist_source[] = "Tarsin.tmp";
const char generated_source[] = "Tarsin.cpp";
const std::int64_t random_seed = 790189172;

namespace {
// RECTANGULAR: the generated window routines are empty.
const WindowHooks window = {"20", nullptr, 1, "Rectangular", 4};
const PingEntry pings[] = {
    {"duser_drim", PING_HDR_DRIM},   {"itool_fft", PING_HDR_FFT1},     {"Integrator2_NI", PING_HDR_INTEGRATOR2_NI},
    {"coherent", PING_HDR_COHERENT}, {"rand_normal", PING_HDR_RANDOM}, {"rand_uniform", PING_HDR_RANDOM},
};
}  // namespace

const WindowHooks& program_window = window;
const Sd1Build sd1_build = {pings, 6, 1, " -> at line  20 of main netlist\n", 2e9L, 500};
