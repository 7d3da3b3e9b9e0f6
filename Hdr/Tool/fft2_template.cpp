// The band tool's ad hoc template: iso-noise segments clipped to a viewport around the measured packets.
#include "fft2.h"

#include <cmath>

#include "program.h"
#include "Resource/clipping_line.h"
#include "Resource/exit.h"
#include "Resource/fprintf.h"

namespace {

double zero_when_tiny(double v) { return std::fabs(v) <= 2e-15 ? 0.0 : v; }

// The drawing step for a ratio range r: 1, 2, 3 or 5 times a power of ten.
double drawing_step(double r) {
    const double eighth = r / 8;
    const double e = std::pow(10.0, std::floor(std::log10(eighth < 2e-15 ? 2e-15 : eighth)) + 1);
    if (r < 1.5 * e) return 2 * e;
    if (r < 3 * e) return 3 * e;
    if (r < 5 * e) return 5 * e;
    return e;
}

void exported_filler(std::FILE* s) {
    for (int v = 0; v < program_exported_variables.count; ++v) f1printf(s, "%s", " ?");
}

void point_line(std::FILE* s, const char* lead, double x, double y) {
    f1printf(s, "%s   %s      %14s % 14e %14s % 14e", lead, "?", "?", x, "?", y);
    exported_filler(s);
    f1printf(s, "\n");
}

}  // namespace

void itool_lodric_template(std::int32_t instance) {
    const LodricInstance& t = itool_lodric_instances[instance];
    const double x0 = t.sig_db_min, x1 = t.sig_db_max, y0 = t.ratio_db_min, y1 = t.ratio_db_max;
    if (x0 >= x1 || y0 >= y1) return;
    const double d = drawing_step(y1 - y0);
    const double X0 = zero_when_tiny(std::floor(x0 / d) * d);
    const double X1 = zero_when_tiny(std::ceil(x1 / d) * d);
    const double Y0 = zero_when_tiny(std::floor(y0 / d) * d);
    const double Y1 = zero_when_tiny(std::ceil(y1 / d) * d);
    if (X0 >= X1 || Y0 >= Y1) return;
    // Extents too wide for a finite step or viewport (or NaN) have no grid to draw.
    if (!std::isfinite(d) || !std::isfinite(X0) || !std::isfinite(X1) || !std::isfinite(Y0) ||
        !std::isfinite(Y1) || !std::isfinite(Y1 - Y0))
        return;

    f2printf(stderr, log_stream, "TAVO Tools Information:     (%15s[%d])", "lodric", instance);
    f2printf(stderr, log_stream, " Appending ad hoc template to lodric data\n");

    std::FILE* s = t.stream;
    f1printf(s, "\n\n");
    f1printf(s, "# Ad Hoc LODRIC template\n");
    f1printf(s, "# (tool                ) lodric - frequency domain analysis\n");
    f1printf(s, "# (compiler version    ) TAVO %s\n", compiler_version);
    f1printf(s, "# (source file         ) %s\n", netlist_source);
    f1printf(s, "# (viewport rectangle  ) {{%g dB, %g dB}, {%g dB, %g dB}}\n", X0, Y0, X1, Y1);
    f1printf(s, "# (drawing step        ) %g dB\n", d);
    // Seven lines in all, so that the header has 14 lines before its column line.
    const int exported = program_exported_variables.count;
    int fillers = 7;
    if (exported == 1) {
        f1printf(s, "# (export variable     ) 1 empty position added according to lodric data\n");
        --fillers;
    } else if (exported > 1) {
        f1printf(s, "# (export variable     ) %d empty positions added according to lodric data\n", exported);
        --fillers;
    }
    for (int k = 0; k < fillers; ++k) f1printf(s, "# \n");
    f1printf(s, "# %s\n", build_stamp);
    f1printf(s, "#  X                   X    sig_RMS(dB)              X       lodric(dB)");
    for (int v = 0; v < exported; ++v) f1printf(s, "%s", " X");

    const double D = Y1 - Y0;
    double previous_start = 0.0;
    for (long o = 0;; ++o) {
        const double start = X0 - D + static_cast<double>(o) * d;
        // Where the step is lost against the magnitude of the viewport the
        // segments no longer advance: the grid ends there.
        if (o > 0 && !(start > previous_start)) break;
        previous_start = start;
        double xa = start, ya = Y0;
        double xb = X0 + static_cast<double>(o) * d, yb = Y1;
        if (clipping_line(&xa, &ya, &xb, &yb, X0, Y0, X1, Y1) == 1) {
            point_line(s, "\n", xa, ya);
            point_line(s, "", xb, yb);
        }
        if (!(X1 >= xa)) break;
    }
}
