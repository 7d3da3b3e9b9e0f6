/* A program that prints the descriptors it was started with, one a line in increasing order. */
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>

static int increasing(const void* a, const void* b) { return *(const int*)a - *(const int*)b; }

int main(void) {
    DIR* listing = opendir("/proc/self/fd");
    if (!listing) return 2;
    int fds[4096];
    size_t count = 0;
    for (struct dirent* e; (e = readdir(listing)) != NULL;) {
        if (e->d_name[0] == '.') continue;
        const int fd = atoi(e->d_name);
        if (fd != dirfd(listing) && count < sizeof fds / sizeof fds[0]) fds[count++] = fd;
    }
    closedir(listing);
    qsort(fds, count, sizeof fds[0], increasing);
    for (size_t i = 0; i < count; ++i) printf("%d\n", fds[i]);
    return fflush(stdout) == 0 ? 0 : 1;
}
