// The header and trailer of a netlist's step-by-step (time-domain) output.
#include "time_domain_output.h"

#include "Resource/exit.h"
#include "Resource/exponent_printf.h"
#include "program.h"

std::FILE* output_stream = nullptr;
std::FILE* event_stream = nullptr;

namespace {

constexpr const char* time_column_title = "# absolute_time(s)     ";

void column_titles(std::FILE* stream, const char* titles) {
    std::fputs(time_column_title, stream);
    std::fputs(titles, stream);
}

}  // namespace

void write_time_domain_output(const TimeDomainLayout& layout) {
    if (run_phase == PHASE_INIT_2) {
        if (layout.event_titles) {
            std::fputs("# (time domain output)\n", event_stream);
            column_titles(event_stream, layout.event_titles);
        }
        tavo_fprintf(output_stream, "#  %s\n", netlist_title);
        std::fputs("# (time domain output  )\n", output_stream);
        tavo_fprintf(output_stream, "# (compiler version    ) TAVO %s\n", compiler_version);
        tavo_fprintf(output_stream, "# (source file         ) \"%s\"\n", netlist_source);
        tavo_fprintf(output_stream, "# (random seed         ) %lld\n", static_cast<long long>(random_seed));
        std::fputs(layout.sampling_rate_line, output_stream);
        std::fputs(layout.columns_line, output_stream);
        tavo_fprintf(output_stream, "# %s\n", build_stamp);
        column_titles(output_stream, layout.output_titles);
    } else if (run_phase == PHASE_CLOSE) {
        if (layout.event_titles) column_titles(event_stream, layout.event_titles);
        column_titles(output_stream, layout.output_titles);
        std::fputs("#\n", output_stream);
        std::fputs("# (end of output file  )\n", output_stream);
    }
}
