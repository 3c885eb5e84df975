// A preloaded library that numbers the calls which change files under one folder (writes,
// syncs, renames, truncations, removals) and, at one chosen call, kills the process or fails the
// call as a full disk would. Set by the environment:
//   FAULT_DIR   the folder whose files count (absolute); nothing counts without it
//   FAULT_MODE  "count" (every call is logged), "kill" (SIGKILL at call FAULT_AT, before it is
//               made), "enospc" (call FAULT_AT fails with ENOSPC; a removal with EIO) or "full"
//               (from call FAULT_AT on, every write that would make a file longer fails with
//               ENOSPC, as on a disk that stays full; writes inside a file's length, into room
//               taken before, and truncations that shorten, as well as syncs, renames and
//               removals, still succeed)
//   FAULT_AT    the number of the call, from 0
//   FAULT_LOG   count: one line per call, "NUMBER CALL OFFSET LENGTH SIZE PATH", where SIZE is
//               the file's size before the call; kill and enospc: the hit call's line
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

enum Mode { kOff, kCount, kKill, kNoSpace, kFull };

static enum Mode g_mode = kOff;
static long g_at = -1;
static char g_dir[PATH_MAX];
static size_t g_dir_length = 0;
static int g_log = -1;
static atomic_long g_calls;

static ssize_t (*real_write)(int, const void*, size_t);

__attribute__((constructor)) static void fault_init(void) {
    real_write = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    const char* dir = getenv("FAULT_DIR");
    const char* mode = getenv("FAULT_MODE");
    if (dir == NULL || mode == NULL || dir[0] != '/' || strlen(dir) >= sizeof g_dir) return;
    strcpy(g_dir, dir);
    g_dir_length = strlen(g_dir);
    while (g_dir_length > 1 && g_dir[g_dir_length - 1] == '/') g_dir[--g_dir_length] = '\0';
    if (strcmp(mode, "count") == 0) {
        g_mode = kCount;
    } else if (strcmp(mode, "kill") == 0) {
        g_mode = kKill;
    } else if (strcmp(mode, "enospc") == 0) {
        g_mode = kNoSpace;
    } else if (strcmp(mode, "full") == 0) {
        g_mode = kFull;
    }
    const char* at = getenv("FAULT_AT");
    if (at != NULL) g_at = strtol(at, NULL, 10);
    const char* log = getenv("FAULT_LOG");
    if (log != NULL) g_log = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

// Whether `path` (absolute) is the folder under test or lies inside it.
static int under_test(const char* path) {
    return strncmp(path, g_dir, g_dir_length) == 0 &&
           (path[g_dir_length] == '/' || path[g_dir_length] == '\0');
}

// The absolute form of a path given to a call (relative ones are taken from the working folder).
static int absolute(const char* path, char* out, size_t size) {
    if (path[0] == '/') return snprintf(out, size, "%s", path) < (int)size;
    char here[PATH_MAX];
    if (getcwd(here, sizeof here) == NULL) return 0;
    return snprintf(out, size, "%s/%s", here, path) < (int)size;
}

static int fd_path(int fd, char* out, size_t size) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, out, size - 1);
    if (n < 0) return 0;
    out[n] = '\0';
    return 1;
}

static void log_call(long number, const char* call, long long offset, size_t length, long long size,
                     const char* path) {
    if (g_log < 0) return;
    char line[PATH_MAX + 128];
    const int n = snprintf(line, sizeof line, "%ld %s %lld %zu %lld %s\n", number, call, offset,
                           length, size, path);
    if (n > 0) real_write(g_log, line, (size_t)n < sizeof line ? (size_t)n : sizeof line - 1);
}

// Whether a write of `length` bytes at `offset` (-2: the descriptor's position) or a truncation
// to `offset` makes the file longer, which a full disk refuses. A file whose size cannot be
// told is taken to grow.
static int grows(const char* path, int fd, long long offset, size_t length) {
    struct stat st;
    if (fd >= 0 ? fstat(fd, &st) != 0 : stat(path, &st) != 0) return 1;
    if (fd >= 0) {
        const int flags = fcntl(fd, F_GETFL);
        if (flags < 0 || (flags & O_APPEND)) return 1;
        if (offset == -2) offset = lseek(fd, 0, SEEK_CUR);
    }
    return offset < 0 || offset + (long long)length > (long long)st.st_size;
}

// Counts one call on `path` (`writes` when it writes data or sets a length); 0 to make it, or
// the errno it must fail with. Kills the process at the chosen call.
static int count_call(const char* call, const char* path, int fd, long long offset, size_t length,
                      int error, int writes) {
    if (g_mode == kOff || !under_test(path)) return 0;
    const long number = atomic_fetch_add(&g_calls, 1);
    if (g_mode == kFull)
        return writes && number >= g_at && grows(path, fd, offset, length) ? ENOSPC : 0;
    if (g_mode == kCount || number == g_at) {
        struct stat st;
        const long long size = fd >= 0 && fstat(fd, &st) == 0 ? (long long)st.st_size : -1;
        if (offset == -2 && fd >= 0) offset = lseek(fd, 0, SEEK_CUR);
        log_call(number, call, offset, length, size, path);
    }
    if (number != g_at) return 0;
    if (g_mode == kKill) kill(getpid(), SIGKILL);
    return g_mode == kNoSpace ? error : 0;
}

static int count_fd_call(const char* call, int fd, long long offset, size_t length, int error) {
    if (g_mode == kOff) return 0;
    char path[PATH_MAX];
    if (!fd_path(fd, path, sizeof path)) return 0;
    const int writes = strcmp(call, "fsync") != 0 && strcmp(call, "fdatasync") != 0;
    return count_call(call, path, fd, offset, length, error, writes);
}

// A call on a path; `length` is the length a truncation sets (-1 for the other calls).
static int count_path_call(const char* call, int dirfd, const char* path, int error,
                           long long length) {
    if (g_mode == kOff || path == NULL) return 0;
    char full[PATH_MAX];
    if (path[0] != '/' && dirfd != AT_FDCWD) {
        char folder[PATH_MAX];
        if (!fd_path(dirfd, folder, sizeof folder)) return 0;
        if (snprintf(full, sizeof full, "%s/%s", folder, path) >= (int)sizeof full) return 0;
    } else if (!absolute(path, full, sizeof full)) {
        return 0;
    }
    return count_call(call, full, -1, length, 0, error, length >= 0);
}

#define NEXT(name, type) ((type)dlsym(RTLD_NEXT, name))
#define FAIL_IF(counted)         \
    do {                         \
        const int e = (counted); \
        if (e != 0) {            \
            errno = e;           \
            return -1;           \
        }                        \
    } while (0)

static size_t iov_length(const struct iovec* iov, int count) {
    size_t total = 0;
    for (int i = 0; i < count; ++i) total += iov[i].iov_len;
    return total;
}

ssize_t write(int fd, const void* data, size_t length) {
    FAIL_IF(count_fd_call("write", fd, -2, length, ENOSPC));
    return real_write(fd, data, length);
}

ssize_t pwrite(int fd, const void* data, size_t length, off_t offset) {
    FAIL_IF(count_fd_call("pwrite", fd, offset, length, ENOSPC));
    return NEXT("pwrite", ssize_t(*)(int, const void*, size_t, off_t))(fd, data, length, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t length, off_t offset) {
    FAIL_IF(count_fd_call("pwrite", fd, offset, length, ENOSPC));
    return NEXT("pwrite64", ssize_t(*)(int, const void*, size_t, off_t))(fd, data, length, offset);
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
    FAIL_IF(count_fd_call("writev", fd, -2, iov_length(iov, count), ENOSPC));
    return NEXT("writev", ssize_t(*)(int, const struct iovec*, int))(fd, iov, count);
}

ssize_t pwritev(int fd, const struct iovec* iov, int count, off_t offset) {
    FAIL_IF(count_fd_call("pwritev", fd, offset, iov_length(iov, count), ENOSPC));
    return NEXT("pwritev", ssize_t(*)(int, const struct iovec*, int, off_t))(fd, iov, count,
                                                                             offset);
}

int fsync(int fd) {
    FAIL_IF(count_fd_call("fsync", fd, -1, 0, ENOSPC));
    return NEXT("fsync", int (*)(int))(fd);
}

int fdatasync(int fd) {
    FAIL_IF(count_fd_call("fdatasync", fd, -1, 0, ENOSPC));
    return NEXT("fdatasync", int (*)(int))(fd);
}

int ftruncate(int fd, off_t length) {
    FAIL_IF(count_fd_call("ftruncate", fd, length, 0, ENOSPC));
    return NEXT("ftruncate", int (*)(int, off_t))(fd, length);
}

int ftruncate64(int fd, off_t length) {
    FAIL_IF(count_fd_call("ftruncate", fd, length, 0, ENOSPC));
    return NEXT("ftruncate64", int (*)(int, off_t))(fd, length);
}

int fallocate(int fd, int mode, off_t offset, off_t length) {
    FAIL_IF(count_fd_call("fallocate", fd, offset, (size_t)length, ENOSPC));
    return NEXT("fallocate", int (*)(int, int, off_t, off_t))(fd, mode, offset, length);
}

int rename(const char* from, const char* to) {
    FAIL_IF(count_path_call("rename", AT_FDCWD, to, ENOSPC, -1));
    return NEXT("rename", int (*)(const char*, const char*))(from, to);
}

int renameat(int from_dir, const char* from, int to_dir, const char* to) {
    FAIL_IF(count_path_call("rename", to_dir, to, ENOSPC, -1));
    return NEXT("renameat", int (*)(int, const char*, int, const char*))(from_dir, from, to_dir,
                                                                         to);
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned flags) {
    FAIL_IF(count_path_call("rename", to_dir, to, ENOSPC, -1));
    return NEXT("renameat2", int (*)(int, const char*, int, const char*, unsigned))(
        from_dir, from, to_dir, to, flags);
}

int unlink(const char* path) {
    FAIL_IF(count_path_call("unlink", AT_FDCWD, path, EIO, -1));
    return NEXT("unlink", int (*)(const char*))(path);
}

int unlinkat(int dirfd, const char* path, int flags) {
    FAIL_IF(count_path_call("unlink", dirfd, path, EIO, -1));
    return NEXT("unlinkat", int (*)(int, const char*, int))(dirfd, path, flags);
}

int remove(const char* path) {
    FAIL_IF(count_path_call("unlink", AT_FDCWD, path, EIO, -1));
    return NEXT("remove", int (*)(const char*))(path);
}

int truncate(const char* path, off_t length) {
    FAIL_IF(count_path_call("truncate", AT_FDCWD, path, ENOSPC, length));
    return NEXT("truncate", int (*)(const char*, off_t))(path, length);
}

ssize_t copy_file_range(int in, off_t* in_offset, int out, off_t* out_offset, size_t length,
                        unsigned flags) {
    FAIL_IF(count_fd_call("copy_file_range", out, out_offset ? *out_offset : -2, length, ENOSPC));
    return NEXT("copy_file_range", ssize_t(*)(int, off_t*, int, off_t*, size_t, unsigned))(
        in, in_offset, out, out_offset, length, flags);
}
