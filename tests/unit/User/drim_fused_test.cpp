// A loop that carries the model's step in registers, against the general step, with changes made behind its back.
#include "User/drim_fused.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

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
    std::string what;
    int parameter;  // -1: the step h
    double value;
    int flags;      // expected of that pass's general step; 0: none runs
};

// A NaN compares unequal to itself: a parameter that becomes NaN is a change
// at every pass from then on.
bool changes_every_pass(const Change& c) { return std::isnan(c.value); }

// Every parameter moved alone, the first ones included, each a value that
// moves its matrices; the step; a parameter rewritten with its own value;
// and a NaN in either lane of a pair of parameters.
std::vector<Change> changes() {
    static const char* const names[10] = {"C_11", "C_12", "C_2", "C_3", "C_a", "C_o", "Gm", "Gds", "PHIa", "PHIb"};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<Change> list;
    for (int i = 0; i < 10; ++i)
        list.push_back(Change{std::string("parameter ") + names[i], i, drim_models::integrator_values()[i] * 1.25,
                              i < 6 ? CHANGED_CAPACITANCE : CHANGED_PARAMETER});
    list.push_back(Change{"step h", -1, 1e-9, CHANGED_STEP});
    list.push_back(Change{"the same value again", 7, 2.5999999999700003e-8, 0});
    list.push_back(Change{"NaN in C_11", 0, nan, CHANGED_CAPACITANCE});
    list.push_back(Change{"NaN in Gds", 7, nan, CHANGED_PARAMETER});
    return list;
}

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
            if (pass == change_at || (pass > change_at && changes_every_pass(c))) {
                EXPECT_EQ(s->last_flags, c.flags) << c.what << ": pass " << pass;
                EXPECT_EQ(fills - fills_before, c.flags == CHANGED_STEP ? 0 : 1) << c.what << ": pass " << pass;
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
    const int changed_passes = changes_every_pass(c) ? passes - change_at : c.flags != 0 ? 1 : 0;
    EXPECT_EQ(general_steps, 3 + changed_passes) << c.what;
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

INSTANTIATE_TEST_SUITE_P(Changes, FusedLoop, ::testing::Combine(::testing::ValuesIn(changes()), ::testing::Bool()),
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

// x' = -1e9 x + 1e9 u, y = 0 x + g u: one state, one input, one parameter g,
// and an output row of C that is zero.
DrimModelDescriptor* leak() {
    DrimModelDescriptor* d = drim_models::blank("Leak", 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0);
    d->fill_matrices = [](DrimModelDescriptor* x) {
        x->A.data[0] = -1e9;
        x->B.data[0] = 1e9;
        x->C.data[0] = 0.0;
        x->D.data[0] = x->values[0];
    };
    return d;
}

DrimInstance* bound_leak(Bench& bench, const char* name) {
    DrimInstance* s = drim_models::kept_instance(leak(), name);
    bench.bind(s);
    bench.parameters[0] = -1.0;
    return s;
}

// Storage full of a pattern, as a loop's stack may hold: a fused step, or
// the held state before enter() sets it.
template <class Held>
void fill_with_pattern(Held& held) {
    std::memset(static_cast<void*>(&held), 0x41, sizeof held);
}

// The loop's first enter(), before any build, and an enter() on a model of
// other sizes read nothing of the instance: the held state is zero, whatever
// the instance's x and u_old, the fused step's storage and the held state's
// own storage hold, and leave() gives nothing back. (A read beyond the
// smaller model's vectors is also what the sanitizer build looks for.)
TEST(FusedLoop, EnterReadsNothingOfAnInstanceThatCannotBeFused) {
    Bench bench;
    DrimInstance* s = counted_integrator(bench);  // not built yet
    for (int i = 0; i < 5; ++i) s->x(i, 0) = 1.0 + i;
    for (int i = 0; i < 3; ++i) s->u_old(i, 0) = 0.5 + i;
    typedef DrimFused<3, 5, 3, 10> Fused;
    Fused fused;
    fill_with_pattern(fused);
    DrimLanes<5> x;
    fill_with_pattern(x);
    fused.enter(s, x);
    EXPECT_FALSE(fused.unchanged());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(_mm_cvtsd_f64(x.lane[i]), 0.0) << "x" << i;
    double outputs[3] = {7.0, 7.0, 7.0};
    fused.leave(s, outputs);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(outputs[i], 7.0) << "output " << i;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s->x(i, 0), 1.0 + i) << "x" << i;

    Bench small_bench;
    DrimInstance* small = bound_leak(small_bench, "small");
    small->x(0, 0) = 1.0;
    double small_outputs[1];
    drim_step(small, small_outputs);  // built: only its sizes differ
    fill_with_pattern(fused);
    fill_with_pattern(x);
    fused.enter(small, x);
    EXPECT_FALSE(fused.unchanged());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(_mm_cvtsd_f64(x.lane[i]), 0.0) << "x" << i;
}

// A model whose output row of C is zero and whose D is not, against the
// general halves: with x negative and u = +0 the general order gives
// (0 + 0 x) + (0 + g u) = +0 + +0 = +0 where a product over u summed without
// its start from 0 would give -0 + -0 = -0. At some passes the loop hands the
// instance back and steps it by its halves, comparing what each half
// publishes: the D u_old that the instance kept from before the fused passes
// must not serve the first half.
TEST(FusedLoop, ZeroOutputRowAndHalvesAfterLeaveGiveTheBitsOfTheGeneralStep) {
    Bench general_bench, fused_bench;
    DrimInstance* general = bound_leak(general_bench, "general");
    DrimInstance* s = bound_leak(fused_bench, "fused");
    typedef DrimFused<1, 1, 1, 1> Fused;
    Fused fused;
    DrimLanes<1> x;
    double outputs[1] = {};
    fused.enter(s, x);
    int fused_steps = 0, zeros = 0;
    for (int pass = 0; pass < 40; ++pass) {
        const double u = pass < 10 ? -1.0 - 0.1 * pass : 0.0;
        general_bench.inputs[0] = fused_bench.inputs[0] = u;
        DRIM_STEP_Tminus(general);
        const double general_first_half = general_bench.targets[0];
        DRIM_STEP_Tplus(general);
        if (pass == 8 || pass == 25) {
            ASSERT_TRUE(fused.unchanged()) << "pass " << pass;
            fused.leave(s, outputs);
            DRIM_STEP_Tminus(s);
            EXPECT_TRUE(same_bits(fused_bench.targets[0], general_first_half))
                << "first half, pass " << pass << ": " << fused_bench.targets[0] << " against " << general_first_half;
            DRIM_STEP_Tplus(s);
            outputs[0] = fused_bench.targets[0];
            fused.enter(s, x);
        } else if (fused.unchanged()) {
            const DrimColumn<Fused::ROWS> rows = fused.step(x, DrimLanes<1>{{_mm_set1_pd(u)}});
            outputs[0] = Fused::output<0>(rows);
            ++fused_steps;
        } else {
            fused.leave(s, outputs);
            drim_step(s, outputs);
            fused.enter(s, x);
        }
        if (general_bench.targets[0] == 0.0) ++zeros;
        ASSERT_TRUE(same_bits(outputs[0], general_bench.targets[0]))
            << "pass " << pass << ": " << outputs[0] << " against " << general_bench.targets[0];
    }
    EXPECT_EQ(fused_steps, 40 - 3);  // all but the first pass and the two halved ones
    EXPECT_GT(zeros, 20);            // the passes of a zero output, x negative
    EXPECT_LT(general->x(0, 0), 0.0);
}

}  // namespace
