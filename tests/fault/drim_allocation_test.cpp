// The model engine and the generated model factory under a refused allocation: each ends the run with its error block.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Integrator2_NI.h"
#include "User/drim_dump.h"
#include "User/drim_model.h"
#include "User/drim_model_alloc.h"
#include "User/drim_step.h"
#include "fail_allocation.h"
#include "support/capture.h"

namespace {

// Drives the allocation helpers, the generated factory, instance creation, two print routines and
// the matrix exponential in child processes whose heap gives out at a chosen allocation, and
// compares what each child leaves on standard error with the expected block. Most tests refuse
// from the first allocation on; those of the factory and of instance creation move the refusal one
// allocation further at a time until the body gets through. What a test builds before it starts
// the child is not counted, so k refers to the body's allocations alone.
const std::string TRAILER = "\n\n ****  ERROR detected \n\n";
const char* const MODEL = "Integrator2_NI";

// The whole text expected on standard error. Tests compare it for equality, so a single extra
// character printed before or after the block fails them.
std::string block(const char* owner, const std::string& what) {
    return std::string("\nTAVO Run Time Error:        (") + owner + ")\n Dynamic memory allocation error for <" +
           what + ">\n" + TRAILER;
}

// Runs body in a child in which the k-th allocation that body makes and
// every later one fail.
ChildResult refused_from(long k, const std::function<void()>& body) {
    return run_in_child([&] {
        // Counting restarts at zero here, inside the child, so allocations made to set the child
        // up do not shift k.
        tavo_refuse_allocations_from(k);
        body();
        // A k of 0 disarms the refusal, so that whatever the child does after a body that returned
        // can allocate again.
        tavo_refuse_allocations_from(0);
    });
}

// What a run ended with, for the messages of a failed expectation.
std::string shown(const ChildResult& r) {
    return (r.exited ? "status " : "signal ") + std::to_string(r.status) + ", stderr:\n" + r.err;
}

TEST(DrimModelAlloc, EachHelperGivesZeroedStorageOfItsCount) {
    const char* text = "Page 1";
    char* copy = drim_model_text_copy(MODEL, "page", text);
    EXPECT_NE(copy, text);
    EXPECT_STREQ(copy, text);

    DrimModelDescriptor* d = drim_model_descriptor(MODEL);
    EXPECT_EQ(d->model_name, nullptr);
    EXPECT_EQ(d->fill_matrices, nullptr);
    EXPECT_EQ(d->A.count, 0);

    double* values = drim_model_zero_doubles(MODEL, "values", 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(values[i], 0.0);

    const DrimArray a = drim_model_zero_array(MODEL, "DXP", 30);
    EXPECT_EQ(a.count, 30);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(a.data[i], 0.0);
    // A count of 0 is kept as the count, yet the pointer must not be null.
    const DrimArray empty = drim_model_zero_array(MODEL, "AUX_U", 0);
    EXPECT_EQ(empty.count, 0);
    EXPECT_NE(empty.data, nullptr);

    char** names = drim_model_name_table(MODEL, "input_names", 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(names[i], nullptr);

    const DrimRowList rows = drim_model_row_list(MODEL, "energy_rows", 6);
    EXPECT_EQ(rows.count, 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(rows.rows[i], 0);
    const DrimRowEntryList entries = drim_model_row_entries(MODEL, "e_rows", 0);
    EXPECT_EQ(entries.count, 0);
    ASSERT_NE(entries.entries, nullptr);
    // Reading entry 0 of a list of count 0 is deliberate: there must be one zeroed entry behind
    // the count.
    EXPECT_EQ(entries.entries[0].flag, 0);
    EXPECT_EQ(entries.entries[0].row, 0);
}

TEST(DrimModelAlloc, RefusedHelperEndsTheRunNamingModelAndField) {
    struct Case {
        // The text expected between the angle brackets: the field and, in square brackets, the
        // count it was asked for.
        const char* what;
        std::function<void()> call;
    };
    // The count for a text includes its terminator: "today" has 5 characters, hence stamp[6]. An
    // empty list reports the 0 it was asked for, as in e_rows[0].
    const Case cases[] = {
        {"DrimModelDescriptor[1]", [] { drim_model_descriptor(MODEL); }},
        {"stamp[6]", [] { drim_model_text_copy(MODEL, "stamp", "today"); }},
        {"values[10]", [] { drim_model_zero_doubles(MODEL, "values", 10); }},
        {"DXP[30]", [] { drim_model_zero_array(MODEL, "DXP", 30); }},
        {"extra_names[1]", [] { drim_model_name_table(MODEL, "extra_names", 1); }},
        {"energy_rows[6]", [] { drim_model_row_list(MODEL, "energy_rows", 6); }},
        {"e_rows[0]", [] { drim_model_row_entries(MODEL, "e_rows", 0); }},
    };
    for (const Case& c : cases) {
        const ChildResult r = refused_from(1, c.call);
        EXPECT_TRUE(r.exited && r.status == 1) << c.what << ": " << shown(r);
        EXPECT_EQ(r.err, block(MODEL, c.what));
    }
}

// Runs body with the k-th allocation refused for k = 1, 2, ... until it goes
// through; every refusal must end the run with status 1 and a block of
// owner. Returns the blocks, one per refused k.
std::vector<std::string> refusals(const char* owner, const std::function<void()>& body) {
    std::vector<std::string> blocks;
    const std::string head = std::string("\nTAVO Run Time Error:        (") + owner +
                             ")\n Dynamic memory allocation error for <";
    // The limit keeps a body that fails for each k from looping forever.
    for (long k = 1; k <= 500; ++k) {
        const ChildResult r = refused_from(k, body);
        // Status 0 means that k lies beyond the body's last allocation, so the blocks gathered so
        // far cover its allocations in order, with block k at index k - 1.
        if (r.exited && r.status == 0) return blocks;
        EXPECT_TRUE(r.exited && r.status == 1) << "allocation " << k << ": " << shown(r);
        EXPECT_EQ(r.err.compare(0, head.size(), head), 0) << "allocation " << k << ": " << r.err;
        const std::string tail = ">\n" + TRAILER;
        // The size is checked first because the subtraction is unsigned and would wrap on a
        // shorter text.
        EXPECT_TRUE(r.err.size() > tail.size() && r.err.compare(r.err.size() - tail.size(), tail.size(), tail) == 0)
            << "allocation " << k << ": " << r.err;
        blocks.push_back(r.err);
        // One failure ends the search, since the later k would mostly repeat it. HasFailure looks
        // at the whole current test, so an earlier failure there stops it too.
        if (testing::Test::HasFailure()) break;
    }
    // Reached by the break as well; only a loop that ran out without a failure adds this one.
    if (!testing::Test::HasFailure()) ADD_FAILURE() << "the body never went through";
    return blocks;
}

TEST(Integrator2NIFactory, EveryRefusedAllocationEndsTheRunUnderTheModel) {
    const std::vector<std::string> blocks = refusals(MODEL, [] { Integrator2_NI(); });
    // An assertion rather than an expectation, because the lines below index the vector.
    ASSERT_GE(blocks.size(), 3u);
    EXPECT_EQ(blocks[0], block(MODEL, "DrimModelDescriptor[1]"));
    // "Integrator2_NI" has 14 characters, and the terminator makes 15.
    EXPECT_EQ(blocks[1], block(MODEL, "model_name[15]"));
    // The last copy the factory makes is that of the last parameter name.
    EXPECT_EQ(blocks.back(), block(MODEL, "parameter_names[5]"));
}

TEST(DrimNewInstance, EveryRefusedAllocationEndsTheRunUnderDrim) {
    // Made outside the body, so the factory's allocations do not count towards k.
    DrimModelDescriptor* d = Integrator2_NI();
    const std::vector<std::string> blocks = refusals("drim", [d] { drim_new_instance(d, "sd1"); });
    ASSERT_GE(blocks.size(), 3u);
    EXPECT_EQ(blocks[0], block("drim", "DrimInstance[1]"));
    // The 3 characters of "sd1" and the terminator. The 25 of the matrices is 5 x 5, the order of
    // this model.
    EXPECT_EQ(blocks[1], block("drim", "instance_name[4]"));
    EXPECT_EQ(blocks[2], block("drim", "A[25]"));
    // The working storage of the LU decomposition is the last to be made.
    EXPECT_EQ(blocks.back(), block("drim", "lu[25]"));
}

TEST(DrimDumps, RefusedWorkspaceOfPolesAndDeterminantEndsTheRun) {
    DrimInstance* s = drim_new_instance(Integrator2_NI(), "sd1");
    s->A = -Eigen::MatrixXd::Identity(5, 5);
    // With k = 1 the workspace must be the routine's very first allocation; one made earlier would
    // be refused in its place and change the block.
    ChildResult r = refused_from(1, [s] { drim_print_poles(s); });
    EXPECT_TRUE(r.exited && r.status == 1) << shown(r);
    EXPECT_EQ(r.err, block("drim", "POLES[10]"));
    r = refused_from(1, [s] { drim_print_determinant(s); });
    EXPECT_TRUE(r.exited && r.status == 1) << shown(r);
    EXPECT_EQ(r.err, block("drim", "determinant[25]"));
}

TEST(DrimMatrixExp, FixedOrdersAllocateNothingLargerOnesEndTheRunWhenRefused) {
    // Operand and result are allocated before the child starts, leaving only what the routine
    // itself asks for to be refused.
    const Eigen::MatrixXd small = -Eigen::MatrixXd::Identity(16, 16);
    Eigen::MatrixXd small_result = Eigen::MatrixXd::Zero(16, 16);
    ChildResult r = refused_from(1, [&] { drim_matrix_exp(small, 1e-3, small_result); });
    // A normal end with the heap refused from the first request shows that order 16 needs none.
    EXPECT_TRUE(r.exited && r.status == 0) << shown(r);
    EXPECT_EQ(r.err, "");

    // Order 17 is the first past the fixed ones, and its refused request is for 17 x 17 = 289
    // values.
    const Eigen::MatrixXd large = -Eigen::MatrixXd::Identity(17, 17);
    Eigen::MatrixXd large_result = Eigen::MatrixXd::Zero(17, 17);
    r = refused_from(1, [&] { drim_matrix_exp(large, 1e-3, large_result); });
    EXPECT_TRUE(r.exited && r.status == 1) << shown(r);
    EXPECT_EQ(r.err, block("drim", "PHI[289]"));
}

}  // namespace
