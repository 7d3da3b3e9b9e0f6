// The header and trailer of a netlist's step-by-step (time-domain) output.
#include "time_domain_output.h"

#include "Resource/exit.h"
#include "Resource/fprintf.h"
#include "program.h"

// Frames the step-by-step data with commentary, choosing header or trailer from run_phase alone;
// in other phases a call writes nothing. Both streams start null and must be set before the header
// phase, event_stream only where the layout has event titles.
std::FILE* output_stream = nullptr;
std::FILE* event_stream = nullptr;

namespace {

constexpr const char* time_column_title = "# absolute_time(s)     ";

// The time title has no newline, so titles continues the same line and must end it.
void column_titles(std::FILE* stream, const char* titles) {
    f1printf(stream, "%s", time_column_title);
    f1printf(stream, "%s", titles);
}

}  // namespace

void write_time_domain_output(const TimeDomainLayout& layout) {
    if (run_phase == PHASE_INIT_2) {
        if (layout.event_titles) {
            f1printf(event_stream, "# (time domain output)\n");
            column_titles(event_stream, layout.event_titles);
        }
        f1printf(output_stream, "#  %s\n", netlist_title);
        f1printf(output_stream, "# (time domain output  )\n");
        f1printf(output_stream, "# (compiler version    ) TAVO %s\n", compiler_version);
        f1printf(output_stream, "# (source file         ) \"%s\"\n", netlist_source);
        f1printf(output_stream, "# (random seed         ) %lld\n", static_cast<long long>(random_seed));
        // The layout's lines pass through "%s", so a percent sign in them prints as it stands;
        // they bring their own newlines.
        f1printf(output_stream, "%s", layout.sampling_rate_line);
        f1printf(output_stream, "%s", layout.columns_line);
        f1printf(output_stream, "# %s\n", build_stamp);
        column_titles(output_stream, layout.output_titles);
    } else if (run_phase == PHASE_CLOSE) {
        // The trailer repeats the column titles below the data.
        if (layout.event_titles) column_titles(event_stream, layout.event_titles);
        column_titles(output_stream, layout.output_titles);
        f1printf(output_stream, "#\n");
        f1printf(output_stream, "# (end of output file  )\n");
    }
}
