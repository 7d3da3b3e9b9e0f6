/* A preload library that makes the first reading of one file see more lines than it holds: after the file's end,
   fgets gives a number of data lines "0\n" more, once. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

/* TAVO_EXTRA_LINES_FILE names the file (any path to it), TAVO_EXTRA_LINES the number of lines added. */
typedef char* (*fgets_routine)(char*, int, FILE*);
static fgets_routine real_fgets = NULL;
static FILE* checked = NULL;   /* the last stream examined, */
static int checked_is_target;  /* and whether it reads the file */
static int added = 0;          /* the lines have been added */
static FILE* adding = NULL;    /* the stream that gets them now, */
static long long remaining;    /* this many more */

static int reads_the_file(FILE* stream) {
    if (stream == checked) return checked_is_target;
    const char* path = getenv("TAVO_EXTRA_LINES_FILE");
    struct stat file, open_file;
    checked = stream;
    checked_is_target = path && stat(path, &file) == 0 && fstat(fileno(stream), &open_file) == 0 &&
                        file.st_dev == open_file.st_dev && file.st_ino == open_file.st_ino;
    return checked_is_target;
}

char* fgets(char* text, int size, FILE* stream) {
    if (stream == adding) {
        if (remaining > 0 && size >= 3) {
            --remaining;
            text[0] = '0';
            text[1] = '\n';
            text[2] = 0;
            return text;
        }
        adding = NULL;
        return NULL;
    }
    if (!real_fgets) real_fgets = (fgets_routine)dlsym(RTLD_NEXT, "fgets");
    char* result = real_fgets(text, size, stream);
    if (result || added || ferror(stream) || !reads_the_file(stream)) return result;
    const char* count = getenv("TAVO_EXTRA_LINES");
    added = 1;
    remaining = count ? strtoll(count, NULL, 10) : 0;
    adding = stream;
    return fgets(text, size, stream);
}
