// The sigma-delta netlist's declare part, parameter pointer array, initial state, options and ping list.
#include <cmath>
#include <cstdlib>

#include "Function/normal.h"
#include "Function/random.h"
#include "Resource/coherent_freq.h"
#include "Resource/exit.h"
#include "Resource/exponent_printf.h"
#include "Resource/simulator.h"
#include "parameter_array.h"
#include "sd1_netlist.h"
#include "sd1_state.h"

// Holds the modulator's state and prepares it for a run, with the differences between builds taken
// from sd1_build. netlist_declare must run before netlist_state_init, which derives the sine
// generator from the phase and frequency set there.
Sd1State sd1;
PointerArray sd1__sdparm;

namespace {

const char* sdparm_names[] = {"sd1__Ci",  "sd1__Cj",  "sd1__Cs",   "sd1__Cc",   "sd1__Aca",
                              "sd1__Aco", "sd1__Agm", "sd1__Agds", "sd1__Phi1", "sd1__Phi2"};
// The formal names are plain positions, so the order of sdparm_names and of the address list
// decides which model parameter each value feeds.
const char* sdparm_formal_names[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

}  // namespace

void ping_used_functions(int force) { ping_list(sd1_build.ping_list, sd1_build.ping_count, force); }

void netlist_declare() {
    current_segment = 0;
    sd1.Ci = 5e-12;
    sd1.Cj = 5e-12;
    sd1.Cs = 5e-12;
    sd1.Cc = 5e-13;
    sd1.Aca = 2e-13;
    sd1.Aco = 4e-13;
    sd1.Agm = 0.00029999742852197586;
    sd1.Agds = 2.5999999999700003e-8;
    sd1.switch_closed = 1000.0;
    sd1.switch_open = 1e9;
    sd1.amplitude = 0.7079457843841379;
    // The order of the draws fixes every value of the run.
    sd1.phase = 2 * M_PI * rand_01() + 0;
    sd1.offset = 0.003 * gauss_unit() + 0;
    sd1.threshold = 0.002 * gauss_unit() + 0;
    sd1.points = 65536;
    // Points at 2e6 per second over 65536 samples lie about 30.5 Hz apart, so 1234.56789 falls
    // between bins 40 and 41 unless it is adjusted.
    if (sd1_build.coherent_input) {
        current_segment = 1;
        sd1.frequency = coherent_freq(1234.56789, 65536, 2e6);
    } else {
        sd1.frequency = 1234.56789;
    }
    std::fputs("\n", stderr);
}

void netlist_pointer_array_manager(int command) {
    double* const values[10] = {&sd1.Ci,  &sd1.Cj,  &sd1.Cs,   &sd1.Cc,   &sd1.Aca,
                                &sd1.Aco, &sd1.Agm, &sd1.Agds, &sd1.Phi1, &sd1.Phi2};
    netlist_parameter_array_command(command, {&sd1__sdparm, "sd1__sdparm", 10, sdparm_names, sdparm_formal_names, 0},
                                    values);
}

void netlist_state_init() {
    sd1.mux_control = 0;
    sd1.signal = 0.0;
    // Angle per step, about 3.88e-6 at 1234.56789 Hz and 2e9 steps per second. Since sin(p + w) =
    // 2 cos(w) sin(p) - sin(p - w), the coefficient and two starting sines suffice to continue the
    // wave.
    long double w = 2 * 3.14159265358979323846264338327950288L * sd1.frequency / sd1_build.step_rate;
    sd1.osc_coefficient = 2 * std::cos(w);
    sd1.s_cur = std::sin(static_cast<long double>(sd1.phase));
    sd1.s_prev = std::sin(static_cast<long double>(sd1.phase) - w);
    sd1.switch_state = 0;
    sd1.switch_table[0] = 0;
    sd1.switch_table[1] = 1;
    sd1.phase_reset = 0;
    sd1.phase_index = 0;
    sd1.clock_counter = -1;
    sd1.clock_period = sd1_build.clock_period;
    sd1.comparator = 0;
    current_segment = 1;
    // The integrator's matrices divide by both switch resistances, so these zeros must be replaced
    // before the matrices are filled.
    sd1.Phi1 = 0.0;
    sd1.Phi2 = 0.0;
    sd1.feedback = 0.0;
    sd1.model_handle = 0.0;
    sd1.out_vout = sd1.out_vb = sd1.out_va = 0.0;
    sd1.packets = 0;
    sd1.mux_input = 1.0;
}

// Reports the unexpected control value with the build's own netlist position, then exits with
// status 1.
void sd1_mux_error(std::int64_t control) {
    std::fputs("\nTAVO Run Time Error:        (mux)\n", stderr);
    std::fputs(sd1_build.mux_line, stderr);
    std::fputs(" -> at line  31 of \"sd1.net\"\n", stderr);
    tavo_fprintf(stderr, "\n unexpected value <%lld> for control <Vout>\n", static_cast<long long>(control));
    run_exit(1);
}
