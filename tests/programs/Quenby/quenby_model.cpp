// Quenby's generated integrator model on its own: the descriptor, the closed forms against the schematic, and
// the circuit's behaviour stepped by the engine.
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "Quenby_Integrator1_NI.h"
#include "User/drim_dump.h"
#include "User/drim_step.h"
#include "unit/User/drim_models.h"

namespace {

const double CLOSED = 100.0, OPEN = 1e9;

// Parameter values in the model's order: C0, C1, C2, Cload, EA, Offs, PHIa, PHIb, RDS.
struct Parameters {
    double C0, C1, C2, Cload, EA, Offs, PHIa, PHIb, RDS;
};

const Parameters phase_a = {2e-12, 2e-12, 2e-12, 2e-12, 1000, 0.001, CLOSED, OPEN, 1e7};
const Parameters phase_b = {2e-12, 2e-12, 2e-12, 2e-12, 1000, 0.001, OPEN, CLOSED, 1e7};
// Capacitances a few per cent apart, as the declare part's draws make them.
const Parameters drawn = {2.0344e-12, 1.9871e-12, 2.0123e-12, 2e-12, 1000, 0.001, CLOSED, OPEN, 1e7};
// Nothing alike: every parameter its own value, no two switch resistances the same.
const Parameters uneven = {1.5e-12, 2.5e-12, 3.25e-12, 0.75e-12, 487, -0.0031, 330, 4.7e4, 2.2e6};

const Parameters parameter_sets[] = {phase_a, phase_b, drawn, uneven};

DrimModelDescriptor* filled(const Parameters& p) {
    DrimModelDescriptor* d = Quenby_Integrator1_NI();
    std::memcpy(d->values, &p, sizeof(double) * 9);
    d->fill_matrices(d);
    return d;
}

double at(const DrimArray& a, int row, int col, int cols) { return a.data[row * cols + col]; }

bool same(const DrimArray& x, const DrimArray& y) {
    return x.count == y.count && std::memcmp(x.data, y.data, sizeof(double) * x.count) == 0;
}

TEST(QuenbyModelDescriptor, AsTheGeneratorFillsIt) {
    const DrimModelDescriptor* d = Quenby_Integrator1_NI();
    EXPECT_STREQ(d->model_name, "Quenby_Integrator1_NI");
    EXPECT_STREQ(d->model_file, "Quenby_Integrator1_NI");
    EXPECT_NE(d->model_name, d->model_file);
    EXPECT_STREQ(d->page, "Page 1");
    EXPECT_STREQ(d->stamp, "Tue Jun  4 09:42:21 2019 generated with release 3.25");
    EXPECT_EQ(std::strlen(d->banner), 39u);
    EXPECT_STREQ(d->code, "fasl");
    EXPECT_EQ(d->swidth, 54);
    EXPECT_EQ(std::string(d->schematic),
              "Offset-compensated Low-slew Non Inverting Integrator \n"
              "Quenby 1983                                          \n");
    // Line ends at positions 54 and 108 (from 1), and nowhere else.
    EXPECT_EQ(d->schematic[53], '\n');
    EXPECT_EQ(d->schematic[107], '\n');
    EXPECT_EQ(std::strchr(d->schematic, '\n') - d->schematic, 53);

    EXPECT_EQ(d->rub_mode, 0);
    EXPECT_EQ(d->debug_count, 0);
    EXPECT_EQ(d->unit_input, 1);
    EXPECT_EQ(d->max_iterations, 0);
    EXPECT_EQ(d->input_count, 2);
    EXPECT_EQ(d->output_count, 3);
    EXPECT_EQ(d->parameter_count, 9);
    EXPECT_EQ(d->extra_count, 0);
    const int sizes[] = {d->m, d->n, d->aux_rows, d->k, d->a, d->k2, d->b, d->c, d->d, d->energy_output,
                         d->capacitance_count};
    const int expected_sizes[] = {3, 4, 4, 4, 3, 4, 0, 0, 0, 0, 4};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(sizes[i], expected_sizes[i]) << i;

    const char* inputs[] = {"IN", "VC2"};
    const char* outputs[] = {"V(OUT)", "V(A)", "V(B)"};
    const char* parameters[] = {"C0", "C1", "C2", "Cload", "EA", "Offs", "PHIa", "PHIb", "RDS"};
    for (int i = 0; i < 2; ++i) EXPECT_STREQ(d->input_names[i], inputs[i]);
    for (int i = 0; i < 3; ++i) EXPECT_STREQ(d->output_names[i], outputs[i]);
    for (int i = 0; i < 9; ++i) EXPECT_STREQ(d->parameter_names[i], parameters[i]);
    EXPECT_EQ(d->extra_names[0], nullptr);

    const DrimArray* arrays[] = {&d->A,   &d->B,     &d->C,   &d->D,  &d->AUX_X, &d->AUX_U,
                                 &d->scale_coefficients, &d->ESE, &d->DXP};
    const int counts[] = {16, 12, 12, 9, 16, 12, 4, 4, 16};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(arrays[i]->count, counts[i]) << i;
        for (int j = 0; j < counts[i]; ++j) EXPECT_EQ(arrays[i]->data[j], 0.0) << i << " " << j;
    }
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(d->raw_values[i], 0.0);
        EXPECT_EQ(d->values[i], 0.0);
    }
    EXPECT_EQ(d->e_rows.count, 0);
    EXPECT_EQ(d->product_rows.count, 0);
    EXPECT_EQ(d->scaled_rows.count, 0);
    ASSERT_EQ(d->energy_rows.count, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d->energy_rows.rows[i], 3 + i);
    EXPECT_EQ(d->reserved, 0);
    EXPECT_EQ(d->fill_matrices, &Quenby_Integrator1_NI_matrices);
    EXPECT_EQ(d->eval_parameters, &Quenby_Integrator1_NI_hook);
}

// The entries the model states itself, computed as it writes them.
TEST(QuenbyModelMatrices, ExampleEntriesAreThoseOfTheirFormulas) {
    for (const Parameters& p : parameter_sets) {
        const DrimModelDescriptor* d = filled(p);
        const double C0 = p.C0, C1 = p.C1, EA = p.EA, Offs = p.Offs, PHIa = p.PHIa, PHIb = p.PHIb, RDS = p.RDS;
        const double G = (EA + 2) * PHIa * PHIb + (5 * PHIa + PHIb) * RDS;
        EXPECT_EQ(at(d->B, 0, 2, 3), -EA * Offs * (PHIb + 2 * PHIa) / (C0 * G)) << PHIa;
        EXPECT_EQ(at(d->B, 1, 2, 3), -EA * Offs * (PHIa + PHIb) / (C1 * G)) << PHIa;
        EXPECT_EQ(at(d->C, 1, 3, 4), -PHIa * RDS / G) << PHIa;
        EXPECT_EQ(at(d->D, 1, 2, 3), EA * Offs * PHIa * PHIb / G) << PHIa;
        EXPECT_EQ(at(d->D, 2, 2, 3), 2 * EA * Offs * PHIa * PHIb / G) << PHIa;
        // V(OUT) is minus the fourth state, whatever the parameters.
        const double out_row[7] = {0, 0, 0, -1, 0, 0, 0};
        for (int j = 0; j < 4; ++j) EXPECT_EQ(at(d->C, 0, j, 4), out_row[j]) << j;
        for (int j = 0; j < 3; ++j) EXPECT_EQ(at(d->D, 0, j, 3), out_row[4 + j]) << j;
    }
}

// The schematic solved numerically: nodal analysis of the resistive network with each capacitor a voltage
// source of its state; A, B, C, D column by column, one unit state or input at a time.
struct Network {
    Eigen::MatrixXd A, B, C, D;
};

Network solve_schematic(const Parameters& p) {
    enum { IN, P, NA, E, NB, H, R, M, OUT, NODES };
    const int GROUND = -1;
    struct Element {
        int first, second;
        double value;
    };
    const Element resistors[] = {{P, IN, p.PHIa},   {P, GROUND, p.PHIb}, {E, NB, p.RDS},    {H, NA, p.PHIa},
                                 {H, GROUND, p.PHIb}, {R, NA, p.PHIb},     {NB, OUT, p.PHIb}};
    // Sources V(first) - V(second) = value: IN, C1, the amplifier, C0, C2, VC2, Cload.
    const int source_nodes[7][2] = {{IN, GROUND}, {P, NA}, {E, GROUND}, {H, NB}, {R, M}, {M, NB}, {GROUND, OUT}};
    const int size = NODES + 7;
    Eigen::MatrixXd K = Eigen::MatrixXd::Zero(size, size);
    for (const Element& r : resistors) {
        const double g = 1 / r.value;
        if (r.first >= 0) K(r.first, r.first) += g;
        if (r.second >= 0) K(r.second, r.second) += g;
        if (r.first >= 0 && r.second >= 0) {
            K(r.first, r.second) -= g;
            K(r.second, r.first) -= g;
        }
    }
    for (int k = 0; k < 7; ++k) {
        const int a = source_nodes[k][0], b = source_nodes[k][1];
        if (a >= 0) {
            K(a, NODES + k) += 1;
            K(NODES + k, a) += 1;
        }
        if (b >= 0) {
            K(b, NODES + k) -= 1;
            K(NODES + k, b) -= 1;
        }
    }
    K(NODES + 2, NA) += p.EA;  // V(E) = EA (V(0) - V(A) + Offs u3)
    // Right-hand sides: states x1..x4 drive C0, C1, C2, Cload; inputs IN, VC2 and the unit input.
    const int drives[7] = {3, 1, 4, 6, 0, 5, 2};
    const double scale[7] = {1, 1, 1, 1, 1, 1, p.EA * p.Offs};
    Eigen::MatrixXd rhs = Eigen::MatrixXd::Zero(size, 7);
    for (int j = 0; j < 7; ++j) rhs(NODES + drives[j], j) = scale[j];
    const Eigen::MatrixXd s = K.fullPivLu().solve(rhs);
    const int current[4] = {NODES + 3, NODES + 1, NODES + 4, NODES + 6};
    const double capacitance[4] = {p.C0, p.C1, p.C2, p.Cload};
    const int output[3] = {OUT, NA, NB};
    Network n{Eigen::MatrixXd(4, 4), Eigen::MatrixXd(4, 3), Eigen::MatrixXd(3, 4), Eigen::MatrixXd(3, 3)};
    for (int j = 0; j < 7; ++j) {
        for (int i = 0; i < 4; ++i) (j < 4 ? n.A(i, j) : n.B(i, j - 4)) = s(current[i], j) / capacitance[i];
        for (int i = 0; i < 3; ++i) (j < 4 ? n.C(i, j) : n.D(i, j - 4)) = s(output[i], j);
    }
    return n;
}

// Each entry as the numerical solution gives it, to the digits the solve keeps (its matrix spans eleven
// decades of conductance), measured against its row's largest entry.
void expect_close(const DrimArray& model, const Eigen::MatrixXd& network, const char* name) {
    const int cols = static_cast<int>(network.cols());
    for (int r = 0; r < network.rows(); ++r) {
        const double row_size = network.row(r).cwiseAbs().maxCoeff();
        for (int c = 0; c < cols; ++c)
            EXPECT_NEAR(at(model, r, c, cols), network(r, c), 1e-7 * row_size) << name << "(" << r << "," << c << ")";
    }
}

TEST(QuenbyModelMatrices, ClosedFormsSolveTheSchematic) {
    for (const Parameters& p : parameter_sets) {
        SCOPED_TRACE(p.PHIa);
        const DrimModelDescriptor* d = filled(p);
        const Network n = solve_schematic(p);
        expect_close(d->A, n.A, "A");
        expect_close(d->B, n.B, "B");
        expect_close(d->C, n.C, "C");
        expect_close(d->D, n.D, "D");
    }
}

TEST(QuenbyModelMatrices, OffsetEntersOnlyTheUnitColumn) {
    for (const Parameters& p : parameter_sets) {
        Parameters none = p, triple = p;
        none.Offs = 0;
        triple.Offs = 3 * p.Offs;
        const DrimModelDescriptor* d = filled(p);
        const DrimModelDescriptor* z = filled(none);
        const DrimModelDescriptor* t = filled(triple);
        EXPECT_TRUE(same(d->A, z->A));
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) {
                if (c < 2) {
                    EXPECT_EQ(at(z->B, r, c, 3), at(d->B, r, c, 3)) << r << c;
                } else {
                    EXPECT_EQ(at(z->B, r, c, 3), 0.0) << r;
                    EXPECT_NE(at(d->B, r, c, 3), 0.0) << r;
                    EXPECT_NEAR(at(t->B, r, c, 3), 3 * at(d->B, r, c, 3), 1e-14 * std::fabs(at(t->B, r, c, 3)));
                }
            }
        EXPECT_TRUE(same(d->C, z->C));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                if (c < 2 || r == 0) {
                    EXPECT_EQ(at(z->D, r, c, 3), at(d->D, r, c, 3)) << r << c;
                }
                if (c == 2) {
                    EXPECT_EQ(at(z->D, r, c, 3), 0.0) << r;
                }
            }
    }
}

// Rows V(A) and V(B) of C, and columns IN and VC2 of D, hang on EA, PHIa, PHIb and RDS only.
TEST(QuenbyModelMatrices, OutputRowsIgnoreTheCapacitancesAndTheOffset) {
    for (const Parameters& p : parameter_sets) {
        Parameters other = p;
        other.C0 *= 1.7;
        other.C1 *= 0.6;
        other.C2 *= 2.3;
        other.Cload *= 0.4;
        other.Offs = -2 * p.Offs;
        const DrimModelDescriptor* d = filled(p);
        const DrimModelDescriptor* o = filled(other);
        EXPECT_TRUE(same(d->C, o->C));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c) EXPECT_EQ(at(o->D, r, c, 3), at(d->D, r, c, 3)) << r << c;
        EXPECT_FALSE(same(d->A, o->A));
    }
}

// Every array written whole at each build, whatever it held before.
TEST(QuenbyModelMatrices, ElementRowsAreTheCapacitancesAndTheirStates) {
    for (const Parameters& p : parameter_sets) {
        DrimModelDescriptor* d = Quenby_Integrator1_NI();
        std::memcpy(d->values, &p, sizeof(double) * 9);
        DrimArray* arrays[] = {&d->A, &d->B, &d->C, &d->D, &d->AUX_X, &d->AUX_U, &d->scale_coefficients, &d->ESE,
                               &d->DXP};
        for (DrimArray* a : arrays)
            for (int j = 0; j < a->count; ++j) a->data[j] = std::numeric_limits<double>::quiet_NaN();
        d->fill_matrices(d);
        for (const DrimArray* a : arrays)
            for (int j = 0; j < a->count; ++j) EXPECT_FALSE(std::isnan(a->data[j])) << j;
        const double capacitances[4] = {p.C0, p.C1, p.C2, p.Cload};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(d->scale_coefficients.data[i], capacitances[i]);
            EXPECT_EQ(d->ESE.data[i], capacitances[i]);
        }
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                EXPECT_EQ(at(d->AUX_X, r, c, 4), r == c ? 1.0 : 0.0);
                EXPECT_EQ(at(d->DXP, r, c, 4), r == c ? 1.0 : 0.0);
            }
        for (int j = 0; j < 12; ++j) EXPECT_EQ(d->AUX_U.data[j], 0.0);
    }
}

// The model stepped by the engine as Quenby steps it: 0.1 ns passes, Clk1 for 5000 passes then Clk2 for 5000,
// the switch resistances following the clocks one pass later.
struct QuenbyCircuit {
    DrimInstance* s;
    drim_models::Bench bench;
    long pass = 0;
    int clk1 = 0, clk2 = 0;
    // V(OUT) after each pass.
    std::vector<double> out;

    QuenbyCircuit(double C1, double C2, double offset, double in, double vc2) {
        s = drim_models::kept_instance(Quenby_Integrator1_NI(), "Quenby_Integrator1_NI");
        bench.bind(s);
        bench.h = 1e-10;
        const Parameters p = {2e-12, C1, C2, 2e-12, 1000, offset, OPEN, OPEN, 1e7};
        std::memcpy(bench.parameters, &p, sizeof p);
        bench.inputs[0] = in;
        bench.inputs[1] = vc2;
    }
    void run(long passes) {
        for (long end = pass + passes; pass < end; ++pass) {
            bench.parameters[6] = clk1 ? CLOSED : OPEN;
            bench.parameters[7] = clk2 ? CLOSED : OPEN;
            const bool phase_a = (pass / 5000) % 2 == 0;
            clk1 = phase_a;
            clk2 = !phase_a;
            DRIM_STEP_Tminus(s);
            DRIM_STEP_Tplus(s);
            out.push_back(bench.targets[0]);
        }
    }
    // V(OUT) when period k (from 0) has ended: the pass before its successor's switches close.
    double after_period(int k) const { return out[10000 * (k + 1)]; }
    double slowest_pole() const {
        Eigen::MatrixXd poles(4, 2);
        compute_poles(poles, s->A);
        return poles(0, 0);
    }
};

TEST(QuenbyCircuitStepped, SlowestPolesKeepTheCharge) {
    QuenbyCircuit circuit(2e-12, 2e-12, 0.001, 0.0, 0.5);
    circuit.run(2);  // built with PHIa closed
    const double a = circuit.slowest_pole();
    EXPECT_GT(a, -0.26);
    EXPECT_LT(a, -0.24);
    circuit.run(5000);  // built with PHIb closed
    const double b = circuit.slowest_pole();
    EXPECT_GT(b, -0.51);
    EXPECT_LT(b, -0.49);
    // The fast poles are the switches' and the amplifier's, many decades away.
    Eigen::MatrixXd poles(4, 2);
    compute_poles(poles, circuit.s->A);
    EXPECT_LT(poles(1, 0), -1e6);
}

TEST(QuenbyCircuitStepped, OutputStepsByTheChargeOfC1EachPeriodAndHolds) {
    struct Case {
        double C1, C2, in, vc2;
    };
    const Case cases[] = {
        {2e-12, 2e-12, 0.2, 0.5}, {2e-12, 2e-12, -0.2, 0.5}, {2e-12, 4e-12, 0.2, 0.5}, {2e-12, 2e-12, 0.2, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "C2 " << c.C2 << " IN " << c.in << " VC2 " << c.vc2);
        QuenbyCircuit circuit(c.C1, c.C2, 0.001, c.in, c.vc2);
        circuit.run(80001);
        const double ideal = c.C1 / c.C2 * c.in;
        // From the second period on, one step of about 0.99 C1/C2 IN per period.
        for (int k = 1; k < 8; ++k) {
            const double step = circuit.after_period(k) - circuit.after_period(k - 1);
            EXPECT_GT(step / ideal, 0.985) << k;
            EXPECT_LT(step / ideal, 0.998) << k;
        }
        // In phase a Cload is cut off from the amplifier and V(OUT) holds its step.
        for (int k = 1; k < 8; ++k) {
            const double held = circuit.after_period(k - 1);
            for (long i = 10000L * k + 1; i <= 10000L * k + 5000; ++i)
                ASSERT_LT(std::fabs(circuit.out[i] - held), 1e-4) << "pass " << i;
        }
    }
}

TEST(QuenbyCircuitStepped, OffsetShiftsTheOutputOnceAndDoesNotAccumulate) {
    QuenbyCircuit with(2e-12, 2e-12, 0.001, 0.0, 0.5);
    QuenbyCircuit without(2e-12, 2e-12, 0.0, 0.0, 0.5);
    with.run(80001);
    without.run(80001);
    const double first = with.after_period(1) - without.after_period(1);
    EXPECT_GT(first, 0.0009);
    EXPECT_LT(first, 0.0011);
    for (int k = 2; k < 8; ++k) {
        const double shift = with.after_period(k) - without.after_period(k);
        EXPECT_NEAR(shift, first, 1e-5) << k;
    }
    // Without VC2 the output is the offset itself, period after period.
    QuenbyCircuit bare(2e-12, 2e-12, 0.001, 0.0, 0.0);
    bare.run(80001);
    for (int k = 1; k < 8; ++k) {
        EXPECT_GT(bare.after_period(k), 0.0009) << k;
        EXPECT_LT(bare.after_period(k), 0.0011) << k;
        EXPECT_NEAR(bare.after_period(k), bare.after_period(1), 2e-5) << k;
    }
    // With no input the output stays put from period to period, but for the drift of the engine's
    // discretised VC2 column (it loses digits to the ten decades of the poles): some 2e-4 V a period at 0.5 V.
    for (int k = 2; k < 8; ++k) EXPECT_LT(std::fabs(without.after_period(k) - without.after_period(k - 1)), 5e-4) << k;
}

}  // namespace
