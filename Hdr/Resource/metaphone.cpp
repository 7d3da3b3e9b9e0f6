// Phonetic codes of words (Metaphone) and the comparison of two words by their codes.
#include "metaphone.h"

#include <cctype>
#include <cstring>

namespace {

// Turns a word into a code of at most five letters and compares words by those codes. The letters
// are first copied in upper case into a local array, then a silent or altered beginning is settled
// by moving the start or rewriting a letter. One pass follows in which each letter is coded from
// its neighbours, read as 0 outside the word. Nothing is kept between calls, and the comparison
// simply codes both words.
constexpr int max_letters = 1021;
// Excludes the terminator, hence the buffers of code_length + 1.
constexpr int code_length = 5;

enum LetterGroup {
    VOWEL = 1,
    SAME = 2,        // coded as itself
    SILENCES_H = 4,  // a following H is silent
    FRONT_VOWEL = 8, // softens C and G
    SILENCES_GH = 16 // three places before GH makes it silent
};

// Indexed from 'A', with group bits added: E is 9, VOWEL + FRONT_VOWEL, while Y is 8 and so
// softens C and G without being a vowel.
const int letter_groups[26] = {1, 16, 4, 16, 9, 2, 4, 16, 9, 2, 0, 2, 2, 2,
                               1, 4,  0, 2, 4, 4, 1, 0, 0, 0, 8, 0};

// A position outside the word holds 0, which belongs to no group.
bool in_group(char letter, int group) {
    return letter >= 'A' && letter <= 'Z' && (letter_groups[letter - 'A'] & group) != 0;
}

bool is_vowel(char letter) { return in_group(letter, VOWEL); }
bool is_front_vowel(char letter) { return in_group(letter, FRONT_VOWEL); }

}  // namespace

void metaphone(const char* word, char* code) {
    // The letters sit at 1..length; one empty position before them and two
    // after, so that the next and after-next letters of the last one read 0.
    char letters[max_letters + 3];
    int length = 0;
    letters[0] = 0;
    // A null word skips the loop and ends as the empty code.
    for (const char* p = word; p && *p && length < max_letters; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (std::isalpha(c)) letters[++length] = static_cast<char>(std::toupper(c));
    }
    letters[length + 1] = 0;
    letters[length + 2] = 0;

    int n = 0;
    code[0] = 0;
    if (length == 0) return;

    int first = 1;
    char a = letters[1], b = letters[2];
    if (a == 'A' && b == 'E') {
        first = 2;
    } else if ((a == 'G' || a == 'K' || a == 'P') && b == 'N') {
        // The first letter is dropped, and at() then hides it from later rules: WRITE starts at R
        // and gives "RT".
        first = 2;
    } else if (a == 'W' && b == 'R') {
        first = 2;
    } else if (a == 'W' && b == 'H') {
        first = 2;
        // The H is overwritten so that the W survives at the new start: WHALE gives "WL".
        letters[2] = 'W';
    } else if (a == 'X') {
        letters[1] = 'S';
    }

    // A letter at i: 0 outside first..length.
    auto at = [&](int i) -> char { return (i >= first && i <= length) ? letters[i] : 0; };

    for (int i = first; i <= length && n < code_length; ++i) {
        char cur = letters[i];
        char prev = at(i - 1);
        char next = at(i + 1);
        char after = at(i + 2);
        // A doubled letter is coded once. C is exempt because its two places can sound different:
        // ACCEPT gives "AKSPT".
        if (cur == prev && cur != 'C') continue;
        switch (cur) {
            case 'F': case 'J': case 'L': case 'M': case 'N': case 'R':
                code[n++] = cur;
                break;
            case 'A': case 'E': case 'I': case 'O': case 'U':
                if (i == first) code[n++] = cur;
                break;
            case 'B':
                if (!(i == length && prev == 'M')) code[n++] = 'B';
                break;
            case 'C':
                // Silent, since the S before it is already coded: the C of SCENE adds nothing.
                if (prev == 'S' && is_front_vowel(next)) {
                } else if (next == 'I' && after == 'A') {
                    code[n++] = 'X';
                } else if (is_front_vowel(next)) {
                    code[n++] = 'S';
                } else if (next == 'H') {
                    code[n++] = ((i == first && !is_vowel(after)) || prev == 'S') ? 'K' : 'X';
                } else {
                    code[n++] = 'K';
                }
                break;
            case 'D':
                // The J stands for the whole DG, so the G case stays silent after this D: EDGE
                // gives "EJ".
                code[n++] = (next == 'G' && is_front_vowel(after)) ? 'J' : 'T';
                break;
            case 'G':
                if (next == 'H') {
                    if (is_vowel(after)) {
                        // The H after this G is silent in its own case. BOUGH has B three places
                        // before the G and gives "B"; LAUGH has L there and gives "LF".
                        code[n++] = 'K';
                    } else if (!(in_group(at(i - 3), SILENCES_GH) || at(i - 4) == 'H')) {
                        code[n++] = 'F';
                    }
                } else if (next == 'N') {
                    // Silent in a final GN or before GNED: SIGN gives "SN", SIGNED "SNT".
                    if (!(i + 1 == length || (after == 'E' && at(i + 3) == 'D'))) code[n++] = 'K';
                } else if (prev == 'D' && is_front_vowel(next)) {
                } else if (is_front_vowel(next) && after != 'G') {
                    code[n++] = 'J';
                } else {
                    code[n++] = 'K';
                }
                break;
            case 'H':
                if (in_group(prev, SILENCES_H)) {
                } else if (is_vowel(prev)) {
                    if (is_vowel(next)) code[n++] = 'H';
                } else {
                    code[n++] = 'H';
                }
                break;
            case 'K':
                if (prev != 'C') code[n++] = 'K';
                break;
            case 'P':
                code[n++] = next == 'H' ? 'F' : 'P';
                break;
            case 'Q':
                code[n++] = 'K';
                break;
            case 'S':
                code[n++] = (next == 'H' || (next == 'I' && (after == 'O' || after == 'A'))) ? 'X' : 'S';
                break;
            case 'T':
                if (next == 'I' && (after == 'O' || after == 'A')) {
                    code[n++] = 'X';
                } else if (next == 'H') {
                    code[n++] = 'O';
                } else if (!(next == 'C' && after == 'H')) {
                    // The T of TCH is left out because the CH codes itself: MATCH gives "MX".
                    code[n++] = 'T';
                }
                break;
            case 'V':
                code[n++] = 'F';
                break;
            case 'W': case 'Y':
                if (is_vowel(next)) code[n++] = cur;
                break;
            case 'X':
                code[n++] = 'K';
                // The loop checks for room once per letter, but X writes two, so the second needs
                // its own check.
                if (n < code_length) code[n++] = 'S';
                break;
            case 'Z':
                code[n++] = 'S';
                break;
            default:
                break;
        }
    }
    code[n] = 0;
}

int metaphone_strcmp(const char* a, const char* b) {
    char code_a[code_length + 1] = {0};
    char code_b[code_length + 1] = {0};
    metaphone(a, code_a);
    metaphone(b, code_b);
    return std::strncmp(code_a, code_b, code_length);
}
