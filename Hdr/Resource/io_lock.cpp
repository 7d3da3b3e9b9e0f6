// The regular files that a run writes by name, each known by its identity and locked until the process ends.
#include "io_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "io.h"
#include "io_name.h"

namespace {

// A lock belongs to the open file description of its descriptor: a second
// descriptor of the same process conflicts with it, so the run remembers
// every file it writes, by name and by identity, and never locks one twice.
// A file that could not be locked is remembered all the same, so that the
// run still knows it under another name.
struct HeldFile {
    int descriptor;
    bool locked;  // false on a file system that gave no lock: the file is known, not guarded
    dev_t device;
    ino_t inode;
    char name[io_name_limit + 1];  // the built name it was locked under
};

// Every name held is a registered name, and a deleted name is released: the
// registry's capacity bounds the table.
HeldFile held[io_registry_capacity];
int held_count = 0;

HeldFile* held_under(const char* name) {
    for (int i = 0; i < held_count; ++i)
        if (std::strcmp(held[i].name, name) == 0) return &held[i];
    return nullptr;
}

// True when file is the one that device and inode name.
bool is_file(const struct stat& file, dev_t device, ino_t inode) {
    return file.st_dev == device && file.st_ino == inode;
}

// True when the process stream on descriptor is the regular file file.
bool is_process_stream_file(int descriptor, const struct stat& file) {
    struct stat stream;
    return fstat(descriptor, &stream) == 0 && S_ISREG(stream.st_mode) && is_file(stream, file.st_dev, file.st_ino);
}

// The name under which the run already writes the file, or null.
const char* held_as(const struct stat& file) {
    for (int i = 0; i < held_count; ++i)
        if (is_file(file, held[i].device, held[i].inode)) return held[i].name;
    return nullptr;
}

// The name under which the file is already the run's, as a process stream
// (its standard input is read, the two others written) or a file it writes,
// or null.
const char* written_as(const struct stat& file) {
    if (is_process_stream_file(STDOUT_FILENO, file)) return "stdout";
    if (is_process_stream_file(STDERR_FILENO, file)) return "stderr";
    if (is_process_stream_file(STDIN_FILENO, file)) return "stdin";
    return held_as(file);
}

enum LockResult { LOCK_TAKEN, LOCK_HELD_ELSEWHERE, LOCK_UNAVAILABLE };

LockResult take_lock(int descriptor) {
    int locked;
    do {
        locked = flock(descriptor, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) return LOCK_TAKEN;
    // Only a lock held elsewhere refuses the file; a file system without
    // locks (ENOLCK, EOPNOTSUPP, EINVAL) leaves the run as it was without them.
    return errno == EWOULDBLOCK ? LOCK_HELD_ELSEWHERE : LOCK_UNAVAILABLE;
}

}  // namespace

IoLockOutcome io_lock_for_writing(const char* name, const char** other) {
    if (HeldFile* known = held_under(name)) {
        // A file the file system would not lock is tried again at each open.
        if (known->locked) return IO_LOCK_GO_ON;
        const LockResult result = take_lock(known->descriptor);
        if (result == LOCK_HELD_ELSEWHERE) return IO_LOCK_IN_USE;
        known->locked = result == LOCK_TAKEN;
        return IO_LOCK_GO_ON;
    }
    // Opened for writing, as a lock emulated over a network file system
    // needs, but never truncated: that is for the caller's open, once the file
    // is known to be free. Not kept across an exec; no wait on a FIFO without
    // a reader.
    const int descriptor = open(name, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (descriptor < 0) return IO_LOCK_GO_ON;
    struct stat file;
    // A device is shared by every run that writes to it (/dev/null): only a
    // regular file belongs to one run.
    if (fstat(descriptor, &file) != 0 || !S_ISREG(file.st_mode)) {
        close(descriptor);
        return IO_LOCK_GO_ON;
    }
    if (const char* as = written_as(file)) {
        close(descriptor);
        *other = as;
        return IO_LOCK_SAME_FILE;
    }
    // Only requests after the purge, which ends a run, can find the table
    // full: such a file is written unlocked.
    if (held_count == io_registry_capacity) {
        close(descriptor);
        return IO_LOCK_GO_ON;
    }
    const LockResult result = take_lock(descriptor);
    if (result == LOCK_HELD_ELSEWHERE) {
        close(descriptor);
        return IO_LOCK_IN_USE;
    }
    // Kept open, locked or not: the descriptor keeps the file's identity
    // from passing to another file while the run knows it.
    HeldFile& entry = held[held_count++];
    entry.descriptor = descriptor;
    entry.locked = result == LOCK_TAKEN;
    entry.device = file.st_dev;
    entry.inode = file.st_ino;
    std::strncpy(entry.name, name, io_name_limit);
    entry.name[io_name_limit] = '\0';
    return IO_LOCK_GO_ON;
}

const char* io_lock_written_elsewhere(int descriptor, const char* name) {
    if (held_count == 0) return nullptr;
    struct stat file;
    if (fstat(descriptor, &file) != 0 || !S_ISREG(file.st_mode)) return nullptr;
    const char* as = held_as(file);
    return as && std::strcmp(as, name) != 0 ? as : nullptr;
}

void io_lock_release(const char* name) {
    HeldFile* lock = held_under(name);
    if (!lock) return;
    close(lock->descriptor);
    *lock = held[--held_count];
}
