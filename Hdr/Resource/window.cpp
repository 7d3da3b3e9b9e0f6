// The report for a window name that is not in the list, with the names that sound alike.
#include "window.h"

#include <cstdio>
#include <cstring>

#include "exit.h"
#include "exponent_printf.h"
#include "metaphone.h"
#include "winname.h"
#include "program.h"

namespace {

// Reports an unknown weighting window on stderr and ends the run with code 1. The program's window
// text is compared with both name lists by the first five characters of their metaphone codes, and
// each match is printed as a suggestion. Only when neither list gives a match does the report
// print all the implemented names.
bool sounds_alike(const char* a, const char* b) {
    char code_a[6] = {0};
    char code_b[6] = {0};
    metaphone(a, code_a);
    metaphone(b, code_b);
    return std::strncmp(code_a, code_b, 5) == 0;
}

// Each list is copied afresh into texts of at most 255 characters.
void copy_names(char (*names)[window_name_size], const char* const* source, int count) {
    for (int i = 0; i < count; ++i) {
        // strncpy writes no terminator when the source fills all 255 places, so the next line sets
        // it.
        std::strncpy(names[i], source[i], window_name_size - 1);
        names[i][window_name_size - 1] = 0;
    }
}

}  // namespace

void windowing_error() {
    // The two copies take 68 * 256 = 17408 bytes of stack.
    char implemented[implemented_window_count][window_name_size];
    char unimplemented[unimplemented_window_count][window_name_size];
    copy_names(implemented, implemented_window_names, implemented_window_count);
    copy_names(unimplemented, unimplemented_window_names, unimplemented_window_count);

    const char* text = program_window.code_text;
    tavo_fprintf(stderr, "\nTAVO Run Time Error:        (%s)\n\n", "windowing_error");
    tavo_fprintf(stderr, "    Weighting function <%s> not found.\n", text);

    // Shared by both loops: a match among the unimplemented names also suppresses the full list.
    bool hinted = false;
    for (int i = 0; i < implemented_window_count; ++i) {
        if (sounds_alike(text, implemented[i])) {
            tavo_fprintf(stderr, "    ->  Window < %s > ?\n", implemented[i]);
            hinted = true;
        }
    }
    for (int i = 0; i < unimplemented_window_count; ++i) {
        if (sounds_alike(text, unimplemented[i])) {
            tavo_fprintf(stderr, "    ->  Window < %s > ?   [currently not implemented]\n", unimplemented[i]);
            hinted = true;
        }
    }
    if (!hinted) {
        std::fputs("    Verify the definition of directive WINDOW.\n\n", stderr);
        tavo_fprintf(stderr, "    List of windows currently implemented are listed in file \"%s\":\n",
                     WINNAME_HEADER_PATH);
        for (int i = 0; i < implemented_window_count; ++i)
            tavo_fprintf(stderr, "    ->  Window < %s >\n", implemented[i]);
        std::fputs("\n", stderr);
    }
    run_exit(1);
}
