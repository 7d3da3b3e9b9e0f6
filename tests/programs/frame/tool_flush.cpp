// The frame's flush at the end of a run of the packet tools, on its own.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "Resource/exit.h"
#include "support/capture.h"
#include "support/temp_folder.h"
#include "tool_flush.h"

namespace {

// The child reports through its exit status: 2 if the file could not be set up, 3 if the text did
// not come back, 0 if it did.
TEST(ToolStreamsFlush, WritesOutWhatTheToolsBuffered) {
    const TempFolder folder;
    const std::string path = folder.path() + "/tool.out";
    const ChildResult r = run_in_child([&] {
        std::FILE* f = std::fopen(path.c_str(), "w");
        if (!f || std::fputs("packet 1\n", f) < 0) std::_Exit(2);
        flush_tool_streams();
        // Written out before the stream is closed.
        std::FILE* back = std::fopen(path.c_str(), "r");
        char line[16] = {};
        // _Exit ends the child without closing its streams, so no flush at exit can stand in for
        // the one under test.
        std::_Exit(back && std::fgets(line, sizeof line, back) && std::string(line) == "packet 1\n" ? 0 : 3);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

// On Linux, /dev/full accepts the open but fails each write for lack of space. The short text fits
// in the buffer, so fputs succeeds and the failure first shows in the flush.
TEST(ToolStreamsFlush, AStreamThatCannotBeWrittenEndsTheRun) {
    const ChildResult r = run_in_child([] {
        run_phase = PHASE_LOOP;
        std::FILE* full = std::fopen("/dev/full", "w");
        if (!full || std::fputs("packet 1\n", full) < 0) std::_Exit(2);
        flush_tool_streams();
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "\nTAVO Run Time Error:        (I/O manager for tools)\n"
              " flushing data from buffer I/O was not successful\n"
              "\n\n ****  ERROR detected at loop #0 during the simulation.\n\n");
}

}  // namespace
