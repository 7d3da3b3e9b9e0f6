// The netlist's selectors: one of two values picked by a control value.
#include "Function/switch.h"

std::int64_t switch_i(std::int64_t control, std::int64_t value0, std::int64_t value1) {
    return control != 0 ? value1 : value0;
}

double switch_d(std::int64_t control, double value0, double value1) { return control != 0 ? value1 : value0; }
