// Start-up's check of the three standard descriptors, made before the run opens any file.
#include "standard_streams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool descriptor_is_open(int fd) { return fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

StandardStreams hold_standard_streams() {
    // All three are looked at before the open below, which would fill a closed
    // 1 or 2 if 0 were open.
    const bool input_open = descriptor_is_open(STDIN_FILENO);
    const StandardStreams streams{descriptor_is_open(STDOUT_FILENO), descriptor_is_open(STDERR_FILENO)};
    if (!input_open) open("/dev/null", O_RDONLY);  // the lowest free descriptor: 0
    return streams;
}
