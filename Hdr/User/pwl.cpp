// The piece-wise-linear source duser_pwl: a table of times and values read from a data file.
#include "pwl.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Resource/dm.h"
#include "Resource/exit.h"
#include "Resource/exponent_printf.h"
#include "Resource/fprintf.h"
#include "Resource/io.h"
#include "Resource/keyword.h"
#include "Resource/line.h"
#include "Resource/read.h"
#include "Resource/simulator.h"
#include "Resource/token.h"

PwlSources pwl_sources;

namespace {

constexpr int line_piece = 1023;  // a line is read in pieces of at most 1022 characters
constexpr std::size_t value_token_size = 256;

void title(int instance) { tavo_fprintf(stderr, "\nTAVO Run Time Error:        (dpwl[%d])\n", instance); }

[[noreturn]] void fail() { run_exit(1); }

// An instance number that indexes no state stops the run before any access.
void check_instance(int instance) {
    if (instance >= 0 && instance < pwl_instance_capacity) return;
    title(instance);
    tavo_fprintf(stderr, " <%d>, the instance number, must be between 0 and %d\n", instance,
                 pwl_instance_capacity - 1);
    fail();
}

[[noreturn]] void line_error(long line, const char* text) {
    tavo_fprintf(stderr, " stop at line #%ld:  < %s >\n", line, text);
    fail();
}

// Called where a pass over the file got no more lines: a read that failed
// (not the end of the file) ends the run, citing the line it was reading.
// errno is taken first, before any other call can change it.
void check_pass_end(std::FILE* f, int instance, const char* path, long line) {
    const int error = errno;
    if (!std::ferror(f)) return;
    title(instance);
    tavo_fprintf(stderr, " Reading file <%s> failed (%s),", path, std::strerror(error));
    tavo_fprintf(stderr, " stop at line #%ld\n", line);
    fail();
}

// Reads time and value as the scan format "%lf" ("%*s " per skipped column)
// "%lf" reads them, one directive after the other, so that any column fits.
// Returns the number of numbers read (0, 1 or 2).
int scan_point(const char* line, int column, double* time, double* value) {
    int used = -1;
    if (std::sscanf(line, "%lf%n", time, &used) != 1 || used < 0) return 0;
    const char* p = line + used;
    for (int k = 1; k < column; ++k) {
        used = -1;
        std::sscanf(p, "%*s%n", &used);
        if (used < 0) return 1;
        p += used;
    }
    return std::sscanf(p, "%lf", value) == 1 ? 2 : 1;
}

// What one pass over the data file read: every piece as fgets gave it, up to
// its terminator: the pieces counted, their bytes counted and summed in order
// (FNV-1a), and their lengths summed in order too. Two passes over a file
// that did not change agree in all four. The lengths keep the pieces apart:
// the reader sees a piece only up to its first NUL, so a byte moved from the
// start of one piece to the end of the one before it, in front of that NUL,
// leaves the bytes summed as they were, but not the lengths.
struct PassDigest {
    static constexpr std::uint64_t offset = 14695981039346656037ull;
    static constexpr std::uint64_t prime = 1099511628211ull;
    long pieces = 0;
    std::int64_t bytes = 0;
    std::uint64_t sum = offset;
    std::uint64_t lengths = offset;
    void add(const char* piece) {
        std::uint64_t h = sum;
        const char* p = piece;
        for (; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * prime;
        sum = h;
        const std::int64_t length = p - piece;
        lengths = (lengths ^ static_cast<std::uint64_t>(length)) * prime;
        bytes += length;
        ++pieces;
    }
    bool operator==(const PassDigest& other) const {
        return pieces == other.pieces && bytes == other.bytes && sum == other.sum && lengths == other.lengths;
    }
};

[[noreturn]] void changed(int instance, const char* path) {
    title(instance);
    tavo_fprintf(stderr, " File <%s> changed while it was read\n", path);
    fail();
}

// Called before an error of the second pass, which may come from a change
// since the first: the rest of the file is read (into a buffer of its own,
// so that the line the error cites stays) and a file that changed is refused
// as changed. When a read of the rest fails, nothing can be told about a
// change: the caller goes on to report the error it found on its line.
void check_unchanged(std::FILE* f, const PassDigest& first, PassDigest second, int instance, const char* path) {
    static char rest[line_piece + 1];
    while (std::fgets(rest, line_piece, f)) second.add(rest);
    if (std::ferror(f)) return;
    if (!(second == first)) changed(instance, path);
}

bool eof_handler_registered = false;

// A read of an aperiodic table outside its times: the warning's end handler
// once, and the loop of the first such read above loop 0.
void note_read_outside() {
    if (!eof_handler_registered) {
        eof_handler_registered = true;
        if (tavo_atexit(_read_eof_msg) != 0) {
            std::fputs("\nTAVO Run Time Error:        (READ_EOF_FLAG)\n", stderr);
            std::fputs(" Registering '_read_eof_msg()' did not succeed\n", stderr);
            run_exit(1);
        }
    }
    if (read_eof_loop == 0 && simulator_index >= 1.0L && simulator_index < 9.2e18L)
        read_eof_loop = static_cast<std::int64_t>(simulator_index);
}

}  // namespace

void pwl_check_qualifiers(int column, int instance) {
    check_instance(instance);
    if (column < 1) {
        title(instance);
        tavo_fprintf(stderr, " <%d>, the column number, must be strictly positive\n", column);
        fail();
    }
    PwlSources& s = pwl_sources;
    s.asymmetric[instance] = 1;
    if (instance_keyword_query("duser_pwl", instance, "symmetric") == 1)
        s.asymmetric[instance] = 0;
    else
        instance_keyword_query("duser_pwl", instance, "asymmetric");
    s.aperiodic[instance] = 1;
    if (instance_keyword_query("duser_pwl", instance, "periodic") == 1)
        s.aperiodic[instance] = 0;
    else
        instance_keyword_query("duser_pwl", instance, "aperiodic");
    // The generated keyword tables hold instances 0 to 3 only.
    if (instance > 3) return;
    if (instance_keyword_query("duser_pwl", instance, "_another_")) {
        if (instance_keyword_query("duser_pwl", instance, "delayed_node") == 1) return;
        title(instance);
        std::fputs(" Invalid qualifier, waiting for '(periodic)'  or '(aperiodic)'\n", stderr);
        std::fputs("                            and '(symmetric)' or '(asymmetric)'\n", stderr);
        fail();
    }
}

std::int64_t pwl_table_points(std::int64_t lines, bool asymmetric) {
    constexpr std::int64_t most = INT32_MAX;
    if (lines < 1) return 0;
    if (asymmetric) return lines <= most ? lines : 0;
    return lines <= (most + 1) / 2 ? 2 * lines - 1 : 0;
}

void pwl_read_data_file(const char* path, int column, int instance) {
    check_instance(instance);
    PwlSources& s = pwl_sources;
    s.cursor[instance] = 1;
    io_manager(OPEN_READ, &s.stream[instance], path, "", "dpwl");
    std::FILE* f = s.stream[instance];
    static char line[line_piece + 1];

    std::int64_t lines = 0;
    PassDigest first_pass;
    while (std::fgets(line, line_piece, f)) {
        first_pass.add(line);
        if (clean_eol(line)) ++lines;
    }
    check_pass_end(f, instance, path, first_pass.pieces + 1);
    if (lines == 0) {
        title(instance);
        tavo_fprintf(stderr, " No data in file <%s>\n", path);
        fail();
    }
    const bool asymmetric = s.asymmetric[instance] == 1;
    const std::int64_t points = pwl_table_points(lines, asymmetric);
    if (points == 0) {
        title(instance);
        tavo_fprintf(stderr, " Too many points in file <%s>\n", path);
        fail();
    }
    s.allocated[instance] = s.count[instance] = static_cast<std::int32_t>(points);
    io_manager(REWIND, &s.stream[instance], path, "", "dpwl");
    f = s.stream[instance];

    const std::int64_t n = s.allocated[instance];
    dm_resources_manager(ALLOCATE, &s.times[instance], n, 8, DM_TYPE_DOUBLE, "dpwl");
    dm_resources_manager(ALLOCATE, &s.values[instance], n, 8, DM_TYPE_DOUBLE, "dpwl");
    dm_resources_manager(RESET, &s.times[instance], n, 8, DM_TYPE_DOUBLE, "dpwl");
    dm_resources_manager(RESET, &s.values[instance], n, 8, DM_TYPE_DOUBLE, "dpwl");
    double* times = s.times[instance];
    double* values = s.values[instance];
    // A symmetric table is gathered in its upper part and mirrored at the end,
    // when the number of kept points is known.
    const std::int64_t first = asymmetric ? 0 : lines - 1;

    // The second pass must read what the first read: every error it finds
    // opens with this, which refuses a file that changed since the first pass
    // as changed, and otherwise prints the title of the error.
    PassDigest second_pass;
    const auto title_unless_changed = [&] {
        check_unchanged(f, first_pass, second_pass, instance, path);
        title(instance);
    };
    std::int64_t m = 0;
    double previous = -DBL_MAX;
    double time = -DBL_MAX;
    double value = 0.0;
    while (std::fgets(line, line_piece, f)) {
        second_pass.add(line);
        const long number = second_pass.pieces;  // the line being read, from 1
        if (!clean_eol(line)) continue;
        if (column >= token_count(line)) {
            title_unless_changed();
            tavo_fprintf(stderr, " the column for data #%d in file <%s> does not exist,", column, path);
            line_error(number, line);
        }
        int read = scan_point(line, column, &time, &value);
        if (read == 1) {
            char token[value_token_size];
            const char* p = line;
            for (int k = 0; k <= column; ++k) {
                p = get_token(p, token, sizeof token);
                if (!*p) break;
            }
            if (std::strcmp(token, "?") > 0) {
                title_unless_changed();
                tavo_fprintf(stderr, " Impossible to read the data #%d in file <%s>,", column, path);
                line_error(number, line);
            }
            // A missing point: its time must still rise.
            if (!(time > previous)) {
                title_unless_changed();
                tavo_fprintf(stderr, " Data in first column of file <%s> should be strictly monotonic,", path);
                line_error(number, line);
            }
            if (m == 0) {
                title_unless_changed();
                tavo_fprintf(stderr, " Impossible to read the data #%d in file <%s>\n", column, path);
                fail();
            }
            previous = time;
            continue;
        }
        // A time that is not a number is refused too: the search needs an ordered table.
        if (!(time > previous)) {
            title_unless_changed();
            tavo_fprintf(stderr, " Data in first column of file <%s> should be strictly monotonic,", path);
            line_error(number, line);
        }
        // More data lines than the first pass counted: the table has no room for them.
        if (m == lines) changed(instance, path);
        times[first + m] = time;
        values[first + m] = value;
        ++m;
        previous = time;
    }
    check_pass_end(f, instance, path, second_pass.pieces + 1);
    if (!(second_pass == first_pass)) changed(instance, path);
    if (asymmetric) {
        s.count[instance] = static_cast<std::int32_t>(m);
    } else {
        // Index m - 1 holds the first point; the mirrored times t0 - tk below it.
        for (std::int64_t k = 0; k < m; ++k) {
            times[m - 1 + k] = times[first + k];
            values[m - 1 + k] = values[first + k];
        }
        for (std::int64_t k = 2 * m - 1; k < n; ++k) times[k] = values[k] = 0.0;
        const double t0 = times[m - 1];
        for (std::int64_t k = 1; k < m; ++k) {
            times[m - 1 - k] = t0 - times[m - 1 + k];
            values[m - 1 - k] = values[m - 1 + k];
        }
        s.count[instance] = static_cast<std::int32_t>(2 * m - 1);
    }
    if (s.aperiodic[instance] == 1) {
        s.period[instance] = 0.0;
    } else {
        double a = values[0];
        double b = values[m - 1];
        if (std::fabs(a - b) > (std::fabs(a) + std::fabs(b)) * 2e-15) {
            title(instance);
            tavo_fprintf(stderr, " File <%s>, first and last values", path);
            tavo_fprintf(stderr, " of periodic signal in column %d must be equal\n", column);
            fail();
        }
        s.period[instance] = times[m - 1] - times[0];
    }
    io_manager(CLOSE, &s.stream[instance], path, "", "dpwl");
}

double duser_pwl(double t, int instance) {
    check_instance(instance);
    PwlSources& s = pwl_sources;
    if (s.count[instance] <= 0) {
        // No table to read from: the file was never read or has been released.
        title(instance);
        std::fputs(" the data file has not been read\n", stderr);
        fail();
    }
    const double* times = s.times[instance];
    const double* values = s.values[instance];
    const int last = s.count[instance] - 1;
    double tau;
    if (s.period[instance] == 0.0) {
        if (t < times[0]) {
            note_read_outside();
            return values[0];
        }
        if (t > times[last]) {
            note_read_outside();
            return values[last];
        }
        // A time that is not a number lies nowhere in the table: its start.
        tau = std::isnan(t) ? times[0] : t;
    } else {
        tau = std::fmod(t, s.period[instance]);
        if (tau < times[0])
            tau = times[0];
        else if (tau > times[last])
            tau = times[last];
        else if (std::isnan(tau))
            tau = times[0];
    }
    if (last == 0) return values[0];
    int c = s.cursor[instance];
    if (c < 1 || c > last) c = 1;
    int i;
    if (tau == times[c]) return values[c];
    if (tau > times[c]) {
        // The walks stop at the table's ends also for a table that does not rise.
        int k = c;
        while (k < last - 1 && !(tau <= times[k + 1])) ++k;
        s.cursor[instance] = k;
        i = k;
    } else {
        int j = c;
        while (j > 1 && !(times[j - 1] <= tau)) --j;
        s.cursor[instance] = j;
        i = j - 1;
    }
    if (tau <= times[i]) return values[i];
    if (tau >= times[i + 1]) return values[i + 1];
    return values[i] + (values[i + 1] - values[i]) * ((tau - times[i]) / (times[i + 1] - times[i]));
}

void pwl_release(int instance) {
    check_instance(instance);
    PwlSources& s = pwl_sources;
    dm_resources_manager(FREE, &s.times[instance], s.allocated[instance], 8, DM_TYPE_DOUBLE, "dpwl");
    dm_resources_manager(FREE, &s.values[instance], s.allocated[instance], 8, DM_TYPE_DOUBLE, "dpwl");
    if (!s.times[instance]) s.count[instance] = 0;
}

void pwl_reset_cursor(int instance) {
    check_instance(instance);
    pwl_sources.cursor[instance] = 1;
}
