// Quenby: a switched-capacitor integrator driven by a piece-wise-linear source, every step printed.
#include <cstdint>

#include "Function/switch.h"
#include "Resource/exit.h"
#include "Resource/fprintf.h"
#include "Resource/io.h"
#include "Resource/simulator.h"
#include "User/drim.h"
#include "User/pwl.h"
#include "Quenby_Integrator1_NI.h"
#include "frame_start.h"
#include "netlist.h"
#include "program.h"
#include "tavo.h"
#include "time_domain_output.h"

namespace {

// One clock pass: the counter wraps at the period and steps the phase index.
std::int64_t clock_step(QuenbyClock& clock) {
    clock.counter = clock.counter + 1;
    if (clock.counter >= clock.period) {
        clock.counter = 0;
        clock.phase_index = clock.phase_index + 1;
        if (clock.phase_index > 1) clock.phase_index = clock.phase_reset;
    }
    return clock.phase_table[clock.phase_index];
}

}  // namespace

int main(int, char**) {
    frame_start(ping_used_functions);
    netlist_declare();
    netlist_pointer_array_manager(ALLOCATE);
    io_manager(OPEN_WRITE, &output_stream, "stdout", ".out", "output");
    netlist_state_init();

    run_phase = PHASE_INIT_2;
    QuenbyNetlist& q = quenby;
    drim_fixed_step = 1e-10;  // the one rate, built in: no FSL check
    drim_model_report = 0;
    pwl_check_qualifiers(1, 0);
    drim_check_options(0);
    pwl_read_data_file(q.pwl_file, 1, 0);
    drim_register_instance(2, "Quenby_Integrator1_NI", Quenby_Integrator1_NI, &int__parm, &q.In, &q.initvalue,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           0);
    for (int slot = 1; slot <= 3; ++slot) drim_reset_slot(slot);
    write_time_domain_header();

    run_phase = PHASE_LOOP;
    // The step counter is a whole number, kept as an integer beside its
    // extended-precision global (the same values, no addition chain).
    std::int64_t step = static_cast<std::int64_t>(simulator_index);
    double t;
    do {
        simulator_time = static_cast<long double>(step) * 1e-10;
        q.int__rsw1 = switch_d(q.Clk1, q.switch_off, q.switch_on);
        q.int__rsw2 = switch_d(q.Clk2, q.switch_off, q.switch_on);
        q.Clk1 = clock_step(q.clock1);
        q.Clk2 = clock_step(q.clock2);
        t = static_cast<double>(simulator_time);
        q.pwl_time = t > 0 ? t : 0;
        q.In = duser_pwl(q.pwl_time, 0);
        q.model_handle = duser_drim(0);
        q.O = drim_output(1, 1);
        q.A = drim_output(1, 2);
        q.B = drim_output(1, 3);
        // The step's line in one checked print: the time, then the columns.
        f1printf(output_stream, "%.15Le  % .12e % .12e % .12e % .12e % 11lld % 11lld\n", simulator_time, q.In, q.O,
                 q.A, q.B, static_cast<long long>(q.Clk1), static_cast<long long>(q.Clk2));
        simulator_index = static_cast<long double>(++step);
    } while (t <= 8e-6);

    run_phase = PHASE_CLOSE;
    write_time_domain_header();
    io_manager(CLOSE, &output_stream, "stdout", ".out", "output");
    pwl_release(0);
    drim_check_extracted(0);

    run_phase = PHASE_EXIT;
    run_exit(0);
}
