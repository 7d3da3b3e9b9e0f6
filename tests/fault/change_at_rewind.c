/* A preload library that changes one file between two readings of it: at the first seek of a stream of that file
   to its start (a rewind), the file's bytes are replaced by another file's, and then the stream seeks. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

/* TAVO_CHANGE_FILE names the file (any path to it), TAVO_CHANGE_TO the file whose bytes it gets, and
   TAVO_CHANGE_MARK, when set, a file that is created once the change is made. */
static int changed = 0;

static int reads_the_file(FILE* stream, const char* path) {
    struct stat file, open_file;
    return stat(path, &file) == 0 && fstat(fileno(stream), &open_file) == 0 && file.st_dev == open_file.st_dev &&
           file.st_ino == open_file.st_ino;
}

/* The file keeps its inode, so that the open stream reads the new bytes. */
static int copy_over(const char* from, const char* to) {
    const int in = open(from, O_RDONLY);
    const int out = open(to, O_WRONLY | O_TRUNC);
    int ok = in >= 0 && out >= 0;
    char buffer[4096];
    ssize_t got;
    while (ok && (got = read(in, buffer, sizeof buffer)) != 0) ok = got > 0 && write(out, buffer, (size_t)got) == got;
    if (in >= 0) close(in);
    if (out >= 0 && close(out) != 0) ok = 0;
    return ok;
}

int fseek(FILE* stream, long offset, int whence) {
    typedef int (*fseek_routine)(FILE*, long, int);
    static fseek_routine real_fseek = NULL;
    if (!real_fseek) real_fseek = (fseek_routine)dlsym(RTLD_NEXT, "fseek");
    const char* path = getenv("TAVO_CHANGE_FILE");
    const char* to = getenv("TAVO_CHANGE_TO");
    if (!changed && path && to && offset == 0 && whence == SEEK_SET && reads_the_file(stream, path)) {
        changed = 1;
        const char* mark = getenv("TAVO_CHANGE_MARK");
        if (copy_over(to, path) && mark) close(open(mark, O_WRONLY | O_CREAT | O_TRUNC, 0644));
    }
    return real_fseek(stream, offset, whence);
}
