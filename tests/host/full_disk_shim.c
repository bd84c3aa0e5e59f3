/* A disk with little room, and other troubles, for tests: preloaded into a
 * process,
 *  - ZORBEL_TEST_DISK_FREE=N lets files grow by N bytes in all, then fails
 *    writes with ENOSPC (a write that crosses the limit is cut short, as on
 *    a real disk). Reserving space (posix_fallocate, fallocate) beyond a
 *    file's end draws on the same budget;
 *  - ZORBEL_TEST_FAIL=close|fsync|fchmod makes that call fail on regular
 *    files opened for writing (close closes the file all the same and then
 *    reports EIO, as after a failed delayed write; fsync reports EIO;
 *    fchmod changes nothing and reports EPERM);
 *  - ZORBEL_TEST_HOLD=PATH stalls the first fsync of a regular file, as a
 *    slow disk would: it creates PATH.held, then waits for PATH to appear
 *    (20 seconds at most).
 * Without the variables nothing changes. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <stdio.h>
#include <unistd.h>

static long long budget = -1;
static int ready = 0;
static const char* failing = "";
static const char* hold = NULL;

static void init(void) {
    if (ready) return;
    ready = 1;
    const char* v = getenv("ZORBEL_TEST_DISK_FREE");
    if (v) budget = atoll(v);
    v = getenv("ZORBEL_TEST_FAIL");
    if (v) failing = v;
    hold = getenv("ZORBEL_TEST_HOLD");
}

/* A regular file open for writing. */
static int written_file(int fd) {
    struct stat st;
    int fl = fcntl(fd, F_GETFL);
    return fl >= 0 && (fl & O_ACCMODE) != O_RDONLY && fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

static int fails(const char* call, int fd) {
    init();
    return strcmp(failing, call) == 0 && written_file(fd);
}

static int real_close(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "close");
    return real(fd);
}

int close(int fd) {
    int fail = fails("close", fd);
    int rc = real_close(fd);
    if (rc == 0 && fail) {
        errno = EIO;
        return -1;
    }
    return rc;
}

int fsync(int fd) {
    static int (*real)(int);
    static int held = 0;
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    if (fails("fsync", fd)) {
        errno = EIO;
        return -1;
    }
    struct stat st;
    if (hold && !held && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        held = 1;
        char name[4096];
        snprintf(name, sizeof name, "%s.held", hold);
        int h = open(name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (h >= 0) real_close(h);
        for (int i = 0; i < 4000 && access(hold, F_OK) != 0; ++i) usleep(5000);
    }
    return real(fd);
}

int fchmod(int fd, mode_t mode) {
    static int (*real)(int, mode_t);
    if (!real) real = (int (*)(int, mode_t))dlsym(RTLD_NEXT, "fchmod");
    if (fails("fchmod", fd)) {
        errno = EPERM;
        return -1;
    }
    return real(fd, mode);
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
