// A loop that carries the model's step in registers, against the general step, with changes made behind its back.
#include "User/drim_fused.h"

#include <cctype>
#include <cstring>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "User/drim_step.h"
#include "drim_models.h"

namespace {

using drim_models::Bench;

int fills = 0;

DrimInstance* counted_integrator(Bench& bench) {
    DrimModelDescriptor* d = Integrator2_NI();
    d->fill_matrices = [](DrimModelDescriptor* x) {
        ++fills;
        Integrator2_NI_matrices(x);
    };
    DrimInstance* s = drim_models::kept_instance(d, "Integrator2_NI");
    bench.bind(s);
    for (int i = 0; i < 10; ++i) bench.parameters[i] = drim_models::integrator_values()[i];
    bench.inputs[0] = 0.003;
    return s;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// What is changed behind the loop's back, before which pass.
struct Change {
    const char* what;
    int parameter;  // -1: the step h
    double value;
    int flags;      // expected of that pass's general step; 0: none runs
};

// The change, and whether the parameters are bound as one block of doubles
// (as a netlist's record binds them) or scattered.
class FusedLoop : public ::testing::TestWithParam<std::tuple<Change, bool>> {};

// Parameter i of a bench, wherever it is bound.
double& parameter(Bench& bench, int i) { return *bench.parameter_ptrs[i]; }

// Both instances run the same inputs, one through the general halves and one
// as a fused loop drives it; every output of every pass has the same bits,
// and the change is seen in the pass it was made, with its rebuild.
TEST_P(FusedLoop, SeesEveryChangeAndGivesTheBitsOfTheGeneralStep) {
    const Change& c = std::get<0>(GetParam());
    const bool scattered = std::get<1>(GetParam());
    Bench general_bench, fused_bench;
    DrimInstance* general = counted_integrator(general_bench);
    DrimInstance* s = counted_integrator(fused_bench);
    double spread[20] = {};
    if (scattered)
        for (int i = 0; i < 10; ++i) {
            fused_bench.parameter_ptrs[i] = &spread[2 * (9 - i)];
            parameter(fused_bench, i) = fused_bench.parameters[i];
        }

    typedef DrimFused<3, 5, 3, 10> Fused;
    Fused fused;
    DrimLanes<5> x;
    double outputs[64] = {};
    fused.enter(s, x);
    constexpr int passes = 40, change_at = 25;
    int general_steps = 0;
    for (int pass = 0; pass < passes; ++pass) {
        const double feedback = (pass * 7) % 3 == 0 ? -1.0 : 1.0, signal = 0.25 * pass;
        general_bench.inputs[1] = fused_bench.inputs[1] = feedback;
        general_bench.inputs[2] = fused_bench.inputs[2] = signal;
        if (pass == 10 || pass == 11) {  // a clock edge and back: rebuilds, the second from the cache
            std::swap(parameter(general_bench, 8), parameter(general_bench, 9));
            std::swap(parameter(fused_bench, 8), parameter(fused_bench, 9));
        }
        if (pass == change_at) {
            (c.parameter < 0 ? general_bench.h : parameter(general_bench, c.parameter)) = c.value;
            (c.parameter < 0 ? fused_bench.h : parameter(fused_bench, c.parameter)) = c.value;
        }
        DRIM_STEP_Tminus(general);
        DRIM_STEP_Tplus(general);

        const int fills_before = fills;
        if (fused.unchanged()) {
            const DrimColumn<Fused::ROWS> rows = fused.step(
                x, DrimLanes<3>{{_mm_set1_pd(fused_bench.inputs[0]), _mm_set1_pd(feedback), _mm_set1_pd(signal)}});
            outputs[0] = Fused::output<0>(rows);
            outputs[1] = Fused::output<1>(rows);
            outputs[2] = Fused::output<2>(rows);
        } else {
            fused.leave(s, outputs);
            drim_step(s, outputs);
            fused.enter(s, x);
            ++general_steps;
            if (pass == change_at) {
                EXPECT_EQ(s->last_flags, c.flags) << c.what;
                EXPECT_EQ(fills - fills_before, c.flags == CHANGED_STEP ? 0 : 1) << c.what;
            }
        }
        if (pass == change_at && c.flags == 0) {
            EXPECT_EQ(fills, fills_before) << c.what;
        }
        for (int j = 0; j < 3; ++j)
            ASSERT_TRUE(same_bits(outputs[j], general_bench.targets[j]))
                << c.what << ": pass " << pass << " output " << j;
    }
    // The first pass, the clock edge and its return, and the change.
    EXPECT_EQ(general_steps, 3 + (c.flags != 0 ? 1 : 0)) << c.what;
    double row[3];
    fused.leave(s, row);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(same_bits(s->x(i, 0), general->x(i, 0))) << "x" << i;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(same_bits(s->u_old(i, 0), general->u_old(i, 0))) << "u_old" << i;
        EXPECT_TRUE(same_bits(s->u(i, 0), general->u(i, 0))) << "u" << i;
        EXPECT_TRUE(same_bits(fused_bench.targets[i], general_bench.targets[i])) << "target " << i;
        EXPECT_TRUE(same_bits(row[i], general_bench.targets[i])) << "copy " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FusedLoop,
    ::testing::Combine(::testing::Values(Change{"capacitance C_3", 3, 6e-13, CHANGED_CAPACITANCE},
                      Change{"last capacitance C_o", 5, 5e-13, CHANGED_CAPACITANCE},
                      Change{"transconductance Gm", 6, 3e-4, CHANGED_PARAMETER},
                      Change{"last parameter PHIb", 9, 2e9, CHANGED_PARAMETER},
                      Change{"step h", -1, 1e-9, CHANGED_STEP},
                      Change{"the same value again", 7, 2.5999999999700003e-8, 0}),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<Change, bool>>& info) {
        std::string name = std::get<0>(info.param).what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name + (std::get<1>(info.param) ? "_scattered" : "_block");
    });

TEST(FusedLoop, AnInstanceThatCannotBeFusedAlwaysTakesTheGeneralStep) {
    Bench bench;
    DrimModelDescriptor* d = Integrator2_NI();
    d->max_iterations = 1;  // parameter passes
    DrimInstance* s = drim_models::kept_instance(d, "Integrator2_NI");
    bench.bind(s);
    for (int i = 0; i < 10; ++i) bench.parameters[i] = drim_models::integrator_values()[i];
    double outputs[64];
    drim_step(s, outputs);
    DrimFused<3, 5, 3, 10> fused;
    DrimLanes<5> x;
    fused.enter(s, x);
    EXPECT_FALSE(fused.unchanged());
    // A model of other sizes neither.
    DrimFused<3, 5, 3, 9> other;
    s->max_iterations = 0;
    other.enter(s, x);
    EXPECT_FALSE(other.unchanged());
}

}  // namespace
