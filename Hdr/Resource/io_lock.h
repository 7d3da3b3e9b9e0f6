// The regular files that a run writes by name, each known by its identity and locked until the process ends.
#ifndef TAVO_RESOURCE_IO_LOCK_H
#define TAVO_RESOURCE_IO_LOCK_H

// What the check of a file before its write-side open found.
enum IoLockOutcome {
    IO_LOCK_GO_ON = 0,      // open it: the run holds it now, or it is no regular file, or it cannot be locked
    IO_LOCK_IN_USE = 1,     // another process holds it
    IO_LOCK_SAME_FILE = 2   // it is a file the run already writes under another name, or reads as its input
};

// Checks, records and locks the file called name before the caller opens it
// for writing, without waiting and without truncating it (it is made, empty,
// when missing).
// - A name the run already holds costs nothing: a reopening goes on.
// - A device, a FIFO or a socket is neither locked nor recorded.
// - A regular file that is the run's standard output, error or input, or
//   that the run holds under another name, is IO_LOCK_SAME_FILE; *other is
//   then "stdout", "stderr", "stdin" or the name it is held under.
// - Otherwise the file is recorded, by name and identity, on a descriptor of
//   its own that stays open, whatever the caller's stream does, until the
//   process ends or the file is deleted (io_lock_release), and the lock lives
//   on that descriptor, so that the kernel drops it however the run ends. A
//   lock held by another process is IO_LOCK_IN_USE.
// A file system that gives no lock leaves the file recorded but unlocked, and
// the next open of the name tries the lock again. When the descriptor cannot
// be opened, the file is not recorded, the outcome is IO_LOCK_GO_ON, and the
// caller's open reports as it would.
IoLockOutcome io_lock_for_writing(const char* name, const char** other);

// The name under which the run writes the regular file open on descriptor,
// when that is not name itself (a link, another path); null otherwise. For a
// file opened for reading under name.
const char* io_lock_written_elsewhere(int descriptor, const char* name);

// Releases the lock taken under name, if any, once the file has been removed
// by that name (DELETE): a file made again under it is a new file and is
// locked anew.
void io_lock_release(const char* name);

#endif
