// Exclusive advisory locks on the files that a run writes by name, held until the process ends.
#ifndef TAVO_RESOURCE_IO_LOCK_H
#define TAVO_RESOURCE_IO_LOCK_H

// What taking the lock of a file before writing it found.
enum IoLockOutcome {
    IO_LOCK_HELD = 0,      // the run holds the file, or the file system gives no lock: go on and open it
    IO_LOCK_IN_USE = 1,    // another process holds the file: it must not be opened for writing
    IO_LOCK_NO_MEMORY = 2  // the lock could not be recorded; nothing was locked
};

// Takes the run's exclusive lock on the file called name, without waiting and
// without truncating it (it is made, empty, when missing), before the caller
// opens it for writing. The lock lives on a descriptor of its own that stays
// open, whatever the caller's stream does, until the process ends, so that
// the kernel drops it however the run ends. A name the run already holds
// costs nothing; another name of a file the run holds is found to be the
// run's own. When the descriptor cannot be opened or the file system gives no
// lock, the outcome is IO_LOCK_HELD and the caller's open reports as it would.
IoLockOutcome io_lock_for_writing(const char* name);

// Releases the lock taken under name, if any, once the file has been removed
// by that name: a file made again under it is a new file and is locked anew.
void io_lock_release(const char* name);

#endif
