// The sigma-delta netlist's loop on its own: where it takes the general step, its bits, its comparator and multiplexer.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Function/random.h"
#include "Resource/command.h"
#include "Resource/exit.h"
#include "Resource/simulator.h"
#include "User/drim.h"
#include "sd1_loop.h"
#include "sd1_netlist.h"
#include "sd1_state.h"
#include "support/capture.h"

// Tarsin's build of the netlist, without its ping list.
const Sd1Build sd1_build = {nullptr, 0, 1, " -> at line  20 of main netlist\n", 2e9L, 500};

namespace {

// The steps at which the loop took the general step, the first 64 in order,
// and how many times it took it.
std::int64_t general_steps[64];
int general_step_count = 0;

// The FFT builds' time base and model call, the model call counted.
struct CountedBuild {
    static constexpr double step_seconds = 5e-10;
    static double model_step() {
        if (general_step_count < 64) general_steps[general_step_count] = static_cast<std::int64_t>(simulator_index);
        ++general_step_count;
        return duser_drim(0);
    }
    static constexpr double negative_feedback() { return -1.0; }
};

// The netlist as the main routine leaves it before its loop, with the clock's
// period given. In a child: the slots' keyword flags are one-shot.
void set_up_netlist(std::int32_t clock_period) {
    rand_engine_install();
    rand_engine.seed(790189172);
    netlist_declare();
    netlist_pointer_array_manager(ALLOCATE);
    netlist_state_init();
    sd1.clock_period = clock_period;
    current_segment = 0;
    netlist_register_model();
    run_phase = PHASE_LOOP;
}

// A run of the loop: the clock's period, the number of passes, the step
// before which sd1__Ci is written (-1: never) and the value written.
struct LoopRun {
    std::int32_t clock_period;
    std::int64_t passes;
    std::int64_t write_step;
    double written_ci;
};

// In a child, the passes of the run, on stdout one line a pass (the control,
// the decision, the three outputs as bits) and the model's state after the
// loop's end; on the last line the steps of the general step and their
// count. With
// general_only every pass is made to take the general step.
ChildResult run_loop(const LoopRun& run, bool general_only) {
    return run_in_child([&] {
        set_up_netlist(run.clock_period);
        Sd1Fused fused;
        Sd1LoopHeld held = sd1_loop_enter(fused);
        for (std::int64_t step = 0; step < run.passes; ++step) {
            if (step == run.write_step) sd1.Ci = run.written_ci;
            if (general_only) held.outputs_held = false;
            const std::int64_t control = sd1_model_pass<CountedBuild>(held, fused, step);
            std::printf("%lld %lld %a %a %a\n", static_cast<long long>(control),
                        static_cast<long long>(held.comparator), sd1.out_vout, sd1.out_vb, sd1.out_va);
        }
        sd1_loop_leave<CountedBuild>(fused, held, run.passes);
        const DrimInstance* model = drim_instances[0];
        for (int i = 0; i < 5; ++i) std::printf("%a ", model->x(i, 0));
        std::printf("%a %a %a\n", drim_outputs[0][0], drim_outputs[0][1], drim_outputs[0][2]);
        std::printf("general steps:");
        for (int i = 0; i < general_step_count && i < 64; ++i)
            std::printf(" %lld", static_cast<long long>(general_steps[i]));
        std::printf(" (%d)\n", general_step_count);
    });
}

// The output of run_loop without its last line, and that line.
std::string passes_of(const std::string& out) { return out.substr(0, out.rfind("general steps:")); }
std::string general_steps_of(const std::string& out) { return out.substr(out.rfind("general steps:")); }

struct LoopCase {
    const char* name;
    LoopRun run;
    const char* general_steps;  // the last line of run_loop's output
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

const LoopCase loop_cases[] = {
    // Tarsin's and Morvel's clock: the switches change over every 500 passes.
    {"Clock500", {500, 1600, -1, 0.0}, "general steps: 0 500 1000 1500 (4)\n"},
    // Belrun's clock.
    {"Clock200", {200, 700, -1, 0.0}, "general steps: 0 200 400 600 (4)\n"},
    // A capacitance changed between two changes of the clock.
    {"CapacitanceChanged", {500, 1600, 777, 6e-12}, "general steps: 0 500 777 1000 1500 (5)\n"},
    // The parameter written again with its own value is no change.
    {"CapacitanceRewritten", {500, 1600, 777, 5e-12}, "general steps: 0 500 1000 1500 (4)\n"},
};

class Sd1Loop : public ::testing::TestWithParam<LoopCase> {};

// The fused step serves every pass but the first one and those in which a
// parameter changed, the switches' resistances included.
TEST_P(Sd1Loop, TakesTheGeneralStepOnlyOnTheFirstPassAndWhereAParameterChanges) {
    const ChildResult r = run_loop(GetParam().run, false);
    ASSERT_TRUE(r.exited);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(general_steps_of(r.out), GetParam().general_steps);
}

// Every pass's decision and outputs, and the model's state handed back at the
// end, have the bits of a loop that takes the general step at every pass.
TEST_P(Sd1Loop, GivesTheBitsOfTheGeneralStepAtEveryPass) {
    const ChildResult fused = run_loop(GetParam().run, false);
    const ChildResult general = run_loop(GetParam().run, true);
    ASSERT_TRUE(fused.exited && general.exited);
    ASSERT_EQ(fused.status, 0) << fused.err;
    ASSERT_EQ(general.status, 0) << general.err;
    EXPECT_EQ(general_steps_of(general.out),
              "general steps: 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 "
              "33 34 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59 60 61 62 63 (" +
                  std::to_string(GetParam().run.passes) + ")\n");
    const std::string passes = passes_of(fused.out);
    EXPECT_EQ(std::count(passes.begin(), passes.end(), '\n'), GetParam().run.passes + 1);
    EXPECT_EQ(passes, passes_of(general.out));
}

INSTANTIATE_TEST_SUITE_P(Runs, Sd1Loop, ::testing::ValuesIn(loop_cases),
                         [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

// The comparator decides 1 from the threshold up: a V(Out) at the threshold
// itself decides 1, in the held decision and in sd1's copy.
TEST(Sd1Comparator, DecidesOneFromTheThresholdUp) {
    struct Case {
        double threshold, vout;
        std::int64_t decision;
    };
    const double t = -0.0012345678901234567;
    const Case cases[] = {
        {t, t, 1},
        {t, std::nextafter(t, -1.0), 0},
        {t, std::nextafter(t, 1.0), 1},
        {0.0, -0.0, 1},
        {0.0, -5e-324, 0},
    };
    for (const Case& c : cases) {
        sd1.threshold = c.threshold;
        Sd1LoopHeld held{};
        held.comparator = 1 - c.decision;
        sd1.comparator = 1 - c.decision;
        sd1_take_outputs(held, c.vout, 0.5, 0.25);
        EXPECT_EQ(held.comparator, c.decision) << c.vout << " against " << c.threshold;
        EXPECT_EQ(sd1.comparator, c.decision) << c.vout << " against " << c.threshold;
        EXPECT_EQ(sd1.out_vout, c.vout);
        EXPECT_EQ(sd1.out_vb, 0.5);
        EXPECT_EQ(sd1.out_va, 0.25);
    }
}

// A control that is neither 0 nor 1 ends the run in the pass that reads it,
// with the multiplexer's block and the phase text of that pass.
TEST(Sd1Multiplexer, AControlOtherThanZeroOrOneEndsTheRunWithItsBlock) {
    const ChildResult set_up = run_in_child([] { set_up_netlist(500); });
    ASSERT_TRUE(set_up.exited);
    ASSERT_EQ(set_up.status, 0) << set_up.err;
    const std::int64_t controls[] = {2, 3, -1, INT64_MIN};
    for (const std::int64_t control : controls) {
        const ChildResult r = run_in_child([control] {
            set_up_netlist(500);
            Sd1Fused fused;
            Sd1LoopHeld held = sd1_loop_enter(fused);
            for (std::int64_t step = 0; step < 10; ++step) sd1_model_pass<CountedBuild>(held, fused, step);
            held.comparator = control;
            sd1_model_pass<CountedBuild>(held, fused, 10);
        });
        ASSERT_TRUE(r.exited) << control;
        EXPECT_EQ(r.status, 1) << control;
        EXPECT_EQ(r.out, "") << control;
        EXPECT_EQ(r.err, set_up.err +
                             "\nTAVO Run Time Error:        (mux)\n"
                             " -> at line  20 of main netlist\n"
                             " -> at line  31 of \"sd1.net\"\n"
                             "\n unexpected value <" +
                             std::to_string(control) +
                             "> for control <Vout>\n"
                             "\n\n ****  ERROR detected at loop #10 during the simulation.\n\n")
            << control;
    }
}

}  // namespace
