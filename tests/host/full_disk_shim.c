/* A disk with little room, for tests: preloaded into a process, it lets
 * files grow by ZORBEL_TEST_DISK_FREE bytes in all, then fails writes with
 * ENOSPC (a write that crosses the limit is cut short, as on a real disk). Reserving space (posix_fallocate, fallocate) beyond a file's
 * end draws on the same budget. Without the variable nothing changes. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

static long long budget = -1;
static int ready = 0;

static void init(void) {
    if (ready) return;
    ready = 1;
    const char* v = getenv("ZORBEL_TEST_DISK_FREE");
    if (v) budget = atoll(v);
}

/* How many of n bytes written at offset `at` (-1: the file offset) may be
 * written now; 0 with errno set when none. Only bytes past the file's end
 * take room: overwriting a file does not. */
static size_t allow(int fd, size_t n, off_t at) {
    init();
    struct stat st;
    if (budget < 0 || n == 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return n;
    if (at < 0) {
        int fl = fcntl(fd, F_GETFL);
        at = (fl >= 0 && (fl & O_APPEND)) ? st.st_size : lseek(fd, 0, SEEK_CUR);
    }
    long long inside = (long long)st.st_size - (long long)at;
    if (inside < 0) inside = 0;
    long long room = inside + budget;
    size_t k = (long long)n > room ? (size_t)room : n;
    if (k == 0) {
        errno = ENOSPC;
        return 0;
    }
    long long grow = (long long)at + (long long)k - (long long)st.st_size;
    if (grow > 0) budget -= grow;
    return k;
}

ssize_t write(int fd, const void* buf, size_t n) {
    static ssize_t (*real)(int, const void*, size_t);
    if (!real) real = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    size_t k = allow(fd, n, -1);
    if (n && !k) return -1;
    return real(fd, buf, k);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
    static ssize_t (*real)(int, const void*, size_t, off_t);
    if (!real) real = (ssize_t(*)(int, const void*, size_t, off_t))dlsym(RTLD_NEXT, "pwrite");
    size_t k = allow(fd, n, at);
    if (n && !k) return -1;
    return real(fd, buf, k, at);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off_t at) { return pwrite(fd, buf, n, at); }

static int reserve(int fd, off_t offset, off_t len) {
    init();
    struct stat st;
    if (budget < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    long long grow = (long long)(offset + len) - (long long)st.st_size;
    if (grow <= 0) return 0;
    if (grow > budget) return ENOSPC;
    budget -= grow;
    return 0;
}

int posix_fallocate(int fd, off_t offset, off_t len) {
    static int (*real)(int, off_t, off_t);
    if (!real) real = (int (*)(int, off_t, off_t))dlsym(RTLD_NEXT, "posix_fallocate");
    int err = reserve(fd, offset, len);
    return err ? err : real(fd, offset, len);
}

int posix_fallocate64(int fd, off_t offset, off_t len) { return posix_fallocate(fd, offset, len); }

int fallocate(int fd, int mode, off_t offset, off_t len) {
    static int (*real)(int, int, off_t, off_t);
    if (!real) real = (int (*)(int, int, off_t, off_t))dlsym(RTLD_NEXT, "fallocate");
    int err = reserve(fd, offset, len);
    if (err) {
        errno = err;
        return -1;
    }
    return real(fd, mode, offset, len);
}

int fallocate64(int fd, int mode, off_t offset, off_t len) { return fallocate(fd, mode, offset, len); }
