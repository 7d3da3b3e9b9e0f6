// The header and trailer of a netlist's step-by-step (time-domain) output.
#ifndef TAVO_FRAME_TIME_DOMAIN_OUTPUT_H
#define TAVO_FRAME_TIME_DOMAIN_OUTPUT_H

#include <cstdio>

extern std::FILE* output_stream;  // registered as "stdout" by the main routine
extern std::FILE* event_stream;   // registered as "stderr" where the netlist has events

// What a netlist fills into the template.
struct TimeDomainLayout {
    const char* sampling_rate_line;  // "# (output sampling rate) ...\n"
    const char* columns_line;        // "# (number of columns   ) n\n" and six "#" lines
    const char* output_titles;       // column titles after the time column, with "\n"
    const char* event_titles;        // the same for event_stream; null without one
};

// In phase 4 writes the headers, in phase 6 the trailers, of output_stream
// (and event_stream when the layout has event titles), each write checked: a
// failed one ends the run.
void write_time_domain_output(const TimeDomainLayout& layout);

#endif
