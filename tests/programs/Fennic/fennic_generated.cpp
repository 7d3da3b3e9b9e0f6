// Fennic's generated routines on their own: the declare part's draws, the initial state and the quantizer report.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "Function/normal.h"
#include "Function/random.h"
#include "netlist.h"
#include "support/capture.h"
#include "support/program_output.h"
#include "support/temp_folder.h"

namespace {

// What the call writes on standard error, caught in a temporary file.
template <typename Call>
std::string standard_error_of(Call call) {
    std::FILE* caught = temp_stream();
    // The call is not made in this case, and the returned text makes the caller's comparison fail.
    if (!caught) return "no temporary file";
    // Text still buffered from before the call must go to the real standard error, not into the
    // capture.
    std::fflush(stderr);
    // Descriptor 2 itself is redirected, so output that bypasses the stderr stream is caught too.
    // The duplicate keeps the way back.
    const int saved = dup(2);
    dup2(fileno(caught), 2);
    call();
    // Without this flush, buffered output of the call would appear only after the restore and be
    // missing from the capture.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    const std::string text = stream_text(caught);
    std::fclose(caught);
    return text;
}

// Gives each test the same start, whatever ran before. Normal draws come in pairs, so five of them
// leave a spare behind; the flag is set again with the seed so that the first draw matches a fresh
// stream.
void declare_with_the_program_seed() {
    rand_engine_install();
    rand_engine.seed(780731492);
    gauss_spare_flag = 1;
    netlist_declare();
}

TEST(FennicDeclare, FiveDrawsInPolarPairsGiveTheParasitics) {
    // The call also fills the global fennic that the checks below read.
    EXPECT_EQ(standard_error_of(declare_with_the_program_seed), "\n");
    ReferenceStream stream(780731492);
    // A braced list is evaluated from left to right, so z[0] to z[4] hold the draws in stream
    // order.
    const double z[5] = {stream.normal(), stream.normal(), stream.normal(), stream.normal(), stream.normal()};
    EXPECT_EQ(fennic.off1, 0.003 * z[0]);
    EXPECT_EQ(fennic.off2, 0.003 * z[1]);
    // The third draw belongs to the first threshold, not to the third offset. Equality is exact
    // because both sides do the same multiplication.
    EXPECT_EQ(fennic.t1, 0.002 * z[2]);
    EXPECT_EQ(fennic.off3, 0.003 * z[3]);
    EXPECT_EQ(fennic.t2, 0.002 * z[4]);
    // Millivolt parasitics, all different.
    for (double v : {fennic.off1, fennic.off2, fennic.off3, fennic.t1, fennic.t2}) {
        EXPECT_NE(v, 0.0);
        // The bound is more than six standard deviations for the offsets (0.003) and ten for the
        // thresholds (0.002).
        EXPECT_LT(std::fabs(v), 0.02);
    }
    EXPECT_NE(fennic.off1, fennic.off2);
    EXPECT_NE(fennic.t1, fennic.t2);
}

TEST(FennicDeclare, FiniteGainIntegratorConstants) {
    declare_with_the_program_seed();
    EXPECT_EQ(fennic.inv1, 0.001);
    EXPECT_EQ(fennic.keep1, 1.001);
    // norm = 1 / (inv * (sum of input gains) + keep): gains 2, 3 and 2.
    EXPECT_EQ(fennic.norm1, 1 / (0.001 * 2.0 + 1.001));
    // The larger gain sum gives the smaller factor: 1 / 1.004 is about 0.9960, against 1 / 1.003,
    // about 0.9970, for the other two.
    EXPECT_EQ(fennic.norm2, 1 / (0.001 * 3.0 + 1.001));
    EXPECT_EQ(fennic.norm3, 1 / (0.001 * 2.0 + 1.001));
    EXPECT_EQ(fennic.norm1, fennic.norm3);
    EXPECT_LT(fennic.norm2, fennic.norm1);
    EXPECT_EQ(fennic.output_factor, 2);
    EXPECT_EQ(fennic.fft_points, 1048576);
}

TEST(FennicState, InitialLevelsAndOscillator) {
    declare_with_the_program_seed();
    // Must follow the declare part, since the levels are taken from the thresholds drawn there.
    netlist_state_init();
    // Without hysteresis both levels are the threshold.
    EXPECT_EQ(fennic.upper1, fennic.t1);
    EXPECT_EQ(fennic.lower1, fennic.t1);
    EXPECT_EQ(fennic.upper2, fennic.t2);
    EXPECT_EQ(fennic.lower2, fennic.t2);
    EXPECT_EQ(fennic.VH, 1.0);
    EXPECT_EQ(fennic.VL, -1.0);
    // With w = 2 pi 1234.56789 / 2e6, about 0.0038785, the coefficient is 2 cos(w) and the
    // previous value is sin(-w), so the current value starts at sin(0).
    EXPECT_NEAR(static_cast<double>(fennic.osc_coefficient), 1.999984957183586, 1e-15);
    EXPECT_NEAR(static_cast<double>(fennic.osc_previous), -0.0038784996896261315, 1e-17);
    EXPECT_EQ(fennic.osc_current, 0.0L);
    // The first pass feeds the integrators with zero nodes.
    for (double v : {fennic.x1, fennic.x2, fennic.x3, fennic.n1a, fennic.n1b, fennic.n2a, fennic.n2b, fennic.n3a,
                     fennic.n3b, fennic.n3c, fennic.f1, fennic.f2})
        EXPECT_EQ(v, 0.0);
    EXPECT_EQ(fennic.sd__y1, 0);
    EXPECT_EQ(fennic.sd__y2, 0);
    EXPECT_EQ(fennic.i_node_out, 0);
    // The recursion carries sin(n w): a quarter period later it is 1.
    long double cur = fennic.osc_current, prev = fennic.osc_previous;
    const long double w = 2 * 3.14159265358979323846264338327950288L * 1234.56789 / 2e6L;
    // A period is 2e6 / 1234.56789, about 1620 steps, so a quarter is 405. Each step uses
    // sin((n+1)w) = 2 cos(w) sin(nw) - sin((n-1)w).
    for (int n = 0; n < 405; ++n) {
        const long double next = fennic.osc_coefficient * cur - prev;
        prev = cur;
        cur = next;
    }
    EXPECT_NEAR(static_cast<double>(cur), std::sin(405 * static_cast<double>(w)), 1e-12);
}

TEST(FennicMux, AKeptValueThatIsNoBitEndsTheRun) {
    struct Case {
        const char* line;
        const char* control;
        long long value;
    };
    // One value above the two bits and one below, which also shows that the sign is printed.
    const Case cases[] = {{" -> at line  29 of \"fennic.net\"\n", "sd__y2", 7},
                          {" -> at line  25 of \"fennic.net\"\n", "sd__y1", -1}};
    for (const Case& c : cases) {
        // The routine ends its process, so it runs in a child and the test reads the exit status
        // and the message from there.
        const ChildResult r = run_in_child([&] { fennic_mux_error(c.line, c.control, c.value); });
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, std::string("\nTAVO Run Time Error:        (mux)\n -> at line  10 of main netlist\n") + c.line +
                             "\n unexpected value <" + std::to_string(c.value) + "> for control <" + c.control +
                             ">\n" +
                             "\n\n ****  ERROR detected \n\n");  // run_exit's notice outside the run phases
    }
}

}  // namespace
