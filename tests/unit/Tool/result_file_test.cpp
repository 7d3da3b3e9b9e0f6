// The common lines of the tools' result files.
#include "Tool/result_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/capture.h"
#include "support/temp_folder.h"

namespace {

// Runs write on a fresh temporary stream and returns all it put there. The flush and rewind must
// precede the reading, because C wants one of them between output and input on the same stream.
// Only lambdas without captures convert to the plain function pointer.
std::string written(void (*write)(std::FILE*)) {
    std::FILE* f = temp_stream();
    write(f);
    std::fflush(f);
    std::rewind(f);
    std::string text;
    int c;
    while ((c = std::fgetc(f)) != EOF) text += static_cast<char>(c);
    std::fclose(f);
    return text;
}

TEST(ResultFile, OpeningLinesCarryTitleToolAndBuildConstants) {
    EXPECT_EQ(written([](std::FILE* f) { result_header_opening(f, "lodric - frequency domain analysis"); }),
              "# unit test\n"
              "# (tool                ) lodric - frequency domain analysis\n"
              "# (compiler version    ) TAVO V4.02 for Win64\n"
              "# (source file         ) unit.tmp\n"
              "# (random seed         ) 12345\n");
}

TEST(ResultFile, KeysArePaddedToTwentyCharacters) {
    EXPECT_EQ(written([](std::FILE* f) {
                  // This key has exactly 20 characters and gets no padding, while "window" with 6
                  // gets 14 blanks. result_key leaves the line open, so the caller supplies the
                  // blank, the value and the line end.
                  result_key(f, "frequency resolution");
                  std::fputs(" 1.00000 kHz\n", f);
                  result_key_text(f, "window", "None");
              }),
              "# (frequency resolution) 1.00000 kHz\n"
              "# (window              ) None\n");
}

TEST(ResultFile, StampAndEndLines) {
    EXPECT_EQ(written([](std::FILE* f) {
                  result_header_stamp(f);
                  result_end(f);
              }),
              "# \n# Thu Jan  1 00:00:00 2026 by designer\n# end\n");
}

TEST(ResultFile, AFailedWriteEndsTheRun) {
    ChildResult r = run_in_child([] {
        std::FILE* full = std::fopen("/dev/full", "w");
        // Without a buffer the write reaches /dev/full at once and fails there, not at some later
        // flush.
        std::setvbuf(full, nullptr, _IONBF, 0);
        result_end(full);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "\nTAVO Run Time Error:        (f1print)\n writing in I/O was not successful\n"
              "\n\n ****  ERROR detected \n\n");
}

}  // namespace
