// Nice axis labels for a data range: Heckbert's loose labelling with its nice numbers.
#ifndef TAVO_RESOURCE_NICETICS_H
#define TAVO_RESOURCE_NICETICS_H

#include <cstdint>

// The nice number (1, 2, 5 or 10 times a power of ten) nearest to x when
// rounded is non-zero, else the one at or above x. x <= 0 gives 1e-15.
double nicenum(double x, std::int32_t rounded);

// Chooses the tick step for about nticks ticks over [min, max] and the graph
// bounds, multiples of the step, that enclose the range. Fewer than two ticks,
// or a range without a finite positive step, give zero bounds.
void nicetics(double min, double max, std::int32_t nticks, double* graph_min, double* graph_max, double* range,
              double* step);

#endif
