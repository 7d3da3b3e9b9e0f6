// The discretised step against closed forms, the change rules, the output groups and the parameter passes.
#include "User/drim_step.h"

#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>
#include <unsupported/Eigen/MatrixFunctions>

#include "User/drim_kernel.h"
#include "User/drim_model.h"
#include "drim_models.h"

namespace {

using drim_models::Bench;
using Eigen::MatrixXd;

// Drives instances through pairs of DRIM_STEP_Tminus and DRIM_STEP_Tplus and compares their
// matrices, states and outputs with closed forms or with the same expressions written out in
// Eigen. A Bench owns the step, inputs, parameters and output targets; an instance only holds
// pointers to them, so a test changes a bench value and then runs the two halves. The later tests
// compare the compiled kernel with the general path, and cached discretisations with those of
// fresh instances. Where exact equality is meant, same_bits compares bytes, so rounding, the sign
// of a zero and a NaN all count.
bool same_bits(const MatrixXd& a, const MatrixXd& b) {
    return a.rows() == b.rows() && a.cols() == b.cols() &&
           std::memcmp(a.data(), b.data(), sizeof(double) * a.size()) == 0;
}

// The closed-form oscillator model bound to bench, h = 0.1, with C1 and g.
DrimInstance* bound_oscillator(Bench& bench, double c1, double g, int e_flag = 0) {
    DrimInstance* s = drim_models::kept_instance(drim_models::oscillator(e_flag), "osc");
    // Binding stores addresses, not values, so the sources may be filled in afterwards. The bench
    // has to live for as long as the instance is stepped.
    bench.bind(s);
    bench.h = 0.1;
    bench.parameters[0] = c1;
    bench.parameters[1] = g;
    return s;
}

// The oscillator with C1 = 2, g = 3.
struct Oscillator : ::testing::Test {
    Bench bench;
    DrimInstance* s = nullptr;
    void SetUp() override { make(0); }
    // A second call binds a new instance to the same bench, and s then refers to the new one
    // alone.
    void make(int e_flag) { s = bound_oscillator(bench, 2.0, 3.0, e_flag); }
    // The state moves in Tminus with the input latched by the step before; Tplus latches the new
    // one. A value of u therefore reaches x one call later.
    void step(double u) {
        bench.inputs[0] = u;
        DRIM_STEP_Tminus(s);
        DRIM_STEP_Tplus(s);
    }
};

TEST_F(Oscillator, DiscretisationMatchesClosedForm) {
    step(0.0);
    const double h = 0.1, e1 = std::exp(-h), e2 = std::exp(-2 * h), g = 3.0;
    // PHI is exp(A h), written with the poles -1 and -2. For h = 0.1, e1 = 0.904837 and e2 =
    // 0.818731, so phi[0][0] = 1.809675 - 0.818731 = 0.990944 and phi[0][1] = 0.086107.
    const double phi[2][2] = {{2 * e1 - e2, e1 - e2}, {-2 * e1 + 2 * e2, -e1 + 2 * e2}};
    // The state reached from zero after one step of a held unit input: b[0] = 3 * 0.009056 / 2 =
    // 0.013584 and b[1] = 3 * 0.086107 = 0.258320.
    const double b[2] = {g * (1 - 2 * e1 + e2) / 2, g * (e1 - e2)};
    // The same for an input that rises from 0 with slope 1 during the step, the integral of b over
    // h. That is why be[1] equals b[0].
    const double be[2] = {g * (h / 2 - 0.75 + e1 - e2 / 4), g * (0.5 - e1 + e2 / 2)};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) EXPECT_NEAR(s->PHI(r, c), phi[r][c], 1e-15) << r << c;
        EXPECT_NEAR(s->drim_B(r, 0), b[r], 1e-15) << r;
        EXPECT_NEAR(s->drim_BE(r, 0), be[r], 1e-15) << r;
    }
}

TEST_F(Oscillator, MatricesAreThoseOfTheStraightforwardExpressions) {
    step(0.0);
    const MatrixXd A = s->A, B = s->B;
    const MatrixXd I = MatrixXd::Identity(2, 2);
    const MatrixXd invA = A.partialPivLu().inverse();
    // Products are grouped by explicit brackets below because floating-point multiplication is not
    // associative. Another grouping in the engine would be right to within rounding and still fail
    // these bit comparisons.
    const MatrixXd PHI = (A * 0.1).exp();
    EXPECT_TRUE(same_bits(s->invA, invA));
    EXPECT_TRUE(same_bits(s->PHI, PHI));
    EXPECT_TRUE(same_bits(s->drim_B, MatrixXd(((PHI - I) * invA) * B)));
    EXPECT_TRUE(same_bits(s->drim_BE, MatrixXd((((PHI - I - A * 0.1) * invA) * invA) * B)));
}

TEST_F(Oscillator, StepResponseFollowsTheExactSolution) {
    // A held unit input from a zero state: x0(t) = g (1/2 - e^-t + e^-2t / 2).
    step(1.0);  // the first Tminus ran with zero matrices; the input is latched
    // Time counts from the latching step above, so pass n lands on t = 0.1 n. At n = 1, x0 = 3 *
    // (0.5 - 0.904837 + 0.409365) = 0.013584, which is b[0] of the closed-form test.
    for (int n = 1; n <= 20; ++n) {
        step(1.0);
        const double t = 0.1 * n, x0 = 3.0 * (0.5 - std::exp(-t) + std::exp(-2 * t) / 2);
        const double x1 = 3.0 * (std::exp(-t) - std::exp(-2 * t));
        // Targets follow the order of the output groups: 0 is x0, 1 the hold error, 2 the product,
        // 3 the scaled output and 4 the stored energy. With C1 = 2 the last two are both x0
        // squared.
        ASSERT_NEAR(bench.targets[0], x0, 1e-14) << n;
        ASSERT_NEAR(s->x(1, 0), x1, 1e-14) << n;
        EXPECT_NEAR(bench.targets[2], x0 * x1, 1e-14);             // product output
        EXPECT_NEAR(bench.targets[3], 0.5 * 2.0 * x0 * x0, 1e-14);  // scaled 0x200 form
        EXPECT_NEAR(bench.targets[4], 0.5 * 2.0 * x0 * x0, 1e-14);  // stored energy
    }
}

TEST_F(Oscillator, HoldErrorFollowsTheSlopeRecurrence) {
    // A ramp u = n h: the hold-error state collects drim_BE times the slope 1,
    // from the second Tplus on.
    MatrixXd xe = MatrixXd::Zero(2, 1);
    // Latches u = 0 as the starting point, so the first pass of the loop already sees a slope of
    // 1.
    step(0.0);
    EXPECT_EQ(s->e_skip, 0);
    EXPECT_EQ(bench.targets[1], 0.0);
    for (int n = 1; n <= 10; ++n) {
        step(0.1 * n);
        // The slope is formed from the two rounded inputs instead of the constant 1, since 0.1 * n
        // - 0.1 * (n - 1) is not exactly 0.1 for every n and the comparison below is bit for bit.
        const MatrixXd slope = MatrixXd::Constant(1, 1, (0.1 * n - 0.1 * (n - 1)) / 0.1);
        // Both products are evaluated into matrices of their own before they are added, which
        // fixes the order of rounding.
        const MatrixXd first = s->PHI * xe, second = s->drim_BE * slope;
        xe = first + second;
        ASSERT_TRUE(same_bits(s->x_E, xe)) << n;
        EXPECT_EQ(bench.targets[1], xe(0, 0));
    }
    // Rules out that the equalities above held only because both sides stayed zero.
    EXPECT_GT(bench.targets[1], 0.0);
}

TEST_F(Oscillator, PeakFlagKeepsTheLargestMagnitude) {
    // Replaces the instance from SetUp by one whose hold-error row carries flag 1. That output
    // then holds a running maximum instead of the signed value.
    make(1);
    double peak = 0;
    // Rises, falls, a change of sign and held values. The steepest move is 2 to -4, a slope of
    // -60, so the magnitude has to count and not the signed value; the return to 0 must not lower
    // the output.
    const double inputs[] = {0, 1, 3, 2, -4, -4, 0, 0, 1};
    for (double u : inputs) {
        step(u);
        peak = std::fmax(peak, std::fabs(s->e_val(0, 0)));
        EXPECT_EQ(bench.targets[1], peak);
    }
    EXPECT_GT(peak, 0.0);
}

TEST_F(Oscillator, CapacitanceChangeConservesCharge) {
    for (int i = 0; i < 5; ++i) step(1.0);
    // Runs the first half alone, so that the state is already advanced when it is read and the
    // capacitance then changes between the halves. What differs after Tplus is due to the change
    // only.
    DRIM_STEP_Tminus(s);
    const double before = s->x(0, 0), x1 = s->x(1, 0);
    bench.parameters[0] = 5.0;
    DRIM_STEP_Tplus(s);
    EXPECT_EQ(s->last_flags, CHANGED_CAPACITANCE);
    // Charge is C1 * x0: going from 2 to 5 scales x0 by 2/5. Equality is to a few units in the
    // last place, as the scaling rounds.
    EXPECT_DOUBLE_EQ(s->x(0, 0) * 5.0, before * 2.0);
    EXPECT_EQ(s->x(1, 0), x1);  // DXP leaves x1 alone
    EXPECT_EQ(s->ESE(0, 0), 5.0);
    // The ratio is kept as old over new minus 1, here -0.6. Adding -0.6 * x0 through DXP = [1, 0]
    // leaves 0.4 * x0 and does not touch x1.
    EXPECT_EQ(s->ESE_ratio(0, 0), 2.0 / 5.0 - 1);
}

TEST_F(Oscillator, RubModeKeepsOutputsOfTheFirstHalfAtACapacitanceChange) {
    s->rub_mode = 1;
    for (int i = 0; i < 5; ++i) step(1.0);
    bench.inputs[0] = 7.0;
    bench.parameters[0] = 4.0;
    DRIM_STEP_Tminus(s);
    // Read between the halves. In Tplus the change from 2 to 4 halves x0, so a newly published
    // output would differ from this value.
    const double first_half = bench.targets[0];
    DRIM_STEP_Tplus(s);
    EXPECT_EQ(bench.targets[0], first_half);
    bench.inputs[0] = 1.0;
    step(1.0);  // no change: published again
    EXPECT_EQ(bench.targets[0], s->output_values[0]);
}

// One value changed between two steps, with the flags and the number of fills expected from the
// second step.
struct ChangeCase {
    const char* what;
    int parameter;  // -1: the step
    double before, after;
    // The bits are 1 for the step, 2 for a parameter and 4 for a capacitance; 0 means that nothing
    // changed.
    int flags;
    int fills;  // fill_matrices calls of the second step
};

class ChangeDetection : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangeDetection, RaisesItsFlagsAndRebuildsAsNeeded) {
    const ChangeCase& c = GetParam();
    Bench bench;
    DrimInstance* s = drim_models::kept_instance(drim_models::oscillator(), "osc");
    bench.bind(s);
    // The value under test starts at before; the others take the usual h = 0.1, C1 = 2 and g = 3.
    bench.h = c.parameter < 0 ? c.before : 0.1;
    bench.parameters[0] = c.parameter == 0 ? c.before : 2.0;
    bench.parameters[1] = c.parameter == 1 ? c.before : 3.0;
    DRIM_STEP_Tminus(s);
    DRIM_STEP_Tplus(s);
    // The first build reports -1, which has every flag bit set.
    EXPECT_EQ(s->last_flags, -1);
    const MatrixXd phi = s->PHI;
    (c.parameter < 0 ? bench.h : bench.parameters[c.parameter]) = c.after;
    // The counter is shared by all oscillator instances of the process, so only differences of it
    // mean anything.
    const int fills = drim_models::oscillator_fills();
    DRIM_STEP_Tminus(s);
    DRIM_STEP_Tplus(s);
    EXPECT_EQ(s->last_flags, c.flags) << c.what;
    EXPECT_EQ(drim_models::oscillator_fills() - fills, c.fills) << c.what;
    // PHI depends on A and h alone, and neither C1 nor g enters this model's A. Its bits must
    // therefore change exactly when the step flag is raised.
    EXPECT_EQ(same_bits(phi, s->PHI), c.flags == 0 || (c.flags & CHANGED_STEP) == 0) << c.what;
}

const double nan = std::numeric_limits<double>::quiet_NaN();
// A new h leaves the model matrices as they are and needs no fill. Values are compared as numbers:
// 0.0 and -0.0 count as equal, while a NaN differs from anything.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeDetection,
    ::testing::Values(ChangeCase{"no change", 1, 3.0, 3.0, 0, 0}, ChangeCase{"h only", -1, 0.1, 0.2, 1, 0},
                      ChangeCase{"capacitance", 0, 2.0, 2.5, 4, 1}, ChangeCase{"parameter", 1, 3.0, 4.0, 2, 1},
                      ChangeCase{"NaN parameter", 1, 3.0, nan, 2, 1}, ChangeCase{"zero signs", 1, 0.0, -0.0, 0, 0},
                      ChangeCase{"NaN step", -1, 0.1, nan, 1, 0}));

TEST(DrimStep, NaNParameterCountsAsChangedOnEveryStep) {
    Bench bench;
    DrimInstance* s = bound_oscillator(bench, 2.0, nan);
    for (int i = 0; i < 3; ++i) {
        DRIM_STEP_Tminus(s);
        DRIM_STEP_Tplus(s);
        // A NaN is unequal even to itself, so the stored copy never matches the source. The bit is
        // masked out because the first step reports -1.
        EXPECT_NE(s->last_flags & CHANGED_PARAMETER, 0) << i;
    }
}

TEST(DrimStep, StepChangeAloneBuildsNothingWithoutStates) {
    Bench bench;
    // One input, one output and one parameter with n = 0: the output is D * u alone, here 4 * 2 =
    // 8.
    DrimModelDescriptor* d = drim_models::blank("Gain", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0);
    d->fill_matrices = [](DrimModelDescriptor* x) { x->D.data[0] = x->values[0]; };
    DrimInstance* s = drim_models::kept_instance(d, "gain");
    EXPECT_EQ(s->no_states, 1);
    bench.bind(s);
    bench.h = 1;
    bench.parameters[0] = 4;
    bench.inputs[0] = 2;
    DRIM_STEP_Tminus(s);
    DRIM_STEP_Tplus(s);
    EXPECT_EQ(bench.targets[0], 8.0);
    bench.h = 2;
    DRIM_STEP_Tminus(s);
    DRIM_STEP_Tplus(s);
    EXPECT_EQ(s->last_flags, CHANGED_STEP);
    // PHI has an element to read even with no states; it is still zero after the change of h, so
    // nothing was discretised.
    EXPECT_EQ(s->PHI(0, 0), 0.0);
    EXPECT_EQ(bench.targets[0], 8.0);
}

TEST(DrimStep, UnitInputStaysOneThroughEveryLatch) {
    Bench bench;
    // Two real inputs plus the unit input make m = 3, with the constant in the last column. D is 1
    // by 3, so D.data[2] is its factor.
    DrimModelDescriptor* d = drim_models::blank("Unit", 2, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0);
    d->fill_matrices = [](DrimModelDescriptor* x) {
        x->A.data[0] = -1;
        x->D.data[2] = 1;  // y = u_unit
    };
    DrimInstance* s = drim_models::kept_instance(d, "unit");
    // The one is in place as soon as the instance exists, before any source is bound.
    EXPECT_EQ(s->u(2, 0), 1.0);
    bench.bind(s);
    bench.h = 0.5;
    // Would show up in u(2, 0) if the latch copied m sources instead of input_count.
    bench.inputs[2] = 9;  // not a source of the model
    for (int i = 0; i < 3; ++i) {
        bench.inputs[0] = i;
        bench.inputs[1] = -i;
        DRIM_STEP_Tminus(s);
        DRIM_STEP_Tplus(s);
        EXPECT_EQ(s->u(2, 0), 1.0);
        EXPECT_EQ(bench.targets[0], 1.0);
    }
}

// eval_parameters that moves parameter 1 on every call.
int hook_calls = 0;
// Since g moves each time, the parameters never settle and only max_iterations ends the passes.
void moving_hook(DrimModelDescriptor* d, std::int32_t, double*) {
    ++hook_calls;
    d->values[1] += 1.0;
}

// The counts expected from the second step only, with or without a new g at its source.
struct PassCase {
    int max_iterations;
    bool change;
    int fills, hooks, passes;
};

class ParameterPasses : public ::testing::TestWithParam<PassCase> {};

TEST_P(ParameterPasses, StopAtMaxIterations) {
    const PassCase& c = GetParam();
    Bench bench;
    DrimModelDescriptor* d = drim_models::oscillator();
    // Set before the instance is made, as is the hook. Zero and negative values both mean that the
    // hook is not called.
    d->max_iterations = c.max_iterations;
    d->eval_parameters = moving_hook;
    DrimInstance* s = drim_models::kept_instance(d, "osc");
    bench.bind(s);
    bench.h = 0.1;
    bench.parameters[0] = 2;
    bench.parameters[1] = 3;
    DRIM_STEP_Tminus(s);
    DRIM_STEP_Tplus(s);
    if (c.change) bench.parameters[1] = 10;
    const int fills = drim_models::oscillator_fills();
    // Zeroed after the first step, whose build calls the hook as well.
    hook_calls = 0;
    DRIM_STEP_Tminus(s);
    DRIM_STEP_Tplus(s);
    EXPECT_EQ(drim_models::oscillator_fills() - fills, c.fills);
    EXPECT_EQ(hook_calls, c.hooks);
    EXPECT_EQ(s->last_passes, c.passes);
}

// With two passes, each calls the hook and fills once, which gives 2 fills; a changed source adds
// one before them, so 3. Without passes only the changed source causes a fill.
INSTANTIATE_TEST_SUITE_P(Cases, ParameterPasses,
                         ::testing::Values(PassCase{2, true, 3, 2, 2}, PassCase{2, false, 2, 2, 2},
                                           PassCase{0, true, 1, 0, 0}, PassCase{-3, true, 1, 0, 0},
                                           PassCase{-1, false, 0, 0, 0}));

TEST(DrimStep, RawCopyHoldsTheValuesBeforeTheHook) {
    Bench bench;
    DrimModelDescriptor* d = drim_models::oscillator();
    d->max_iterations = 1;
    // The expectations sit inside the hook because they concern the moment of the call. It
    // captures nothing, as it has to convert to a plain function pointer.
    d->eval_parameters = [](DrimModelDescriptor* x, std::int32_t count, double* raw) {
        EXPECT_EQ(count, 2);
        EXPECT_EQ(raw, x->raw_values);
        EXPECT_EQ(x->raw_copy[0], x->raw_values[0]);
        EXPECT_EQ(x->raw_copy[1], 3.0);
    };
    DrimInstance* s = drim_models::kept_instance(d, "osc");
    bench.bind(s);
    bench.h = 0.1;
    bench.parameters[0] = 2;
    bench.parameters[1] = 3;
    DRIM_STEP_Tminus(s);
    DRIM_STEP_Tplus(s);
    // The hook moved no value, so no pass is counted although one was allowed.
    EXPECT_EQ(s->last_passes, 0);
}

TEST(DrimMatrixExp, KnownExponentials) {
    MatrixXd a(2, 2), result(2, 2);
    // The exponential of this matrix times t turns by 2 t, so t = 0.25 gives the cosine and sine
    // of 0.5.
    a << 0, -2, 2, 0;  // a rotation at 2 rad/s
    drim_matrix_exp(a, 0.25, result);
    EXPECT_NEAR(result(0, 0), std::cos(0.5), 1e-15);
    EXPECT_NEAR(result(0, 1), -std::sin(0.5), 1e-15);
    EXPECT_NEAR(result(1, 0), std::sin(0.5), 1e-15);
    EXPECT_NEAR(result(1, 1), std::cos(0.5), 1e-15);
    // The oscillator's A again, now over a time of 1, where the entries are the PHI formulas with
    // e^-1 and e^-2.
    a << 0, 1, -2, -3;
    drim_matrix_exp(a, 1.0, result);
    const double e1 = std::exp(-1.0), e2 = std::exp(-2.0);
    EXPECT_NEAR(result(0, 0), 2 * e1 - e2, 1e-15);
    EXPECT_NEAR(result(0, 1), e1 - e2, 1e-15);
    EXPECT_NEAR(result(1, 0), -2 * e1 + 2 * e2, 1e-15);
    EXPECT_NEAR(result(1, 1), -e1 + 2 * e2, 1e-15);
}

TEST(DrimMatrixExp, FixedStorageGivesTheBitsOfTheDynamicExponential) {
    // MatrixXd::Random draws from std::rand, so a fixed seed repeats the same matrices from run to
    // run.
    std::srand(7);
    for (int n = 1; n <= 18; ++n) {
        // The factor runs through 1 to 4 and varies the norm along with the size, as Eigen chooses
        // its approximation by the norm.
        const MatrixXd a = MatrixXd::Random(n, n) * (n % 4 + 1);
        MatrixXd result(n, n);
        drim_matrix_exp(a, 0.7, result);
        EXPECT_TRUE(same_bits(result, MatrixXd((a * 0.7).exp()))) << n;
    }
}

// The Tarsin-sized model runs its unchanged steps through the compiled
// kernel; the general path must give the same bits.
TEST(DrimKernel, CompiledStepGivesTheBitsOfTheGeneralPath) {
    Bench fast_bench, general_bench;
    DrimInstance* fast = drim_models::kept_instance(Integrator2_NI(), "fast");
    DrimInstance* general = drim_models::kept_instance(Integrator2_NI(), "general");
    // Without a kernel here the test would compare the general path with itself.
    ASSERT_NE(fast->kernel, nullptr);
    general->kernel = nullptr;
    for (Bench* b : {&fast_bench, &general_bench}) {
        for (int i = 0; i < 10; ++i) b->parameters[i] = drim_models::integrator_values()[i];
    }
    fast_bench.bind(fast);
    general_bench.bind(general);
    for (int step = 0; step < 3000; ++step) {
        for (Bench* b : {&fast_bench, &general_bench}) {
            b->inputs[0] = 0.001;
            b->inputs[1] = (step / 7) % 2 ? 1.0 : -1.0;
            b->inputs[2] = 0.7 * std::sin(step * 0.01);
            // The two resistances trade places every 500 steps, so 3000 steps hold five changes.
            // Both paths meet rebuilds as well as long runs of unchanged steps.
            const bool closed = (step / 500) % 2 == 0;
            b->parameters[8] = closed ? 1000.0 : 1e9;
            b->parameters[9] = closed ? 1e9 : 1000.0;
        }
        DRIM_STEP_Tminus(fast);
        DRIM_STEP_Tminus(general);
        // Checked between the halves, so a difference in the state is reported before it reaches
        // the outputs.
        ASSERT_TRUE(same_bits(fast->x, general->x)) << step;
        DRIM_STEP_Tplus(fast);
        DRIM_STEP_Tplus(general);
        ASSERT_EQ(std::memcmp(fast_bench.targets, general_bench.targets, 3 * sizeof(double)), 0) << step;
    }
    EXPECT_NE(fast_bench.targets[0], 0.0);
}

TEST(DrimKernel, StraightforwardExpressionsGiveTheSameStep) {
    Bench bench;
    DrimInstance* s = drim_models::kept_instance(Integrator2_NI(), "i");
    for (int i = 0; i < 10; ++i) bench.parameters[i] = drim_models::integrator_values()[i];
    bench.bind(s);
    MatrixXd x = MatrixXd::Zero(5, 1);
    for (int step = 0; step < 200; ++step) {
        bench.inputs[0] = 0.003 * (step % 3);
        bench.inputs[1] = step % 2 ? 1.0 : -1.0;
        bench.inputs[2] = 0.5;
        // Copied before Tminus because Tplus overwrites the latch: the state needs the previous
        // input, the outputs below need the new one.
        const MatrixXd u_old = s->u_old;
        DRIM_STEP_Tminus(s);
        // PHI and drim_B are read before Tplus can rebuild them, so they are the ones Tminus used.
        // On the first pass they are still zero and x stays zero.
        x = s->PHI * x + s->drim_B * u_old;
        ASSERT_TRUE(same_bits(s->x, x)) << step;
        DRIM_STEP_Tplus(s);
        const MatrixXd y = s->C * x + s->D * s->u_old;
        for (int i = 0; i < 3; ++i) ASSERT_EQ(std::memcmp(&bench.targets[i], &y(i, 0), sizeof(double)), 0);
    }
}

TEST(DrimKernel, OnlySmallLinearModelsGetOne) {
    DrimInstance* osc = drim_models::kept_instance(drim_models::oscillator(), "osc");
    EXPECT_EQ(osc->kernel, nullptr);  // hold-error, product, scaled and energy outputs
    // One plain output and no other group, so the seven states are what keeps the kernel away.
    DrimModelDescriptor* d = drim_models::blank("Big", 1, 0, 7, 0, 0, 1, 0, 0, 0, 0, 0, 0);
    d->fill_matrices = drim_models::oscillator_matrices;
    DrimInstance* big = drim_models::kept_instance(d, "big");
    EXPECT_EQ(big->kernel, nullptr);
}

}  // namespace

namespace {

// Calls of the counting integrator's fill_matrices.
int integrator_fills = 0;

// Tarsin's integrator with a count of its fills, bound with Tarsin's values.
struct CountedIntegrator {
    // The instance points into this member, so an object has to stay where it was constructed
    // while it is stepped.
    Bench bench;
    DrimInstance* s;
    explicit CountedIntegrator(double h = 5e-10) {
        DrimModelDescriptor* d = Integrator2_NI();
        // Counts and then passes on to the generated fill, so the matrices are those of the plain
        // model.
        d->fill_matrices = [](DrimModelDescriptor* x) {
            ++integrator_fills;
            Integrator2_NI_matrices(x);
        };
        s = drim_models::kept_instance(d, "Integrator2_NI");
        bench.bind(s);
        bench.h = h;
        for (int i = 0; i < 10; ++i) bench.parameters[i] = drim_models::integrator_values()[i];
        bench.inputs[1] = 1.0;
    }
    void step() {
        DRIM_STEP_Tminus(s);
        DRIM_STEP_Tplus(s);
    }
};

// The discretisation of a build, all that the cache may hand back.
struct Discretisation {
    MatrixXd invA, PHI, drim_B;
    explicit Discretisation(const DrimInstance* s) : invA(s->invA), PHI(s->PHI), drim_B(s->drim_B) {}
    bool operator==(const Discretisation& o) const {
        return same_bits(invA, o.invA) && same_bits(PHI, o.PHI) && same_bits(drim_B, o.drim_B);
    }
};

// A fresh instance's first build with these switch resistances.
Discretisation fresh_build(double phi_a, double phi_b, double h = 5e-10) {
    // A new instance starts with an empty cache, so its result is computed and not looked up.
    CountedIntegrator fresh(h);
    fresh.bench.parameters[8] = phi_a;
    fresh.bench.parameters[9] = phi_b;
    fresh.step();
    return Discretisation(fresh.s);
}

}  // namespace

TEST(DrimCache, SwitchStatesComeBackWithTheBitsOfAFreshBuildAndEveryFill) {
    CountedIntegrator m;
    // Built before the counter is cleared, because these instances raise it too.
    const Discretisation closed_a = fresh_build(1000.0, 1e9), closed_b = fresh_build(1e9, 1000.0);
    EXPECT_FALSE(closed_a == closed_b);
    m.step();
    integrator_fills = 0;
    for (int edge = 1; edge <= 6; ++edge) {
        // Starting from PHIa = 1000, odd edges give 1e9 and 1000, which is closed_b, and even
        // edges lead back to closed_a.
        std::swap(m.bench.parameters[8], m.bench.parameters[9]);
        m.bench.inputs[1] = -m.bench.inputs[1];
        m.step();
        EXPECT_EQ(m.s->last_flags, CHANGED_PARAMETER);
        EXPECT_EQ(integrator_fills, edge) << "fill_matrices at every rebuild";
        EXPECT_TRUE(Discretisation(m.s) == (edge % 2 ? closed_b : closed_a)) << "edge " << edge;
        m.step();  // nothing changed: no fill
        EXPECT_EQ(integrator_fills, edge);
    }
    // Six edges but two distinct builds: from the second edge on the entries are reused. The fill
    // still runs each time, since the cache is searched by the filled matrices.
    EXPECT_EQ(m.s->cache.used, 2);
}

TEST(DrimCache, ABuildDifferingInOneBitOrInItsStepIsComputedAfresh) {
    CountedIntegrator m;
    m.step();
    // One bit more on PHIb moves A and B: a third entry, not the first one.
    m.bench.parameters[9] = std::nextafter(1e9, 2e9);
    m.step();
    EXPECT_EQ(m.s->cache.used, 2);
    // The neighbour of 1e9 is about 1.2e-7 away, so a comparison with any tolerance would have
    // taken the first entry.
    EXPECT_TRUE(Discretisation(m.s) == fresh_build(1000.0, std::nextafter(1e9, 2e9)));
    // The same A and B under another step: discretised for that step.
    m.bench.parameters[9] = 1e9;
    m.bench.h = 1e-9;
    m.step();
    EXPECT_EQ(m.s->last_flags, CHANGED_STEP | CHANGED_PARAMETER);
    // A and B are those of the first entry again, yet h belongs to the key too and a third entry
    // is made.
    EXPECT_EQ(m.s->cache.used, 3);
    EXPECT_TRUE(Discretisation(m.s) == fresh_build(1000.0, 1e9, 1e-9));
}

// The oscillator's g is in B alone: a build that moves it has the A and h of
// the cached one, and must be discretised afresh all the same; moved back, it
// finds its first entry.
TEST_F(Oscillator, CacheComputesABuildThatMovesOnlyBAfresh) {
    auto discretised = [](double g) {
        Bench bench;
        DrimInstance* s = bound_oscillator(bench, 2.0, g);
        DRIM_STEP_Tminus(s);
        DRIM_STEP_Tplus(s);
        return Discretisation(s);
    };
    const Discretisation g3 = discretised(3.0), g5 = discretised(5.0);
    // Both have the same invA and PHI; drim_B alone, which is proportional to g, tells them apart.
    EXPECT_FALSE(g3 == g5);
    step(1.0);
    const MatrixXd A = s->A;
    bench.parameters[1] = 5.0;
    step(1.0);
    EXPECT_EQ(s->last_flags, CHANGED_PARAMETER);
    EXPECT_TRUE(same_bits(s->A, A));
    EXPECT_EQ(s->cache.used, 2);
    EXPECT_TRUE(Discretisation(s) == g5);
    bench.parameters[1] = 3.0;
    step(1.0);
    // Still two entries, so going back to g = 3 was a hit.
    EXPECT_EQ(s->cache.used, 2);
    EXPECT_TRUE(Discretisation(s) == g3);
}

TEST(DrimCache, OldestEntryGivesWayWhenAllAreUsed) {
    CountedIntegrator m;
    // Makes one build more than the cache has entries, so the last one has to displace the first.
    for (int i = 0; i <= DRIM_CACHE_ENTRIES; ++i) {
        m.bench.parameters[6] = 1e-4 * (i + 1);  // Gm: a new A and B each time
        m.step();
    }
    EXPECT_EQ(m.s->cache.used, DRIM_CACHE_ENTRIES);
    // Entry 0 now carries the key of the latest build. The index is row 2, column 4 of the 5 by 5
    // matrix stored by rows.
    EXPECT_EQ(m.s->cache.entries[0].key_A[2 * 5 + 4], m.s->descriptor->A.data[2 * 5 + 4]);
    // The first value is gone from the cache and its build is computed again, to the same bits.
    m.bench.parameters[6] = 1e-4;
    m.step();
    CountedIntegrator fresh;
    fresh.bench.parameters[6] = 1e-4;
    fresh.step();
    EXPECT_TRUE(Discretisation(m.s) == Discretisation(fresh.s));
}
