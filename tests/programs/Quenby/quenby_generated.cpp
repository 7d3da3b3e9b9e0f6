// Quenby's generated code on its own: the option table, the declare part, the pointer array and its ganging.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Function/normal.h"
#include "Function/random.h"
#include "Resource/command.h"
#include "Resource/exit.h"
#include "Resource/ganging.h"
#include "netlist.h"
#include "support/capture.h"
#include "support/program_output.h"

namespace {

// The rows form one sequence, because an answer depends on the questions before it: a keyword that
// matched once no longer matches. For duser_drim slot 1, "V@OUT" gives 1 and then 0; for slot 3,
// "_another_" gives 1 until "V@B" has been taken and 0 after. Reordering the rows therefore
// changes the expected answers. The last two rows ask under names that must not match, one
// differing only by a trailing space.
TEST(QuenbyOptions, TheSourceIsAperiodicAndAsymmetricAndEachSlotNamesOneOutput) {
    // In the order the reader's check and the slot lookups ask them.
    expect_keyword_answers({
        {"duser_pwl", 0, "_another_", 1},  {"duser_pwl", 0, "symmetric", 0},  {"duser_pwl", 0, "asymmetric", 1},
        {"duser_pwl", 0, "periodic", 0},   {"duser_pwl", 0, "aperiodic", 1},  {"duser_pwl", 0, "_another_", 0},
        {"duser_pwl", 0, "aperiodic", 0},  {"duser_pwl", 1, "_another_", 0},  {"duser_drim", 0, "_another_", 0},
        {"duser_drim", 1, "V@A", 0},       {"duser_drim", 1, "V@OUT", 1},     {"duser_drim", 1, "V@OUT", 0},
        {"duser_drim", 2, "V@OUT", 0},     {"duser_drim", 2, "V@A", 1},       {"duser_drim", 3, "_another_", 1},
        {"duser_drim", 3, "V@B", 1},       {"duser_drim", 3, "_another_", 0}, {"duser_drim", 4, "V@B", 0},
        {"duser_pwl ", 0, "aperiodic", 0}, {"itool_fft", 0, "V@OUT", 0},
    });
}

TEST(QuenbyDeclare, TwoPolarPairsGiveTheThreeCapacitances) {
    // The values as bits, from a child that seeds the engine as the main routine does.
    const ChildResult r = run_in_child([] {
        rand_engine_install();
        rand_engine.seed(780385355);
        // The capacitances are drawn in here, so the seeding has to come first for the draws to
        // match the reference stream.
        netlist_declare();
        std::printf("%a %a %a %a %a\n", quenby.int__C0, quenby.int__C1, quenby.int__C2, gauss_spare,
                    quenby.initvalue);
        std::printf("%s %a %a %a %a %a %a %a %a\n", quenby.pwl_file, quenby.int__Cload, quenby.int__EA,
                    quenby.int__RDS, quenby.int__OFFS, quenby.switch_on, quenby.switch_off, quenby.int__rsw1,
                    quenby.int__rsw2);
    });
    ASSERT_TRUE(r.exited);
    ASSERT_EQ(r.status, 0);
    ReferenceStream stream(780385355);
    const double n1 = stream.normal(), n2 = stream.normal(), n3 = stream.normal();
    // Normals come in pairs, so three capacitances use up one pair and half of the next. The
    // fourth value is left in gauss_spare, and this stream replays the first three draws to reach
    // it.
    ReferenceStream second_pair(780385355);
    second_pair.normal();
    second_pair.normal();
    second_pair.normal();
    const double spare = second_pair.normal();  // the first coordinate of the second pair, kept
    char expected[512];
    // Both sides print with %a, which is exact, so equal text means equal bits. C0 has a spread of
    // 5e-14 about 2e-12, C1 and C2 only 2e-14: a draw of 1.0 would give 2.05e-12 for C0 and
    // 2.02e-12 for C1. Both switch resistances start at the switch_off value, 1e9.
    std::snprintf(expected, sizeof expected, "%a %a %a %a %a\n%s %a %a %a %a %a %a %a %a\n", 2e-12 + 5e-14 * n1,
                  2e-12 + 2e-14 * n2, 2e-12 + 2e-14 * n3, spare, 0.5, "mypwl.in", 2e-12, 1000.0, 1e7, 0.001, 100.0,
                  1e9, 1e9, 1e9);
    EXPECT_EQ(r.out, expected);
    // The report ends with one line end on the standard error stream alone.
    EXPECT_EQ(r.err.substr(r.err.size() - 2), "\n\n");
}

TEST(QuenbyState, BothClocksStartBeforeTheirFirstPass) {
    netlist_state_init();
    const QuenbyClock* clocks[] = {&quenby.clock1, &quenby.clock2};
    for (const QuenbyClock* c : clocks) {
        EXPECT_EQ(c->counter, -1);
        EXPECT_EQ(c->period, 5000);
        EXPECT_EQ(c->phase_index, 0);
        EXPECT_EQ(c->phase_reset, 0);
    }
    // The two tables are complementary, so at the same phase index exactly one clock is high.
    EXPECT_EQ(quenby.clock1.phase_table[0], 1);
    EXPECT_EQ(quenby.clock1.phase_table[1], 0);
    EXPECT_EQ(quenby.clock2.phase_table[0], 0);
    EXPECT_EQ(quenby.clock2.phase_table[1], 1);
    // Clk1 is still 0 although its table begins with 1: initialising does not apply the first
    // phase.
    EXPECT_EQ(quenby.Clk1, 0);
    EXPECT_EQ(quenby.Clk2, 0);
}

// The model's own parameter order, with PHIa and PHIb ahead of RDS; the declared order below has
// RDS ahead of the two switches.
const char* const model_parameters[] = {"C0", "C1", "C2", "Cload", "EA", "Offs", "PHIa", "PHIb", "RDS"};

TEST(QuenbyPointerArray, GangingPutsTheSwitchesBeforeRds) {
    netlist_pointer_array_manager(ALLOCATE);
    PointerArray& a = int__parm;
    EXPECT_STREQ(a.name, "int__parm");
    ASSERT_EQ(a.count, 9u);
    EXPECT_EQ(a.ganging, 1);
    const std::vector<std::string> declared = {"int__C0",  "int__C1",  "int__C2",   "int__Cload", "int__EA",
                                               "int__OFFS", "int__RDS", "int__rsw1", "int__rsw2"};
    const std::vector<std::string> formal = {"C0", "C1", "C2", "Cload", "EA", "Offs", "RDS", "PHIa", "PHIb"};
    QuenbyNetlist& q = quenby;
    // Indexed in declared order, so a position here identifies a variable whatever its value.
    double* declared_values[9] = {&q.int__C0,   &q.int__C1,  &q.int__C2,   &q.int__Cload, &q.int__EA,
                                  &q.int__OFFS, &q.int__RDS, &q.int__rsw1, &q.int__rsw2};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(a.names[i], declared[i]) << i;
        EXPECT_EQ(a.formal_names[i], formal[i]) << i;
        // Compares addresses: each entry must point at the netlist's own variable.
        EXPECT_EQ(a.analog[i], declared_values[i]) << i;
    }

    // Ganging reorders the generated tables in place: in a child, so that
    // the other tests see them as declared.
    const ChildResult r = run_in_child([&] {
        rearrange_ganging_parameters("drim", "Quenby_Integrator1_NI", 9, const_cast<const char**>(model_parameters),
                                     &a, 0);
        for (int i = 0; i < 9; ++i) {
            // Stays -1 if the entry points at none of the nine variables. Matching by address
            // tells apart variables that hold equal values.
            int bound = -1;
            for (int j = 0; j < 9; ++j)
                if (a.analog[i] == declared_values[j]) bound = j;
            std::printf("%s %s %d\n", a.names[i], a.formal_names[i], bound);
        }
    });
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // Name, formal name and pointer must move together: RDS, declared at index 6, ends last and
    // still reports 6, while the switches move up one place with 7 and 8.
    expect_lines(split_lines(r.out), {"int__C0 C0 0", "int__C1 C1 1", "int__C2 C2 2", "int__Cload Cload 3",
                                      "int__EA EA 4", "int__OFFS Offs 5", "int__rsw1 PHIa 7", "int__rsw2 PHIb 8",
                                      "int__RDS RDS 6"});

    netlist_pointer_array_manager(FREE);
    // After FREE the name is an empty string that can still be read, not a null pointer.
    EXPECT_EQ(a.name[0], 0);
}

TEST(QuenbyPointerArray, TheDebugListingNamesEveryEntryPaddedToTheLongest) {
    const ChildResult r = run_in_child([] {
        netlist_pointer_array_manager(ALLOCATE);
        quenby.int__C0 = 2e-12;
        quenby.int__rsw2 = 1e9;
        run_phase = PHASE_INIT_2;
        netlist_pointer_array_manager(DEBUG);
    });
    ASSERT_TRUE(r.exited);
    const std::vector<std::string> lines = split_lines(r.err);
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[1], "TAVO Debug Information:     (array of pointers: int__parm[9])");
    EXPECT_EQ(lines[3], "  ( analog)    int__C0    = " + exponent_field(2e-12));
    // int__Cload is never assigned in this child, hence 0. Its ten characters are the longest
    // name, so it gets no padding, while int__C0 gets three extra spaces.
    EXPECT_EQ(lines[6], "  ( analog)    int__Cload = " + exponent_field(0));
    EXPECT_EQ(lines[11], "  ( analog)    int__rsw2  = " + exponent_field(1e9));
}

}  // namespace
