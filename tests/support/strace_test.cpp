// The parser of strace's write trace, on small traces of the forms that the write fault tests' strace options give.
#include "support/strace.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The writes as "fd:count" or "fd:failed", one a word.
std::string listed(const std::vector<TracedWrite>& writes) {
    std::string text;
    for (const TracedWrite& w : writes)
        text += (text.empty() ? "" : " ") + std::to_string(w.fd) + ":" +
                (w.failed ? "failed" + (w.size ? "+" + std::to_string(w.size) : "") : std::to_string(w.size));
    return text;
}

TEST(TracedWrites, AFailedWriteIsKeptInItsPlaceAndMovedNoBytes) {
    const std::string trace = "write(1, \"\"..., 4096)                   = 4096\n"
                              "write(2, \"\"..., 17)                     = -1 EIO (Input/output error) (INJECTED)\n"
                              "openat(AT_FDCWD, \"Quenby.log\", O_WRONLY|O_CREAT|O_TRUNC, 0666) = 3\n"
                              "writev(2, [{iov_base=\"\"..., iov_len=5}], 1) = 5\n"
                              "write(3, \"\"..., 256)                    = 256\n"
                              "write(1, \"\"..., 12)                     = -1 EFBIG (File too large)\n"
                              "close(3)                                = 0\n"
                              "write(2, \"\"..., 1)                      = 1\n";
    EXPECT_EQ(listed(traced_writes(trace)), "1:4096 2:failed 3:256 1:failed 2:1");
}

// The last write of a process that a signal ended inside it (the "+++" line is strace's without -qq).
TEST(TracedWrites, AWriteThatTheProcessEndedInsideGaveNoCount) {
    const std::string trace = "write(2, \"\"..., 3)                      = 3\n"
                              "write(1, \"\"..., 200000)                 = ?\n"
                              "+++ killed by SIGKILL +++\n";
    EXPECT_EQ(listed(traced_writes(trace)), "2:3 1:failed");
}

}  // namespace
