// The formatting layer against exact texts: exponents of three digits, padding after widening.
#include "Resource/exponent_printf.h"

#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace {

// Checks the project's printf layer, which writes exponents with at least three digits where the C
// library writes two. Most cases go through fmt, which formats into a local buffer and also checks
// that the returned count equals the text length, so its texts must stay below 512 characters. The
// remaining tests call tavo_snprintf, tavo_fprintf and tavo_widen_exponent directly, for cut
// buffers, long output and editing in place.
template <typename... Args>
std::string fmt(const char* format, Args... args) {
    char buffer[512];
    int n = tavo_snprintf(buffer, sizeof buffer, format, args...);
    EXPECT_EQ(n, static_cast<int>(std::string(buffer).size()));
    return buffer;
}

struct DoubleCase {
    const char* format;
    double value;
    const char* expected;
};

class DoubleFormat : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(DoubleFormat, GivesExactText) {
    const DoubleCase& c = GetParam();
    EXPECT_EQ(fmt(c.format, c.value), c.expected) << c.format;
}

// Padding is worked out on the widened text: -1.0 under "%016e" has 14 characters, so two zeros go
// in after the sign. Infinity is padded with blanks even under the zero flag. "%g" still chooses
// its style by the usual rule: 123456 stays plain, 1234567 gets an exponent.
INSTANTIATE_TEST_SUITE_P(
    Exponents, DoubleFormat,
    ::testing::Values(
        DoubleCase{"% 14e", 1e-12, " 1.000000e-012"}, DoubleCase{"%g", 1e6, "1e+006"},
        DoubleCase{"%e", 0.0, "0.000000e+000"}, DoubleCase{"%e", -1.5e300, "-1.500000e+300"},
        DoubleCase{"%E", 2.5e-7, "2.500000E-007"}, DoubleCase{"%G", 1e-10, "1E-010"},
        DoubleCase{"%g", 123456.0, "123456"}, DoubleCase{"%g", 1234567.0, "1.23457e+006"},
        DoubleCase{"%g", 0.0001, "0.0001"}, DoubleCase{"%g", 0.00001, "1e-005"},
        DoubleCase{"% .12e", 100.0, " 1.000000000000e+002"}, DoubleCase{"%.3e", 1e100, "1.000e+100"},
        DoubleCase{"%+e", 1.0, "+1.000000e+000"}, DoubleCase{"%-15e|", 1.0, "1.000000e+000  |"},
        DoubleCase{"%016e", -1.0, "-001.000000e+000"}, DoubleCase{"%016e", 1.0, "0001.000000e+000"},
        DoubleCase{"%#.0e", 1.0, "1.e+000"}, DoubleCase{"%.0e", 5e-5, "5e-005"},
        DoubleCase{"%12g", 1e20, "      1e+020"}, DoubleCase{"%-12g|", 1e20, "1e+020      |"},
        DoubleCase{"%10.4f", 3.14159265, "    3.1416"}, DoubleCase{"%f", 1e6, "1000000.000000"},
        DoubleCase{"%e", 1e-320, "9.999889e-321"}, DoubleCase{"%10e", INFINITY, "       inf"},
        DoubleCase{"%010e", -INFINITY, "      -inf"}, DoubleCase{"%e", NAN, "nan"}));

TEST(ExponentPrintf, LongDoubleExponents) {
    EXPECT_EQ(fmt("%.15Le", 100.0L), "1.000000000000000e+002");
    EXPECT_EQ(fmt("%.15Le", 0.0L), "0.000000000000000e+000");
    EXPECT_EQ(fmt("%Lg", 1e-30L), "1e-030");
    // Three digits are a minimum: a four-digit exponent stays whole. The value needs a long double
    // with more range than double.
    EXPECT_EQ(fmt("%Le", 1e4000L), "1.000000e+4000");
    EXPECT_EQ(fmt("%.0Lf", 1234.0L), "1234");
    EXPECT_EQ(fmt("% .0Lf", 1234.0L), " 1234");
}

TEST(ExponentPrintf, StarWidthAndPrecision) {
    EXPECT_EQ(fmt("%*e", 15, 1.0), "  1.000000e+000");
    // A negative width from the argument list means left-justified in its absolute value.
    EXPECT_EQ(fmt("%*e|", -15, 1.0), "1.000000e+000  |");
    EXPECT_EQ(fmt("%.*e", 2, 1.0), "1.00e+000");
    // A negative precision counts as none given, so six decimals appear. The widened text has 13
    // characters and overruns the width of 12, so no padding is added.
    EXPECT_EQ(fmt("%*.*e", 12, -1, 1.0), "1.000000e+000");
    EXPECT_EQ(fmt("%c%.*f %c", ' ', 5, 1.0, 'k'), " 1.00000 k");
    EXPECT_EQ(fmt("%*s[I  ] ****", 10, " "), "          [I  ] ****");
}

// Arguments of different types follow one another, so a conversion that took the wrong one would
// spoil those after it; "%%" takes none.
TEST(ExponentPrintf, MixedConversionsKeepTheirOrder) {
    EXPECT_EQ(fmt("%s=%e (%d) %lld %5.2f%%", "x", 1e3, 42, -7LL, 2.5), "x=1.000000e+003 (42) -7  2.50%");
    EXPECT_EQ(fmt("%.15Le  % .12e % .12e % 11lld", 1.0L, 1.0, 1.0, 0LL),
              "1.000000000000000e+000   1.000000000000e+000  1.000000000000e+000           0");
    // "(nil)" is how glibc prints a null pointer.
    EXPECT_EQ(fmt("%ld %lu %hd %x %o %c %p", 5L, 6UL, 7, 255U, 8U, 'q', static_cast<void*>(nullptr)),
              "5 6 7 ff 10 q (nil)");
}

// Eight bytes hold seven characters and the terminator, while the count is that of the full text.
// For "%s%e" it is 6 + 13 = 19, with room for just one character of the number.
TEST(ExponentPrintf, CutsAtTheBufferButCountsTheWholeText) {
    char small[8];
    EXPECT_EQ(tavo_snprintf(small, sizeof small, "%e", 1.0), 13);
    EXPECT_STREQ(small, "1.00000");
    EXPECT_EQ(tavo_snprintf(small, sizeof small, "ab%sef", "cd"), 6);
    EXPECT_STREQ(small, "abcdef");
    EXPECT_EQ(tavo_snprintf(small, sizeof small, "%s%e", "abcdef", 1.0), 19);
    EXPECT_STREQ(small, "abcdef1");
    // With size 0 nothing is written, so a null buffer will do for measuring.
    EXPECT_EQ(tavo_snprintf(nullptr, 0, "%g", 1e6), 6);
}

TEST(ExponentPrintf, LongTextsAreWrittenWhole) {
    std::string big(5000, 'x');
    const TempFolder folder;
    FILE* f = fopen((folder.path() + "/long.txt").c_str(), "w+");
    ASSERT_NE(f, nullptr);
    // 5000 letters, a blank and 13 characters of number make 5014. The next call gives 2 + 3000 +
    // 5 = 3007.
    EXPECT_EQ(tavo_fprintf(f, "%s %e", big.c_str(), 2.0), 5014);
    EXPECT_EQ(tavo_fprintf(f, "%.3000e", 1.0), 3007);
    // Moves back to the start, which is also required between writing and reading one stream.
    // Neither text has a newline, so getline returns both as one line.
    rewind(f);
    char* line = nullptr;
    size_t cap = 0;
    ssize_t n = getline(&line, &cap, f);
    EXPECT_EQ(n, 5014 + 3007);
    EXPECT_EQ(std::string(line + 5000, 14), " 2.000000e+000");
    EXPECT_EQ(std::string(line + 5014 + 3002, 5), "e+000");
    free(line);
    fclose(f);
}

// The text is edited in place and the new length returned, so the array needs a spare character: 7
// becomes 8 here. Three-digit exponents, plain numbers and a lone "e" keep their length.
TEST(ExponentPrintf, WidenExponentLeavesOtherTextAlone) {
    char a[16] = "1.5e+03";
    EXPECT_EQ(tavo_widen_exponent(a, 7), 8);
    EXPECT_STREQ(a, "1.5e+003");
    char b[16] = "1.5e+300";
    EXPECT_EQ(tavo_widen_exponent(b, 8), 8);
    char c[16] = "12.5";
    EXPECT_EQ(tavo_widen_exponent(c, 4), 4);
    char d[16] = "e";
    EXPECT_EQ(tavo_widen_exponent(d, 1), 1);
}

}  // namespace
