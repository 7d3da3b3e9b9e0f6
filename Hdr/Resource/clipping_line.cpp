// Cohen-Sutherland clipping of one line segment to a rectangle.
#include "Resource/clipping_line.h"

#include <cmath>

int clip_outcode(double x, double y, double xmin, double ymin, double xmax, double ymax) {
    int code = 0;
    if (y > ymax)
        code |= CLIP_ABOVE;
    else if (y < ymin)
        code |= CLIP_BELOW;
    if (x > xmax)
        code |= CLIP_RIGHT;
    else if (x < xmin)
        code |= CLIP_LEFT;
    return code;
}

namespace {

// In exact arithmetic a segment needs at most four moves; an inverted
// rectangle (ymin > ymax or xmin > xmax) would move an endpoint between two
// edges for ever, so the moves are bounded and a segment not settled by then
// counts as outside.
constexpr int clip_move_limit = 16;

}  // namespace

int clipping_line(double* x1, double* y1, double* x2, double* y2, double xmin, double ymin, double xmax,
                  double ymax) {
    int c1 = clip_outcode(*x1, *y1, xmin, ymin, xmax, ymax);
    int c2 = clip_outcode(*x2, *y2, xmin, ymin, xmax, ymax);
    int result = 1;
    int moves = 0;
    while (c1 != 0 || c2 != 0) {
        if ((c1 & c2) != 0 || moves == clip_move_limit) {
            result = 0;
            break;
        }
        const bool first = c1 != 0;
        const int c = first ? c1 : c2;
        double x = 0.0;
        double y = 0.0;
        if (c & CLIP_ABOVE) {
            x = *x1 + (*x2 - *x1) * (ymax - *y1) / (*y2 - *y1);
            y = ymax;
        } else if (c & CLIP_BELOW) {
            x = *x1 + (*x2 - *x1) * (ymin - *y1) / (*y2 - *y1);
            y = ymin;
        } else if (c & CLIP_RIGHT) {
            y = *y1 + (*y2 - *y1) * (xmax - *x1) / (*x2 - *x1);
            x = xmax;
        } else {
            y = *y1 + (*y2 - *y1) * (xmin - *x1) / (*x2 - *x1);
            x = xmin;
        }
        if (first) {
            *x1 = x;
            *y1 = y;
            c1 = clip_outcode(*x1, *y1, xmin, ymin, xmax, ymax);
        } else {
            *x2 = x;
            *y2 = y;
            c2 = clip_outcode(*x2, *y2, xmin, ymin, xmax, ymax);
        }
        ++moves;
    }
    if (std::fabs(*x1 - *x2) <= 2e-15 * (std::fabs(*x1) + std::fabs(*x2)) &&
        std::fabs(*y1 - *y2) <= 2e-15 * (std::fabs(*y1) + std::fabs(*y2)))
        return -1;
    return result;
}
