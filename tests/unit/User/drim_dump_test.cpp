// Pole tables, their order, and the text of the parameter, matrix and pole dumps.
#include "User/drim_dump.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "drim_models.h"
#include "Resource/exponent_printf.h"
#include "User/drim_step.h"
#include "support/capture.h"
#include "support/temp_folder.h"

namespace {

using Eigen::MatrixXd;

// Gives one row per eigenvalue of a: the real part as it is, and the imaginary part divided by 2
// pi as a frequency. The table is sized here, before compute_poles fills it.
MatrixXd poles_of(const MatrixXd& a) {
    MatrixXd table = MatrixXd::Zero(a.rows(), 2);
    compute_poles(table, a);
    return table;
}

TEST(DrimPoles, ComplexPairNegativeFrequencyFirst) {
    const double w = 6.283185307179586 * 50;
    MatrixXd a(2, 2);
    // The eigenvalues are -1000 - jw and -1000 + jw. With w = 2 pi * 50 the second column becomes
    // -50 and 50, compared with a tolerance because the solver rounds.
    a << -1000, -w, w, -1000;
    const MatrixXd p = poles_of(a);
    EXPECT_NEAR(p(0, 0), -1000, 1e-9);
    EXPECT_NEAR(p(0, 1), -50, 1e-9);
    EXPECT_NEAR(p(1, 0), -1000, 1e-9);
    EXPECT_NEAR(p(1, 1), 50, 1e-9);
}

TEST(DrimPoles, RealPolesByMagnitudeThenSign) {
    MatrixXd a(2, 2);
    a << -5, 0, 0, -1;
    MatrixXd p = poles_of(a);
    EXPECT_EQ(p(0, 0), -1);
    EXPECT_EQ(p(1, 0), -5);
    // Both poles have magnitude 2, so the sign decides and -2 comes first, although the diagonal
    // holds 2 first.
    a << 2, 0, 0, -2;
    p = poles_of(a);
    EXPECT_EQ(p(0, 0), -2);
    EXPECT_EQ(p(1, 0), 2);
    EXPECT_EQ(p(0, 1), 0);
}

TEST(DrimPoles, CompareRows) {
    // b differs from a in magnitude, c from a only in the second column, and d from c only in the
    // sign of that column, so the calls below reach one criterion after another.
    const double a[2] = {-1, 0}, b[2] = {-5, 0}, c[2] = {-1, -3}, d[2] = {-1, 3};
    EXPECT_EQ(compare_poles(a, b), -1);
    EXPECT_EQ(compare_poles(b, a), 1);
    EXPECT_EQ(compare_poles(a, c), -1);
    EXPECT_EQ(compare_poles(c, d), -1);
    EXPECT_EQ(compare_poles(d, c), 1);
    EXPECT_EQ(compare_poles(a, a), 0);
}

TEST(DrimDumps, MatrixAndParameterText) {
    ChildResult r = run_in_child([] {
        DrimInstance* s = drim_models::kept_instance(drim_models::oscillator(), "osc");
        s->h = 0.5;
        s->values[0] = 2;
        s->values[1] = -3;
        MatrixXd m(2, 2);
        // The small and the large value need three exponent digits, which the dump prints for all
        // numbers. The digits 29 at the end of 3e-20 are those of the nearest double.
        m << 1, -2, 3e-20, 4e100;
        drim_print_matrix(s, "M", m);
        // A matrix without rows prints its heading and an empty line. The closing parenthesis
        // belongs to the last row and so does not appear.
        drim_print_matrix(s, "E", MatrixXd(0, 3));
        drim_print_parameters(s);
    });
    EXPECT_EQ(r.out,
              "\n>>> DRIM  Oscillator -> osc -> M\nM : matrix(\n"
              "[  1.00000000000000000E+000 , -2.00000000000000000E+000 ] ,\n"
              "[  3.00000000000000029E-020 ,  4.00000000000000006E+100 ] ) ;\n\n"
              "\n>>> DRIM  Oscillator -> osc -> E\nE : matrix(\n\n"
              "\n>>> DRIM  Oscillator -> osc\n"
              "    h                =   5.00000000000000000E-001\n"
              "    p0               =   2.00000000000000000E+000\n"
              "    p1               =  -3.00000000000000000E+000\n\n");
}

TEST(DrimDumps, DebugCountSelectsTheDumpsOfARebuild) {
    // A negative count: parameters and matrices (PHI still zero at the first
    // build), then poles; a positive count: poles only.
    ChildResult r = run_in_child([] {
        drim_models::Bench bench;
        DrimModelDescriptor* d = drim_models::oscillator();
        // Set on the descriptor before the instance is made from it; later the count is read and
        // set on the instance.
        d->debug_count = -1;
        DrimInstance* s = drim_models::kept_instance(d, "osc");
        bench.bind(s);
        bench.h = 0.1;
        bench.parameters[0] = 2;
        bench.parameters[1] = 3;
        DRIM_STEP_Tminus(s);
        DRIM_STEP_Tplus(s);
        // A dump moves the count one step towards zero, from -1 or from 1, and the bars cut the
        // output into one part per build.
        std::printf("|count %d|", s->debug_count);
        s->debug_count = 1;
        bench.parameters[1] = 4;
        DRIM_STEP_Tplus(s);
        std::printf("|count %d|", s->debug_count);
        bench.parameters[1] = 5;
        // With the count at 0 this changed parameter brings no dump, so the output has to end with
        // the second marker.
        DRIM_STEP_Tplus(s);
    });
    const std::string& out = r.out;
    const std::string phi = "\n>>> DRIM  Oscillator -> osc -> PHI\nPHI : matrix(\n"
                            "[  0.00000000000000000E+000 ,  0.00000000000000000E+000 ] ,\n"
                            "[  0.00000000000000000E+000 ,  0.00000000000000000E+000 ] ) ;\n\n";
    MatrixXd a(2, 2);
    // The determinant is 0 * -3 - 1 * -2 = 2, and the poles solve s^2 + 3s + 2 = 0, which gives -1
    // and then -2.
    a << 0, 1, -2, -3;
    const MatrixXd p = poles_of(a);
    char rows[256];
    // The expected rows are computed and formatted here, not written as literals, because the last
    // of 17 digits depend on the solver's rounding.
    tavo_snprintf(rows, sizeof rows, "[ %25.17E , %25.17E ] ,\n[ %25.17E , %25.17E ] ) ;\n\n", p(0, 0), p(0, 1),
                  p(1, 0), p(1, 1));
    const std::string poles = std::string("\n>>> DRIM  Oscillator -> osc -> POLES\nPOLES : matrix(\n") + rows;
    const std::string determinant = "\n>>> DRIM  Oscillator -> osc -> determinant =  2.00000000000000000E+000\n\n";
    const std::size_t first = out.find("|count 0|");
    ASSERT_NE(first, std::string::npos);
    const std::string build1 = out.substr(0, first);
    EXPECT_EQ(build1.find("\n>>> DRIM  Oscillator -> osc\n    h                ="), 0u);
    EXPECT_NE(build1.find(phi), std::string::npos);
    EXPECT_NE(build1.find(determinant), std::string::npos);
    // Holds only if the pole table is the very last text of the first build.
    EXPECT_EQ(build1.size() - build1.rfind(poles), poles.size());
    // The arrow and the line end keep "-> B" from matching inside the drim_B or drim_BE headings.
    const std::size_t order[] = {build1.find("-> ESE\n"), build1.find("-> A\n"), build1.find("determinant"),
                                 build1.find("-> invA\n"), build1.find("-> B\n"), build1.find("-> C\n"),
                                 build1.find("-> D\n"), build1.find("-> DXP\n"), build1.find("-> PHI\n"),
                                 build1.find("-> drim_B\n"), build1.find("-> drim_BE\n"), build1.find("-> POLES\n")};
    // A heading that is absent gives npos, the largest position, and fails against its successor.
    // POLES has no successor, but the check of the pole table above covers it.
    for (std::size_t i = 1; i < sizeof order / sizeof order[0]; ++i) EXPECT_LT(order[i - 1], order[i]) << i;
    EXPECT_EQ(out.substr(first), "|count 0|" + poles + "|count 0|");
}

TEST(DrimDumps, DebugStreamTakesTheDumps) {
    ChildResult r = run_in_child([] {
        std::FILE* f = temp_stream();
        drim_set_debug_stream(f);
        DrimInstance* s = drim_models::kept_instance(drim_models::oscillator(), "osc");
        // Called before any step, so the determinant still prints as 0.
        drim_print_determinant(s);
        std::rewind(f);
        char line[128] = {};
        // One byte of the zeroed array is held back, so the text stays terminated. It is passed on
        // through standard error to leave standard output free to prove that the dump did not go
        // there.
        std::fread(line, 1, sizeof line - 1, f);
        std::fputs(line, stderr);
    });
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "\n>>> DRIM  Oscillator -> osc -> determinant =  0.00000000000000000E+000\n\n");
}

}  // namespace
