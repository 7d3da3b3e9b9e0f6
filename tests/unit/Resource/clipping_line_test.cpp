// Cohen-Sutherland clipping over a table of segments, and the region codes of single points.
#include "Resource/clipping_line.h"

#include <gtest/gtest.h>

namespace {

// Checks the region code of single points and the clipping of whole segments against tables of
// exact results. A code adds 1 for above, 2 for below, 4 for right and 8 for left, and 0 means
// inside or on an edge. clipping_line moves the endpoints in place and returns 1 when a segment
// remains, 0 when none does and -1 when both endpoints coincide. Both functions take the limits as
// low x, low y, high x, high y.
struct OutcodeCase {
    double x;
    double y;
    int code;
};

class ClipOutcode : public ::testing::TestWithParam<OutcodeCase> {};

// Rectangle [0, 10] x [0, 5].
TEST_P(ClipOutcode, GivesRegionCode) {
    const OutcodeCase& c = GetParam();
    EXPECT_EQ(clip_outcode(c.x, c.y, 0, 0, 10, 5), c.code) << c.x << ", " << c.y;
}

// The corners (0, 0) and (10, 5) give 0, so the limits belong to the rectangle. Outside a corner
// two codes add up: (11, 6) is above and right, 1 + 4 = 5, and (-1, -1) is below and left, 2 + 8 =
// 10.
INSTANTIATE_TEST_SUITE_P(Table, ClipOutcode,
                         ::testing::Values(OutcodeCase{5, 2, 0}, OutcodeCase{0, 0, 0}, OutcodeCase{10, 5, 0},
                                           OutcodeCase{5, 6, 1}, OutcodeCase{5, -1, 2}, OutcodeCase{11, 2, 4},
                                           OutcodeCase{-1, 2, 8}, OutcodeCase{11, 6, 5}, OutcodeCase{-1, -1, 10},
                                           OutcodeCase{-1, 6, 9}, OutcodeCase{11, -1, 6}));

// Inverted limits: above wins over below, right over left.
TEST(ClipOutcode, AboveAndRightWinOnInvertedLimits) {
    // With low limits 10 and high limits 0, the value 5 is beyond both on each axis. Only one code
    // per axis is given: 1 for above and 4 for right.
    EXPECT_EQ(clip_outcode(5, 5, 10, 10, 0, 0), 5);
}

struct ClipCase {
    const char* what;
    double x1, y1, x2, y2;
    int result;
    double ex1, ey1, ex2, ey2;  // endpoints afterwards
};

class ClippingLine : public ::testing::TestWithParam<ClipCase> {};

// Rectangle [0, 10] x [0, 10].
TEST_P(ClippingLine, GivesResultAndEndpoints) {
    const ClipCase& c = GetParam();
    // The call writes through the pointers, so it works on copies and leaves the shared case
    // unchanged.
    double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    EXPECT_EQ(clipping_line(&x1, &y1, &x2, &y2, 0, 0, 10, 10), c.result) << c.what;
    EXPECT_EQ(x1, c.ex1) << c.what;
    EXPECT_EQ(y1, c.ey1) << c.what;
    EXPECT_EQ(x2, c.ex2) << c.what;
    EXPECT_EQ(y2, c.ey2) << c.what;
}

// For the left edge, (-2, 4) to (2, 6) is cut halfway, at x = 0 and y = 4 + 2 / 2 = 5. For the
// corner, (-10, 0) moves to (0, 10), which is the other endpoint, so the result is -1. Segments
// wholly on one side are rejected with their endpoints unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, ClippingLine,
    ::testing::Values(ClipCase{"inside", 1, 2, 8, 9, 1, 1, 2, 8, 9},
                      ClipCase{"wholly left", -5, 1, -1, 9, 0, -5, 1, -1, 9},
                      ClipCase{"wholly above", 1, 11, 9, 12, 0, 1, 11, 9, 12},
                      ClipCase{"crossing left edge", -2, 4, 2, 6, 1, 0, 5, 2, 6},
                      ClipCase{"crossing left edge, second endpoint out", 2, 6, -2, 4, 1, 2, 6, 0, 5},
                      ClipCase{"crossing top and right", 5, 5, 15, 15, 1, 5, 5, 10, 10},
                      ClipCase{"through the rectangle", -10, 5, 20, 5, 1, 0, 5, 10, 5},
                      ClipCase{"diagonal through both corners", -5, -5, 15, 15, 1, 0, 0, 10, 10},
                      ClipCase{"touching a corner only", -10, 0, 0, 10, -1, 0, 10, 0, 10},
                      ClipCase{"touching the bottom-right corner only", 10, 0, 20, 10, -1, 10, 0, 10, 0},
                      ClipCase{"zero length inside", 3, 3, 3, 3, -1, 3, 3, 3, 3},
                      ClipCase{"zero length outside", 13, 3, 13, 3, -1, 13, 3, 13, 3},
                      ClipCase{"lying on the top edge", 2, 10, 8, 10, 1, 2, 10, 8, 10},
                      // Left of the rectangle to above it, missing its top-left corner:
                      // moved once onto x = 0, then rejected with both codes above.
                      ClipCase{"missing the corner", -2, 9, 1, 15, 0, 0, 13, 1, 15}));

// An inverted rectangle would move an endpoint between its two y limits for ever.
TEST(ClippingLine, InvertedRectangleEnds) {
    double x1 = 5, y1 = 20, x2 = 6, y2 = 30;
    // The low y limit is 10 and the high one 0. Both endpoints, at y = 20 and 30, are above 0, so
    // they share a code and the segment is rejected.
    const int result = clipping_line(&x1, &y1, &x2, &y2, 0, 10, 10, 0);
    EXPECT_EQ(result, 0);
}

TEST(ClippingLine, InvertedRectangleWithInsideLookingPointEnds) {
    double x1 = 5, y1 = 5, x2 = 6, y2 = 30;
    const int result = clipping_line(&x1, &y1, &x2, &y2, 0, 10, 10, 0);
    // Here y = 5 lies between the two swapped limits. The test asks only that the call returns and
    // reports no visible segment; 0 and -1 both pass.
    EXPECT_NE(result, 1);
}

}  // namespace
