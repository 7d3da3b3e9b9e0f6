// The DEBUG listing of a generated pointer-array manager, against exact texts.
#include "Resource/pointer_array_debug.h"

#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "Resource/exit.h"
#include "Resource/simulator.h"
#include "support/capture.h"

namespace {

// Compares the listing of pointer_array_debug with exact texts. A helper sets the run phase and
// the loop index in a child, makes the call and returns what went to stderr. The fixture builds an
// array of ten analog parameters for the phase tests, and two free tests build smaller arrays for
// name padding, mixed kinds and null slots. The listing depends on the global phase as well as on
// the array, so both have to be set before a call.
const char* sd1_names[] = {"sd1__Ci",  "sd1__Cj",  "sd1__Cs",   "sd1__Cc",   "sd1__Aca",
                           "sd1__Aco", "sd1__Agm", "sd1__Agds", "sd1__Phi1", "sd1__Phi2"};
// None of these texts appears in the expected listing, whose labels come from sd1_names; the
// smaller arrays below leave the field unset.
const char* sd1_formals[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
double sd1_values[] = {1e-12, 2e-12, 5e-13, 1.5e-12, 1e-13, 2e-13, 1e-3, 1e-6, 1000.0, 1e9};
// The empty braces set all ten kinds to zero, and the listing shows them as analog, so the analog
// kind has to keep the value zero.
const PointerKind all_analog[10] = {};

std::string debug_of(PointerArray* array, const PointerKind* kinds, int phase, long double index) {
    ChildResult r = run_in_child([&] {
        // The function takes neither the phase nor the index as an argument; it reads them from
        // these globals.
        run_phase = phase;
        simulator_index = index;
        pointer_array_debug(array, kinds);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    return r.err;
}

class Sd1Array : public ::testing::Test {
protected:
    PointerArray array{};
    double* analog[10];
    void SetUp() override {
        std::strcpy(array.name, "sd1__sdparm");
        array.count = 10;
        array.names = sd1_names;
        array.formal_names = sd1_formals;
        // The slots point into sd1_values and hold no copies, so a later change of a value shows
        // in the next listing.
        for (int i = 0; i < 10; ++i) analog[i] = &sd1_values[i];
        array.analog = analog;
    }
};

// Names are padded to the longest, "sd1__Agds" with nine characters, and exponents have three
// digits on every platform: 1e-12 reads 1.000000e-012.
const std::string sd1_listing =
    "\nTAVO Debug Information:     (array of pointers: sd1__sdparm[10])\n"
    "  simulation loop # 1234\n"
    "  ( analog)    sd1__Ci   =  1.000000e-012\n"
    "  ( analog)    sd1__Cj   =  2.000000e-012\n"
    "  ( analog)    sd1__Cs   =  5.000000e-013\n"
    "  ( analog)    sd1__Cc   =  1.500000e-012\n"
    "  ( analog)    sd1__Aca  =  1.000000e-013\n"
    "  ( analog)    sd1__Aco  =  2.000000e-013\n"
    "  ( analog)    sd1__Agm  =  1.000000e-003\n"
    "  ( analog)    sd1__Agds =  1.000000e-006\n"
    "  ( analog)    sd1__Phi1 =  1.000000e+003\n"
    "  ( analog)    sd1__Phi2 =  1.000000e+009\n"
    "\n";

const std::string null_block =
    "\nTAVO Debug Information:     (array of pointers)\n"
    "  simulation loop # 1234\n"
    "  the pointers of all arrays are currently pointing to NULL\n";

TEST_F(Sd1Array, ListsEveryParameterInPhases4To6) {
    // The index 1234.75 is listed as 1234, so its fraction is dropped and not rounded up.
    for (int phase : {int(PHASE_INIT_2), int(PHASE_LOOP), int(PHASE_CLOSE)})
        EXPECT_EQ(debug_of(&array, all_analog, phase, 1234.75L), sd1_listing) << phase;
}

TEST_F(Sd1Array, ListingShowsTheCurrentValues) {
    ChildResult r = run_in_child([&] {
        run_phase = PHASE_LOOP;
        sd1_values[1] = -4.25;
        // A null table of kinds makes each parameter analog.
        pointer_array_debug(&array, nullptr);
    });
    EXPECT_NE(r.err.find("  ( analog)    sd1__Cj   = -4.250000e+000\n"), std::string::npos) << r.err;
}

TEST_F(Sd1Array, OtherPhasesPrintTheNullBlock) {
    // The array is fully set up here, so the phase alone selects the other text, which then names
    // no array.
    for (int phase : {0, 1, 2, 3, 7, 8, -1})
        EXPECT_EQ(debug_of(&array, all_analog, phase, 1234.0L), null_block) << phase;
}

TEST_F(Sd1Array, AnArrayNotCreatedPrintsTheNullBlock) {
    // An empty name and a null table stand for the state before creation, in a phase that would
    // otherwise list the array.
    array.name[0] = 0;
    array.analog = nullptr;
    EXPECT_EQ(debug_of(&array, all_analog, PHASE_LOOP, 1234.0L), null_block);
}

TEST(PointerArrayDebug, NamesPadToTheLongestOfTheArray) {
    // "int__Cload" has ten characters, so "int__C0" gets three blanks to line up with it.
    const char* names[] = {"int__C0", "int__Cload", "int__rsw2"};
    double values[] = {1.0, -2.0, 0.0};
    double* analog[] = {&values[0], &values[1], &values[2]};
    PointerArray array{};
    std::strcpy(array.name, "int__parm");
    array.count = 3;
    array.names = names;
    array.analog = analog;
    EXPECT_EQ(debug_of(&array, nullptr, PHASE_INIT_2, 0.0L),
              "\nTAVO Debug Information:     (array of pointers: int__parm[3])\n"
              "  simulation loop # 0\n"
              "  ( analog)    int__C0    =  1.000000e+000\n"
              "  ( analog)    int__Cload = -2.000000e+000\n"
              "  ( analog)    int__rsw2  =  0.000000e+000\n"
              "\n");
}

// Each parameter is read from the table of its kind; an empty slot prints
// NULL instead of being followed.
TEST(PointerArrayDebug, KindsAndEmptySlots) {
    const char* names[] = {"x__d", "x__s", "x__a", "x__none"};
    std::int64_t d = -42;
    char s[] = "text";
    double a = 0.5;
    // A parameter has the same index in all three tables, and its kind selects the one that is
    // read: x__s has index 1 and is found in strings[1].
    std::int64_t* digital[] = {&d, nullptr, nullptr, nullptr};
    char* strings[] = {nullptr, s, nullptr, nullptr};
    double* analog[] = {nullptr, nullptr, &a, nullptr};
    // x__none is analog and analog[3] is null, so its line must print NULL.
    PointerKind kinds[] = {POINTER_DIGITAL, POINTER_STRING, POINTER_ANALOG, POINTER_ANALOG};
    PointerArray array{};
    std::strcpy(array.name, "x__parm");
    array.count = 4;
    array.names = names;
    array.digital = digital;
    array.analog = analog;
    array.strings = strings;
    EXPECT_EQ(debug_of(&array, kinds, PHASE_CLOSE, 7.0L),
              "\nTAVO Debug Information:     (array of pointers: x__parm[4])\n"
              "  simulation loop # 7\n"
              "  (digital)    x__d    =            -42\n"
              "  ( string)    x__s    = text\n"
              "  ( analog)    x__a    =  5.000000e-001\n"
              "  ( analog)    x__none =           NULL\n"
              "\n");
    // The new kinds send x__s to digital[1] and x__a to strings[2], both null. NULL is set to the
    // right in a number column but follows the equals sign directly for a string.
    kinds[1] = POINTER_DIGITAL;
    kinds[2] = POINTER_STRING;
    std::string err = debug_of(&array, kinds, PHASE_CLOSE, 7.0L);
    EXPECT_NE(err.find("  (digital)    x__s    =           NULL\n"), std::string::npos) << err;
    EXPECT_NE(err.find("  ( string)    x__a    = NULL\n"), std::string::npos) << err;
}

}  // namespace
