// The end-of-input warning at exit: when it is printed, its exact text, and that it is printed once.
#include "Resource/read.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "Resource/exit.h"
#include "support/capture.h"

namespace {

// Checks the warning that _read_eof_msg prints when an input file ended during a run. Each test
// sets read_eof_loop in a child, then calls the function directly, leaves it to the exit handlers,
// or does both, and compares stderr.
const std::string warning =
    "\nTAVO Run Time Warning:      (      reading file)\n"
    " The end of an input file was reached at loop 37 of the simulation.\n\n";

TEST(ReadEofMsg, NothingWithoutARecordedLoop) {
    // Zero and negative values both count as no recorded loop.
    for (std::int64_t loop : {std::int64_t{0}, std::int64_t{-5}}) {
        ChildResult r = run_in_child([&] {
            read_eof_loop = loop;
            tavo_atexit(_read_eof_msg);
            run_exit(0);
        });
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "") << loop;
    }
}

TEST(ReadEofMsg, WarnsOnceAtExitWithTheLoop) {
    ChildResult r = run_in_child([] {
        read_eof_loop = 37;
        tavo_atexit(_read_eof_msg);
        // The direct call prints the warning and sets read_eof_reported, which keeps the
        // registered handler silent at exit.
        _read_eof_msg();
        std::printf("%d\n", static_cast<int>(read_eof_reported));
        run_exit(0);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "1\n");
    EXPECT_EQ(r.err, warning);
}

TEST(ReadEofMsg, AlsoAfterAnErrorAndBeforeEarlierHandlers) {
    ChildResult r = run_in_child([] {
        tavo_atexit([] { std::fputs("[earlier handler]\n", stderr); });
        read_eof_loop = 37;
        // Handlers run in reverse order of registration, so the warning comes before the earlier
        // one, and both follow the error text of run_exit.
        tavo_atexit(_read_eof_msg);
        run_exit(1);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "\n\n ****  ERROR detected \n\n" + warning + "[earlier handler]\n");
}

TEST(ReadEofMsg, LargeLoopNumbersPrintWhole) {
    ChildResult r = run_in_child([] {
        // The value does not fit in 32 bits, so a narrower conversion would change the printed
        // digits.
        read_eof_loop = 80000000001LL;
        _read_eof_msg();
    });
    EXPECT_EQ(r.err,
              "\nTAVO Run Time Warning:      (      reading file)\n"
              " The end of an input file was reached at loop 80000000001 of the simulation.\n\n");
}

}  // namespace
