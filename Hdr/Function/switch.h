// The netlist's selectors: one of two values picked by a control value.
#ifndef TAVO_FUNCTION_SWITCH_H
#define TAVO_FUNCTION_SWITCH_H

#include <cstdint>

// value1 when control is not 0, else value0.
std::int64_t switch_i(std::int64_t control, std::int64_t value0, std::int64_t value1);
double switch_d(std::int64_t control, double value0, double value1);

#endif
