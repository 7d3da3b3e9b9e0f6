// The report for a window name that is not in the list.
#include "Resource/window.h"

#include <gtest/gtest.h>

#include <string>

#include "Resource/winname.h"
#include "support/capture.h"
#include "support/test_program.h"

namespace {

// Each report expected below ends with this text, whether it holds the list or hints.
const char* const error_trailer = "\n\n ****  ERROR detected \n\n";

// Runs windowing_error in a child because it ends the process with status 1. The code text is set
// before the child starts, and the report is taken from the error output while the standard output
// must stay empty.
std::string report_for(const char* code_text) {
    test_window.code_text = code_text;
    ChildResult r = run_in_child([] { windowing_error(); });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    return r.err;
}

TEST(WindowNames, ListsInCodeOrder) {
    // The positions matter because the reports below print names in list order; a name inserted in
    // the middle shifts those after it and breaks both this test and the expected texts.
    EXPECT_STREQ(implemented_window_names[0], "BARTLETT");
    EXPECT_STREQ(implemented_window_names[4], "BLACKMAN_HARRIS_4");
    EXPECT_STREQ(implemented_window_names[5], "BLACKMAN_HARRIS_7");
    EXPECT_STREQ(implemented_window_names[19], "RECTANGULAR");
    EXPECT_STREQ(implemented_window_names[36], "NONE");
    EXPECT_STREQ(implemented_window_names[37], "DEFAULT");
    EXPECT_STREQ(unimplemented_window_names[0], "ABEL");
    EXPECT_STREQ(unimplemented_window_names[25], "TUKEY");
    EXPECT_STREQ(unimplemented_window_names[29], "HANNING_POISSON");
}

TEST(WindowingError, ACodeOfDigitsGivesTheWholeList) {
    std::string expected =
        "\nTAVO Run Time Error:        (windowing_error)\n\n"
        "    Weighting function <20> not found.\n"
        "    Verify the definition of directive WINDOW.\n\n"
        "    List of windows currently implemented are listed in file "
        "\"C:/Simulate/TavoDos/Hdr/Resource/winname\":\n";
    // The 38 names are spelled out here instead of being read from implemented_window_names, so a
    // changed or reordered entry there shows up as a difference.
    const char* names[] = {"BARTLETT", "BLACKMAN", "BLACKMAN_HARRIS_3", "BLACKMAN_HARRIS_NUTTALL_3",
                           "BLACKMAN_HARRIS_4", "BLACKMAN_HARRIS_7", "CONNES", "COSINE", "DE_LA_VALLEE_POUSSIN",
                           "EXACT_BLACKMAN", "EXACT_HAMMING", "FLAT_TOP_3", "FLAT_TOP_4", "FLAT_TOP_5", "GAUSSIAN",
                           "HAMMING", "KAISER_BESSEL_3", "MODIFIED_BARTLETT_HANNING", "NUTTALL", "RECTANGULAR",
                           "ROSENFELD", "VON_HANN", "WELCH", "BARTLETT_HANN", "BLACKMAN_HARRIS",
                           "BLACKMAN_HARRIS_HODIE", "BOXCAR", "DIRICHLET", "FLAT_TOP", "HANN", "HANNING", "HODIE",
                           "HODIE_7", "KAISER_BESSEL", "SQUARE", "TRIANGULAR", "NONE", "DEFAULT"};
    for (const char* name : names) expected += std::string("    ->  Window < ") + name + " >\n";
    expected += "\n";
    expected += error_trailer;
    EXPECT_EQ(report_for("20"), expected);
    // "5" is also a position within the list, yet it gets the same full report. Just the four
    // characters "<20>" are exchanged for "<5>".
    EXPECT_EQ(report_for("5"), std::string(expected).replace(expected.find("<20>"), 4, "<5>"));
}

TEST(WindowingError, ANotImplementedSoundAlikeIsMarked) {
    // The typed name lacks one vowel of TUKEY, and that is enough for a match. Once there is a
    // hint the full list is left out, even if the hinted window is not implemented.
    EXPECT_EQ(report_for("TUKY"),
              "\nTAVO Run Time Error:        (windowing_error)\n\n"
              "    Weighting function <TUKY> not found.\n"
              "    ->  Window < TUKEY > ?   [currently not implemented]\n" +
                  std::string(error_trailer));
}

TEST(WindowingError, ImplementedHintsComeFirst) {
    // HODIE and HODIE_7 (implemented) and HODIE_4 (not) all give HT.
    EXPECT_EQ(report_for("Hodi"),
              "\nTAVO Run Time Error:        (windowing_error)\n\n"
              "    Weighting function <Hodi> not found.\n"
              "    ->  Window < HODIE > ?\n"
              "    ->  Window < HODIE_7 > ?\n"
              "    ->  Window < HODIE_4 > ?   [currently not implemented]\n" +
                  std::string(error_trailer));
}

TEST(WindowingError, EveryImplementedNameThatSoundsAlikeIsHinted) {
    // BLACKMAN_HARRIS_3, _NUTTALL_3, _4, _7, BLACKMAN_HARRIS, _HODIE and
    // BLACKMAN all share BLKMN.
    EXPECT_EQ(report_for("Blakman"),
              "\nTAVO Run Time Error:        (windowing_error)\n\n"
              "    Weighting function <Blakman> not found.\n"
              "    ->  Window < BLACKMAN > ?\n"
              "    ->  Window < BLACKMAN_HARRIS_3 > ?\n"
              "    ->  Window < BLACKMAN_HARRIS_NUTTALL_3 > ?\n"
              "    ->  Window < BLACKMAN_HARRIS_4 > ?\n"
              "    ->  Window < BLACKMAN_HARRIS_7 > ?\n"
              "    ->  Window < BLACKMAN_HARRIS > ?\n"
              "    ->  Window < BLACKMAN_HARRIS_HODIE > ?\n" +
                  std::string(error_trailer));
}

}  // namespace
