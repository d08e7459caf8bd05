// Preloaded into pelmora-import to play a disk that refuses a file late, as quotas and
// network file systems do: close() or fsync() of a descriptor whose path contains the text
// of PELMORA_FAIL_CLOSE or PELMORA_FAIL_FSYNC fails with EIO. A failing close() still
// closes, as the kernel's does.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int refused(int fd, const char* variable) {
    const char* pattern = getenv(variable);
    if (pattern == NULL || *pattern == '\0') {
        return 0;
    }
    char link[64];
    char path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length < 0) {
        return 0;
    }
    path[length] = '\0';
    return strstr(path, pattern) != NULL;
}

int close(int fd) {
    static int (*real)(int);
    if (real == NULL) {
        real = (int (*)(int))dlsym(RTLD_NEXT, "close");
    }
    const int failing = refused(fd, "PELMORA_FAIL_CLOSE");
    const int result = real(fd);
    if (failing && result == 0) {
        errno = EIO;
        return -1;
    }
    return result;
}

int fsync(int fd) {
    static int (*real)(int);
    if (real == NULL) {
        real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    }
    if (refused(fd, "PELMORA_FAIL_FSYNC")) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}
