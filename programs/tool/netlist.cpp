// The tool bench netlist's ping list, declare part, initial state and sources.
#include "netlist.h"

#include <cmath>
#include <cstdio>

#include "Function/random.h"
#include "Resource/ping.h"

ToolNetlist tool_netlist;

namespace {

const PingEntry pings[] = {
    {"itool_fft", PING_HDR_FFT1},
    {"itool_lodric", PING_HDR_FFT2},
    {"rand_uniform", PING_HDR_RANDOM},
};

constexpr long double pi_l = 3.14159265358979323846264338327950288L;
constexpr long double loop_rate = 2000000.0L;

void oscillator_init(ToolOscillator& osc, double frequency, double phase) {
    const long double w = 2 * pi_l * frequency / loop_rate;
    osc.coefficient = 2 * std::cos(w);
    osc.current = std::sin(static_cast<long double>(phase));
    osc.previous = std::sin(static_cast<long double>(phase) - w);
}

// One coordinate of the polar method: a multiple of 2^-52 in [-1, 1).
double polar_coordinate() {
    return static_cast<double>(static_cast<std::uint64_t>(rand_engine.next()) >> 10) * 0x1p-52 - 1;
}

}  // namespace

void ping_used_functions(int force) { ping_list(pings, 3, force); }

void netlist_declare() {
    ToolNetlist& n = tool_netlist;
    n.amplitude1 = 0.5;
    n.frequency1 = 2000.0;
    // The two phases take the run's first two draws, before any noise draw.
    n.phase1 = 2 * M_PI * rand_01();
    n.amplitude2 = 0.05;
    n.frequency2 = 3 * n.frequency1;
    n.phase2 = 2 * M_PI * rand_01();
    n.fft_points = 1048576;
    n.band_points = 262144;
    n.fft_band_top = 10000.0;
    n.band_band_top = 10000.0;
    std::fputs("\n", stderr);
}

void netlist_state_init() {
    ToolNetlist& n = tool_netlist;
    n.noise_flag = 1;
    n.noise = 0;
    n.noise_spare = 0;
    n.source1 = 0;
    oscillator_init(n.osc1, n.frequency1, n.phase1);
    n.source2 = 0;
    oscillator_init(n.osc2, n.frequency2, n.phase2);
    n.d_node_in = 0;
}

double tool_noise_next() {
    ToolNetlist& n = tool_netlist;
    n.noise_flag = -n.noise_flag;
    if (n.noise_flag > 0) {
        n.noise = 1e-6 * n.noise_spare;
        return n.noise;
    }
    double u1, u2, s;
    do {
        u1 = polar_coordinate();
        u2 = polar_coordinate();
        s = u1 * u1 + u2 * u2;
    } while (!(s > 0 && s <= 1));
    // 1000 times the unit polar factor: with the 1e-6 below, a deviation of 1e-3.
    const double f = std::sqrt(-2000000.0 * std::log(s) / s);
    n.noise_spare = u1 * f;
    n.noise = 1e-6 * u2 * f;
    return n.noise;
}

double tool_oscillator_next(ToolOscillator& osc, double amplitude) {
    const long double value = osc.current;
    const long double next = osc.coefficient * value - osc.previous;
    osc.previous = value;
    osc.current = next;
    return static_cast<double>(amplitude * value);
}
