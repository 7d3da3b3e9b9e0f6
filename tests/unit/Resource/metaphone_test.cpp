// Phonetic codes of single words and the comparison of two words by their codes.
#include "Resource/metaphone.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// Checks the codes that metaphone writes for single words and the sign that metaphone_strcmp gives
// for pairs. The tests on single words go through one helper, which hands metaphone a small
// prefilled array and reads it back as a string. A table drives the parameterized suite, and plain
// tests add mixed characters, a very long word and the comparison.
std::string code_of(const char* word) {
    // Six bytes hold the longest code, five characters, and its null. The '?' filling makes a
    // missing terminator visible: "" comes back for an empty word only if metaphone itself stored
    // a null in code[0].
    char code[6] = {'?', '?', '?', '?', '?', '?'};
    metaphone(word, code);
    return code;
}

struct MetaphoneCase {
    const char* word;
    const char* code;
};

class MetaphoneCode : public ::testing::TestWithParam<MetaphoneCase> {};

TEST_P(MetaphoneCode, GivesTheCode) { EXPECT_EQ(code_of(GetParam().word), GetParam().code) << GetParam().word; }

INSTANTIATE_TEST_SUITE_P(
    Words, MetaphoneCode,
    ::testing::Values(
        // Words without letters.
        MetaphoneCase{"", ""}, MetaphoneCase{"20", ""}, MetaphoneCase{" -_.1 ", ""},
        // The initial letter groups.
        MetaphoneCase{"aero", "ER"}, MetaphoneCase{"knight", "NFT"}, MetaphoneCase{"gnome", "NM"},
        MetaphoneCase{"pneu", "N"}, MetaphoneCase{"wrap", "RP"}, MetaphoneCase{"white", "WT"},
        MetaphoneCase{"Xavier", "SFR"},
        // The letter rules.
        MetaphoneCase{"Thomas", "OMS"}, MetaphoneCase{"dumb", "TM"}, MetaphoneCase{"sign", "SN"},
        MetaphoneCase{"signed", "SNT"}, MetaphoneCase{"box", "BKS"}, MetaphoneCase{"Axle", "AKSL"},
        MetaphoneCase{"school", "SKL"}, MetaphoneCase{"church", "XRX"}, MetaphoneCase{"judge", "JJ"},
        MetaphoneCase{"laugh", "LF"}, MetaphoneCase{"phone", "FN"}, MetaphoneCase{"Hanning", "HNNK"},
        MetaphoneCase{"Blackman", "BLKMN"}, MetaphoneCase{"science", "SNS"}, MetaphoneCase{"ciao", "X"},
        MetaphoneCase{"chrome", "KRM"}, MetaphoneCase{"edge", "EJ"}, MetaphoneCase{"gem", "JM"},
        MetaphoneCase{"ghost", "KST"}, MetaphoneCase{"nation", "NXN"}, MetaphoneCase{"match", "MX"},
        MetaphoneCase{"shoe", "X"}, MetaphoneCase{"quiz", "KS"}, MetaphoneCase{"vow", "F"},
        MetaphoneCase{"yes", "YS"}, MetaphoneCase{"ahead", "AHT"}, MetaphoneCase{"ache", "AX"},
        MetaphoneCase{"tukey", "TK"}, MetaphoneCase{"TUKY", "TK"},
        // Five characters at most; X keeps only K in the last place.
        MetaphoneCase{"rectangular", "RKTNK"}, MetaphoneCase{"flmnrx", "FLMNR"}, MetaphoneCase{"flmnx", "FLMNK"}),
    [](const ::testing::TestParamInfo<MetaphoneCase>& info) {
        // The index keeps the names distinct, and only letters and digits are added because gtest
        // accepts nothing else but the underscore. The word "" gives "0_" and " -_.1 " gives
        // "2_1".
        std::string name = std::to_string(info.index) + "_";
        for (const char* p = info.param.word; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

TEST(Metaphone, IgnoresCaseDigitsAndPunctuation) {
    // Blackman alone fills the five places with BLKMN, so the harris part cannot change either
    // code.
    EXPECT_EQ(code_of("BLACKMAN_HARRIS_7"), code_of("blackman harris"));
    EXPECT_EQ(code_of("T-h.o m4as"), "OMS");
}

TEST(Metaphone, KeepsOnlyTheFirstLettersOfAVeryLongWord) {
    std::string word = "Blackman" + std::string(5000, 'x');
    EXPECT_EQ(code_of(word.c_str()), "BLKMN");
}

TEST(MetaphoneStrcmp, ComparesTheCodes) {
    EXPECT_EQ(metaphone_strcmp("Thomas", "THOMASS"), 0);
    EXPECT_EQ(metaphone_strcmp("HANNING", "haning"), 0);
    EXPECT_EQ(metaphone_strcmp("", "123"), 0);
    EXPECT_LT(metaphone_strcmp("box", "phone"), 0);  // BKS < FN
    EXPECT_GT(metaphone_strcmp("phone", "box"), 0);
    // The tails xyz and yzx come after the code is full, so both sides compare as BLKMN.
    EXPECT_EQ(metaphone_strcmp("Blackmanxyz", "Blackmanyzx"), 0);  // only 5 characters count
}

}  // namespace
