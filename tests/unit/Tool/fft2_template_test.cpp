// The band tool's ad hoc template: exact blocks for small viewports, drawing steps, degenerate extents.
#include "Tool/fft2.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "program.h"
#include "support/capture.h"
#include "support/temp_folder.h"
#include "support/test_program.h"

namespace {

// Writes the template of instance 0 with the given extents into a temporary
// stream in a child; the child's standard output is the block.
ChildResult template_of(double x0, double x1, double y0, double y1, int exported = 0) {
    // The program's settings are set inside the child, so what one test changes does not carry
    // over to the next. The lambda copies the extents; the two static objects need no capture and
    // outlive the call.
    return run_in_child([=] {
        static double value = 0;
        static ToolExportedVariable columns[] = {{"            ampldb", &value}, {"              gain", &value}};
        // The count selects the first entries of the table, so exported must stay between 0 and 2.
        test_exported_variables = {columns, exported};
        LodricInstance& t = itool_lodric_instances[0];
        t.sig_db_min = x0;
        t.sig_db_max = x1;
        t.ratio_db_min = y0;
        t.ratio_db_max = y1;
        t.stream = temp_stream();
        itool_lodric_template(0);
        // The block lands in the temporary stream, so it is copied to standard output, where the
        // parent can compare it apart from the progress message on standard error.
        std::fputs(stream_text(t.stream).c_str(), stdout);
    });
}

const char* const progress = "TAVO Tools Information:     (         lodric[0]) Appending ad hoc template to lodric data\n";

// Builds one expected row. The callers pass x and y already formatted, 14 characters wide with a
// blank in place of a plus sign, and one " ?" of filler per exported variable.
std::string point(const char* x, const char* y, const char* filler = "") {
    return std::string("   ?                   ? ") + x + "              ? " + y + filler + "\n";
}

TEST(LodricTemplate, ExactBlockWithoutExportedVariables) {
    // Step 1 dB, viewport {{0, 0}, {3, 6}}: the segments o = 1 .. 8 are drawn,
    // o = 0 and o = 9 touch a corner only.
    ChildResult r = template_of(0.2, 2.5, 0.1, 5.9);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, progress);
    std::string expected =
        "\n\n"
        "# Ad Hoc LODRIC template\n"
        "# (tool                ) lodric - frequency domain analysis\n"
        "# (compiler version    ) TAVO V4.02 for Win64\n"
        "# (source file         ) unit.tmp\n"
        "# (viewport rectangle  ) {{0 dB, 0 dB}, {3 dB, 6 dB}}\n"
        "# (drawing step        ) 1 dB\n"
        "# \n# \n# \n# \n# \n# \n# \n"
        "# Thu Jan  1 00:00:00 2026 by designer\n"
        "#  X                   X    sig_RMS(dB)              X       lodric(dB)";
    // Each segment follows ratio = sig + (6 - o), clipped to the viewport. For o = 4 the offset is
    // 2, which gives (0, 2) to (3, 5); from o = 7 on the offset is negative and the start moves
    // along the bottom edge.
    const char* const segments[][4] = {
        {" 0.000000e+000", " 5.000000e+000", " 1.000000e+000", " 6.000000e+000"},
        {" 0.000000e+000", " 4.000000e+000", " 2.000000e+000", " 6.000000e+000"},
        {" 0.000000e+000", " 3.000000e+000", " 3.000000e+000", " 6.000000e+000"},
        {" 0.000000e+000", " 2.000000e+000", " 3.000000e+000", " 5.000000e+000"},
        {" 0.000000e+000", " 1.000000e+000", " 3.000000e+000", " 4.000000e+000"},
        {" 0.000000e+000", " 0.000000e+000", " 3.000000e+000", " 3.000000e+000"},
        {" 1.000000e+000", " 0.000000e+000", " 3.000000e+000", " 2.000000e+000"},
        {" 2.000000e+000", " 0.000000e+000", " 3.000000e+000", " 1.000000e+000"},
    };
    // The leading newline ends the title line for the first segment and leaves an empty line
    // between the later pairs, because point() already ends its own row.
    for (const auto& s : segments) expected += "\n" + point(s[0], s[1]) + point(s[2], s[3]);
    EXPECT_EQ(r.out, expected);
}

TEST(LodricTemplate, OneExportedVariableGetsItsLineAndColumns) {
    ChildResult r = template_of(-63.2, -1.5, 12.1, 70.4, 1);
    EXPECT_EQ(r.err, progress);
    std::vector<std::string> lines = split_lines(r.out);
    // ASSERT stops the test here, since the fixed indices below would otherwise read past the end
    // of a short block.
    ASSERT_GT(lines.size(), 20u);
    // The bounds move outwards to multiples of the 10 dB step: -63.2 to -70, -1.5 to 0, 12.1 to 10
    // and 70.4 to 80.
    EXPECT_EQ(lines[6], "# (viewport rectangle  ) {{-70 dB, 10 dB}, {0 dB, 80 dB}}");
    EXPECT_EQ(lines[7], "# (drawing step        ) 10 dB");
    EXPECT_EQ(lines[8], "# (export variable     ) 1 empty position added according to lodric data");
    // The export line replaces one of the seven blank header lines, so six remain and the date
    // keeps index 15.
    for (int k = 9; k < 15; ++k) EXPECT_EQ(lines[k], "# ") << k;
    EXPECT_EQ(lines[15], "# Thu Jan  1 00:00:00 2026 by designer");
    EXPECT_EQ(lines[16], "#  X                   X    sig_RMS(dB)              X       lodric(dB) X");
    // o = 1: from the left edge at 70 dB to (-60, 80).
    EXPECT_EQ(lines[17] + "\n", point("-7.000000e+001", " 7.000000e+001", " ?"));
    EXPECT_EQ(lines[18] + "\n", point("-6.000000e+001", " 8.000000e+001", " ?"));
    // Pairs separated by one empty line; o = 1 .. 13 drawn (o = 14 touches
    // the bottom-right corner only).
    ASSERT_EQ(lines.size(), 17u + 13u * 3u - 1u);
    // k visits the first point of each pair. The line before it is the 73-character title line for
    // the first pair and an empty separator for the others.
    for (std::size_t k = 17; k < lines.size(); k += 3) {
        EXPECT_EQ(lines[k - 1].size(), k == 17 ? 73u : 0u) << k;
        EXPECT_EQ(lines[k].substr(lines[k].size() - 2), " ?");
    }
    // The offset falls by 10 dB per segment from 150 at the top-left corner, so o = 13 has offset
    // 20 and ends on the right edge at (0, 20).
    EXPECT_EQ(lines.back() + "\n", point(" 0.000000e+000", " 2.000000e+001", " ?"));
}

TEST(LodricTemplate, SeveralExportedVariablesKeepFourteenHeaderLines) {
    ChildResult r = template_of(-63.2, -1.5, 12.1, 70.4, 2);
    std::vector<std::string> lines = split_lines(r.out);
    ASSERT_GT(lines.size(), 17u);
    // Two variables still share a single header line, only with another count and a plural, so the
    // date and title lines keep their places.
    EXPECT_EQ(lines[8], "# (export variable     ) 2 empty positions added according to lodric data");
    EXPECT_EQ(lines[14], "# ");
    EXPECT_EQ(lines[15], "# Thu Jan  1 00:00:00 2026 by designer");
    EXPECT_EQ(lines[16], "#  X                   X    sig_RMS(dB)              X       lodric(dB) X X");
    EXPECT_EQ(lines[17].substr(lines[17].size() - 4), " ? ?");
}

struct StepCase {
    double range;
    const char* step_line;
};

class LodricTemplateStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(LodricTemplateStep, RoundsTheDrawingStep) {
    // Only the ratio extent varies; the sig extent stays 10 dB wide, so differences between the
    // cases come from the ratio range.
    ChildResult r = template_of(-10, 0, 0, GetParam().range);
    std::vector<std::string> lines = split_lines(r.out);
    ASSERT_GT(lines.size(), 7u);
    EXPECT_EQ(lines[7], GetParam().step_line) << GetParam().range;
}

INSTANTIATE_TEST_SUITE_P(Table, LodricTemplateStep,
                         ::testing::Values(StepCase{7, "# (drawing step        ) 1 dB"},
                                           StepCase{8, "# (drawing step        ) 20 dB"},
                                           StepCase{20, "# (drawing step        ) 30 dB"},
                                           StepCase{35, "# (drawing step        ) 50 dB"},
                                           StepCase{60, "# (drawing step        ) 10 dB"},
                                           StepCase{0.5, "# (drawing step        ) 0.1 dB"},
                                           StepCase{1.4, "# (drawing step        ) 2 dB"}));

TEST(LodricTemplate, NegativeZeroBoundIsWrittenAsZero) {
    // Rounding -1e-16 up to a multiple of the step gives negative zero, which printf would show as
    // "-0".
    ChildResult r = template_of(-5, -1e-16, 0, 7);
    std::vector<std::string> lines = split_lines(r.out);
    ASSERT_GT(lines.size(), 6u);
    EXPECT_EQ(lines[6], "# (viewport rectangle  ) {{-5 dB, 0 dB}, {0 dB, 7 dB}}");
}

TEST(LodricTemplate, DegenerateExtentsWriteNothing) {
    // In turn: equal sig bounds, equal ratio bounds, swapped sig bounds, swapped ratio bounds. The
    // progress message must be absent too.
    const double extents[][4] = {{-3, -3, 0, 7}, {-3, 0, 7, 7}, {0, -3, 0, 7}, {-3, 0, 7, 0}};
    for (const auto& e : extents) {
        ChildResult r = template_of(e[0], e[1], e[2], e[3]);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
    }
}

// Extents whose range overflows have no finite step: nothing is written.
TEST(LodricTemplate, OverflowingExtentsWriteNothing) {
    // Each bound is finite, but the difference of 3e308 exceeds the largest double, about 1.8e308,
    // and becomes infinite.
    ChildResult r = template_of(-1.5e308, 1.5e308, -1.5e308, 1.5e308);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

// A step lost against the magnitude of the viewport would repeat one segment
// without end; the grid ends when the segments stop advancing.
TEST(LodricTemplate, StepLostAgainstMagnitudeEnds) {
    // Near 1e20 neighbouring doubles are 16384 apart, so adding the 1 dB step changes nothing. The
    // test mainly shows that the call returns.
    ChildResult r = template_of(1e20, 3e20, 0, 7);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, progress);
    EXPECT_NE(r.out.find("# (drawing step        ) 1 dB\n"), std::string::npos);
}

}  // namespace
