// Quenby's declare part, parameter pointer array, initial state, ping list and time-domain output layout.
#include "netlist.h"

#include <cstdio>

#include "Function/normal.h"
#include "Resource/exit.h"
#include "Resource/fprintf.h"
#include "Resource/ping.h"
#include "time_domain_output.h"
#include "declare_report.h"
#include "parameter_array.h"

// Holds the values of the run and the routines that prepare them for the step loop.
// netlist_declare draws and reports the component values, the pointer array manager hands their
// addresses over under the model's parameter names, and netlist_state_init resets the clocks and
// signals. The loop then rewrites the switch resistances, clocks and outputs in the same quenby
// object.
QuenbyNetlist quenby;
PointerArray int__parm;

namespace {

const PingEntry pings[] = {
    {"duser_pwl", PING_HDR_PWL},
    {"duser_drim", PING_HDR_DRIM},
    {"Quenby_Integrator1_NI", PING_HDR_QUENBY_INTEGRATOR1_NI},
    {"print_blank_line", PING_HDR_PRINT_VAR},
    {"print_var", PING_HDR_PRINT_VAR},
    {"rand_normal", PING_HDR_RANDOM},
    {"switch_d", PING_HDR_SWITCH},
};

// Ganging reorders both tables in place into the model's parameter order.
const char* parm_names[] = {"int__C0",  "int__C1",   "int__C2",   "int__Cload", "int__EA",
                            "int__OFFS", "int__RDS", "int__rsw1", "int__rsw2"};
// Pairs by position with parm_names, so int__rsw1 serves as PHIa and int__rsw2 as PHIb. The
// address list in netlist_pointer_array_manager starts in this order too.
const char* parm_formal_names[] = {"C0", "C1", "C2", "Cload", "EA", "Offs", "RDS", "PHIa", "PHIb"};

// The rate is the inverse of the 1e-10 s step, and the 7 columns count the time; both must agree
// with the print in the loop.
const TimeDomainLayout layout = {
    "# (output sampling rate) 10.0000 GHz\n",
    "# (number of columns   ) 7\n#\n#\n#\n#\n#\n#\n",
    "                In(V)                 O(V)                 A(V)                 B(V)        Clk1        Clk2\n",
    nullptr,
};

// The counter starts at -1 so that the first pass brings it to 0 and returns the first level. With
// a period of 5000 the level changes at step 5000, which is t = 5e-7 s.
void clock_init(QuenbyClock& clock, std::int64_t first, std::int64_t second) {
    clock.phase_table[0] = first;
    clock.phase_table[1] = second;
    clock.phase_reset = 0;
    clock.phase_index = 0;
    clock.counter = -1;
    clock.period = 5000;
}

}  // namespace

void ping_used_functions(int force) { ping_list(pings, sizeof pings / sizeof pings[0], force); }

void netlist_declare() {
    QuenbyNetlist& q = quenby;
    q.pwl_file = "mypwl.in";
    // The order of the draws fixes every value of the run.
    q.int__C0 = 2e-12 + 5e-14 * gauss_unit();
    // One unit of the draw moves C1 and C2 by 1 % of 2e-12, against 2.5 % for C0.
    q.int__C1 = 2e-12 + 2e-14 * gauss_unit();
    q.int__C2 = 2e-12 + 2e-14 * gauss_unit();
    q.int__Cload = 2e-12;
    q.switch_on = 100.0;
    q.switch_off = 1e9;
    q.int__EA = 1000.0;
    q.int__RDS = 1e7;
    q.int__OFFS = 0.001;
    q.int__rsw1 = 1e9;
    q.int__rsw2 = 1e9;
    f2printf(stderr, log_stream, " ****\n");
    declare_report_value(q.int__C0, "F", "d_var_int__C0");
    declare_report_value(q.int__C1, "F", "d_var_int__C1");
    declare_report_value(q.int__C2, "F", "d_var_int__C2");
    declare_report_value(q.int__Cload, "F", "d_var_int__Cload");
    f2printf(stderr, log_stream, " ****\n");
    declare_report_value(q.int__RDS, "Ohm", "d_var_int__RDS");
    declare_report_value(q.int__OFFS, "V", "d_var_int__OFFS");
    f2printf(stderr, log_stream, " ****\n");
    q.initvalue = 0.5;
    declare_report_value(q.initvalue, "V", "d_var_initvalue");
    std::fputs("\n", stderr);
}

void netlist_pointer_array_manager(int command) {
    QuenbyNetlist& q = quenby;
    double* const values[9] = {&q.int__C0,   &q.int__C1,  &q.int__C2,   &q.int__Cload, &q.int__EA,
                               &q.int__OFFS, &q.int__RDS, &q.int__rsw1, &q.int__rsw2};
    netlist_parameter_array_command(command, {&int__parm, "int__parm", 9, parm_names, parm_formal_names, 1}, values);
}

void netlist_state_init() {
    QuenbyNetlist& q = quenby;
    // The loop sets the switches before it steps the clocks, so the first pass sees these zeros
    // and each new level reaches its switch one pass later.
    q.Clk1 = 0;
    clock_init(q.clock1, 1, 0);
    q.Clk2 = 0;
    // The reversed levels with the same period keep the two clocks opposite after every step.
    clock_init(q.clock2, 0, 1);
    q.pwl_time = 0;
    q.In = 0;
    q.model_handle = 0;
    q.O = q.A = q.B = 0;
}

void write_time_domain_header() { write_time_domain_output(layout); }
