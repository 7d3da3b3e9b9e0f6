// The frame's warning for a run without explicit output, on its own.
#include <string>

#include <gtest/gtest.h>

#include "Resource/io.h"
#include "output_warning.h"
#include "support/capture.h"

namespace {

TEST(NoExplicitOutputWarning, PrintedOnTheErrorStreamWhileNothingWasOpenedForWriting) {
    const ChildResult r = run_in_child([] {
        explicit_output = 0;
        warn_if_no_explicit_output();
    });
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "\nTAVO Run Time Warning:      (        I/O stream) there is no explicit output from simulator.\n\n");
}

TEST(NoExplicitOutputWarning, SilentOnceAWriteSideRequestWasMade) {
    const ChildResult r = run_in_child([] {
        explicit_output = 1;
        warn_if_no_explicit_output();
    });
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

}  // namespace
