// Start-up's check of the three standard descriptors, made before the run opens any file.
#ifndef TAVO_RESOURCE_STANDARD_STREAMS_H
#define TAVO_RESOURCE_STANDARD_STREAMS_H

// Whether descriptor fd is open (fcntl F_GETFD does not fail with EBADF).
bool descriptor_is_open(int fd);

// What the check found of the two streams a run writes.
struct StandardStreams {
    bool output_open;  // descriptor 1
    bool error_open;   // descriptor 2
};

// Looks at descriptors 0, 1 and 2 once, all three before it opens anything. A
// file that the run opens takes the lowest free descriptor, so a closed
// standard output or error would receive that file's bytes: the caller refuses
// such a run before it opens one. A closed standard input (the run reads none)
// is held on /dev/null, read-only, which then lands on descriptor 0, so that no
// file takes it; this opens nothing when 0 is open, and a /dev/null that cannot
// be opened leaves 0 free (the run still reads nothing from it).
StandardStreams hold_standard_streams();

#endif
