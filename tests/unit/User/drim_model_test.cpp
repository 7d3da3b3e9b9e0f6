// Instances built from descriptors, the SCHEMATIC shape check and the refusal of inconsistent descriptors.
#include "User/drim_model.h"

#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "support/capture.h"
#include "drim_models.h"

namespace {

// Every refused descriptor or shape below is compared as the whole error text, so this tail has to
// match to the last blank and newline.
const char* const TRAILER = "\n\n ****  ERROR detected \n\n";

// A fresh instance is looked at before any bind or step, so each value is what construction alone
// leaves.
TEST(DrimNewInstance, SizesGroupsAndZeroStart) {
    DrimInstance* s = drim_models::kept_instance(drim_models::oscillator(), "osc1");
    EXPECT_STREQ(s->instance_name, "osc1");
    EXPECT_STREQ(s->model_name, "Oscillator");
    // The outputs lie in consecutive groups, and these are the start indices. Each group of this
    // model holds one output, so the starts are 1, 2, 3 and 4 after the first at 0. That makes
    // five in all, the number the "output count" case below requires.
    EXPECT_EQ(s->first_e, 1);
    EXPECT_EQ(s->first_product, 2);
    EXPECT_EQ(s->first_scaled, 3);
    EXPECT_EQ(s->energy_index, 4);
    // All bits set marks everything as changed, so the first step does a full build instead of
    // taking the unchanged path.
    EXPECT_EQ(s->pending_flags, -1);
    EXPECT_EQ(s->e_skip, 1);
    EXPECT_EQ(s->h, 0.0);
    EXPECT_EQ(s->h_source, nullptr);
    EXPECT_EQ(s->P_X.rows(), 2);
    EXPECT_EQ(s->S_U.cols(), 1);
    EXPECT_EQ(s->E_X.rows(), 1);
    EXPECT_EQ(s->POLES.cols(), 2);
    // The tolerance 0 asks for exact zeros; Eigen's default would also accept tiny leftovers.
    EXPECT_TRUE(s->PHI.isZero(0));
    EXPECT_TRUE(s->u.isZero(0));
}

// Sizes of zero still give matrices of one row or column, and the no_ fields record that the entry
// is only a placeholder.
TEST(DrimNewInstance, UnitInputAndEmptyStateOrElementSizes) {
    DrimModelDescriptor* d = drim_models::blank("Unit", 2, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0);
    // The routine has to be present, since a descriptor without one is refused; no step is taken
    // here.
    d->fill_matrices = drim_models::oscillator_matrices;
    DrimInstance* s = drim_models::kept_instance(d, "u");
    // The two inputs take entries 0 and 1, and the constant unit input follows them at 2, already
    // set before the first step.
    EXPECT_EQ(s->u(2, 0), 1.0);
    EXPECT_EQ(s->u(0, 0), 0.0);
    EXPECT_EQ(s->no_states, 1);
    EXPECT_EQ(s->no_elements, 1);
    EXPECT_EQ(s->A.rows(), 1);
    EXPECT_EQ(s->x.rows(), 1);
    EXPECT_EQ(s->C.cols(), 1);
    EXPECT_EQ(s->ESE.rows(), 1);
    EXPECT_EQ(s->W_X.rows(), 1);
    EXPECT_EQ(s->DXP.cols(), 1);
}

// The text is cut into lines in place: with 84 characters and a width of 42, the blanks at
// positions 41 and 83 become newlines and the length stays 84.
TEST(DrimSchematic, EvenShapeBecomesLines) {
    DrimModelDescriptor* d = drim_models::blank("S", 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0);
    const std::string text = "Non Inverting Delayed SWC Integrator      a linear description for DRIM simulation  ";
    ASSERT_EQ(text.size(), 84u);
    drim_models::retext(d->schematic, text.c_str());
    d->swidth = 42;
    drim_check_schematic(d);
    EXPECT_STREQ(d->schematic,
                 "Non Inverting Delayed SWC Integrator     \na linear description for DRIM simulation \n");
    drim_models::retext(d->schematic, "");
    d->swidth = 0;
    // Nothing is expected after this call because a refused shape ends the process; coming back is
    // the pass.
    drim_check_schematic(d);
}

// A text length and a line width that do not fit together, with the message they must give.
struct ShapeCase {
    int length;
    int swidth;
    const char* message;
};

class DrimSchematicFailure : public ::testing::TestWithParam<ShapeCase> {};

// The refusal exits the process, so it runs in a child whose status and error text are then
// examined.
TEST_P(DrimSchematicFailure, EndsTheRunThroughRunExit) {
    const ShapeCase& c = GetParam();
    ChildResult r = run_in_child([&] {
        DrimModelDescriptor* d = drim_models::blank("S", 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0);
        drim_models::retext(d->schematic, std::string(c.length, 'x').c_str());
        d->swidth = c.swidth;
        drim_check_schematic(d);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string(c.message) + TRAILER);
}

// Each case breaks another condition. 85 / 42 gives 2 lines, but 2 * 42 is only 84. A width of 0
// must be reported with 0 lines and not divided by. With -42 the product -2 * -42 does equal 84,
// so the sign needs its own test.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrimSchematicFailure,
    ::testing::Values(
        ShapeCase{85, 42, "*** ERROR: unexpected SCHEMATIC shape / slines = 2 swidth = 42 stotal = 85\n"},
        ShapeCase{3, 0, "*** ERROR: unexpected SCHEMATIC shape / slines = 0 swidth = 0 stotal = 3\n"},
        ShapeCase{84, -42, "*** ERROR: unexpected SCHEMATIC shape / slines = -2 swidth = -42 stotal = 84\n"}));

// One way to spoil a consistent descriptor, and the part of the message that names the reason.
struct DescriptorCase {
    const char* what;
    std::function<void(DrimModelDescriptor*)> spoil;
    const char* detail;
};

class DrimInconsistentDescriptor : public ::testing::TestWithParam<DescriptorCase> {};

TEST_P(DrimInconsistentDescriptor, IsRefusedWithItsReason) {
    const DescriptorCase& c = GetParam();
    ChildResult r = run_in_child([&] {
        // Each case starts from a new oscillator that is otherwise accepted, so the reported
        // reason can come only from its own change.
        DrimModelDescriptor* d = drim_models::oscillator();
        c.spoil(d);
        drim_models::kept_instance(d, "osc");
    });
    EXPECT_TRUE(r.exited) << c.what;
    EXPECT_EQ(r.status, 1) << c.what;
    // The detail ends with a blank line of its own and the trailer begins with two more newlines,
    // so both belong in the comparison.
    EXPECT_EQ(r.err, std::string("\nTAVO Run Time Error:        (drim)\n"
                                 " The model description <Oscillator> is inconsistent:\n") +
                         c.detail + TRAILER)
        << c.what;
}

// The required counts follow from the oscillator's sizes: with two states A needs 2 * 2 = 4
// entries, so 3 is refused. Row numbers are tried on both sides of their range, 3 just above
// [0..2] and -1 just below. A new check in the descriptor code wants a case here.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrimInconsistentDescriptor,
    ::testing::Values(
        DescriptorCase{"negative n", [](DrimModelDescriptor* d) { d->n = -1; },
                       " the size n is <-1>, it may not be negative\n\n"},
        DescriptorCase{"count of A", [](DrimModelDescriptor* d) { d->A.count = 3; },
                       " the count of A is <3>, its sizes require <4>\n\n"},
        DescriptorCase{"count of DXP", [](DrimModelDescriptor* d) { d->DXP.count = 4; },
                       " the count of DXP is <4>, its sizes require <2>\n\n"},
        DescriptorCase{"m", [](DrimModelDescriptor* d) { d->m = 2; },
                       " the count of m is <2>, its sizes require <1>\n\n"},
        DescriptorCase{"output count", [](DrimModelDescriptor* d) { d->output_count = 4; },
                       " the count of output_count is <4>, its sizes require <5>\n\n"},
        DescriptorCase{"e_rows count", [](DrimModelDescriptor* d) { d->e_rows.count = 0; },
                       " the count of e_rows is <0>, its sizes require <1>\n\n"},
        DescriptorCase{"row outside", [](DrimModelDescriptor* d) { d->energy_rows.rows[0] = 3; },
                       " entry #0 of energy_rows names row <3>, outside [0..2]\n\n"},
        DescriptorCase{"negative row", [](DrimModelDescriptor* d) { d->product_rows.rows[1] = -1; },
                       " entry #1 of product_rows names row <-1>, outside [0..2]\n\n"},
        DescriptorCase{"scale flag", [](DrimModelDescriptor* d) { d->scaled_rows.entries[0].flag = 0x201; },
                       " entry #0 of scaled_rows selects scale coefficient <1>, outside [0..0]\n\n"},
        DescriptorCase{"missing array", [](DrimModelDescriptor* d) { d->B.data = nullptr; },
                       " B holds no array for its <2> entries\n\n"},
        DescriptorCase{"missing name", [](DrimModelDescriptor* d) { d->output_names[2] = nullptr; },
                       " entry #2 of output_names holds no name\n\n"},
        DescriptorCase{"capacitances", [](DrimModelDescriptor* d) { d->capacitance_count = 3; },
                       " the count of capacitance_count is <3>, its sizes require <2>\n\n"},
        DescriptorCase{"fill routine", [](DrimModelDescriptor* d) { d->fill_matrices = nullptr; },
                       " the routine fill_matrices is missing\n\n"},
        DescriptorCase{"hook routine",
                       [](DrimModelDescriptor* d) {
                           // The hook serves the parameter passes, so the case asks for a pass as
                           // well as removing the routine.
                           d->max_iterations = 1;
                           d->eval_parameters = nullptr;
                       },
                       " the routine eval_parameters is missing\n\n"}));

// Without a descriptor there is no model name to read, so the message takes the name passed beside
// it.
TEST(DrimNewInstance, NoDescriptorIsReported) {
    ChildResult r = run_in_child([] { drim_models::kept_instance(nullptr, "Model"); });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string("\nTAVO Run Time Error:        (drim)\n"
                                 " The model factory of <Model> gave no model description\n\n") +
                         TRAILER);
}

}  // namespace
