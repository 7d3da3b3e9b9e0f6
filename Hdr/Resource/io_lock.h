// Exclusive advisory locks on the regular files that a run writes by name, held until the process ends.
#ifndef TAVO_RESOURCE_IO_LOCK_H
#define TAVO_RESOURCE_IO_LOCK_H

// What the check of a file before its write-side open found.
enum IoLockOutcome {
    IO_LOCK_GO_ON = 0,      // open it: the run holds it now, or it is no regular file, or it cannot be locked
    IO_LOCK_IN_USE = 1,     // another process holds it
    IO_LOCK_SAME_FILE = 2   // it is a file the run already writes under another name
};

// Checks and locks the file called name before the caller opens it for
// writing, without waiting and without truncating it (it is made, empty,
// when missing).
// - A name the run already holds costs nothing: a reopening goes on.
// - A device, a FIFO or a socket is neither locked nor recorded.
// - A regular file that is the run's standard output or error, or that the
//   run holds under another name, is IO_LOCK_SAME_FILE; *other is then
//   "stdout", "stderr" or the name it is held under.
// - Otherwise the lock lives on a descriptor of its own that stays open,
//   whatever the caller's stream does, until the process ends or the file is
//   deleted (io_lock_release), so that the kernel drops it however the run
//   ends. A lock held by another process is IO_LOCK_IN_USE.
// When the descriptor cannot be opened or the file system gives no lock, the
// file is not recorded, the outcome is IO_LOCK_GO_ON, and the caller's open
// reports as it would; the next open of the name tries again.
IoLockOutcome io_lock_for_writing(const char* name, const char** other);

// Releases the lock taken under name, if any, once the file has been removed
// by that name (DELETE): a file made again under it is a new file and is
// locked anew.
void io_lock_release(const char* name);

#endif
