// The selectors over a table of controls.
#include <cstdint>

#include <gtest/gtest.h>

#include "Function/switch.h"

namespace {

// Checks that switch_i and switch_d return their second value for a nonzero control and their
// first for zero.
struct Selection {
    std::int64_t control;
    bool picks_value1;
};
// 2^32 and INT64_MIN have a low half of 0, so a control cut to 32 bits would pick the first value
// and fail.
const Selection selections[] = {
    {0, false}, {1, true}, {-1, true}, {2, true}, {INT64_MAX, true}, {INT64_MIN, true}, {std::int64_t(1) << 32, true},
};

TEST(Selectors, PickValue1ForEveryNonZeroControl) {
    for (const Selection& s : selections) {
        EXPECT_EQ(switch_i(s.control, 7, -9), s.picks_value1 ? -9 : 7) << s.control;
        EXPECT_EQ(switch_i(s.control, INT64_MIN, INT64_MAX), s.picks_value1 ? INT64_MAX : INT64_MIN) << s.control;
        EXPECT_EQ(switch_d(s.control, 1e9, 100.0), s.picks_value1 ? 100.0 : 1e9) << s.control;
        EXPECT_EQ(switch_d(s.control, -0.5, 2.25), s.picks_value1 ? 2.25 : -0.5) << s.control;
    }
}

}  // namespace
