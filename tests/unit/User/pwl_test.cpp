// The piece-wise-linear source: qualifiers, the reader on small data files with its errors, and the evaluation.
#include "User/pwl.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Resource/dm.h"
#include "Resource/exit.h"
#include "Resource/keyword.h"
#include "Resource/read.h"
#include "Resource/simulator.h"
#include "support/capture.h"
#include "support/temp_folder.h"
#include "support/test_program.h"

namespace {

// Ends the text of an error. The error tests compare stderr as a whole against title, message and
// this, so a change in any blank or newline of the layout shows up in them.
const std::string trailer = "\n\n ****  ERROR detected \n\n";
const std::string title0 = "\nTAVO Run Time Error:        (dpwl[0])\n";

// The option table of one test: duser_pwl, instances 0 to 3.
struct Options {
    // The table below refers to these arrays rather than to copies: tests set flags after
    // construction and expect the qualifier check to see them. The arrays therefore have to live
    // as long as the table is in use.
    const char* functions[1] = {"duser_pwl"};
    const char* keywords[6] = {"aperiodic", "asymmetric", "periodic", "symmetric", "delayed_node", "other"};
    // One row of six flags for each of the four instances: keyword k of instance i is at 6 * i +
    // k, so "periodic" (k = 2) of instance 2 is flag 14.
    int flags[24] = {};
    // Declared after the arrays because members are initialised in order of declaration and this
    // one is built from them.
    KeywordTable table{functions, 1, 4, keywords, 6, flags};
    Options(int instance, std::initializer_list<const char*> given) {
        // A name that is not among the six keywords sets nothing and raises no complaint, so a
        // misspelt qualifier in a test behaves as if it had not been given.
        for (const char* g : given)
            for (int k = 0; k < 6; ++k)
                if (std::strcmp(keywords[k], g) == 0) flags[6 * instance + k] = 1;
        // The global points into this object until the destructor clears it, so two Options must
        // not overlap: the end of one would take away the table of the other.
        test_keyword_table = &table;
    }
    ~Options() { test_keyword_table = nullptr; }
};

// The tables and qualifier flags are global and an error ends the process, so the tests run the
// source in a forked child and look at its output and status. Nothing a child reads or sets
// carries over to the next case. GoogleTest makes a new fixture, and with it a new folder, for
// each test.
class Pwl : public ::testing::Test {
public:
    const TempFolder folder;
    // Must stay below folder, from which it is initialised.
    const std::string dir = folder.path();
    // Mode "w" empties an existing file, so the cases of a loop can reuse one name. Inside the
    // fixture this name hides the POSIX write, which a test has to call as ::write.
    std::string write(const std::string& name, const std::string& text) {
        std::string path = dir + "/" + name;
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::fputs(text.c_str(), f);
        std::fclose(f);
        return path;
    }
    // Checks and reads the file in a child and gives what the body prints.
    ChildResult read_in_child(const std::string& text, std::initializer_list<const char*> given, int column,
                              const std::function<void()>& after = [] {}) {
        // Written by the parent before the child starts, so that the file is complete when the
        // child opens it.
        std::string path = write("data.in", text);
        return run_in_child([&] {
            Options options(0, given);
            // The check comes first because it sets the aperiodic and asymmetric choices of the
            // instance, and the reading depends on them: they decide on mirroring, on the period
            // and on the test of equal end values.
            pwl_check_qualifiers(column, 0);
            pwl_read_data_file(path.c_str(), column, 0);
            after();
        });
    }
    void expect_error(const std::string& text, int column, const std::string& message,
                      std::initializer_list<const char*> given = {"aperiodic", "asymmetric"}) {
        ChildResult r = read_in_child(text, given, column);
        // For a child ended by a signal, status holds the signal's number, so a status of 1 means
        // a normal exit only together with this.
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, 1) << text;
        EXPECT_EQ(r.err, title0 + message + trailer) << text;
    }
    std::string path() const { return dir + "/data.in"; }
};

// The table as "t:v" pairs, and count, allocated and period.
void print_table(int instance) {
    const PwlSources& s = pwl_sources;
    // Count and allocated differ when lines have a missing value: allocated follows the number of
    // data lines, count the points kept. The period is printed with 17 digits, which tell any two
    // doubles apart, while the points get the six digits of %g.
    std::printf("%d %d %.17g |", s.count[instance], s.allocated[instance], s.period[instance]);
    for (int k = 0; k < s.count[instance]; ++k) std::printf(" %g:%g", s.times[instance][k], s.values[instance][k]);
    std::printf("\n");
}

TEST_F(Pwl, QualifierDefaultsAndChoices) {
    const struct {
        std::vector<const char*> given;
        // The expected aperiodic and asymmetric choices, in that order; "1 1" is also what comes
        // out when no qualifier is given.
        const char* flags;
    } cases[] = {{{}, "1 1"},
                 {{"aperiodic", "asymmetric"}, "1 1"},
                 {{"periodic"}, "0 1"},
                 {{"symmetric"}, "1 0"},
                 {{"periodic", "symmetric"}, "0 0"},
                 {{"other", "delayed_node"}, "1 1"}};
    for (const auto& c : cases) {
        ChildResult r = run_in_child([&] {
            // Instance 2 rather than 0, so that a check reading the wrong row of flags would find
            // no qualifier and give the defaults. Its row starts at flag 12.
            Options options(2, {});
            for (const char* g : c.given)
                for (int k = 0; k < 6; ++k)
                    if (std::strcmp(options.keywords[k], g) == 0) options.flags[12 + k] = 1;
            pwl_check_qualifiers(1, 2);
            std::printf("%d %d", pwl_sources.aperiodic[2], pwl_sources.asymmetric[2]);
        });
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.flags);
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(Pwl, QualifierErrors) {
    const std::string invalid =
        " Invalid qualifier, waiting for '(periodic)'  or '(aperiodic)'\n"
        "                            and '(symmetric)' or '(asymmetric)'\n";
    // The column and instance errors come with their own messages; the other cases share one text,
    // whether two qualifiers contradict each other or a lone keyword is not a qualifier of this
    // source.
    const struct {
        std::vector<const char*> given;
        int column;
        int instance;
        std::string err;
    } cases[] = {
        {{}, 0, 0, title0 + " <0>, the column number, must be strictly positive\n"},
        {{}, -3, 1, "\nTAVO Run Time Error:        (dpwl[1])\n <-3>, the column number, must be strictly positive\n"},
        {{"symmetric", "asymmetric"}, 1, 0, title0 + invalid},
        {{"periodic", "aperiodic"}, 1, 0, title0 + invalid},
        {{"other"}, 1, 3, "\nTAVO Run Time Error:        (dpwl[3])\n" + invalid},
        {{}, 1, pwl_instance_capacity,
         "\nTAVO Run Time Error:        (dpwl[16])\n <16>, the instance number, must be between 0 and 15\n"},
        {{}, 1, -1, "\nTAVO Run Time Error:        (dpwl[-1])\n <-1>, the instance number, must be between 0 and 15\n"},
    };
    for (const auto& c : cases) {
        ChildResult r = run_in_child([&] {
            // An instance outside the table, such as 16 or -1, cannot select a row, so row 0
            // stands in for the construction.
            Options options(c.instance >= 0 && c.instance < 4 ? c.instance : 0, {});
            // The index below is not limited to the table. Cases with an instance outside 0 to 3
            // must therefore give no keywords, or the write would land outside flags.
            for (const char* g : c.given)
                for (int k = 0; k < 6; ++k)
                    if (std::strcmp(options.keywords[k], g) == 0) options.flags[6 * c.instance + k] = 1;
            pwl_check_qualifiers(c.column, c.instance);
        });
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err + trailer);
    }
}

TEST_F(Pwl, InstancesAboveThreeSkipTheLeftoverTest) {
    ChildResult r = run_in_child([] {
        Options options(0, {});
        // Instance 5 is below the capacity of 16 but has no row in the option table, which covers
        // four instances. The check must still accept it and set both defaults.
        pwl_check_qualifiers(1, 5);
        std::printf("%d %d", pwl_sources.aperiodic[5], pwl_sources.asymmetric[5]);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "1 1");
}

TEST_F(Pwl, ReadsCommentsColumnsAndMissingPoints) {
    const struct {
        std::string text;
        int column;
        // Count, allocated, period, then the points. For "0 1", "1 ?", "2 3" three lines are
        // allocated and two points kept, hence "2 3 0". Column 0 is the time, so column 2 of "0 9
        // 1" gives the value 1.
        const char* table;
    } cases[] = {
        {"# header\n\n0 1.5\n  // only a comment\n1e-6\t2.5 // tail\n2e-6 -1\n", 1, "3 3 0 | 0:1.5 1e-06:2.5 2e-06:-1\n"},
        {"0 9 1\n1 9 2 extra\n", 2, "2 2 0 | 0:1 1:2\n"},
        {"0 1\n1 ?\n2 3\n", 1, "2 3 0 | 0:1 2:3\n"},
        {"0 1\n1 -\n2 ,\n3 \"text\"\n4 3\n", 1, "2 5 0 | 0:1 4:3\n"},
        {"0 1", 1, "1 1 0 | 0:1\n"},
        {"0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 "
         "39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59 60 61 62 63 64 65 66 67 68 69 70 71 72 73 "
         "74 75 76 77 78 79 80 81 82 83 84 85 86 87 88 89 90 91 92 93 94 95 96 97 98 99 100 101 102 103 104 105 106 "
         "107 108 109 110 111 112 113 114 115 116 117 118 119 120 121 122 123 124 125 126 127 128 129 130\n"
         "1 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 "
         "39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59 60 61 62 63 64 65 66 67 68 69 70 71 72 73 "
         "74 75 76 77 78 79 80 81 82 83 84 85 86 87 88 89 90 91 92 93 94 95 96 97 98 99 100 101 102 103 104 105 106 "
         "107 108 109 110 111 112 113 114 115 116 117 118 119 120 121 122 123 124 125 126 127 128 129 -130\n",
         130, "2 2 0 | 0:130 1:-130\n"},
    };
    for (const auto& c : cases) {
        ChildResult r = read_in_child(c.text, {"aperiodic", "asymmetric"}, c.column, [] { print_table(0); });
        EXPECT_EQ(r.status, 0) << c.text;
        EXPECT_EQ(r.out, c.table) << c.text;
        EXPECT_EQ(r.err, "") << c.text;
    }
}

TEST_F(Pwl, ReaderErrors) {
    const std::string p = path();
    // The reader's messages count lines as they stand in the file, comments included, and "data #"
    // is the column number and not the row.
    const std::string monotonic = " Data in first column of file <" + p + "> should be strictly monotonic,";
    expect_error("# only comments\n\n   \n// and this\n", 1, " No data in file <" + p + ">\n");
    expect_error("", 1, " No data in file <" + p + ">\n");
    // A missing value is accepted on later lines but not on the first data line, where it is an
    // error without a line number.
    expect_error("0 ?\n1 2\n", 1, " Impossible to read the data #1 in file <" + p + ">\n");
    expect_error("0 1\n# c\n1 abc\n", 1,
                 " Impossible to read the data #1 in file <" + p + ">, stop at line #3:  < 1 abc >\n");
    // Strictly monotonic: an equal time is refused as well as a smaller one.
    expect_error("0 1\n0 2\n", 1, monotonic + " stop at line #2:  < 0 2 >\n");
    // A line without a value leaves no point, yet its time counts for the order: the 1 of "1 ?"
    // makes the following 1 a repetition.
    expect_error("0 1\n1 ?\n1 2\n", 1, monotonic + " stop at line #3:  < 1 2 >\n");
    expect_error("0 1\n2 3\n1 ?\n", 1, monotonic + " stop at line #3:  < 1 ? >\n");
    // A time that is not a number is reported as a break of the order, not as unreadable data. The
    // next case shows that this holds on the first line too.
    expect_error("0 1\nx 2\n", 1, monotonic + " stop at line #2:  < x 2 >\n");
    // The percent signs must come out as they stand in the file, which requires the line to be
    // printed as an argument and never as a format.
    expect_error("%s%n 1\n", 1, monotonic + " stop at line #1:  < %s%n 1 >\n");
    // Any comparison with nan is false, so the order has to be tested as "not greater than the
    // last time"; a test for "less or equal" would let this line through.
    expect_error("0 1\nnan 2\n", 1, monotonic + " stop at line #2:  < nan 2 >\n");
    // The tab of the file appears as a space in the echoed line.
    expect_error("0 1 2\n1\t2\n", 2,
                 " the column for data #2 in file <" + p + "> does not exist, stop at line #2:  < 1 2 >\n");
    expect_error("0 1 2\n1 2 abc\n", 2,
                 " Impossible to read the data #2 in file <" + p + ">, stop at line #2:  < 1 2 abc >\n");
    expect_error("0 1\n1 2\n", 1,
                 " File <" + p + ">, first and last values of periodic signal in column 1 must be equal\n",
                 {"periodic"});
}

TEST(PwlTablePoints, ACountThatTheTableCannotIndexGivesNone) {
    // The largest number of points the table can index. L lines give L points, or 2L - 1 when
    // mirrored, as the first point is shared: 2 lines give 3, and 2^30 lines give exactly 2^31 -
    // 1. One line more no longer fits and the result is 0.
    const std::int64_t most = INT32_MAX;
    const struct {
        std::int64_t lines;
        bool asymmetric;
        std::int64_t points;
    } cases[] = {
        {0, true, 0},
        {0, false, 0},
        {1, true, 1},
        {1, false, 1},
        {2, false, 3},
        {most, true, most},
        {most + 1, true, 0},                   // 2^31: a negative 32-bit count
        {(std::int64_t{1} << 32) + 1, true, 0},  // wraps to 1
        {std::int64_t{1} << 30, false, most},
        {(std::int64_t{1} << 30) + 1, false, 0},
        {most, false, 0},
        {(std::int64_t{1} << 32) + 1, false, 0},
        {INT64_MAX, true, 0},
        {INT64_MAX, false, 0},  // 2L - 1 beyond 64 bits
    };
    for (const auto& c : cases)
        EXPECT_EQ(pwl_table_points(c.lines, c.asymmetric), c.points) << c.lines << (c.asymmetric ? "" : " mirrored");
}

TEST_F(Pwl, LongLinesAndTokensAreReadInPieces) {
    // A line longer than 1022 characters continues as a line of its own.
    std::string text = "0 1 " + std::string(1018, '9') + "x\n2 3\n";
    ChildResult r = read_in_child(text, {}, 1, [] { print_table(0); });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, title0 + " the column for data #1 in file <" + path() +
                         "> does not exist, stop at line #2:  < x >\n" + trailer);
    // With "1 " in front the line has 1002 characters and stays in one piece, so the message must
    // repeat the whole token.
    std::string token(1000, '~');
    ChildResult t = read_in_child("0 1\n1 " + token + "\n2 3\n", {}, 1);
    EXPECT_EQ(t.status, 1);
    EXPECT_EQ(t.err, title0 + " Impossible to read the data #1 in file <" + path() + ">, stop at line #2:  < 1 " +
                         token + " >\n" + trailer);
}

TEST_F(Pwl, PeriodicAndSymmetricTables) {
    const struct {
        std::string text;
        std::vector<const char*> given;
        // The period is the span of the file's own times, even when mirrored: 0 to 2 gives 2 for a
        // table from -2 to 2. A mirrored time is the first time minus t, so with points at 1 and 3
        // the new one lies at 1 - 3 = -2. End values near 1e300 that differ in the last digits
        // pass as equal, so the tolerance must scale with the values.
        const char* table;
    } cases[] = {
        {"0 1\n0.5 3\n1 1\n", {"periodic"}, "3 3 1 | 0:1 0.5:3 1:1\n"},
        {"0 1e300\n1 1.0000000000000009e300\n", {"periodic"}, "2 2 1 | 0:1e+300 1:1e+300\n"},
        {"0 5\n", {"periodic"}, "1 1 0 | 0:5\n"},
        {"0 1\n1 2\n2 3\n", {"symmetric"}, "5 5 0 | -2:3 -1:2 0:1 1:2 2:3\n"},
        {"1 7\n3 8\n", {"symmetric"}, "3 3 0 | -2:8 1:7 3:8\n"},
        {"0 1\n1 ?\n2 3\n", {"symmetric"}, "3 5 0 | -2:3 0:1 2:3\n"},
        {"0 4\n1 2\n2 4\n", {"symmetric", "periodic"}, "5 5 2 | -2:4 -1:2 0:4 1:2 2:4\n"},
    };
    for (const auto& c : cases) {
        std::string path = write("data.in", c.text);
        ChildResult r = run_in_child([&] {
            Options options(0, {});
            for (const char* g : c.given)
                for (int k = 0; k < 6; ++k)
                    if (std::strcmp(options.keywords[k], g) == 0) options.flags[k] = 1;
            pwl_check_qualifiers(1, 0);
            pwl_read_data_file(path.c_str(), 1, 0);
            print_table(0);
        });
        EXPECT_EQ(r.status, 0) << c.text;
        EXPECT_EQ(r.out, c.table) << c.text;
        EXPECT_EQ(r.err, "") << c.text;
    }
}

struct Eval {
    double t;
    double expected;
};

// Reads the file with the qualifiers and evaluates it at every time of the
// table in turn (the cursor carries over), printing the bits of each value.
void expect_values(Pwl& test, const std::string& text, std::initializer_list<const char*> given,
                   const std::vector<Eval>& evals) {
    // The time is only a label with six decimals. The value is written with %a, which is exact, so
    // a result that differs in its last bit fails.
    std::string expected;
    for (const auto& e : evals) expected += std::to_string(e.t) + " " + [&] {
        char b[64];
        std::snprintf(b, sizeof b, "%a", e.expected);
        return std::string(b);
    }() + "\n";
    ChildResult r = test.read_in_child(text, given, 1, [&] {
        // One child evaluates all the times, so their order matters: it sets where the cursor
        // stands when the next search begins.
        for (const auto& e : evals)
            std::printf("%s %a\n", std::to_string(e.t).c_str(), duser_pwl(e.t, 0));
    });
    EXPECT_EQ(r.status, 0) << text;
    EXPECT_EQ(r.out, expected) << text;
}

TEST_F(Pwl, HeldInterpolation) {
    // The times jump back and forth so that the cursor must move both ways. At 3.0, halfway
    // between 2:30 and 4:-10, the value is 10; at -1 and 9 the first and last values are held.
    expect_values(*this, "0 0\n1 10\n2 30\n4 -10\n",
                  {"aperiodic"},
                  {{0.5, 5.0}, {1.0, 10.0}, {1.5, 20.0}, {3.0, 10.0}, {4.0, -10.0}, {0.25, 2.5},
                   {2.0, 30.0}, {0.0, 0.0}, {3.5, 0.0}, {-1.0, 0.0}, {9.0, -10.0}, {1.0 / 3.0, 10.0 * (1.0 / 3.0)}});
}

TEST_F(Pwl, PeriodicRepeats) {
    // 2.25 reduces to 0.25, halfway between 1 and 3, giving 2. fmod keeps the sign of the time, so
    // -0.25 stays before the first point and gets its value, 1.
    expect_values(*this, "0 1\n0.5 3\n1 1\n", {"periodic"},
                  {{2.25, 2.0}, {-0.25, 1.0}, {0.5, 3.0}, {1.75, 2.0}, {7.0, 1.0}, {0.125, 1.5}});
    // A periodic table that does not begin at 0 (period 2): fmod results below its start are clamped.
    expect_values(*this, "1 2\n2 4\n3 2\n", {"periodic"},
                  {{0.5, 2.0}, {2.5, 2.0}, {3.5, 3.0}, {5.25, 2.5}, {1.5, 3.0}});
}

TEST_F(Pwl, MirroredBeforeTheFirstPoint) {
    // The mirrored table runs from -2 to 2. At -1.5 the value lies between 3 and 2, giving 2.5,
    // and at -3 the end value 3 is held.
    expect_values(*this, "0 1\n1 2\n2 3\n", {"symmetric"},
                  {{-1.5, 2.5}, {-0.5, 1.5}, {0.5, 1.5}, {-2.0, 3.0}, {2.0, 3.0}, {-3.0, 3.0}});
    // With both qualifiers a negative remainder falls in the mirrored half: -2.5 reduces to -0.5,
    // between -1:2 and 0:4, which gives 3.
    expect_values(*this, "0 4\n1 2\n2 4\n", {"symmetric", "periodic"},
                  {{2.5, 3.0}, {-0.5, 3.0}, {-2.5, 3.0}, {4.5, 3.0}, {1.0, 2.0}});
}

// The first time minus t gives -1 - 1 = -2 and -1 - 0 = -1, and the file's own -1 follows. Two
// points thus share the time -1, with values 6 and 5; a read at exactly -1 must give 6, and no
// interval of zero width may be divided by.
TEST_F(Pwl, MirroredTableOfANegativeStartStaysInsideItsArrays) {
    // The mirrored times -2, -1, -1, 0, 1 do not rise strictly; the search stays within the table.
    expect_values(*this, "-1 5\n0 6\n1 7\n", {"symmetric"},
                  {{-1.5, 6.5}, {-1.0, 6.0}, {0.5, 6.5}, {-1.75, 6.75}, {-3.0, 7.0}, {2.0, 7.0}});
}

TEST_F(Pwl, NotANumberTimes) {
    ChildResult r = read_in_child("0 1\n1 3\n", {}, 1, [] {
        std::printf("%g", duser_pwl(std::nan(""), 0));
        // A time that is not a number gives the first value and must not count as a read beyond
        // the data, so the recorded loop stays 0.
        std::printf(" %d\n", static_cast<int>(read_eof_loop));
    });
    EXPECT_EQ(r.out, "1 0\n");
    ChildResult p = read_in_child("0 1\n1 3\n2 1\n", {"periodic"}, 1,
                                  [] { std::printf("%g %g\n", duser_pwl(std::nan(""), 0), duser_pwl(INFINITY, 0)); });
    // fmod of an infinite time is itself not a number, so both calls end at the first value.
    EXPECT_EQ(p.out, "1 1\n");
}

TEST_F(Pwl, ReadsOutsideTheDataAreRecordedAboveLoopZero) {
    // The case with loops 0, 37.9 and 40 fixes three rules: loop 0 is not recorded, the first
    // later loop is kept although loop 40 reads outside again, and its number is printed without
    // the fraction.
    const std::string warning = "\nTAVO Run Time Warning:      (      reading file)\n"
                                " The end of an input file was reached at loop 37 of the simulation.\n\n";
    const struct {
        std::vector<long double> loops_before;  // reads before the first time at these loops
        std::vector<const char*> given;
        std::string err;
    } cases[] = {
        {{0.0L, 0.0L}, {}, ""},
        {{0.0L, 37.9L, 40.0L}, {}, warning},
        {{37.0L}, {"symmetric"}, warning},
        {{37.0L, 38.0L}, {"periodic"}, ""},
    };
    for (const auto& c : cases) {
        // The first and last values are equal so that the same file is also valid for the periodic
        // case.
        std::string path = write("data.in", "0 1\n1 2\n2 1\n");
        ChildResult r = run_in_child([&] {
            Options options(0, {});
            for (const char* g : c.given)
                for (int k = 0; k < 6; ++k)
                    if (std::strcmp(options.keywords[k], g) == 0) options.flags[k] = 1;
            pwl_check_qualifiers(1, 0);
            pwl_read_data_file(path.c_str(), 1, 0);
            for (long double loop : c.loops_before) {
                simulator_index = loop;
                // Both times lie outside the table, also when it is mirrored to run from -2 to 2.
                // A periodic source brings them back into its period, so it must record nothing.
                duser_pwl(-10.0, 0);
                duser_pwl(10.0, 0);
            }
            pwl_release(0);
            run_exit(0);
        });
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST_F(Pwl, ReleaseFreesBothBlocksAndAReleasedSourceIsRefused) {
    ChildResult r = read_in_child("0 1\n1 2\n", {}, 1, [] {
        // Two points of 8 bytes in each of the two arrays, times and values, make the 32 bytes
        // expected below.
        std::printf("%lld ", static_cast<long long>(dm_bytes_live()));
        pwl_release(0);
        std::printf("%lld %d %d\n", static_cast<long long>(dm_bytes_live()), pwl_sources.times[0] == nullptr,
                    pwl_sources.values[0] == nullptr);
        // The next call ends the child with an error, so the output is flushed first and the
        // comparison does not depend on what that exit does with buffered text.
        std::fflush(stdout);
        duser_pwl(0.5, 0);
    });
    EXPECT_EQ(r.out, "32 0 1 1\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, title0 + " the data file has not been read\n" + trailer);
}

// Reads the file at path with the default qualifiers in a child.
ChildResult read_path_in_child(const std::string& path) {
    return run_in_child([&] {
        Options options(0, {});
        pwl_check_qualifiers(1, 0);
        pwl_read_data_file(path.c_str(), 1, 0);
    });
}

// A failed read and an empty file both deliver no line, so the reader has to ask the stream for an
// error before it may report that there is no data.
TEST_F(Pwl, ADirectoryIsAFileThatCannotBeReadNotAnEmptyOne) {
    // It opens for reading on Linux; its first read fails.
    const std::string sub = dir + "/table.in";
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    ChildResult r = read_path_in_child(sub);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, title0 + " Reading file <" + sub + "> failed (Is a directory), stop at line #1\n" + trailer);
}

TEST_F(Pwl, AFifoIsReadOnceAndItsRewindRefused) {
    const std::string fifo = dir + "/fifo.in";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // Opening a fifo for reading waits for a writer and the reverse, so the writer must be a
    // process of its own. The reader goes through the file twice, and a fifo cannot seek, so the
    // rewind between the passes fails with "Illegal seek".
    ChildResult r = run_in_child([&] {
        // A writer of its own feeds the first pass and closes, so that the pass ends.
        if (fork() == 0) {
            const int fd = open(fifo.c_str(), O_WRONLY);
            const char data[] = "0 1\n1 2\n";
            // The terminating null of the array is left out, as it is not part of the data.
            const bool written = fd >= 0 && ::write(fd, data, sizeof data - 1) == static_cast<ssize_t>(sizeof data - 1);
            // _exit ends the writer at once, without flushing stdio buffers copied by the fork or
            // going on with the test body.
            _exit(written ? 0 : 1);
        }
        Options options(0, {});
        pwl_check_qualifiers(1, 0);
        pwl_read_data_file(fifo.c_str(), 1, 0);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "\nTAVO Run Time Error:        (I/O manager for dpwl)\n Rewind of I/O stream <" + fifo +
                         "> did not succeed (Illegal seek)\n" + trailer);
}

TEST_F(Pwl, MissingFileIsTheIoManagersError) {
    ChildResult r = run_in_child([&] {
        Options options(0, {});
        pwl_check_qualifiers(1, 0);
        pwl_read_data_file((dir + "/absent.in").c_str(), 1, 0);
    });
    EXPECT_EQ(r.status, 1);
    // Only the title is looked for, which leaves the rest of the I/O manager's wording free to
    // change.
    EXPECT_NE(r.err.find("(I/O manager for dpwl)"), std::string::npos) << r.err;
}

}  // namespace
