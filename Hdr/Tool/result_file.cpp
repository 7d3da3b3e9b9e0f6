// The common lines of the tools' result files: title, common keys, build stamp and end line.
#include "result_file.h"

#include "Resource/eng.h"
#include "Resource/format.h"
#include "Resource/fprintf.h"
#include "program.h"

// Writes the fixed lines of a result file to a stream the caller has opened. The key writer leaves
// its line open so that a value in its own format can follow, while the text writer closes it.
// Nothing is kept between calls, so the order of the calls is the order of the lines.
void result_key(std::FILE* stream, const char* key) { f1printf(stream, "# (%-20s)", key); }

void result_key_text(std::FILE* stream, const char* key, const char* text) {
    f1printf(stream, "# (%-20s) %s\n", key, text);
}

void result_header_opening(std::FILE* stream, const char* tool_text) {
    f1printf(stream, "# %s\n", netlist_title);
    result_key_text(stream, "tool", tool_text);
    result_key(stream, "compiler version");
    f1printf(stream, " TAVO %s\n", compiler_version);
    result_key_text(stream, "source file", netlist_source);
    result_key(stream, "random seed");
    f1printf(stream, " %lld\n", static_cast<long long>(random_seed));
}

void result_header_stamp(std::FILE* stream) {
    f1printf(stream, "# \n");
    f1printf(stream, "# %s\n", build_stamp);
}

void result_end(std::FILE* stream) { f1printf(stream, "# end\n"); }

void result_packet_keys(std::FILE* stream, const char* node_name, double normalization, double fmin,
                        double band_top, int filter, int n, double fs) {
    result_key(stream, "normalization");
    f1printf(stream, " %s / %g\n", remove_prefix(node_name), normalization);
    result_key(stream, "bandwidth");
    f1printf(stream, "%sHz", eng(fmin, 6));
    f1printf(stream, " ..%sHz", eng(band_top, 6));
    // The bandwidth line is still open here, and each branch must end it; a filter value other
    // than 1 or 2 ends it without naming a filter.
    if (filter == 1) {
        f1printf(stream, ", through a psophometric filter\n");
    } else if (filter == 2) {
        f1printf(stream, ", through an audiometric filter\n");
    } else {
        f1printf(stream, "\n");
    }
    result_key(stream, "samples");
    f1printf(stream, " %d\n", n);
    result_key(stream, "sampling frequency");
    f1printf(stream, "%sHz\n", eng(fs, 6));
    // This key is exactly 20 characters and fills the column; a longer one would not be cut but
    // would push its parenthesis out of line.
    result_key(stream, "frequency resolution");
    f1printf(stream, "%sHz\n", eng(fs / n, 6));
}
