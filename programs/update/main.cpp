// update: four netlist variables on a one-second grid, every step to stdout, event steps to stderr.
#include <cstdint>

#include "Function/random.h"
#include "Resource/exit.h"
#include "Resource/fprintf.h"
#include "Resource/io.h"
#include "Resource/simulator.h"
#include "program.h"
#include "tavo.h"
#include "time_domain_output.h"
#include "frame_start.h"

namespace {

double v1, v2;
std::int64_t v3, e4;

const TimeDomainLayout layout = {
    "# (output sampling rate) 1.00000  Hz\n",
    "# (number of columns   ) 4\n#\n#\n#\n#\n#\n#\n",
    "                   v1                   v2          v3\n",
    "                   v1                   v2          v3          e4\n",
};

bool is_event(double t) { return (9.5 - t < 0.5 && t - 9.5 <= 0.5) || t > 90; }

void netlist_state_init() {
    v3 = -1;
    double t = static_cast<double>(simulator_time);
    v1 = t;
    v2 = t;
    e4 = is_event(t) ? 1 : 0;
    std::fputs("\n", stderr);
}

void write_time_domain_header() { write_time_domain_output(layout); }

}  // namespace

int main(int, char**) {
    frame_start(nullptr);
    netlist_state_init();
    io_manager(OPEN_WRITE, &event_stream, "stderr", ".out", "output");
    io_manager(OPEN_WRITE, &output_stream, "stdout", ".out", "output");

    run_phase = PHASE_INIT_2;
    write_time_domain_header();

    run_phase = PHASE_LOOP;
    for (;;) {
        simulator_time = simulator_index;
        double t = static_cast<double>(simulator_time);
        v1 = t;
        v2 = t;
        v3 = static_cast<std::int64_t>(simulator_time) / 2;
        if (is_event(t)) {
            e4 = 1;
            f1printf(event_stream, "%.15Le", simulator_time);
            f1printf(event_stream, "  % .12e % .12e % 11lld % 11lld\n", v1, v2, static_cast<long long>(v3),
                     static_cast<long long>(e4));
        } else {
            e4 = 0;
        }
        f1printf(output_stream, "%.15Le", simulator_time);
        f1printf(output_stream, "  % .12e % .12e % 11lld\n", v1, v2, static_cast<long long>(v3));
        simulator_index += 1;
        if (static_cast<double>(simulator_time) >= 100) break;
    }

    run_phase = PHASE_CLOSE;
    write_time_domain_header();
    io_manager(CLOSE, &event_stream, "stderr", ".out", "output");
    io_manager(CLOSE, &output_stream, "stdout", ".out", "output");

    run_phase = PHASE_EXIT;
    run_exit(0);
}
