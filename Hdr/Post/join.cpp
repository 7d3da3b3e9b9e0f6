// Joining the tools' result files into one destination at the close of the run.
#include "Post/join.h"

#include <cerrno>
#include <cstring>

#include "program.h"
#include "Resource/exit.h"
#include "Resource/exponent_printf.h"
#include "Resource/fprintf.h"
#include "Resource/io.h"
#include "Resource/keyword.h"
#include "Resource/token.h"

int join_destination_count = 0;

namespace {

constexpr std::size_t compared_token_size = 128;  // the first 127 characters are compared

// Keeps at most size - 2 characters of from.
void copy_name(char* to, const char* from, std::size_t size) {
    const std::size_t length = strnlen(from, size - 2);
    std::memcpy(to, from, length);
    to[length] = '\0';
}

bool option(std::int32_t instance, const char* keyword) {
    return instance_keyword_query("post_join", instance, keyword) != 0;
}

bool at_line_end(const char* text) { return *text == '\0' || *text == '\n'; }

bool tokens_match(const char* a, const char* b) {
    return std::strcmp(a, b) == 0 || std::strcmp(a, "_anything_") == 0 || std::strcmp(b, "_anything_") == 0;
}

// Compares a later source's column line with the reference token by token;
// returns false on a mismatch, else true with the number of reference
// columns that the line lacks in *missing. Extra columns of the line pass.
bool compare_columns(const char* line, const char* reference, int* missing) {
    char a[compared_token_size];
    char b[compared_token_size];
    *missing = 0;
    for (;;) {
        if (at_line_end(line)) {
            while (!at_line_end(reference)) {
                reference = get_token(reference, b, sizeof b);
                ++*missing;
            }
            return true;
        }
        if (at_line_end(reference)) return true;
        line = get_token(line, a, sizeof a);
        reference = get_token(reference, b, sizeof b);
        if (!tokens_match(a, b)) return false;
    }
}

void write_text(std::FILE* s, const char* text) { f1printf(s, "%s", text); }

// The source being copied, as a failed copy reports it.
struct SourceRead {
    JoinDestination& d;
    std::FILE** source;
    const char* name;
    const char* destination;
    std::int32_t instance;
    long line;  // the line being read, from 1
};

// The end of a destination whose join failed: "\n# abnormal end\n" in place
// of its end line, then its close. No source is deleted: the sources go only
// once the destination is closed whole (post_join_close), so a failed join
// leaves every source as it was.
void end_abnormally(JoinDestination& d, const char* destination) {
    write_text(d.stream, "\n# abnormal end\n");
    io_manager(CLOSE, &d.stream, destination, ".out", "join");
}

// Ends a join whose copy of a source failed, after the caller's error block:
// the source is closed, the destination ended, and the run ends.
[[noreturn]] void abandon_copy(SourceRead& r) {
    io_manager(CLOSE, r.source, r.name, ".out", "join");
    end_abnormally(r.d, r.destination);
    run_exit(1);
}

// The destination whose source is being opened, and the name to close it by.
struct OpeningSource {
    JoinDestination& d;
    const char* destination;
};

// Run by the I/O manager when it refuses the open of a source, after its
// block and before the run ends: the destination ends as after any failed
// copy. A destination that a write has already failed (a refused flush) is
// left as it is: its ending could not reach the file, and its close would
// fail and report a second time.
void end_on_refused_open(void* context) {
    OpeningSource& opening = *static_cast<OpeningSource*>(context);
    if (std::ferror(opening.d.stream)) return;
    end_abnormally(opening.d, opening.destination);
}

// A read of the source that failed: the copy stops at the line being read.
[[noreturn]] void read_failed(SourceRead& r, int error) {
    tavo_fprintf(stderr, "\nTAVO Run Time Error:        (join[%d])\n", r.instance);
    tavo_fprintf(stderr, " Reading file \"%s\" failed (%s),", r.name, std::strerror(error));
    tavo_fprintf(stderr, " stop at line #%ld\n", r.line);
    tavo_fprintf(stderr, " Copy in file \"%s\" is aborted.\n", r.d.name);
    abandon_copy(r);
}

// The next byte of the source, or EOF at its end; EOF from a failed read
// ends the run (errno is taken before any other call).
int next_byte(SourceRead& r) {
    const int c = std::getc(*r.source);
    if (c == EOF) {
        const int error = errno;
        if (std::ferror(*r.source)) read_failed(r, error);
    }
    return c;
}

// Reads one piece of a line: bytes up to and including the newline, at most
// size - 1 of them, terminated. Gives the count read, NUL bytes included; 0
// at the end of the file.
std::size_t read_piece(SourceRead& r, char* piece, std::size_t size) {
    std::size_t count = 0;
    while (count + 1 < size) {
        const int c = next_byte(r);
        if (c == EOF) break;
        piece[count++] = static_cast<char>(c);
        if (c == '\n') {
            ++r.line;
            break;
        }
    }
    piece[count] = '\0';
    return count;
}

// The first byte of a piece that is not a blank, tab or newline; count if none.
std::size_t first_significant(const char* piece, std::size_t count) {
    std::size_t i = 0;
    while (i < count && (piece[i] == ' ' || piece[i] == '\t' || piece[i] == '\n')) ++i;
    return i;
}

// What the first piece of a line made of it: its later pieces follow it.
enum LineFate { LINE_DROPPED, LINE_COPIED, LINE_TOOL, LINE_DATA };

// A column line that does not fit the first source's, without force.
[[noreturn]] void column_mismatch(SourceRead& r) {
    tavo_fprintf(stderr, "\nTAVO Run Time Error:        (join[%d])\n", r.instance);
    tavo_fprintf(stderr, " Data header of file \"%s\" seems to be not compatible", r.name);
    tavo_fprintf(stderr, " with data header of file \"%s\".\n", r.d.sources[0]);
    tavo_fprintf(stderr, " Copy in file \"%s\" is aborted.", r.d.name);
    std::fputs(" Use option (force) to enforce this process [if it makes sense].\n", stderr);
    abandon_copy(r);
}

// Copies one source into the destination, warning when it holds no data line.
void copy_source(JoinDestination& d, int i, const char* destination, std::int32_t instance) {
    const char* name = d.sources[i];
    std::FILE* source = nullptr;
    OpeningSource opening{d, destination};
    io_on_refusal(end_on_refused_open, &opening);
    io_manager(OPEN_READ, &source, name, ".out", "join");
    io_on_refusal(nullptr, nullptr);
    SourceRead read{d, &source, name, destination, instance, 1};
    char line[join_line_size - 1];
    int comments = 0;
    int missing = 0;
    int data_lines = 0;
    bool continued = false;  // this piece continues a line longer than one read
    LineFate fate = LINE_DROPPED;
    // A line is copied by the count read, so a NUL byte in it is copied like
    // any other byte; the column titles are compared as text, up to a NUL.
    std::size_t length;
    while ((length = read_piece(read, line, sizeof line)) > 0) {
        const bool has_newline = line[length - 1] == '\n';  // length is at least 1 here
        bool last_piece = has_newline;
        if (!has_newline) {
            const int next = next_byte(read);
            if (next == EOF)
                last_piece = true;
            else
                std::ungetc(next, source);
        }
        if (has_newline) line[--length] = '\0';  // the newline goes out with the line's end

        if (!continued) {
            const std::size_t first = first_significant(line, length);
            if (first < length && line[first] == '#') {
                const int k = comments++;
                if (k == 0) {
                    f1printf(d.stream, "# %s\n", netlist_title);
                    fate = LINE_DROPPED;
                } else if (k == 1) {
                    fate = LINE_TOOL;
                } else if (k <= 13) {
                    fate = i > 0 && line[0] == '#' && line[1] == '#' ? LINE_DROPPED : LINE_COPIED;
                } else if (k == 14) {
                    if (i == 0) {
                        copy_name(d.reference_header, line, sizeof d.reference_header);
                    } else if (d.force == 0) {
                        if (!compare_columns(line, d.reference_header, &missing))
                            column_mismatch(read);
                    }
                    fate = LINE_COPIED;
                } else {
                    fate = LINE_DROPPED;
                }
            } else if (first == length) {
                fate = LINE_COPIED;
            } else {
                fate = LINE_DATA;
                ++data_lines;
            }
        }

        if (fate != LINE_DROPPED) f1write(d.stream, line, length);
        if (last_piece) {
            if (fate == LINE_TOOL) {
                f1printf(d.stream, " - (JOINED File %d/%d, \"%s\")\n", i + 1, d.source_count, name);
            } else if (fate == LINE_DATA) {
                for (int c = 0; c < missing; ++c) f1printf(d.stream, " %14s", "?");
                write_text(d.stream, "\n");
            } else if (fate == LINE_COPIED && has_newline) {
                write_text(d.stream, "\n");
            }
        }
        continued = !last_piece;
    }
    if (data_lines == 0) {
        tavo_fprintf(stderr, "\nTAVO Run Time Warning:      (%15s[%d])\n", "join", instance);
        tavo_fprintf(stderr, " File \"%s\" does not contain any data\n\n", name);
    }
    io_manager(CLOSE, &source, name, ".out", "join");
}

}  // namespace

void post_join_open(const char* /*label*/, const char* source, const char* destination, std::int32_t instance) {
    int index = -1;
    for (int k = 0; k < join_destination_count; ++k) {
        if (std::strncmp(program_join_destinations[k].name, destination, join_name_size - 1) == 0) {
            index = k;
            break;
        }
    }
    if (index < 0) {
        index = join_destination_count++;
        JoinDestination& d = program_join_destinations[index];
        copy_name(d.name, destination, sizeof d.name);
        d.sources = &program_join_sources[index * program_join_count];
        io_manager(OPEN_WRITE, &d.stream, destination, ".out", "join");
        d.force = 0;
        d.compact = 0;
        d.keep = 0;
    }
    program_join_destination_of[instance] = index;
    JoinDestination& d = program_join_destinations[index];
    if (option(instance, "force")) d.force = 1;
    if (option(instance, "compact")) d.compact = 1;
    if (option(instance, "keep")) d.keep = 1;
    if (option(instance, "_another_") && !option(instance, "delayed_node")) {
        tavo_fprintf(stderr, "\nTAVO Run Time Error:        (join[%d])\n", instance);
        std::fputs(" Option is not valid\n", stderr);
        std::fputs(" Valid keywords are: (compact), (force) or (keep)\n\n", stderr);
        run_exit(1);
    }
    copy_name(d.sources[d.source_count], source, join_name_size);
    ++d.source_count;
}

void post_join_close(const char* /*label*/, const char* destination, std::int32_t instance) {
    JoinDestination& d = program_join_destinations[program_join_destination_of[instance]];
    if (d.done) return;
    d.done = 1;
    f2printf(stderr, log_stream, "\nTAVO Posts Information:     (%15s[%d])", "join", instance);
    f2printf(stderr, log_stream, " Append %d Files as requested", d.source_count);
    for (int i = 0; i < d.source_count; ++i) {
        copy_source(d, i, destination, instance);
        if (i + 1 < d.source_count && d.compact == 0) write_text(d.stream, "\n\n");
    }
    write_text(d.stream, "# end\n");
    io_manager(CLOSE, &d.stream, destination, ".out", "join");
    // Only now does the destination hold every source for certain: a failed
    // write or close above has ended the run with all of them in place.
    if (d.keep == 1) return;
    for (int i = 0; i < d.source_count; ++i) {
        std::FILE* none = nullptr;
        io_manager(DELETE, &none, d.sources[i], ".out", "join");
    }
}
