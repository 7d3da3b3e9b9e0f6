// Pointer arrays: the generic manager's commands, ganging's reorder and its error reports.
#include "Resource/ganging.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "support/capture.h"

namespace {

// The ending that follows each report in these tests; a report lacking it, or with text after it,
// fails the exact comparison.
const std::string trailer = "\n\n ****  ERROR detected \n\n";
const std::string title_drim0 = "\nTAVO Run Time Error:        (           drim[0]),   function 'Model_NI'\n";

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer by defining this macro.
constexpr bool address_sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang answers through __has_feature instead. The question stands in an #if of its own because a
// preprocessor without __has_feature could not parse it, even behind a defined() test on the same
// line.
constexpr bool address_sanitizer = true;
#else
constexpr bool address_sanitizer = false;
#endif
#else
constexpr bool address_sanitizer = false;
#endif

// An array made by the generic manager, released whatever the test did.
class ManagedArray : public ::testing::Test {
protected:
    // Value-initialised, so the name starts empty and the tables null, which is the state of an
    // array never created.
    PointerArray array{};
    // TearDown runs even after a failed ASSERT. A test that has already sent FREE gets a second
    // release here, which finds an empty name and nothing to free.
    void TearDown() override { pointer_array_release(&array); }
};

TEST_F(ManagedArray, AllocateCreatesNullTablesAndKeepsTheName) {
    // The manager gives back the command it was sent, also when the command has no effect, as the
    // tests further down check.
    EXPECT_EQ(pointer_array_manager(ALLOCATE, &array, 3, "sd1__sdparm"), ALLOCATE);
    EXPECT_STREQ(array.name, "sd1__sdparm");
    EXPECT_EQ(array.count, 3u);
    // These are ASSERTs because the loop below reads through the tables and a null one would crash
    // the whole test program.
    ASSERT_NE(array.digital, nullptr);
    ASSERT_NE(array.analog, nullptr);
    ASSERT_NE(array.strings, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(array.digital[i], nullptr);
        EXPECT_EQ(array.analog[i], nullptr);
        EXPECT_EQ(array.strings[i], nullptr);
    }
}

TEST_F(ManagedArray, AllocateCutsTheNameTo126Characters) {
    std::string name(200, 'n');
    // The two marks sit on either side of the cut: index 125 is the last character kept and index
    // 126 the first dropped. A cut one place early would lose the x, one place late would show the
    // y.
    name[125] = 'x';
    name[126] = 'y';
    pointer_array_manager(ALLOCATE, &array, 1, name.c_str());
    EXPECT_EQ(std::string(array.name), std::string(125, 'n') + "x");
}

// The tables of an empty array still have the entry 0 that creation and
// RESET clear (under the address sanitizer an access past them would fail).
TEST_F(ManagedArray, ZeroCountStillHasEntryZero) {
    pointer_array_manager(ALLOCATE, &array, 0, "empty");
    EXPECT_STREQ(array.name, "empty");
    EXPECT_EQ(array.count, 0u);
    ASSERT_NE(array.digital, nullptr);
    ASSERT_NE(array.analog, nullptr);
    ASSERT_NE(array.strings, nullptr);
    EXPECT_EQ(array.analog[0], nullptr);
    double v = 1.0;
    // Entry 0 is filled first, so that the null seen after RESET comes from RESET and not from the
    // creation.
    array.analog[0] = &v;
    EXPECT_EQ(pointer_array_manager(RESET, &array, 0, nullptr), RESET);
    EXPECT_EQ(array.analog[0], nullptr);
    // The count and name arguments are of no use to FREE, which goes by the array itself.
    pointer_array_manager(FREE, &array, 0, nullptr);
    EXPECT_EQ(array.analog, nullptr);
}

// RESET works on entry 0 of the three tables, whatever the count. Entry 1, the name and the count
// must survive it, so a caller cannot use it to clear a longer array.
TEST_F(ManagedArray, ResetClearsEntryZeroOnly) {
    pointer_array_manager(ALLOCATE, &array, 2, "a");
    std::int64_t d0 = 1, d1 = 2;
    double a0 = 1.0, a1 = 2.0;
    char s0[] = "s0", s1[] = "s1";
    // The entries point at locals of this test. Releasing the array must therefore free the tables
    // alone and leave alone what their entries point to.
    array.digital[0] = &d0;
    array.digital[1] = &d1;
    array.analog[0] = &a0;
    array.analog[1] = &a1;
    array.strings[0] = s0;
    array.strings[1] = s1;
    pointer_array_manager(RESET, &array, 0, nullptr);
    EXPECT_EQ(array.digital[0], nullptr);
    EXPECT_EQ(array.analog[0], nullptr);
    EXPECT_EQ(array.strings[0], nullptr);
    EXPECT_EQ(array.digital[1], &d1);
    EXPECT_EQ(array.analog[1], &a1);
    EXPECT_EQ(array.strings[1], s1);
    EXPECT_STREQ(array.name, "a");
    EXPECT_EQ(array.count, 2u);
}

TEST_F(ManagedArray, FreeEmptiesTheNameAndNullsTheTables) {
    pointer_array_manager(ALLOCATE, &array, 4, "a");
    EXPECT_EQ(pointer_array_manager(FREE, &array, 0, nullptr), FREE);
    // The empty name is the mark of an array that is not created, so FREE has to clear it along
    // with the tables.
    EXPECT_EQ(array.name[0], 0);
    EXPECT_EQ(array.digital, nullptr);
    EXPECT_EQ(array.analog, nullptr);
    EXPECT_EQ(array.strings, nullptr);
    // A second FREE finds nothing to free.
    pointer_array_manager(FREE, &array, 0, nullptr);
    EXPECT_EQ(array.analog, nullptr);
}

// An array never created keeps whatever its tables hold: RESET and FREE do
// nothing, and neither do the commands the manager does not serve.
TEST(PointerArrayManager, CommandsOnAnArrayNeverCreatedDoNothing) {
    std::int64_t d = 1;
    double a = 1.0;
    char s[] = "s";
    // The tables live on the stack and the name stays empty. If FREE went by non-null tables
    // instead of the name, it would hand stack memory to the allocator.
    std::int64_t* digital[1] = {&d};
    double* analog[1] = {&a};
    char* strings[1] = {s};
    PointerArray array{};
    array.digital = digital;
    array.analog = analog;
    array.strings = strings;
    array.count = 1;
    // The casts give the list one element type, as it mixes enumerators with plain numbers.
    // ALLOCATE is absent because it is the command that would create the array.
    for (int command : {int(RESET), int(FREE), int(QUERY), int(DEBUG), int(DELETE), int(CREATE), 0, 99}) {
        // The count 7 and the name "other" differ from what the array holds, so a command that
        // wrongly took its arguments would show in the checks below.
        EXPECT_EQ(pointer_array_manager(command, &array, 7, "other"), command);
        EXPECT_EQ(array.name[0], 0) << command;
        EXPECT_EQ(array.count, 1u) << command;
        EXPECT_EQ(array.digital, digital) << command;
        EXPECT_EQ(digital[0], &d) << command;
        EXPECT_EQ(analog[0], &a) << command;
        EXPECT_EQ(strings[0], s) << command;
    }
    // The release must follow the same rule as FREE and leave the borrowed tables in place.
    pointer_array_release(&array);
    EXPECT_EQ(array.analog, analog);
}

TEST(PointerArrayManager, CommandsWithoutEffectLeaveACreatedArrayAlone) {
    PointerArray array{};
    pointer_array_manager(ALLOCATE, &array, 2, "kept");
    double a = 1.0;
    array.analog[0] = &a;
    // The address of the table is kept as well as its entry: a command that built a new table with
    // equal contents would still be noticed.
    double** analog = array.analog;
    for (ResourceCommand command : {QUERY, DEBUG, DELETE, CREATE, CLOSE}) {
        // Here too the arguments 9 and "other" differ from the array's own 2 and "kept", so any
        // use of them shows.
        EXPECT_EQ(pointer_array_manager(command, &array, 9, "other"), command);
        EXPECT_STREQ(array.name, "kept");
        EXPECT_EQ(array.count, 2u);
        EXPECT_EQ(array.analog, analog);
        EXPECT_EQ(array.analog[0], &a);
    }
    // This test has no fixture to clean up after it, so it releases the array itself.
    pointer_array_release(&array);
}

TEST(PointerArrayManager, AllocationFailureReportsNameAndFullCount) {
    // The child relies on the allocation returning failure to the manager, which then writes the
    // report; the sanitizer's own report would replace it.
    if (address_sanitizer) GTEST_SKIP() << "the address sanitizer ends a failed allocation itself";
    ChildResult r = run_in_child([] {
        // No address space for the 32 GiB of a table of 2^32 - 1 pointers.
        struct rlimit limit = {rlim_t(2) << 30, rlim_t(2) << 30};
        // The limit of 2 GiB is set inside the child, so it ends with that process and the other
        // tests keep their full address space.
        setrlimit(RLIMIT_AS, &limit);
        static PointerArray array{};
        // The largest 32-bit count also checks how the report prints it: as 4294967295, where a
        // signed conversion would give -1.
        pointer_array_manager(ALLOCATE, &array, 0xFFFFFFFFu, "big__parm");
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "\nTAVO Run Time Error:        (array of pointers)\n"
                     " Dynamic memory allocation error for <big__parm[4294967295]>\n" +
                         trailer);
}

// A ganged array over caller-owned tables: entry i of every table is
// recognisable as coming from position i.
struct GangedArray {
    std::vector<std::string> formal_text;
    std::vector<const char*> names, formals;
    std::vector<std::int64_t> digital_values;
    std::vector<double> analog_values;
    std::vector<std::string> string_values;
    std::vector<std::int64_t*> digital;
    std::vector<double*> analog;
    std::vector<char*> strings;
    std::vector<std::string> name_text;
    // The array points into the vectors of the same object. A copy of the whole struct would still
    // point into the original, so each test builds its own and uses it in place.
    PointerArray array{};

    explicit GangedArray(const std::vector<std::string>& formal_names, int ganging = 1)
        : formal_text(formal_names) {
        std::size_t n = formal_text.size();
        digital_values.resize(n);
        analog_values.resize(n);
        // This loop fills the strings completely before any address is taken. A vector that grows
        // moves its strings, and a short string keeps its text inside itself, so pointers taken
        // during the growth would dangle.
        for (std::size_t i = 0; i < n; ++i) {
            name_text.push_back("x__p" + std::to_string(i));
            string_values.push_back("s" + std::to_string(i));
            digital_values[i] = static_cast<std::int64_t>(i);
            analog_values[i] = static_cast<double>(i);
        }
        for (std::size_t i = 0; i < n; ++i) {
            names.push_back(name_text[i].c_str());
            formals.push_back(formal_text[i].c_str());
            digital.push_back(&digital_values[i]);
            analog.push_back(&analog_values[i]);
            // The address of the first character gives the writable pointer that the table wants,
            // where c_str() would give a const one.
            strings.push_back(&string_values[i][0]);
        }
        std::strcpy(array.name, "x__parm");
        array.names = names.data();
        array.formal_names = formals.data();
        array.digital = digital.data();
        array.analog = analog.data();
        array.strings = strings.data();
        // With 1 the array is subject to reordering; a test passes 0 to have it taken as it is.
        array.ganging = ganging;
        array.count = static_cast<std::uint32_t>(n);
    }

    // Entry k holds, in all five tables, the former entry from.
    void expect_entry_from(std::size_t k, std::size_t from) const {
        // Names are compared by text and the three value tables by address: the reorder has to
        // move the pointers themselves, and equal values elsewhere would not do.
        EXPECT_STREQ(array.names[k], name_text[from].c_str()) << k;
        EXPECT_STREQ(array.formal_names[k], formal_text[from].c_str()) << k;
        EXPECT_EQ(array.digital[k], &digital_values[from]) << k;
        EXPECT_EQ(array.analog[k], &analog_values[from]) << k;
        EXPECT_EQ(array.strings[k], &string_values[from][0]) << k;
    }
};

// An order of names as the instantiation lists them, the order the definition wants, and the
// positions the entries must then come from.
struct ReorderCase {
    const char* label;
    std::vector<std::string> formal;
    std::vector<std::string> definition;
    std::vector<std::size_t> from;  // entry k comes from former entry from[k]
};

// Googletest finds this by its name and prints the label for a case, instead of the raw bytes of
// the struct.
void PrintTo(const ReorderCase& c, std::ostream* os) { *os << c.label; }

class GangingReorder : public ::testing::TestWithParam<ReorderCase> {};

TEST_P(GangingReorder, AllFiveTablesMoveTogether) {
    const ReorderCase& c = GetParam();
    GangedArray g(c.formal);
    std::vector<const char*> definition;
    for (const std::string& d : c.definition) definition.push_back(d.c_str());
    // A copy of the pointers, compared at the end: the caller's definition list must come back in
    // its own order, even if the matching works on sorted names.
    std::vector<const char*> definition_before = definition;
    rearrange_ganging_parameters("drim", "Model_NI", static_cast<std::int64_t>(definition.size()),
                                 definition.data(), &g.array, 0);
    // The loop below indexes the array up to the size of from, so a differing count has to stop
    // the test here.
    ASSERT_EQ(g.array.count, c.from.size());
    for (std::size_t k = 0; k < c.from.size(); ++k) g.expect_entry_from(k, c.from[k]);
    EXPECT_EQ(definition, definition_before);
}

// To read a row, look up each definition name in the instantiation. For Rotation, a is at 1, b at
// 2 and c at 0 of {c, a, b}, which gives {1, 2, 0}. For Quenby, PHIa and PHIb come from 7 and 8
// and RDS from 6, while the first six stay. The empty row checks that a count of 0 passes without
// a report.
INSTANTIATE_TEST_SUITE_P(
    Cases, GangingReorder,
    ::testing::Values(
        ReorderCase{"Swap", {"b", "a"}, {"a", "b"}, {1, 0}},
        ReorderCase{"InOrder", {"a", "b", "c"}, {"a", "b", "c"}, {0, 1, 2}},
        ReorderCase{"Rotation", {"c", "a", "b"}, {"a", "b", "c"}, {1, 2, 0}},
        // Quenby's int__parm: the model lists PHIa and PHIb before RDS.
        ReorderCase{"Quenby",
                    {"C0", "C1", "C2", "Cload", "EA", "Offs", "RDS", "PHIa", "PHIb"},
                    {"C0", "C1", "C2", "Cload", "EA", "Offs", "PHIa", "PHIb", "RDS"},
                    {0, 1, 2, 3, 4, 5, 7, 8, 6}},
        // Equal names: the later instantiation position serves them all.
        ReorderCase{"LaterEqualNameWins", {"x", "x"}, {"x", "x"}, {1, 1}},
        ReorderCase{"Empty", {}, {}, {}}),
    [](const ::testing::TestParamInfo<ReorderCase>& info) { return std::string(info.param.label); });

TEST(Ganging, Reorders100Parameters) {
    std::vector<std::string> formal, definition;
    for (int i = 0; i < 100; ++i) {
        // Position i holds the name p(99 - i), the exact reverse of the definition, so definition
        // name pk is found at 99 - k. The size of 100 is the largest one accepted; the cases below
        // show that 101 ends the run.
        formal.push_back("p" + std::to_string(99 - i));
        definition.push_back("p" + std::to_string(i));
    }
    GangedArray g(formal);
    std::vector<const char*> def;
    for (const std::string& d : definition) def.push_back(d.c_str());
    rearrange_ganging_parameters("drim", "Model_NI", 100, def.data(), &g.array, 0);
    for (std::size_t k = 0; k < 100; ++k) g.expect_entry_from(k, 99 - k);
}

// Without ganging the array is taken as it comes, whatever its names and count.
TEST(Ganging, ZeroGangingLeavesTheArrayAlone) {
    // With ganging on, this array would be refused twice over: it has 3 names against 2 expected,
    // and zz is not in the definition.
    GangedArray g({"b", "zz", "a"}, 0);
    const char* definition[] = {"a", "b"};
    rearrange_ganging_parameters("drim", "Model_NI", 2, definition, &g.array, 0);
    for (std::size_t k = 0; k < 3; ++k) g.expect_entry_from(k, k);
    EXPECT_STREQ(definition[0], "a");
    EXPECT_STREQ(definition[1], "b");
}

// A call that must end the run, with the complete text it leaves on stderr. The instance number is
// the one shown in brackets after drim in the title.
struct ErrorCase {
    const char* label;
    std::vector<std::string> formal;
    std::vector<std::string> definition;
    std::int64_t expected;  // -1: the definition's size
    int instance;
    std::string err;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.label; }

class GangingError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(GangingError, EndsTheRunWithItsReport) {
    const ErrorCase& c = GetParam();
    // The array is built inside the child, since the call is expected to end that process and not
    // to return.
    ChildResult r = run_in_child([&] {
        GangedArray g(c.formal);
        std::vector<const char*> definition;
        for (const std::string& d : c.definition) definition.push_back(d.c_str());
        // Most rows let the expected count equal the size of the definition, so that they pass the
        // count test and reach the check they are meant for.
        std::int64_t expected = c.expected >= 0 ? c.expected : static_cast<std::int64_t>(definition.size());
        rearrange_ganging_parameters("drim", "Model_NI", expected, definition.data(), &g.array, c.instance);
        // Should the call return, this line lands in stderr and the child ends with another
        // status, so both comparisons fail.
        std::fputs("returned\n", stderr);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
}

// Gives the names p0 to p(n - 1). Used for both lists of a row, it makes the names agree, so only
// their number can be at fault.
std::vector<std::string> numbered(int n) {
    std::vector<std::string> list;
    for (int i = 0; i < n; ++i) list.push_back("p" + std::to_string(i));
    return list;
}

// The lists in the reports are sorted by character code, capitals before small letters, which puts
// B and Cx before alpha. The width is that of the longest name in either list: alpha has 5
// characters, so B gets 4 blanks more and Cx gets 3. In ExtraInstantiationName both a's are served
// by the entry at position 1, and it is the unused z that ends the run.
INSTANTIATE_TEST_SUITE_P(
    Cases, GangingError,
    ::testing::Values(
        ErrorCase{"CountMismatch", {"a", "b", "c"}, {"a", "b", "c"}, 4, 0,
                  title_drim0 + " the number of parameters <3> of the instantiation does not\n"
                                " match the expected number of parameters <4> of the definition\n" +
                      trailer},
        // The count test comes first, even for a count above the limit.
        ErrorCase{"CountMismatchAboveLimit", numbered(200), numbered(200), 100, 0,
                  title_drim0 + " the number of parameters <200> of the instantiation does not\n"
                                " match the expected number of parameters <100> of the definition\n" +
                      trailer},
        ErrorCase{"TooMany101", numbered(101), numbered(101), -1, 0,
                  title_drim0 + " too many parameters (101), currently limited to 100\n" + trailer},
        ErrorCase{"TooMany128", numbered(128), numbered(128), -1, 0,
                  title_drim0 + " too many parameters (128), currently limited to 100\n" + trailer},
        // Both lists sorted, every name right-aligned to the longest of both.
        ErrorCase{"NameMissing", {"Cx", "alpha", "B"}, {"alpha", "Cx", "Bb"}, -1, 2,
                  "\nTAVO Run Time Error:        (           drim[2]),   function 'Model_NI'\n"
                  " the list of parameters of the instantiation:    {     B,    Cx, alpha }\n"
                  " does not match the definition of the circuit:   {    Bb,    Cx, alpha }\n" +
                      trailer},
        // Every definition name is served, but one instantiation name serves none.
        ErrorCase{"ExtraInstantiationName", {"z", "a"}, {"a", "a"}, -1, 0,
                  title_drim0 + " the list of parameters of the instantiation:    { a, z }\n"
                                " does not match the definition of the circuit:   { a, a }\n" +
                      trailer},
        ErrorCase{"CaseSensitive", {"PHIa"}, {"phia"}, -1, 0,
                  title_drim0 + " the list of parameters of the instantiation:    { PHIa }\n"
                                " does not match the definition of the circuit:   { phia }\n" +
                      trailer}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.label); });

}  // namespace
