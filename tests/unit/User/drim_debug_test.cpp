// The trace printers of a registered instance: labels, name lists, parameter, input and output lines.
#include "User/drim_debug.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "drim_models.h"
#include "Resource/eng.h"
#include "Resource/simulator.h"
#include "User/drim.h"
#include "support/capture.h"

namespace {

// The two names take different paths: tavo_cst_1 is left blank in the parameter line, while
// netgain is printed with an equals sign.
const char* NAMES[2] = {"tavo_cst_1", "netgain"};
// Carries the input count into factory, which is passed as a plain function without arguments.
int model_inputs = 1;

DrimModelDescriptor* factory() {
    DrimModelDescriptor* d = drim_models::blank("Small", model_inputs, 0, 1, 0, 0, 1, 0, 0, 0, 0, 2, 1);
    // The matrices are constants and do not depend on the two parameters, which here serve the
    // printed lines.
    d->fill_matrices = [](DrimModelDescriptor* x) {
        x->A.data[0] = -1;
        x->B.data[0] = 1;
        x->C.data[0] = 1;
    };
    return d;
}

// Registers instance 1 of a one-state model with one or three inputs; the
// body's standard error is returned.
std::string run(int inputs, const std::function<void()>& body) {
    ChildResult r = run_in_child([&] {
        // Static, because the addresses go into the registration and have to stay valid after this
        // block's other locals.
        static double in[3] = {0.25, 2, 3};
        static double p[2] = {1e-12, 4.0};
        static double* analog[2] = {&p[0], &p[1]};
        static PointerArray array{};
        array.names = NAMES;
        array.analog = analog;
        array.count = 2;
        // Has to be set before the registration below, which receives factory and the same count.
        model_inputs = inputs;
        drim_model_report = 0;
        drim_register_instance(inputs, "small", factory, &array, &in[0], &in[1], &in[2], nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
        duser_drim(1);
        // Separates what registration and the first duser_drim call print from the text of body.
        std::fputs("|", stderr);
        body();
    });
    EXPECT_EQ(r.status, 0);
    // Cuts at the first bar. Were there none, npos + 1 would wrap to 0 and the whole text would be
    // returned.
    return r.err.substr(r.err.find('|') + 1);
}

const std::string N = " [ small                ]";

TEST(DrimDebug, ModelBlockWithOneInput) {
    const std::string text = run(1, [] { drim_debug_model(1); });
    // The computing period is 5e-10 s, so the rate is 2e9 Hz. Both go through eng, so the test
    // fixes the layout of the line and not the number format.
    const std::string period = eng(5e-10, 4), rate = eng(1 / 5e-10, 4);
    const std::string expected = "\nTAVO Debug Information:     (           drim[1])  function 'small()'\n\n" + N +
                                 "     - model file     -\n\n" + N + "     \"Small\"\n\n" + N +
                                 "     - initialization -\n\n" + N + "     DRIM computing rate   = (1 /" +
                                 period + "s) = " + rate + "Hz\n" + N +
                                 "     input         { u0 }\n" + N + "     output        { V@y0 }\n" + N +
                                 "     parameters    { p0, p1 }\n";
    EXPECT_EQ(text, expected);
}

TEST(DrimDebug, PluralInputsAndRubMode) {
    const std::string text = run(3, [] {
        // Set after registration, directly on the instance. The extra line then comes ahead of the
        // model file heading.
        drim_instances[1]->rub_mode = 2;
        drim_debug_model(1);
    });
    EXPECT_NE(text.find(N + "     rub mode 2   < < < <\n\n" + N + "     - model file     -\n"), std::string::npos);
    EXPECT_NE(text.find(N + "     inputs        { u0, u1, u2 }\n"), std::string::npos);
}

TEST(DrimDebug, ParameterLines) {
    const std::string text = run(1, [] {
        drim_debug_parameter(0, 1);
        drim_debug_parameter(1, 1);
    });
    const std::string first = eng(1e-12, 6), second = eng(4.0, 6);
    // Index 0 prints as #1 but keeps the name p0. The values share a column: 29 blanks and one
    // more make 30 characters, as do 20 blanks, "netgain" and " = ".
    EXPECT_EQ(text, N + "     parameter  #1  " + std::string(29, ' ') + " " + first + "  ->   p0" +
                        std::string(23, ' ') + "\n" + N + "     parameter  #2  " + std::string(20, ' ') +
                        "netgain = " + second + "  ->   p1" + std::string(23, ' ') + "\n");
}

TEST(DrimDebug, StepMarkers) {
    // Code 4 prints nothing, and code 0 prints the parameter block without a marker. That block is
    // then the expected tail for codes 1, 2 and 3.
    EXPECT_EQ(run(1, [] { drim_debug_step(1, 4); }), "");
    const std::string zero = run(1, [] { drim_debug_step(1, 0); });
    EXPECT_EQ(zero.find(N + "     parameter  #1"), 0u);
    // Only the beginning is compared here; codes 1 and 3 are compared as whole texts.
    EXPECT_EQ(run(1, [] { drim_debug_step(1, 2); }).find(
                  " ****  Between the calls of functions DRIM_STEP_Tminus(1) and DRIM_STEP_Tplus(1)\n\n" + zero),
              0u);
    EXPECT_EQ(run(1, [] { drim_debug_step(1, 1); }),
              " ****  Just before the call of function DRIM_STEP_Tminus(1)\n\n" + zero);
    EXPECT_EQ(run(1, [] { drim_debug_step(1, 3); }),
              " ****  Just after the call of function DRIM_STEP_Tplus(1)\n\n" + zero);
}

TEST(DrimDebug, InputAndOutputLinesHaveATwelveBlankColumn) {
    const std::string text = run(1, [] {
        drim_debug_inputs(1);
        drim_debug_outputs(1);
    });
    const std::string in = eng(0.25, 6);
    // The instance lives in the child, so the expected output value comes from a second run with
    // the same inputs and the same single call.
    const std::string out = run(1, [] { std::fputs(eng(drim_bindings[1].target_values[0], 6), stderr); });
    EXPECT_EQ(text, "\n" + N + "     input      #1   " + std::string(12, ' ') + "    " + in +
                        "  ->   u0          \n" + "\n" + N + "     output     #1   " + std::string(12, ' ') +
                        "    " + out + "  <-   V@y0        \n");
}

TEST(DrimDebug, LoopHeader) {
    // Both are set before run starts the child, which has to see them. They agree with the period:
    // 1234 * 5e-10 s = 6.17e-7 s.
    simulator_index = 1234;
    simulator_time = 6.17e-7L;
    const std::string text = run(1, [] { drim_debug_loop(1); });
    EXPECT_EQ(text, "\nTAVO Debug Information:     (           drim[1])\n\n" + N +
                        "     - loop           -   1234        time =  " + eng(6.17e-7, 6) + "s\n\n");
}

}  // namespace
