// The compiled unchanged step: its change test, its fused and separate halves against the general path, bit for bit.
#include "User/drim_kernel.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "User/drim_model.h"
#include "User/drim_step.h"
#include "User/drim_unchanged.h"
#include "drim_models.h"

namespace {

using drim_models::Bench;
using Eigen::MatrixXd;

bool same_bits(const MatrixXd& a, const MatrixXd& b) {
    return a.rows() == b.rows() && a.cols() == b.cols() &&
           std::memcmp(a.data(), b.data(), sizeof(double) * a.size()) == 0;
}

// A stable model of any size with a unit input column, whose C and D scale
// with parameter 0 (so a change of it rebuilds D) and whose A moves with
// parameter 1.
void shaped_matrices(DrimModelDescriptor* d) {
    const double g = d->values[0], w = d->values[1];
    for (int i = 0; i < d->n; ++i)
        for (int j = 0; j < d->n; ++j)
            d->A.data[i * d->n + j] = i == j ? -1.0 - 0.3 * i - w : 0.1 * std::sin(7.0 * i + 3.0 * j);
    for (int i = 0; i < d->n; ++i)
        for (int j = 0; j < d->m; ++j) d->B.data[i * d->m + j] = std::cos(i + 2.0 * j);
    for (int i = 0; i < d->a; ++i) {
        for (int j = 0; j < d->n; ++j) d->C.data[i * d->n + j] = g * std::sin(3.0 * i + j + 1);
        for (int j = 0; j < d->m; ++j) d->D.data[i * d->m + j] = 0.5 * g * std::cos(5.0 * i + j);
    }
}

DrimInstance* shaped(int n, int inputs, int a) {
    DrimModelDescriptor* d = drim_models::blank("Shaped", inputs, 1, n, 0, 0, a, 0, 0, 0, 0, 3, 0);
    d->fill_matrices = shaped_matrices;
    return drim_models::kept_instance(d, "shaped");
}

struct Shape {
    int n, inputs, a;  // m is inputs + 1 (the unit column)
};

class KernelShapes : public ::testing::TestWithParam<Shape> {};

// One instance through the kernel, mixing fused steps and separate halves,
// another through the general matrix path; inputs move every step, the
// parameters and h now and then.
TEST_P(KernelShapes, FusedAndSeparateHalvesGiveTheBitsOfTheGeneralPath) {
    const Shape& shape = GetParam();
    DrimInstance* fast = shaped(shape.n, shape.inputs, shape.a);
    DrimInstance* general = shaped(shape.n, shape.inputs, shape.a);
    ASSERT_NE(fast->kernel, nullptr);
    general->kernel = nullptr;
    Bench fast_bench, general_bench;
    fast_bench.bind(fast);
    general_bench.bind(general);
    double fast_row[64] = {}, general_row[64] = {};
    for (int step = 0; step < 400; ++step) {
        for (Bench* b : {&fast_bench, &general_bench}) {
            for (int i = 0; i < shape.inputs; ++i) b->inputs[i] = std::sin(0.37 * step + i) * (i + 1);
            b->parameters[0] = (step / 9) % 3 == 0 ? 1.0 : 0.75;
            b->parameters[1] = (step / 13) % 2 == 0 ? 0.0 : -0.0;  // equal: never a change
            b->parameters[2] = step / 50;
            b->h = step < 200 ? 0.05 : 0.07;
        }
        DRIM_STEP_Tminus(general);
        DRIM_STEP_Tplus(general);
        for (int j = 0; j < general->output_count; ++j) general_row[j] = general_bench.targets[j];
        if (step % 3 == 0) {
            DRIM_STEP_Tminus(fast);
            DRIM_STEP_Tplus(fast);
            for (int j = 0; j < fast->output_count; ++j) fast_row[j] = fast_bench.targets[j];
        } else {
            drim_step(fast, fast_row);
        }
        ASSERT_TRUE(same_bits(fast->x, general->x)) << step;
        ASSERT_TRUE(same_bits(fast->u_old, general->u_old)) << step;
        ASSERT_TRUE(same_bits(fast->u, general->u)) << step;
        ASSERT_EQ(std::memcmp(fast_bench.targets, general_bench.targets, shape.a * sizeof(double)), 0) << step;
        ASSERT_EQ(std::memcmp(fast_row, general_row, shape.a * sizeof(double)), 0) << step;
        ASSERT_EQ(std::memcmp(fast->output_values, general->output_values, shape.a * sizeof(double)), 0) << step;
        ASSERT_EQ(fast->last_flags, general->last_flags) << step;
    }
    EXPECT_NE(fast_bench.targets[0], 0.0);
}

// The first half alone, after second halves of every kind: fused, separate,
// rebuilding; its outputs use D u_old kept from the last evaluation only
// while D and u_old are those it was formed from.
TEST_P(KernelShapes, FirstHalfAloneGivesTheBitsOfTheGeneralPath) {
    const Shape& shape = GetParam();
    DrimInstance* fast = shaped(shape.n, shape.inputs, shape.a);
    DrimInstance* general = shaped(shape.n, shape.inputs, shape.a);
    general->kernel = nullptr;
    Bench fast_bench, general_bench;
    fast_bench.bind(fast);
    general_bench.bind(general);
    double row[64];
    for (int step = 0; step < 120; ++step) {
        for (Bench* b : {&fast_bench, &general_bench}) {
            for (int i = 0; i < shape.inputs; ++i) b->inputs[i] = std::cos(0.21 * step + i);
            b->parameters[0] = 1.0 + (step / 4) % 2;
            b->h = 0.05;
        }
        DRIM_STEP_Tminus(general);
        DRIM_STEP_Tminus(fast);
        ASSERT_TRUE(same_bits(fast->x, general->x)) << step;
        ASSERT_EQ(std::memcmp(fast_bench.targets, general_bench.targets, shape.a * sizeof(double)), 0) << step;
        DRIM_STEP_Tplus(general);
        DRIM_STEP_Tplus(fast);
        ASSERT_EQ(std::memcmp(fast_bench.targets, general_bench.targets, shape.a * sizeof(double)), 0) << step;
        if (step % 5 == 4) {  // a whole fused step in between, for both
            DRIM_STEP_Tminus(general);
            DRIM_STEP_Tplus(general);
            drim_step(fast, row);
            ASSERT_EQ(std::memcmp(fast_bench.targets, general_bench.targets, shape.a * sizeof(double)), 0) << step;
        }
    }
}

// Parameter passes that rebuild with a new D after the first evaluation: the
// final outputs must not take the D u_old of that evaluation.
void halving_hook(DrimModelDescriptor* d, std::int32_t, double*) { d->values[0] = 0.5 * d->raw_values[0]; }

TEST_P(KernelShapes, ParameterPassesGiveTheBitsOfTheGeneralPath) {
    const Shape& shape = GetParam();
    DrimInstance* pair[2];
    Bench benches[2];
    for (int k = 0; k < 2; ++k) {
        DrimModelDescriptor* d = drim_models::blank("Passes", shape.inputs, 1, shape.n, 0, 0, shape.a, 0, 0, 0, 0, 3, 0);
        d->fill_matrices = shaped_matrices;
        d->eval_parameters = halving_hook;
        d->max_iterations = 1;
        pair[k] = drim_models::kept_instance(d, "passes");
        benches[k].bind(pair[k]);
    }
    ASSERT_NE(pair[0]->kernel, nullptr);
    pair[1]->kernel = nullptr;
    for (int step = 0; step < 60; ++step) {
        for (Bench& b : benches) {
            for (int i = 0; i < shape.inputs; ++i) b.inputs[i] = std::sin(0.3 * step + i);
            b.parameters[0] = 1.0 + step % 2;
            b.h = 0.05;
        }
        for (DrimInstance* s : pair) {
            DRIM_STEP_Tminus(s);
            DRIM_STEP_Tplus(s);
        }
        ASSERT_EQ(pair[0]->last_passes, 1) << step;
        ASSERT_TRUE(same_bits(pair[0]->x, pair[1]->x)) << step;
        ASSERT_EQ(std::memcmp(benches[0].targets, benches[1].targets, shape.a * sizeof(double)), 0) << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, KernelShapes,
                         ::testing::Values(Shape{1, 0, 1}, Shape{2, 1, 2}, Shape{3, 2, 3}, Shape{5, 2, 3},
                                           Shape{6, 3, 4}, Shape{4, 1, 1}, Shape{5, 3, 4}));

const double nan = std::numeric_limits<double>::quiet_NaN();

struct DeclineCase {
    const char* what;
    std::function<void(DrimInstance*, Bench&)> change;
    bool unchanged;
};

class UnchangedTest : public ::testing::TestWithParam<DeclineCase> {};

// The Tarsin-sized model after a first step; the case makes its change, then
// the fused kernel either runs or declines having written nothing.
TEST_P(UnchangedTest, FusedStepRunsOnlyWhenNothingChanged) {
    const DeclineCase& c = GetParam();
    DrimInstance* s = drim_models::kept_instance(Integrator2_NI(), "i");
    Bench bench;
    for (int i = 0; i < 10; ++i) bench.parameters[i] = drim_models::integrator_values()[i];
    bench.bind(s);
    bench.inputs[0] = 0.001;
    bench.inputs[1] = 1.0;
    bench.inputs[2] = 0.3;
    double row[64] = {};
    drim_step(s, row);  // the first, full build
    drim_step(s, row);
    bench.inputs[1] = -1.0;
    c.change(s, bench);
    EXPECT_EQ(drim_nothing_changed(s), c.unchanged) << c.what;
    const MatrixXd x = s->x, u = s->u;
    const double target = bench.targets[0];
    EXPECT_EQ(s->kernel->unchanged_step(s, row), c.unchanged) << c.what;
    if (c.unchanged) {
        EXPECT_FALSE(same_bits(s->x, x)) << c.what;
        EXPECT_EQ(s->u(1, 0), -1.0) << c.what;
        EXPECT_EQ(row[0], bench.targets[0]) << c.what;
    } else {
        EXPECT_TRUE(same_bits(s->x, x)) << c.what;
        EXPECT_TRUE(same_bits(s->u, u)) << c.what;
        EXPECT_EQ(bench.targets[0], target) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnchangedTest,
    ::testing::Values(
        DeclineCase{"nothing", [](DrimInstance*, Bench&) {}, true},
        DeclineCase{"the step", [](DrimInstance*, Bench& b) { b.h = 1e-9; }, false},
        DeclineCase{"a NaN step", [](DrimInstance*, Bench& b) { b.h = nan; }, false},
        DeclineCase{"the first parameter", [](DrimInstance*, Bench& b) { b.parameters[0] *= 2; }, false},
        DeclineCase{"the last parameter", [](DrimInstance*, Bench& b) { b.parameters[9] = 1000.0; }, false},
        DeclineCase{"a NaN parameter", [](DrimInstance*, Bench& b) { b.parameters[5] = nan; }, false},
        DeclineCase{"pending flags", [](DrimInstance* s, Bench&) { s->pending_flags = -1; }, false},
        DeclineCase{"parameter passes", [](DrimInstance* s, Bench&) { s->max_iterations = 1; }, false},
        DeclineCase{"no passes", [](DrimInstance* s, Bench&) { s->max_iterations = -2; }, true},
        DeclineCase{"an extra parameter bound", [](DrimInstance* s, Bench&) { s->extra_bound = 1; }, false}));

struct ParameterCase {
    int count;
    int changed;  // index written, or -1
    double value;
    bool same;
};

class SameParameters : public ::testing::TestWithParam<ParameterCase> {};

// Pairs and an odd last one: each position is compared, with NaN different
// and the two zeros equal, as the general change detection compares.
TEST_P(SameParameters, ComparesEveryPositionAsTheChangeDetectionDoes) {
    const ParameterCase& c = GetParam();
    double values[7] = {1, -2, 0.0, 4, 5, 6, 7};
    double raw[7] = {1, -2, -0.0, 4, 5, 6, 7};
    double* sources[7];
    for (int i = 0; i < 7; ++i) sources[i] = &values[i];
    if (c.changed >= 0) values[c.changed] = c.value;
    EXPECT_EQ(drim_same_parameters(sources, raw, c.count), c.same);
}

INSTANTIATE_TEST_SUITE_P(Cases, SameParameters,
                         ::testing::Values(ParameterCase{0, -1, 0, true}, ParameterCase{7, -1, 0, true},
                                           ParameterCase{1, 0, 1.5, false}, ParameterCase{2, 1, 2.0, false},
                                           ParameterCase{7, 6, 0.0, false}, ParameterCase{6, 6, 0.0, true},
                                           ParameterCase{7, 3, nan, false}, ParameterCase{7, 2, -0.0, true},
                                           ParameterCase{5, 4, 5.0000000000000009, false}));

}  // namespace
