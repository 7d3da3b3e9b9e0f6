// duser_drim: registration with its checks and model report, the step call, output slots and their errors.
#include "User/drim.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drim_models.h"
#include "Resource/eng.h"
#include "Resource/simulator.h"
#include "support/capture.h"
#include "support/test_program.h"

namespace {

// Registers instances in the engine's global tables, steps them with duser_drim and reads their
// outputs through drim_output, which finds a slot's output by its keyword flags. The fixture
// empties those tables before each test and supplies the keyword table, parameter array and input
// sources that registration refers to. Errors end the process with status 1, so each such case
// runs in a child and its whole error text is compared, with this trailer at the end.
const char* const TRAILER = "\n\n ****  ERROR detected \n\n";
// Names on the caller's side, which differ from the model's own C_11 to PHIb. Reports and mismatch
// lists show both next to each other.
const char* PARAMETER_NAMES[10] = {"sd1__Ci",  "sd1__Cj",  "sd1__Cs",   "sd1__Cc",   "sd1__Aca",
                                         "sd1__Aco", "sd1__Agm", "sd1__Agds", "sd1__Phi1", "sd1__Phi2"};
// The position in this list is the column in the flag table. V@B stands before V@A here but after
// it in the model, so a slot can find its output only by name.
const char* const KEYWORDS[5] = {"V@Out", "V@B", "V@A", "delayed_node", "opt"};
const char* const FUNCTIONS[1] = {"duser_drim"};
// A global because the factory is a plain function without arguments; a test sets it before
// registering.
int wide_outputs = 63;

DrimModelDescriptor* integrator_factory() { return Integrator2_NI(); }
DrimModelDescriptor* wide_factory() {
    DrimModelDescriptor* d = drim_models::blank("Wide", 1, 0, 1, 0, 0, wide_outputs, 0, 0, 0, 0, 0, 0);
    d->fill_matrices = [](DrimModelDescriptor*) {};
    return d;
}
// Has 13 inputs itself, so a registration with 13 agrees with the model and fails on the limit
// alone.
DrimModelDescriptor* many_inputs_factory() {
    DrimModelDescriptor* d = drim_models::blank("Many", 13, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0);
    d->fill_matrices = [](DrimModelDescriptor*) {};
    return d;
}

// A fresh binding table, Tarsin's keyword table and parameter array.
struct Drim : ::testing::Test {
    // One row of five keyword flags for each of eight instances: row 0 belongs to the model call,
    // rows 1 to 3 to the output slots.
    int flags[8 * 5] = {};
    // Refers to flags by pointer, so what flag() sets later is seen by the next lookup.
    KeywordTable table{FUNCTIONS, 1, 8, KEYWORDS, 5, flags};
    double values[10];
    double* analog[10];
    std::int64_t* digital[10] = {};
    char* strings[10] = {};
    PointerArray array{};
    double offset = 0.002, feedback = 1.0, signal = 0.5;

    void SetUp() override {
        static std::vector<DrimInstance*>* earlier = new std::vector<DrimInstance*>;  // never freed
        // Has to run before the table is cleared, which would drop the last reference to the
        // instances of the previous test.
        for (DrimInstance* s : drim_instances)
            if (s) earlier->push_back(s);
        std::memset(drim_instances, 0, sizeof drim_instances);
        std::memset(drim_bindings, 0, sizeof drim_bindings);
        std::memset(drim_slot_resolved, 0, sizeof drim_slot_resolved);
        drim_tag_count = 0;
        drim_model_report = 1;
        drim_fixed_step = 0;
        current_segment = 0;
        // Each slot starts with exactly one output; tests add flags to these rows to provoke
        // errors.
        flag(1, "V@Out");
        flag(2, "V@B");
        flag(3, "V@A");
        test_keyword_table = &table;
        for (int i = 0; i < 10; ++i) {
            values[i] = drim_models::integrator_values()[i];
            // Which of the three pointer arrays is set for a parameter gives its type. All are
            // analog here, and a test moves single ones.
            analog[i] = &values[i];
        }
        std::strcpy(array.name, "sd1__sdparm");
        array.names = PARAMETER_NAMES;
        array.analog = analog;
        array.digital = digital;
        array.strings = strings;
        array.count = 10;
    }
    // The table is a member of the fixture and ends with it.
    void TearDown() override { test_keyword_table = nullptr; }
    // Sets one cell: flag(2, "V@B") writes flags[1 + 5 * 2], which is element 11. A keyword that
    // is not in the list changes nothing.
    void flag(int instance, const char* keyword, int value = 1) {
        for (int k = 0; k < 5; ++k)
            if (std::strcmp(KEYWORDS[k], keyword) == 0) flags[k + 5 * instance] = value;
    }
    // Passes three sources and nine null pointers for the twelve input places, whatever count is
    // claimed in inputs. The name is the same for every factory, so errors of the other models
    // mention Integrator2_NI too.
    void register_integrator(int inputs = 3, int instance = 0, DrimModelFactory factory = integrator_factory) {
        drim_register_instance(inputs, "Integrator2_NI", factory, &array, &offset, &feedback, &signal, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, instance);
    }
    void reset_slots() {
        for (int slot = 1; slot <= 3; ++slot) drim_reset_slot(slot);
    }
    // Runs body in a child without the model report; expects status 1 and the
    // error text (after the registration's line end when registered is set).
    void expect_error(const std::function<void()>& body, const std::string& text, bool registered = true) {
        ChildResult r = run_in_child([&] {
            // Switched off inside the child, so the captured text holds the error and not the
            // report.
            drim_model_report = 0;
            body();
        });
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, (registered ? "\n" : "") + text + TRAILER);
    }
};

TEST_F(Drim, RegistrationPrintsTheModelReport) {
    ChildResult r = run_in_child([&] { register_integrator(); });
    EXPECT_EQ(r.status, 0);
    // The prefix of the report lines, with the name padded to a fixed width.
    const std::string n = " [ Integrator2_NI       ]";
    std::string expected = "\nTAVO Debug Information:     (           drim[0])  function 'Integrator2_NI()'\n\n" + n +
                           "     - model file     -\n\n" + n + "     \"Integrator2_NI\"\n\n" + n +
                           "     - initialization -\n\n" + n + "     DRIM computing rate   = (1 /" +
                           eng(5e-10, 4) + "s)";
    expected += std::string(" = ") + eng(1 / 5e-10, 4) + "Hz\n";
    expected += n + "     inputs        { Offs, Vin1, Vin2 }\n";
    expected += n + "     outputs       { V@Out, V@A, V@B }\n";
    expected += n + "     parameters    { C_11, C_12, C_2, C_3, C_a, C_o, Gm, Gds, PHIa, PHIb }\n";
    const char* definition[10] = {"C_11", "C_12", "C_2", "C_3", "C_a", "C_o", "Gm", "Gds", "PHIa", "PHIb"};
    for (int i = 0; i < 10; ++i) {
        char line[256];
        // The caller's names are right-aligned and the model's left-aligned, 25 characters each,
        // so the columns meet at the arrow.
        std::snprintf(line, sizeof line, "     parameter  #%-3d  %25s =", i + 1, PARAMETER_NAMES[i]);
        expected += n + line + " " + eng(values[i], 6) + "  ->   ";
        std::snprintf(line, sizeof line, "%-25s\n", definition[i]);
        expected += line;
    }
    expected += "\n";
    EXPECT_EQ(r.err, expected);
}

TEST_F(Drim, StepsAndServesOutputSlots) {
    drim_model_report = 0;
    register_integrator();
    reset_slots();
    // Instance 0 and the three reset slots make four tags. A slot that was reset reads -99.
    EXPECT_EQ(drim_tag_count, 4);
    EXPECT_EQ(drim_tags[0], 0);
    EXPECT_EQ(drim_tags[3], -99);
    EXPECT_STREQ(drim_instances[0]->output_names[0], "V@Out");
    EXPECT_STREQ(drim_bindings[0].function_name, "Integrator2_NI()");
    // The binding takes the step of the current segment, which is 0 here.
    EXPECT_EQ(drim_bindings[0].h, 5e-10);
    double handle = 0;
    for (int step = 0; step < 20; ++step) {
        feedback = step % 2 ? 1.0 : -1.0;
        // The returned handle is the instance number plus one, so 0 stays free to mean no
        // instance.
        handle = duser_drim(0);
    }
    EXPECT_EQ(handle, 1.0);
    const double* y = drim_outputs[0];
    EXPECT_NE(y[0], 0.0);
    EXPECT_EQ(drim_output(1, 1), y[0]);
    // Slot 2 carries V@B, the third output of the model, hence index 2 and not the slot's own
    // position.
    EXPECT_EQ(drim_output(1, 2), y[2]);  // V@B
    EXPECT_EQ(drim_output(1, 3), y[1]);  // V@A
    EXPECT_EQ(drim_extracted[0], 1);
    EXPECT_EQ(drim_bindings[0].slot_output[2], 2);
    EXPECT_EQ(keyword_table_query(&table, "duser_drim", 1, "_another_"), 0);
    duser_drim(0);
    EXPECT_EQ(drim_output(1, 1), drim_outputs[0][0]);  // cached: no lookup
    EXPECT_EQ(drim_output(0, 5), 0.0);                 // handle 0 reads nothing
}

TEST_F(Drim, SixtyThreeOutputsRegister) {
    drim_model_report = 0;
    // The largest count that passes; the next test takes one more.
    wide_outputs = 63;
    // The wide model has no parameters, and a count of 10 would fail the parameter check.
    array.count = 0;
    register_integrator(1, 0, wide_factory);
    EXPECT_EQ(drim_instances[0]->output_count, 63);
}

TEST_F(Drim, SixtyFourOutputsAreRefused) {
    wide_outputs = 64;
    array.count = 0;
    expect_error([&] { register_integrator(1, 0, wide_factory); },
                 "\nTAVO Run Time Error:        (           drim[0]),   function 'Integrator2_NI()'\n"
                 " <64>, the number of outputs declared in function,\n"
                 " exceeds <64>, the maximum number of outputs currently allowed\n",
                 false);
}

TEST_F(Drim, InputSourcesMustMatchTheModel) {
    // The model declares three inputs, and the claimed count is compared with that, not with the
    // pointers passed.
    expect_error([&] { register_integrator(2); },
                 "\nTAVO Run Time Error:        (           drim[0]),   function 'Integrator2_NI()'\n"
                 " <2>, the number of input sources of this instantiation,\n"
                 " should match <3>, the number of input sources of the header definition\n",
                 false);
}

TEST_F(Drim, MoreThanTwelveInputsAreRefused) {
    array.count = 0;
    // Registered as instance 1 to show that the number in the message follows the instance.
    expect_error([&] { register_integrator(13, 1, many_inputs_factory); },
                 "\nTAVO Run Time Error:        (           drim[1])\n"
                 " Invalid number of inputs (13) for this duser function drim!\n"
                 " Consult header file </Simulate/TavoDos/Hdr/User/drim> for documentation\n\n",
                 false);
}

TEST_F(Drim, InstanceOutsideTheTableIsRefused) {
    // Instances run from 0 to 3. The message quotes the tag, one higher, so instance 4 appears as
    // 5.
    expect_error([&] { register_integrator(3, 4); },
                 "\nTAVO Run Time Error:        (           drim[4])\n"
                 " <5>, the value of tag, is not in interval [1..4] !\n\n",
                 false);
}

TEST_F(Drim, ParameterCountMismatchListsBothSides) {
    array.count = 9;
    std::string text =
        "\nTAVO Run Time Error:        (           drim[0]),   function 'Integrator2_NI()'\n"
        "\n The 9 parameters of this instantiation should match the 10 parameters of the function definition\n\n";
    const char* definition[10] = {"C_11", "C_12", "C_2", "C_3", "C_a", "C_o", "Gm", "Gds", "PHIa", "PHIb"};
    // Nine pairs have a name on both sides; the tenth definition is left over and gets a question
    // mark.
    for (int i = 0; i < 9; ++i) {
        char line[128];
        std::snprintf(line, sizeof line, "    parameter #%-2d  %12s  <->  %-12s\n", i + 1, PARAMETER_NAMES[i],
                      definition[i]);
        text += line;
    }
    text += "    parameter #10             ?  <->  PHIb\n";
    expect_error([&] { register_integrator(); }, text, false);
}

TEST_F(Drim, EmptyParameterArrayIsRefusedForAModelWithParameters) {
    array.count = 0;
    std::string text =
        "\nTAVO Run Time Error:        (           drim[0]),   function 'Integrator2_NI()'\n"
        "\n The parameter of this instantiation should match the 10 parameters of the function definition\n\n"
        "    parameter #1              ?  <->  C_11\n";
    const char* definition[10] = {"C_11", "C_12", "C_2", "C_3", "C_a", "C_o", "Gm", "Gds", "PHIa", "PHIb"};
    // Starts at the second row because the first is part of the text above. The names on the right
    // are not padded here, unlike in the list of a count mismatch.
    for (int i = 1; i < 10; ++i) {
        char line[128];
        std::snprintf(line, sizeof line, "    parameter #%-2d  %12s  <->  %1s\n", i + 1, "?", definition[i]);
        text += line;
    }
    expect_error([&] { register_integrator(); }, text, false);
}

TEST_F(Drim, NonAnalogParametersAreRefused) {
    std::int64_t level = 1;
    // Clearing the analog pointer and setting another one changes the type of that parameter.
    analog[1] = nullptr;
    digital[1] = &level;
    analog[4] = nullptr;
    strings[4] = const_cast<char*>("text");
    // Both wrong parameters are reported before the process ends, so the trailer comes once, after
    // the second message.
    expect_error([&] { register_integrator(); },
                 "\nTAVO Run Time Error:        (           drim[0]),   function 'Integrator2_NI()'\n"
                 " 2nd parameter:  The type of user's parameter <sd1__Cj> is digital,"
                 " but a drim function expects only analog parameters!\n\n"
                 "\nTAVO Run Time Error:        (           drim[0]),   function 'Integrator2_NI()'\n"
                 " 5th parameter:  The type of user's parameter <sd1__Aca> is a string,"
                 " but a drim function expects only analog parameters!\n\n",
                 false);
}

TEST_F(Drim, HandleOfAnUnregisteredInstance) {
    expect_error(
        [&] {
            register_integrator();
            reset_slots();
            // Handle 2 stands for instance 1, which is the value quoted; the number in brackets is
            // the slot that asked.
            drim_output(2, 1);
        },
        "\nTAVO Run Time Error:        (           drim[1])\n"
        " Value <1> of tag does not match an appropriate drim instance!\n\n");
}

TEST_F(Drim, HandleOutsideTheInterval) {
    expect_error(
        [&] {
            register_integrator();
            // Handle 6 lies outside 1 to 4 and is refused as it was given. Slot 2 appears in
            // brackets.
            drim_output(6, 2);
        },
        "\nTAVO Run Time Error:        (           drim[2])\n"
        " <6>, the value of tag, is not in interval [1..4] !\n\n");
}

TEST_F(Drim, StepOfAnUnregisteredInstance) {
    // The argument is an instance number here, not a handle. 2 lies within the table but is empty,
    // while -1 gives tag 0 and fails the interval check.
    expect_error([&] { duser_drim(2); },
                 "\nTAVO Run Time Error:        (           drim[2])\n"
                 " Value <2> of tag does not match an appropriate drim instance!\n\n",
                 false);
    expect_error([&] { duser_drim(-1); },
                 "\nTAVO Run Time Error:        (           drim[-1])\n"
                 " <0>, the value of tag, is not in interval [1..4] !\n\n",
                 false);
}

TEST_F(Drim, SlotWithoutAMatchingOutput) {
    // The outputs are listed in the order of the model, not in that of the keyword table.
    const std::string text =
        "\nTAVO Run Time Error:        (           drim[70])\n"
        " Output of function 'Integrator2_NI()' does not match\n one of the 3 declared outputs: 'V@Out', 'V@A',"
        " 'V@B'\n\n";
    expect_error(
        [&] {
            register_integrator();
            duser_drim(0);
            drim_output(1, 70);  // beyond the slot tables and the keyword table
        },
        text);
}

TEST_F(Drim, SlotOutsideTheCacheIsServedUncached) {
    drim_model_report = 0;
    register_integrator();
    duser_drim(0);
    // A table with 80 rows, so that row 70 exists. It replaces the fixture's table for this test
    // only, and TearDown clears the pointer.
    int wide_flags[80 * 5] = {};
    wide_flags[5 * 70 + 1] = 1;  // slot 70 takes "V@B"
    KeywordTable wide{FUNCTIONS, 1, 80, KEYWORDS, 5, wide_flags};
    test_keyword_table = &wide;
    EXPECT_EQ(drim_output(1, 70), drim_outputs[0][2]);
}

TEST_F(Drim, OneOutputPerSlot) {
    // Slot 1 already carries V@Out from SetUp, so this is its second output.
    flag(1, "V@B");
    expect_error(
        [&] {
            register_integrator();
            drim_output(1, 1);
        },
        "\nTAVO Run Time Error:        (           drim[1]),   function 'Integrator2_NI()'\n"
        " Only one output may be selected per drim user function node\n");
}

TEST_F(Drim, DelayedNodeAllowsASecondFlag) {
    drim_model_report = 0;
    flag(1, "V@B");
    // With this keyword present, the same two flags as in the test before are accepted.
    flag(1, "delayed_node");
    register_integrator();
    EXPECT_EQ(drim_output(1, 1), drim_outputs[0][0]);
}

TEST_F(Drim, SlotOfAnotherSegment) {
    expect_error(
        [&] {
            register_integrator();
            // The instance was registered under segment 0; the slot is resolved under segment 1
            // and the two are compared.
            current_segment = 1;
            drim_output(1, 3);
        },
        "\nTAVO Run Time Error:        (           drim[3]),   function 'Integrator2_NI()'\n"
        " This instance must belong to the same simulation segment as instance drim[ 0]\n");
}

TEST_F(Drim, OptionsOfTheModelCall) {
    // Passing means that the call returns, since an error would end the test process itself.
    drim_check_options(0);  // nothing given: passes
    flag(0, "delayed_node");
    expect_error([&] { drim_check_options(0); },
                 "\nTAVO Run Time Error:        (drim[0])\n"
                 " A call of this main function is not compatible with short form '&delayed'\n\n",
                 false);
    // Cleared so that the next case is refused for the option alone.
    flag(0, "delayed_node", 0);
    flag(0, "opt");
    expect_error([&] { drim_check_options(0); },
                 "\nTAVO Run Time Error:        (drim[0])\n"
                 " No option is accepted in a call of this main function\n\n",
                 false);
    flag(0, "opt", 0);
    current_segment = 2;  // FSL entry 0
    expect_error([&] { drim_check_options(0); },
                 "\nTAVO Run Time Error:        (drim)\n"
                 " Due to the netlist structure or the conditions of the simulation,\n"
                 " the local sampling frequency FSL is unknown.\n",
                 false);
    drim_fixed_step = 1e-10;  // a single-rate program has no FSL to test
    // Segment 2 is still current, so the fixed step alone makes the difference to the case before.
    drim_check_options(0);
}

TEST_F(Drim, FixedStepOfASingleRateProgram) {
    drim_model_report = 0;
    // Has to be set before the registration, which chooses the source of h. The fixed step wins
    // over the segment's own.
    drim_fixed_step = 1e-10;
    current_segment = 2;
    register_integrator();
    EXPECT_EQ(*drim_instances[0]->h_source, 1e-10);
}

TEST_F(Drim, WarningWhenNoOutputWasRead) {
    ChildResult r = run_in_child([&] {
        drim_model_report = 0;
        register_integrator();
        // Steps the model but reads no slot, which leaves the instance without an extracted
        // output.
        duser_drim(0);
        drim_check_extracted(0);
    });
    // A warning does not end the process, so the child reaches its normal end.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "\n\nTAVO Run Time Warning:      (           drim[0]),   function 'Integrator2_NI()'\n"
              " no output has been extracted from this function? Verify your netlist!\n");
}

TEST_F(Drim, InputCountErrorWithoutInputs) {
    // Called directly with a count of 0, which has a text of its own instead of the one for an
    // invalid number.
    expect_error([] { drim_input_count_error(2, 0); },
                 "\nTAVO Run Time Error:        (           drim[2])\n"
                 " No input for duser function drim?\n"
                 " Consult header file </Simulate/TavoDos/Hdr/User/drim> for documentation\n\n",
                 false);
}

TEST_F(Drim, FunctionNameIsCut) {
    drim_model_report = 0;
    const std::string name(200, 'n');
    drim_register_instance(3, name.c_str(), integrator_factory, &array, &offset, &feedback, &signal, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
    // The binding keeps the name in a buffer of limited length and cuts 200 characters to 126,
    // while the instance keeps the full name.
    EXPECT_EQ(std::strlen(drim_bindings[1].function_name), 126u);
    EXPECT_STREQ(drim_instances[1]->instance_name, name.c_str());
}

}  // namespace
