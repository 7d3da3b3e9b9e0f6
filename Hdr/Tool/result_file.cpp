// The common lines of the tools' result files: title, common keys, build stamp and end line.
#include "result_file.h"

#include "program.h"
#include "Resource/fprintf.h"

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
