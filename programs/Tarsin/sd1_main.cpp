// The generated main routine of the sigma-delta netlist: its phases and its loop in netlist order.
#include <cmath>

#include "Function/random.h"
#include "Resource/exit.h"
#include "Resource/exponent_printf.h"
#include "Resource/fsl.h"
#include "Resource/io.h"
#include "Resource/simulator.h"
#include "Tool/fft1.h"
#include "User/drim.h"
#include "Integrator2_NI.h"
#include "program.h"
#include "sd1_netlist.h"
#include "sd1_state.h"
#include "tavo.h"

namespace {

long double tool_loop_index = 0;


}  // namespace

void sd1_main() {
    run_phase = PHASE_PRE_INIT;
    ping_used_functions(1);
    tavo_startup();

    run_phase = PHASE_INIT_1;
    effective_seed = rand_engine.seed(random_seed);
    netlist_declare();
    netlist_pointer_array_manager(ALLOCATE);
    netlist_state_init();

    run_phase = PHASE_INIT_2;
    current_segment = 0;
    drim_check_options(0);
    if (!(static_cast<double>(FSL[0]) > 0)) fsl_unknown_error("drim");
    current_segment = 1;
    itool_fft_check(0.0, 1e6, static_cast<std::int32_t>(sd1.points), 0);
    current_segment = 0;
    drim_register_instance(3, "Integrator2_NI", Integrator2_NI, &sd1__sdparm, &sd1.offset, &sd1.feedback,
                           &sd1.signal, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, 0);
    for (int slot = 1; slot <= 3; ++slot) drim_reset_slot(slot);
    current_segment = 1;
    itool_fft_open("stdout", 1.0, "i_node_Vout", 0.0, 1e6, static_cast<std::int32_t>(sd1.points), 0);
    if (explicit_output == 0)
        std::fputs("\nTAVO Run Time Warning:      (        I/O stream) there is no explicit output from simulator.\n\n",
                   stderr);

    run_phase = PHASE_LOOP;
    ToolControl* const tool = current_tool;
    // The step counters are whole numbers: kept as integers, they give the
    // same extended-precision values (and the same remainder modulo 1000 for
    // the tick) without a long double addition chained through every pass.
    std::int64_t step = static_cast<std::int64_t>(simulator_index);
    std::int64_t loop_step = static_cast<std::int64_t>(tool_loop_index);
    int step_mod_1000 = static_cast<int>(step % 1000);
    long double s_cur = sd1.s_cur, s_prev = sd1.s_prev;
    const long double osc_coefficient = sd1.osc_coefficient;
    do {
        // The run-local time: read by nothing, so it stays a local value.
        const long double tool_loop_time = static_cast<long double>(loop_step) * 5e-10;
        (void)tool_loop_time;
        simulator_time = static_cast<long double>(step) * 5e-10;
        const bool tick = step_mod_1000 == 5;
        current_segment = 0;
        sd1.mux_control = sd1.comparator;
        sd1.clock_counter = sd1.clock_counter + 1;
        const long double s = s_cur;
        s_cur = osc_coefficient * s - s_prev;
        s_prev = s;
        sd1.signal = static_cast<double>(sd1.amplitude * s);
        if (sd1.clock_counter >= sd1.clock_period) {
            sd1.phase_index = sd1.phase_index + 1;
            sd1.clock_counter = 0;
            if (sd1.phase_index > 1) sd1.phase_index = sd1.phase_reset;
        }
        sd1.switch_state = sd1.switch_table[sd1.phase_index];
        const bool first_phase = sd1.switch_state == 0;
        sd1.Phi1 = first_phase ? sd1.switch_closed : sd1.switch_open;
        sd1.Phi2 = first_phase ? sd1.switch_open : sd1.switch_closed;
        // The decisions are 0 or 1: a selection, not a branch on every decision.
        if (static_cast<std::uint64_t>(sd1.mux_control) > 1) sd1_mux_error(sd1.mux_control);
        sd1.feedback = sd1.mux_control == 0 ? sd1.mux_input : -1.0;
        sd1.model_handle = duser_drim(0);
        const std::int32_t handle = static_cast<std::int32_t>(sd1.model_handle);
        sd1.out_vout = drim_output(handle, 1);
        sd1.comparator = sd1.out_vout >= sd1.threshold ? 1 : 0;
        sd1.out_vb = drim_output(handle, 2);
        sd1.out_va = drim_output(handle, 3);
        if (tick) {
            sd1.s_cur = s_cur;
            sd1.s_prev = s_prev;
            current_segment = 1;
            tool->result = packets_requested;
            sd1.packets = itool_fft_sample(static_cast<double>(sd1.mux_control), 1.0, 0);
        }
        if (tool->result >= packets_requested) {
            tool_index = packets_requested;
            packets_requested = packets_requested + 1;
            tool->trigger = 1;
            loop_step = -1;
        }
        current_segment = 1;
        simulator_index = static_cast<long double>(++step);
        ++loop_step;
        if (++step_mod_1000 == 1000) step_mod_1000 = 0;
    } while (tool_index <= 0);
    sd1.s_cur = s_cur;
    sd1.s_prev = s_prev;
    tool_loop_index = static_cast<long double>(loop_step);

    run_phase = PHASE_CLOSE;
    current_segment = 0;
    drim_check_extracted(0);
    current_segment = 1;
    itool_fft_close("stdout", 0);

    run_phase = PHASE_EXIT;
    run_exit(0);
}
