// Tarsin's generated code on its own: the model's matrices, the option table and the peak search.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "Integrator2_NI.h"
#include "sd1_netlist.h"
#include "support/capture.h"
#include "support/program_output.h"

namespace {

// The netlist's parameter values, in the model's order.
const double tarsin_values[10] = {5e-12, 5e-12, 5e-12, 5e-13, 2e-13, 4e-13, 0.00029999742852197586,
                                  2.5999999999700003e-8, 1000, 1e9};

// The ten values must be in place before fill_matrices runs, since it gets nothing but the
// descriptor to compute from. The argument must point to at least ten doubles in the model's
// parameter order.
DrimModelDescriptor* filled(const double* values) {
    DrimModelDescriptor* d = Integrator2_NI();
    std::memcpy(d->values, values, sizeof(double) * 10);
    d->fill_matrices(d);
    return d;
}

// The arrays are stored row by row, so cols has to be the matrix's own width: 5 for A, 3 for B, 6
// for DXP. For example, row 3, column 4 of A is element 19.
double at(const DrimArray& a, int row, int col, int cols) { return a.data[row * cols + col]; }

TEST(Integrator2NI, MatricesAtTheNetlistValues) {
    const DrimModelDescriptor* d = filled(tarsin_values);
    const double Q = (5e-12 + 2e-13) * 4e-13 + 5e-12 * 2e-13;  // 3.08e-24
    // With 5e-12 F, the 1000 ohm switch gives 1 / (2 * 1000 * 5e-12) = 1e8 and the 1e9 ohm switch
    // gives 100. The diagonal holds the sum of both.
    EXPECT_DOUBLE_EQ(at(d->A, 0, 0, 5), -(1e8 + 100));
    EXPECT_DOUBLE_EQ(at(d->A, 0, 4, 5), -100);
    EXPECT_DOUBLE_EQ(at(d->A, 1, 1, 5), -(1e8 + 100));
    EXPECT_DOUBLE_EQ(at(d->A, 3, 3, 5), -2.000002e9);  // -(1000 + 1e9) / (1e9 * 5e-13 * 1000)
    EXPECT_DOUBLE_EQ(at(d->A, 3, 2, 5), -2e9);
    EXPECT_DOUBLE_EQ(at(d->A, 3, 4, 5), 2e9);
    EXPECT_DOUBLE_EQ(at(d->A, 2, 0, 5), -4e-13 / (2 * Q * 1e9));
    EXPECT_DOUBLE_EQ(at(d->A, 4, 3, 5), 5e-12 / (1000 * Q));
    EXPECT_DOUBLE_EQ(at(d->B, 0, 1, 3), 1e8);
    EXPECT_DOUBLE_EQ(at(d->B, 1, 2, 3), 1e8);
    EXPECT_DOUBLE_EQ(at(d->B, 2, 0, 3), -2e-13 * 0.00029999742852197586 / Q);
    EXPECT_DOUBLE_EQ(at(d->B, 4, 1, 3), (5e-12 + 4e-13) / (2 * Q * (1000 + 1e9)));
    EXPECT_EQ(at(d->B, 3, 0, 3), 0.0);
    // This is C_2 * (C_a + C_o) / Q = 3e-24 / 3.08e-24. The next one is C_a * (C_2 + C_o) / Q =
    // 1.08e-24 / 3.08e-24.
    EXPECT_DOUBLE_EQ(at(d->DXP, 2, 2, 6), 0.9740259740259739);
    EXPECT_DOUBLE_EQ(at(d->DXP, 4, 4, 6), 0.3506493506493506);
    // Outputs V(Out) = x3, V(A) = x4, V(B) = x4 - x2.
    const double C[15] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1};
    for (int i = 0; i < 15; ++i) EXPECT_EQ(d->C.data[i], C[i]) << i;
    for (int i = 0; i < 9; ++i) EXPECT_EQ(d->D.data[i], 0.0) << i;
    const double capacitances[6] = {5e-12, 5e-12, 5e-12, 5e-13, 2e-13, 4e-13};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(d->ESE.data[i], capacitances[i]);
        EXPECT_EQ(d->scale_coefficients.data[i], capacitances[i]);
    }
}

// Elements 8 and 9 are PHIa and PHIb, so the exchange stands for the other state of the switches.
TEST(Integrator2NI, ExchangingTheSwitchesChangesOnlyAAndB) {
    double swapped[10];
    std::memcpy(swapped, tarsin_values, sizeof swapped);
    std::swap(swapped[8], swapped[9]);
    const DrimModelDescriptor* a = filled(tarsin_values);
    const DrimModelDescriptor* b = filled(swapped);
    // The counts are compared first, which keeps memcmp within both arrays. Comparing bytes is
    // stricter than ==, as 0.0 and -0.0 differ.
    auto same = [](const DrimArray& x, const DrimArray& y) {
        return x.count == y.count && std::memcmp(x.data, y.data, sizeof(double) * x.count) == 0;
    };
    // These two also show that the descriptors have storage of their own: with shared matrices,
    // the second fill would overwrite the first and both would look the same.
    EXPECT_FALSE(same(a->A, b->A));
    EXPECT_FALSE(same(a->B, b->B));
    EXPECT_TRUE(same(a->C, b->C));
    EXPECT_TRUE(same(a->D, b->D));
    EXPECT_TRUE(same(a->AUX_X, b->AUX_X));
    EXPECT_TRUE(same(a->AUX_U, b->AUX_U));
    EXPECT_TRUE(same(a->ESE, b->ESE));
    EXPECT_TRUE(same(a->DXP, b->DXP));
}

// A(2,4), A(4,4) and their denominator R hold squares of the switch resistances:
// each square is one factor, rounded once, before it enters a product.
TEST(Integrator2NI, SquaresEnterTheFormulasAsOneFactor) {
    for (const bool exchanged : {false, true}) {
        double v[10];
        std::memcpy(v, tarsin_values, sizeof v);
        if (exchanged) std::swap(v[8], v[9]);
        const DrimModelDescriptor* d = filled(v);
        const double C_2 = v[2], C_a = v[4], C_o = v[5], Gm = v[6], Gds = v[7], PHIa = v[8], PHIb = v[9];
        const double Q = (C_2 + C_a) * C_o + C_2 * C_a;
        const double PHIa2 = PHIa * PHIa, PHIb2 = PHIb * PHIb;
        // Algebraically this is PHIa * PHIb * Q * (PHIa + PHIb), but the factored form may round
        // differently. Keep the order of the operations here and in the two formulas below,
        // because the results are compared exactly.
        const double R = PHIb * Q * PHIa2 + PHIb2 * PHIa * Q;
        const double a24 = (((Gds + Gm) * C_a * PHIa2 + (C_a - 2 * C_o) * PHIa) * PHIb +
                            ((Gds + Gm) * C_a * PHIa + C_a) * PHIb2 - C_o * PHIa2) /
                           R;
        const double a44 = ((-C_2 * (Gds + Gm) * PHIa2 - (2 * C_o + 3 * C_2) * PHIa) * PHIb +
                            (-C_2 * (Gds + Gm) * PHIa - C_2) * PHIb2 - (C_o + C_2) * PHIa2) /
                           R;
        EXPECT_EQ(at(d->A, 2, 4, 5), a24) << "exchanged " << exchanged;
        EXPECT_EQ(at(d->A, 4, 4, 5), a44) << "exchanged " << exchanged;
    }
}

TEST(Integrator2NI, DescriptorAsGenerated) {
    const DrimModelDescriptor* d = Integrator2_NI();
    EXPECT_STREQ(d->model_name, "Integrator2_NI");
    // This compares addresses, not text: the name and the file must be two separate strings even
    // if they read alike.
    EXPECT_NE(d->model_name, d->model_file);
    EXPECT_STREQ(d->schematic,
                 "Non Inverting Delayed SWC Integrator     \na linear description for DRIM simulation \n");
    // The blanks before the first newline count: 36 characters of title and 5 blanks.
    EXPECT_EQ(std::strchr(d->schematic, '\n') - d->schematic, 41);
    EXPECT_EQ(d->input_count, 3);
    EXPECT_EQ(d->output_count, 3);
    EXPECT_EQ(d->parameter_count, 10);
    EXPECT_STREQ(d->output_names[0], "V(Out)");
    EXPECT_STREQ(d->parameter_names[9], "PHIb");
    EXPECT_EQ(d->energy_rows.count, 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(d->energy_rows.rows[i], 3 + i);
    // 25 is 5 rows of 5 and 30 is 5 rows of 6, the widths that the matrix tests pass to at().
    EXPECT_EQ(d->A.count, 25);
    EXPECT_EQ(d->DXP.count, 30);
}

// The order of the rows matters, because an accepted keyword is used up. Slot 1 answers 1 to V@Out
// once and 0 the next time, and its answer to _another_ drops from 1 to 0 after that.
TEST(Sd1Options, EachSlotNamesOneModelOutputOnce) {
    expect_keyword_answers({
        {"duser_drim", 1, "_another_", 1}, {"duser_drim", 1, "V@B", 0},       {"duser_drim", 1, "V@Out", 1},
        {"duser_drim", 1, "V@Out", 0},     {"duser_drim", 1, "_another_", 0}, {"duser_drim", 0, "_another_", 0},
        {"duser_drim", 2, "V@B", 1},       {"duser_drim", 3, "V@A", 1},       {"duser_drim", 4, "V@A", 0},
        {"itool_fft", 0, "window", 0},     {"itool_fft", 0, "_another_", 0},  {"itool_histoval", 0, "V@A", 0},
    });
}

// The results fit a search from the larger of the second and fourth arguments up to, but not
// including, the third. In the first call the 9 in bin 0 is passed over, and of the two 7s bin 2
// wins over bin 3.
TEST(Sd1Window, FindPeakBinSkipsBinZeroAndKeepsTheFirstMaximum) {
    const double values[] = {9, 3, 7, 7};
    EXPECT_EQ(find_peak_bin(values, 0, 4, 1), 2);
    EXPECT_EQ(find_peak_bin(values, 3, 4, 1), 3);
    EXPECT_EQ(find_peak_bin(values, 0, 2, 1), 1);
    // Nothing to search: no bin, and the array is not read.
    EXPECT_EQ(find_peak_bin(values, 0, 4, 5), -1);
    EXPECT_EQ(find_peak_bin(values, 3, 3, 1), -1);
    // The start of 10 lies beyond the end of 2, so the null pointer is never followed.
    EXPECT_EQ(find_peak_bin(nullptr, 10, 2, 1), -1);
}

}  // namespace
