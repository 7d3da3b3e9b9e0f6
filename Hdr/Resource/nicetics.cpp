// Nice axis labels for a data range: Heckbert's loose labelling with its nice numbers.
#include "Resource/nicetics.h"

#include <cmath>

double nicenum(double x, std::int32_t rounded) {
    // The logarithm's argument is held at 2e-15 or more (a NaN x stays NaN).
    const double held = x < 2e-15 ? 2e-15 : x;
    const double p = std::pow(10.0, std::floor(std::log10(held)));
    const double f = x / p;
    double n;
    if (rounded != 0) {
        if (f < 1.5)
            n = 1.0;
        else if (f < 3.0)
            n = 2.0;
        else if (f < 7.0)
            n = 5.0;
        else
            n = 10.0;
    } else {
        if (f <= 1.0)
            n = 1.0;
        else if (f <= 2.0)
            n = 2.0;
        else if (f <= 5.0)
            n = 5.0;
        else
            n = 10.0;
    }
    return n * p;
}

void nicetics(double min, double max, std::int32_t nticks, double* graph_min, double* graph_max, double* range,
              double* step) {
    const double intervals = static_cast<double>(nticks) - 1.0;
    if (intervals <= 0.0) {
        *range = 0.0;
        *step = 0.0;
        *graph_min = 0.0;
        *graph_max = 0.0;
        return;
    }
    *range = nicenum(max - min, 0);
    *step = nicenum(*range / intervals, 1);
    // An infinite or NaN step (infinite or NaN data) would make the bounds
    // NaN: such a step gives zero bounds like a non-positive one.
    if (*step > 0.0 && std::isfinite(*step)) {
        *graph_min = std::floor(min / *step) * *step;
        *graph_max = std::ceil(max / *step) * *step;
    } else {
        *graph_min = 0.0;
        *graph_max = 0.0;
    }
}
