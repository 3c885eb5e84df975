// A preloaded library that numbers the calls which change files under one folder (writes,
// syncs, renames, truncations, removals, the creation of a file or of a second name for it, and
// changes of its mode or owner) and, at one chosen call, kills the process or fails the call as a
// full disk would. Set by the environment when the process starts, or by fault_shim_arm (the
// fault driver's server arms each child it forks):
//   FAULT_DIR   the folder whose files count (absolute); nothing counts without it
//   FAULT_MODE  "count" (every call is logged), "kill" (SIGKILL at call FAULT_AT, before it is
//               made), "enospc" (call FAULT_AT fails with ENOSPC; a removal or a change of mode
//               or owner with EIO), "full" (from call FAULT_AT on, every write that would make a
//               file longer fails with ENOSPC, as on a disk that stays full; writes inside a
//               file's length, into room taken before, and truncations that shorten, as well as
//               syncs, renames, creations and removals, still succeed) or "pass" (nothing is
//               counted or failed)
//   FAULT_AT    the number of the call, from 0
//   FAULT_LOG   count: one line per call, "NUMBER CALL OFFSET LENGTH SIZE PATH", where SIZE is
//               the file's size before the call; kill and enospc: the hit call's line
// In every mode a sync of a file under the folder returns at once without reaching the disk: the
// harness ends processes, it does not cut the power, and what a killed process wrote is in the
// files whether or not it was synced; a failing sync is still made to fail.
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

enum Mode { kOff, kPass, kCount, kKill, kNoSpace, kFull };

static enum Mode g_mode = kOff;
static long g_at = -1;
static char g_dir[PATH_MAX];
static size_t g_dir_length = 0;
static int g_log = -1;
static atomic_long g_calls;
static atomic_long g_failures;  // the calls made to fail

static ssize_t (*real_write)(int, const void*, size_t);
static int (*real_open)(const char*, int, ...);

#define NEXT(name, type) ((type)dlsym(RTLD_NEXT, name))

// Arms the library for the folder `dir` (absolute) in `mode` at call `at`, logging to `log`
// (may be NULL); the count starts again from 0. Returns 0, or -1 for an unknown mode or a
// folder that is not absolute.
int fault_shim_arm(const char* dir, const char* mode, long at, const char* log) {
    if (real_write == NULL) real_write = NEXT("write", ssize_t(*)(int, const void*, size_t));
    if (real_open == NULL) real_open = NEXT("open", int (*)(const char*, int, ...));
    if (dir == NULL || mode == NULL || dir[0] != '/' || strlen(dir) >= sizeof g_dir) return -1;
    static const struct {
        const char* name;
        enum Mode mode;
    } kModes[] = {
        {"pass", kPass}, {"count", kCount}, {"kill", kKill}, {"enospc", kNoSpace}, {"full", kFull}};
    enum Mode chosen = kOff;
    for (size_t i = 0; i < sizeof kModes / sizeof kModes[0]; ++i) {
        if (strcmp(mode, kModes[i].name) == 0) chosen = kModes[i].mode;
    }
    if (chosen == kOff) return -1;
    strcpy(g_dir, dir);
    g_dir_length = strlen(g_dir);
    while (g_dir_length > 1 && g_dir[g_dir_length - 1] == '/') g_dir[--g_dir_length] = '\0';
    g_at = at;
    if (g_log >= 0) close(g_log);
    g_log = log != NULL ? real_open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    atomic_store(&g_calls, 0);
    atomic_store(&g_failures, 0);
    g_mode = chosen;
    return 0;
}

// How many calls have been made to fail since the library was armed: a process that waits for
// work which may have failed need not wait longer.
long fault_shim_failures(void) {
    return atomic_load(&g_failures);
}

__attribute__((constructor)) static void fault_init(void) {
    real_write = NEXT("write", ssize_t(*)(int, const void*, size_t));
    real_open = NEXT("open", int (*)(const char*, int, ...));
    const char* at = getenv("FAULT_AT");
    if (getenv("FAULT_DIR") != NULL && getenv("FAULT_MODE") != NULL)
        fault_shim_arm(getenv("FAULT_DIR"), getenv("FAULT_MODE"),
                       at != NULL ? strtol(at, NULL, 10) : -1, getenv("FAULT_LOG"));
}

// Whether `path` (absolute) is the folder under test or lies inside it.
static int under_test(const char* path) {
    return strncmp(path, g_dir, g_dir_length) == 0 &&
           (path[g_dir_length] == '/' || path[g_dir_length] == '\0');
}

// The absolute form of a path given to a call: relative ones are taken from `dirfd` (the working
// folder for AT_FDCWD).
static int fd_path(int fd, char* out, size_t size);
static int absolute(int dirfd, const char* path, char* out, size_t size) {
    if (path[0] == '/') return snprintf(out, size, "%s", path) < (int)size;
    char here[PATH_MAX];
    if (dirfd == AT_FDCWD ? getcwd(here, sizeof here) == NULL : !fd_path(dirfd, here, sizeof here))
        return 0;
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
    if (g_mode <= kPass || !under_test(path)) return 0;
    const long number = atomic_fetch_add(&g_calls, 1);
    if (g_mode == kFull) {
        if (!writes || number < g_at || !grows(path, fd, offset, length)) return 0;
        atomic_fetch_add(&g_failures, 1);
        return ENOSPC;
    }
    if (g_mode == kCount || number == g_at) {
        struct stat st;
        long long size = -1;
        if (fd >= 0 ? fstat(fd, &st) == 0 : lstat(path, &st) == 0) size = (long long)st.st_size;
        if (offset == -2 && fd >= 0) offset = lseek(fd, 0, SEEK_CUR);
        log_call(number, call, offset, length, size, path);
    }
    if (number != g_at) return 0;
    if (g_mode == kKill) kill(getpid(), SIGKILL);
    if (g_mode != kNoSpace) return 0;
    atomic_fetch_add(&g_failures, 1);
    return error;
}

static int count_fd_call(const char* call, int fd, long long offset, size_t length, int error,
                         int writes) {
    if (g_mode <= kPass) return 0;
    char path[PATH_MAX];
    if (!fd_path(fd, path, sizeof path)) return 0;
    return count_call(call, path, fd, offset, length, error, writes);
}

// A call on a path; `length` is the length a truncation sets (-1 for the other calls).
static int count_path_call(const char* call, int dirfd, const char* path, int error,
                           long long length) {
    if (g_mode <= kPass || path == NULL) return 0;
    char full[PATH_MAX];
    if (!absolute(dirfd, path, full, sizeof full)) return 0;
    return count_call(call, full, -1, length, 0, error, length >= 0);
}

// An open that creates the file or cuts an existing one to nothing is a call that changes it;
// one that opens an existing file as it is, is not.
static int count_open(int dirfd, const char* path, int flags) {
    if (g_mode <= kPass || path == NULL || !(flags & (O_CREAT | O_TRUNC))) return 0;
    char full[PATH_MAX];
    if (!absolute(dirfd, path, full, sizeof full) || !under_test(full)) return 0;
    struct stat st;
    const int exists = stat(full, &st) == 0;
    if (exists && !((flags & O_TRUNC) && (flags & O_ACCMODE) != O_RDONLY && st.st_size > 0))
        return 0;
    return count_call(exists ? "truncate-open" : "create", full, -1, 0, 0, ENOSPC, 0);
}

// Whether a sync of `fd` is left out (it is counted first, and may be made to fail).
static int sync_skipped(int fd) {
    if (g_mode == kOff) return 0;
    char path[PATH_MAX];
    return fd_path(fd, path, sizeof path) && under_test(path);
}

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

// The mode argument of an open that creates a file.
#define OPEN_MODE(flags, last)             \
    mode_t mode = 0;                       \
    if ((flags) & (O_CREAT | O_TMPFILE)) { \
        va_list args;                      \
        va_start(args, last);              \
        mode = va_arg(args, mode_t);       \
        va_end(args);                      \
    }

int open(const char* path, int flags, ...) {
    OPEN_MODE(flags, flags);
    FAIL_IF(count_open(AT_FDCWD, path, flags));
    return real_open(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    OPEN_MODE(flags, flags);
    FAIL_IF(count_open(AT_FDCWD, path, flags));
    return NEXT("open64", int (*)(const char*, int, ...))(path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
    OPEN_MODE(flags, flags);
    FAIL_IF(count_open(dirfd, path, flags));
    return NEXT("openat", int (*)(int, const char*, int, ...))(dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
    OPEN_MODE(flags, flags);
    FAIL_IF(count_open(dirfd, path, flags));
    return NEXT("openat64", int (*)(int, const char*, int, ...))(dirfd, path, flags, mode);
}

int creat(const char* path, mode_t mode) {
    FAIL_IF(count_open(AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC));
    return NEXT("creat", int (*)(const char*, mode_t))(path, mode);
}

ssize_t write(int fd, const void* data, size_t length) {
    FAIL_IF(count_fd_call("write", fd, -2, length, ENOSPC, 1));
    return real_write(fd, data, length);
}

ssize_t pwrite(int fd, const void* data, size_t length, off_t offset) {
    FAIL_IF(count_fd_call("pwrite", fd, offset, length, ENOSPC, 1));
    return NEXT("pwrite", ssize_t(*)(int, const void*, size_t, off_t))(fd, data, length, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t length, off_t offset) {
    FAIL_IF(count_fd_call("pwrite", fd, offset, length, ENOSPC, 1));
    return NEXT("pwrite64", ssize_t(*)(int, const void*, size_t, off_t))(fd, data, length, offset);
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
    FAIL_IF(count_fd_call("writev", fd, -2, iov_length(iov, count), ENOSPC, 1));
    return NEXT("writev", ssize_t(*)(int, const struct iovec*, int))(fd, iov, count);
}

ssize_t pwritev(int fd, const struct iovec* iov, int count, off_t offset) {
    FAIL_IF(count_fd_call("pwritev", fd, offset, iov_length(iov, count), ENOSPC, 1));
    return NEXT("pwritev", ssize_t(*)(int, const struct iovec*, int, off_t))(fd, iov, count,
                                                                             offset);
}

int fsync(int fd) {
    FAIL_IF(count_fd_call("fsync", fd, -1, 0, ENOSPC, 0));
    if (sync_skipped(fd)) return 0;
    return NEXT("fsync", int (*)(int))(fd);
}

int fdatasync(int fd) {
    FAIL_IF(count_fd_call("fdatasync", fd, -1, 0, ENOSPC, 0));
    if (sync_skipped(fd)) return 0;
    return NEXT("fdatasync", int (*)(int))(fd);
}

int ftruncate(int fd, off_t length) {
    FAIL_IF(count_fd_call("ftruncate", fd, length, 0, ENOSPC, 1));
    return NEXT("ftruncate", int (*)(int, off_t))(fd, length);
}

int ftruncate64(int fd, off_t length) {
    FAIL_IF(count_fd_call("ftruncate", fd, length, 0, ENOSPC, 1));
    return NEXT("ftruncate64", int (*)(int, off_t))(fd, length);
}

int fallocate(int fd, int mode, off_t offset, off_t length) {
    FAIL_IF(count_fd_call("fallocate", fd, offset, (size_t)length, ENOSPC, 1));
    return NEXT("fallocate", int (*)(int, int, off_t, off_t))(fd, mode, offset, length);
}

int fchmod(int fd, mode_t mode) {
    FAIL_IF(count_fd_call("fchmod", fd, -1, 0, EIO, 0));
    return NEXT("fchmod", int (*)(int, mode_t))(fd, mode);
}

int fchown(int fd, uid_t owner, gid_t group) {
    FAIL_IF(count_fd_call("fchown", fd, -1, 0, EIO, 0));
    return NEXT("fchown", int (*)(int, uid_t, gid_t))(fd, owner, group);
}

int chmod(const char* path, mode_t mode) {
    FAIL_IF(count_path_call("chmod", AT_FDCWD, path, EIO, -1));
    return NEXT("chmod", int (*)(const char*, mode_t))(path, mode);
}

int fchmodat(int dirfd, const char* path, mode_t mode, int flags) {
    FAIL_IF(count_path_call("chmod", dirfd, path, EIO, -1));
    return NEXT("fchmodat", int (*)(int, const char*, mode_t, int))(dirfd, path, mode, flags);
}

int chown(const char* path, uid_t owner, gid_t group) {
    FAIL_IF(count_path_call("chown", AT_FDCWD, path, EIO, -1));
    return NEXT("chown", int (*)(const char*, uid_t, gid_t))(path, owner, group);
}

int lchown(const char* path, uid_t owner, gid_t group) {
    FAIL_IF(count_path_call("chown", AT_FDCWD, path, EIO, -1));
    return NEXT("lchown", int (*)(const char*, uid_t, gid_t))(path, owner, group);
}

int fchownat(int dirfd, const char* path, uid_t owner, gid_t group, int flags) {
    FAIL_IF(count_path_call("chown", dirfd, path, EIO, -1));
    return NEXT("fchownat", int (*)(int, const char*, uid_t, gid_t, int))(dirfd, path, owner, group,
                                                                          flags);
}

int link(const char* from, const char* to) {
    FAIL_IF(count_path_call("link", AT_FDCWD, to, ENOSPC, -1));
    return NEXT("link", int (*)(const char*, const char*))(from, to);
}

int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) {
    FAIL_IF(count_path_call("link", to_dir, to, ENOSPC, -1));
    return NEXT("linkat", int (*)(int, const char*, int, const char*, int))(from_dir, from, to_dir,
                                                                            to, flags);
}

int symlink(const char* target, const char* path) {
    FAIL_IF(count_path_call("symlink", AT_FDCWD, path, ENOSPC, -1));
    return NEXT("symlink", int (*)(const char*, const char*))(target, path);
}

int symlinkat(const char* target, int dirfd, const char* path) {
    FAIL_IF(count_path_call("symlink", dirfd, path, ENOSPC, -1));
    return NEXT("symlinkat", int (*)(const char*, int, const char*))(target, dirfd, path);
}

int mkdir(const char* path, mode_t mode) {
    FAIL_IF(count_path_call("mkdir", AT_FDCWD, path, ENOSPC, -1));
    return NEXT("mkdir", int (*)(const char*, mode_t))(path, mode);
}

int mkdirat(int dirfd, const char* path, mode_t mode) {
    FAIL_IF(count_path_call("mkdir", dirfd, path, ENOSPC, -1));
    return NEXT("mkdirat", int (*)(int, const char*, mode_t))(dirfd, path, mode);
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
    FAIL_IF(
        count_fd_call("copy_file_range", out, out_offset ? *out_offset : -2, length, ENOSPC, 1));
    return NEXT("copy_file_range", ssize_t(*)(int, off_t*, int, off_t*, size_t, unsigned))(
        in, in_offset, out, out_offset, length, flags);
}
