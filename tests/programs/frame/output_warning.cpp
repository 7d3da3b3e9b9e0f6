// The frame's warning for a run without explicit output, on its own.
#include <string>

#include <gtest/gtest.h>

#include "Resource/io.h"
#include "output_warning.h"
#include "support/capture.h"

namespace {

// What the warning's routine prints, in a child, with explicit_output at value;
// the child must end normally and print nothing on the standard output.
std::string warning_with(int value) {
    const ChildResult r = run_in_child([value] {
        explicit_output = value;
        warn_if_no_explicit_output();
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    return r.err;
}

TEST(NoExplicitOutputWarning, PrintedOnTheErrorStreamWhileNothingWasOpenedForWriting) {
    EXPECT_EQ(warning_with(0),
              "\nTAVO Run Time Warning:      (        I/O stream) there is no explicit output from simulator.\n\n");
}

TEST(NoExplicitOutputWarning, SilentOnceAWriteSideRequestWasMade) { EXPECT_EQ(warning_with(1), ""); }

}  // namespace
