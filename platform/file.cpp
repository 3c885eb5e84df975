// Linux files through POSIX descriptors: pread/pwrite, O_EXCL temporaries, rename and fsync.
#include "platform/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <condition_variable>
#include <mutex>
#include <string>

#include "platform/clock.h"
#include "platform/file_lock.h"

namespace plat {

namespace {

// Guards g_faults and the three counters below. g_fail_reads and t_last_failure stay outside it:
// one is atomic, the other belongs to a single thread.
std::mutex g_faults_mutex;
FileFaults g_faults;
// The counters count attempts, including those an injected fault then fails. They restart at zero
// with each set_file_faults, which is why index 0 in a fault means the next operation.
int64_t g_writes = 0;
int64_t g_syncs = 0;
int64_t g_renames = 0;
// Read apart from the other faults: every read asks, and takes no lock for it.
std::atomic<bool> g_fail_reads = false;
// One per thread: a sync that fails on a BackgroundSync thread is recorded there, and the thread
// that waits for it learns of it only through the result of wait().
thread_local FileError t_last_failure = FileError::None;

// Every failure passes here on its way out, so that last_file_failure() knows it.
FileError failed(FileError error) {
    t_last_failure = error;
    return error;
}

// Only translates; recording is left to from_errno and from_folder_errno, so one failure can be
// reworded before it is recorded. EPERM becomes Locked, not Access: permission bits are reported
// as EACCES.
FileError errno_error(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
            return FileError::NotFound;
        case EEXIST:
            return FileError::Exists;
        case EACCES:
            return FileError::Access;
        case EPERM:
            return FileError::Locked;
        case EROFS:
            return FileError::ReadOnlyVolume;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return FileError::NoSpace;
        case ELOOP:
            return FileError::LinkLoop;
        case EIO:
            return FileError::Io;
        default:
            return FileError::Other;
    }
}

FileError from_errno(int err) {
    return failed(errno_error(err));
}

// A create, rename or link refused for want of permission is the folder's: the file's own bits
// do not matter to it.
FileError from_folder_errno(int err) {
    // Only EACCES changes its meaning here; a full disk or a missing folder keeps the error that
    // errno_error gives it.
    return failed(err == EACCES ? FileError::FolderAccess : errno_error(err));
}

// Tells the caller why, when it asks; the failure is recorded (failed) whether it asks or not.
void tell(FileError* error, FileError why) {
    if (error) *error = why;
}

// The injected failure for the write of `size` bytes at `offset` about to happen, or None.
FileError next_write_fault(int fd, uint64_t offset, size_t size) {
    std::lock_guard lock(g_faults_mutex);
    // The index is taken before any fault is checked, so a failed write uses one up too. With
    // fail_write_at = 2, writes 0 and 1 pass, the third fails and the fourth passes again.
    const int64_t index = g_writes++;
    if (g_faults.disk_full_from >= 0 && index >= g_faults.disk_full_from) {
        struct stat st {};
        // Only growth needs space. In a file of 100 bytes, 20 bytes at offset 80 end at 100 and
        // pass; at offset 81 they end at 101 and fail. A file whose length cannot be read counts
        // as full.
        if (::fstat(fd, &st) != 0 || offset + size > static_cast<uint64_t>(st.st_size))
            return failed(FileError::NoSpace);
    }
    // _exit runs no destructors or exit handlers, so nothing gets tidied up, as with a real kill.
    // The unset value -1 never matches, because the index starts at 0.
    if (index == g_faults.end_process_at_write) ::_exit(137);
    if (g_faults.fail_write_at >= 0 && index == g_faults.fail_write_at)
        return failed(g_faults.write_error);
    if (g_faults.fail_writes_from >= 0 && index >= g_faults.fail_writes_from)
        return failed(g_faults.write_error);
    return FileError::None;
}

// Counts the sync and says whether it shall fail. It records nothing itself: the caller passes the
// error through failed().
bool sync_fault() {
    std::lock_guard lock(g_faults_mutex);
    const int64_t index = g_syncs++;
    return g_faults.fail_sync || index == g_faults.fail_sync_at;
}

// Asked once before each rename in finish_replace, commit_replace and rename_file, so the three
// share one count. The hard links made by finish_create and link_file are not counted.
bool rename_fault() {
    std::lock_guard lock(g_faults_mutex);
    const int64_t index = g_renames++;
    return g_faults.fail_rename || index == g_faults.fail_rename_at ||
           (g_faults.fail_renames_from >= 0 && index >= g_faults.fail_renames_from);
}

// Folds only A to Z (65 + 32 = 97, 'A' to 'a'), independent of the locale; bytes above 127, such
// as those of UTF-8 letters, must match exactly.
bool ascii_iequal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

// An fsync of a file does not cover its name in the folder, so a rename or link lasts through a
// power loss only once the folder itself is synced. The descriptor serves for this one fsync.
bool sync_folder(const std::string& path) {
    const std::string folder = folder_of(path);
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

File::~File() {
    close();
}

// The source gives up its descriptor; otherwise both destructors would close the same number, the
// second time perhaps after it had been given to another file.
File::File(File&& other) noexcept : fd_(other.fd_), error_(other.error_) {
    other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
    // Without this test a self-assignment would close the descriptor and then keep its stale
    // number.
    if (this != &other) {
        close();
        fd_ = other.fd_;
        error_ = other.error_;
        other.fd_ = -1;
    }
    return *this;
}

namespace {

// The descriptor `fd` just opened (-1: the open failed, errno says why) when it is a regular
// file, switched back to blocking reads and writes; else it is closed and -1 returned.
int regular_file(int fd, FileError* error) {
    if (fd < 0) {
        tell(error, from_errno(errno));
        return -1;
    }
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    // The check is made on the open descriptor and not on the path, so the file examined is the
    // one that will be used, even if the path is changed meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {  // folders and devices are no files
        ::close(fd);
        tell(error, failed(FileError::Other));
        return -1;
    }
    tell(error, FileError::None);
    return fd;
}

int open_flags(OpenMode mode) {
    // With O_NONBLOCK the open of a FIFO does not wait for a peer. regular_file must follow each
    // such open, to refuse what is no regular file and to clear the flag again.
    return (mode == OpenMode::Read ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
}

// Opens `path` with the flags of `mode`, unless an injected fault refuses writing to the file:
// the descriptor, or -1 with errno set.
int open_existing(const std::string& path, OpenMode mode) {
    // The real open comes first: the fault is tied to a device and inode, which are read from the
    // descriptor, and a genuine failure keeps its own errno.
    const int fd = ::open(path.c_str(), open_flags(mode));
    std::optional<FileIdentity> refused;
    FileError why = FileError::None;
    if (fd >= 0 && mode == OpenMode::ReadWrite) {
        std::lock_guard lock(g_faults_mutex);
        refused = g_faults.refuse_writes_to;
        why = g_faults.write_refused;
    }
    struct stat st {};
    if (!refused || ::fstat(fd, &st) != 0 ||
        FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)} !=
            *refused) {
        return fd;
    }
    ::close(fd);
    // Turns the fault back into the errno that errno_error maps to the same error, e.g. Locked to
    // EPERM and back to Locked, so injected and real refusals take one path. It is set after the
    // close, which could change errno.
    switch (why) {
        case FileError::Locked:
            errno = EPERM;
            break;
        case FileError::ReadOnlyVolume:
            errno = EROFS;
            break;
        case FileError::Io:
            errno = EIO;
            break;
        default:
            errno = EACCES;
    }
    return -1;
}

}  // namespace

std::optional<File> File::open(const std::string& path, OpenMode mode, FileError* error) {
    const int fd = regular_file(open_existing(path, mode), error);
    if (fd < 0) return std::nullopt;
    return File(fd);
}

std::optional<FileIdentity> File::identity() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return std::nullopt;
    return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

std::optional<File> File::duplicate() const {
    // The duplicate shares the open file description, so it has the same access mode; a different
    // mode needs reopen. Like identity(), it does not record a failure for last_file_failure().
    const int fd = fd_ >= 0 ? ::fcntl(fd_, F_DUPFD_CLOEXEC, 0) : -1;
    if (fd < 0) return std::nullopt;
    return File(fd);
}

std::optional<File> File::reopen(OpenMode mode, FileError* error) const {
    if (fd_ < 0) {
        tell(error, failed(FileError::Other));
        return std::nullopt;
    }
    // Opening this path makes a new open file description of the same file, even if the file has
    // been renamed since, and checks the permissions afresh. It needs /proc to be mounted.
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    const int fd = regular_file(open_existing(self, mode), error);
    if (fd < 0) return std::nullopt;
    File reopened(fd);
    if (reopened.identity() != identity()) {  // not this file after all
        tell(error, failed(FileError::Other));
        return std::nullopt;
    }
    return reopened;
}

std::optional<File> File::create_new(const std::string& path, FileError* error) {
    return create_excl(path, 0666, error);
}

std::optional<File> File::create_excl(const std::string& path, unsigned mode, FileError* error) {
    // O_EXCL also refuses a symbolic link at the path, even a dangling one, so the file is always
    // a new regular one and needs no pass through regular_file. The system takes the umask off
    // `mode`.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        tell(error, from_folder_errno(errno));
        return std::nullopt;
    }
    tell(error, FileError::None);
    return File(fd);
}

bool File::read_at(uint64_t offset, std::span<uint8_t> out) {
    // Relaxed order is enough: the flag stands alone, and no other data is published through it.
    if (g_fail_reads.load(std::memory_order_relaxed)) {
        error_ = failed(FileError::Io);
        return false;
    }
    size_t done = 0;
    // pread may deliver less than asked, so the loop goes on from `done`. Asking for 100 bytes of
    // a 60-byte file gets 60, then 0, and fails with Io; `out` then holds the first 60. An empty
    // span succeeds without reading.
    while (done < out.size()) {
        const ssize_t n =
            ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            // A signal came before any byte was moved; `done` is unchanged, so the same piece is
            // asked for again.
            if (errno == EINTR) continue;
            error_ = from_errno(errno);
            return false;
        }
        if (n == 0) {
            error_ = failed(FileError::Io);  // the file ends before the bytes asked for
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool File::write_at(uint64_t offset, std::span<const uint8_t> data) {
    // Asked once per call, before anything is written: a write counts as one, however many pwrite
    // calls it takes, and an injected failure leaves the file as it was.
    if (const FileError fault = next_write_fault(fd_, offset, data.size());
        fault != FileError::None) {
        error_ = fault;
        return false;
    }
    size_t done = 0;
    // On a real error the first `done` bytes are already in the file, so a false result does not
    // mean that nothing was changed.
    while (done < data.size()) {
        const ssize_t n = ::pwrite(fd_, data.data() + done, data.size() - done,
                                   static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            error_ = from_errno(errno);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::optional<uint64_t> File::size() {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        error_ = from_errno(errno);
        return std::nullopt;
    }
    return static_cast<uint64_t>(st.st_size);
}

bool File::sync() {
    // An injected failure returns before fsync, so nothing has been flushed on its account.
    if (sync_fault()) {
        error_ = failed(FileError::Io);
        return false;
    }
    if (::fsync(fd_) != 0) {
        error_ = from_errno(errno);
        return false;
    }
    return true;
}

bool File::truncate(uint64_t size) {
    // A size beyond the end lengthens the file with zero bytes. This does not count as a write for
    // the injected faults.
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
        error_ = from_errno(errno);
        return false;
    }
    return true;
}

bool File::close() {
    if (fd_ < 0) return true;
    const int rc = ::close(fd_);
    // Forgotten even when the close fails: Linux has released the number by then, and a second
    // close could hit a file that another thread has just opened. It also makes repeated calls
    // harmless.
    fd_ = -1;
    if (rc != 0) {
        error_ = from_errno(errno);
        return false;
    }
    return true;
}

// `ok` means something only once `done` is true; both are set under `mutex`. The object is held by
// shared pointers, so it lives as long as the last thread that looks at it.
struct BackgroundSync::Shared {
    std::mutex mutex;
    std::condition_variable done_changed;
    bool done = false;
    bool ok = false;
};

namespace {

// The syncs not yet waited for by wait_for_background_syncs.
std::mutex g_syncs_mutex;
// Weak pointers, so that the list keeps no outcome alive. Entries of destroyed syncs stay until
// the next BackgroundSync is constructed, which sweeps them out.
std::vector<std::weak_ptr<BackgroundSync::Shared>> g_running_syncs;

bool wait_for(BackgroundSync::Shared& shared) {
    std::unique_lock lock(shared.mutex);
    // The condition is tested before sleeping and after every wake-up, so a sync that finished
    // earlier returns at once and a spurious wake-up is ignored. Several threads may wait, and
    // each may do so more than once.
    shared.done_changed.wait(lock, [&] { return shared.done; });
    return shared.ok;
}

}  // namespace

BackgroundSync::BackgroundSync(const File& file) : shared_(std::make_shared<Shared>()) {
    // Duplicated on the caller's thread, so the caller may close its own File while the sync runs.
    // fsync works on the file, not the descriptor, so data written through the original is
    // covered. A closed `file` gives -1, and wait() then returns false.
    File copy(file.fd_ >= 0 ? ::fcntl(file.fd_, F_DUPFD_CLOEXEC, 0) : -1);
    {
        std::lock_guard lock(g_syncs_mutex);
        std::erase_if(g_running_syncs, [](const auto& weak) { return weak.expired(); });
        // Entered before the thread starts, so wait_for_background_syncs cannot miss a sync that
        // is already running.
        g_running_syncs.push_back(shared_);
    }
    thread_ = std::thread([shared = shared_, copy = std::move(copy)]() mutable {
        // The slow work is done before the mutex is taken. If the sync fails, the close is skipped
        // here and done by the destructor of `copy`.
        const bool ok = copy.is_open() && copy.sync() && copy.close();
        std::lock_guard lock(shared->mutex);
        shared->ok = ok;
        shared->done = true;
        shared->done_changed.notify_all();
    });
}

BackgroundSync::~BackgroundSync() {
    // Destroying a std::thread that is still joinable would end the process.
    if (thread_.joinable()) thread_.join();
}

bool BackgroundSync::wait() {
    return wait_for(*shared_);
}

void wait_for_background_syncs() {
    // The shared pointers are gathered under the lock but waited on without it, so other threads
    // can start syncs meanwhile. They also keep an outcome alive if its BackgroundSync is
    // destroyed. Syncs started after the gathering are not waited for.
    std::vector<std::shared_ptr<BackgroundSync::Shared>> running;
    {
        std::lock_guard lock(g_syncs_mutex);
        for (const auto& weak : g_running_syncs)
            if (auto shared = weak.lock()) running.push_back(std::move(shared));
    }
    for (const auto& shared : running) wait_for(*shared);
}

// Does not sync the data itself: the caller must have seen BackgroundSync::wait() succeed, or the
// target's name could come to stand for data that is not yet on the disk.
FileError finish_replace(const std::string& temp_path, const std::string& target) {
    FileError result = FileError::None;
    FileLockHandover lock(temp_path, target);
    if (!lock.ready()) {
        // The first failure decides the result and stops the chain, so a rename that is never
        // tried is not counted by rename_fault either.
        result = failed(FileError::Other);
    } else if (rename_fault()) {
        result = failed(FileError::Io);
    } else if (::rename(temp_path.c_str(), target.c_str()) != 0) {
        result = from_folder_errno(errno);
    }
    if (result != FileError::None) {
        ::unlink(temp_path.c_str());
        return result;
    }
    // Reached only after the rename succeeded; on each failure the function has returned without
    // this call.
    lock.landed();
    // The rename is done; a failed folder sync only weakens durability after a power loss.
    sync_folder(target);
    return FileError::None;
}

FileError finish_create(const std::string& temp_path, const std::string& target) {
    // A hard link rather than a rename, because link fails with EEXIST where a rename would
    // replace the target. errno is turned into an error before the unlink below can change it.
    const FileError result =
        ::link(temp_path.c_str(), target.c_str()) == 0 ? FileError::None : from_folder_errno(errno);
    ::unlink(temp_path.c_str());
    if (result == FileError::None) sync_folder(target);
    return result;
}

// Follows the links by hand, one per turn of the loop, since the path of the final file is needed
// and not just the file: the replacement is renamed to that path.
std::optional<std::string> replace_target(const std::string& path, FileError* error) {
    constexpr int kMaxLinks = 40;  // as many as the system follows in one path
    std::string at = path;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno == ENOENT) break;  // nothing to replace: the replacement makes it
            tell(error, from_errno(errno));
            return std::nullopt;
        }
        if (!S_ISLNK(st.st_mode)) {
            if (S_ISREG(st.st_mode) && st.st_nlink > 1) {
                tell(error, failed(FileError::Linked));
                return std::nullopt;
            }
            // A file the process may not write keeps that protection: a rename would pass it.
            if (::faccessat(AT_FDCWD, at.c_str(), W_OK, AT_EACCESS) != 0) {
                // The check uses the effective user and group, as an open would; errno says
                // whether the bits (Access) or the volume (ReadOnlyVolume) refused.
                tell(error, from_errno(errno));
                return std::nullopt;
            }
            break;
        }
        // `links` counts the links already followed: the fortieth is followed with links = 39, and
        // a forty-first is refused.
        if (links == kMaxLinks) {  // a loop
            tell(error, failed(FileError::LinkLoop));
            return std::nullopt;
        }
        // One byte more than the link's length, so that a cut-off can be noticed: for a length of
        // 10 the buffer has 11, a result of 10 is whole, and 11 means the link has grown. Some
        // links, such as those in /proc, report length 0 and get 4096 + 1.
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(at.c_str(), link.data(), link.size());
        if (n < 0) {
            tell(error, from_errno(errno));
            return std::nullopt;
        }
        if (n == 0 || static_cast<size_t>(n) >= link.size()) {  // changed meanwhile
            tell(error, failed(FileError::Other));
            return std::nullopt;
        }
        link.resize(static_cast<size_t>(n));
        // A relative link counts from its own folder, not the current one: "/a/link" holding
        // "data/f" leads to "/a/data/f".
        at = link.front() == '/' ? link : folder_of(at) + link;
    }
    tell(error, FileError::None);
    return at;
}

FileLock FileLock::lock(const File& file, const std::string& path) {
    return lock_descriptor(file.fd_, path);
}

std::optional<File> create_temp(const std::string& temp_path, const std::string& target,
                                FileError* error) {
    // A replacement is its owner's alone until it has the old file's bits.
    const unsigned mode = file_exists(target) ? 0600 : 0666;
    // Kept aside because Exists is not final at the first try: the name may be a leftover that can
    // be removed.
    FileError first = FileError::None;
    auto created = File::create_excl(temp_path, mode, &first);
    if (!created) {
        if (first != FileError::Exists || ::unlink(temp_path.c_str()) != 0) {
            // If the name was taken, the unlink has just failed and its errno is the reason to
            // report; otherwise the unlink was never tried and the first error stands.
            tell(error, first == FileError::Exists ? from_folder_errno(errno) : first);
            return std::nullopt;
        }
        // Still with O_EXCL: if the name has been taken again since the unlink, this fails with
        // Exists instead of opening what is there.
        created = File::create_excl(temp_path, mode, error);
        if (!created) return std::nullopt;
    }
    if (const FileError kept = keep_access(*created, target); kept != FileError::None) {
        created->close();
        ::unlink(temp_path.c_str());
        tell(error, kept);
        return std::nullopt;
    }
    tell(error, FileError::None);
    return created;
}

// If owner and group together are refused, the group alone is tried (-1 leaves the owner as it
// is), and a refusal of that is accepted too. Only a failed fchmod is returned as an error.
FileError keep_access(File& file, const std::string& target) {
    struct stat old {};
    if (::stat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return FileError::None;
    // Owner and group before the bits: a change of owner clears the set-id bits.
    if (::fchown(file.fd_, old.st_uid, old.st_gid) != 0)
        (void)::fchown(file.fd_, static_cast<uid_t>(-1), old.st_gid);
    // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100644
    // becomes 0644. fchmod is not subject to the umask, so the old bits arrive unchanged.
    return ::fchmod(file.fd_, old.st_mode & 07777) == 0 ? FileError::None : from_errno(errno);
}

// The order carries the guarantee: data synced, descriptor closed without error, then the rename.
// A rename before the sync could, after a power loss, leave the target's name on incomplete data.
FileError commit_replace(File& temp, const std::string& temp_path, const std::string& target) {
    FileError result = FileError::None;
    FileLockHandover lock(temp_path, target);
    if (!lock.ready()) {
        result = failed(FileError::Other);
    } else if (!temp.sync()) {
        result = temp.last_error();
    } else if (!temp.close()) {
        result = temp.last_error();
    } else if (rename_fault()) {
        result = failed(FileError::Io);
    } else if (::rename(temp_path.c_str(), target.c_str()) != 0) {
        result = from_folder_errno(errno);
    }
    if (result != FileError::None) {
        // Needed when the chain stopped before the close; if the file is already closed, this does
        // nothing.
        temp.close();
        ::unlink(temp_path.c_str());
        return result;
    }
    lock.landed();
    // The rename is done; a failed folder sync only weakens durability after a power loss.
    sync_folder(target);
    return FileError::None;
}

// Keeps the separator so that a name can be appended directly: "a/b.txt" gives "a/", "/b.txt"
// gives "/" and "b.txt" gives an empty string.
std::string folder_of(std::string_view path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

std::vector<std::string_view> folder_list(std::string_view list) {
    std::vector<std::string_view> entries;
    // "a;;b" gives "a", drops the empty middle entry and ends with "b", where no ';' is left. The
    // entries point into the caller's text, which must outlive them.
    while (true) {
        const size_t end = list.find(';');
        const std::string_view entry = list.substr(0, end);
        if (!entry.empty() && entry.find('\0') == std::string_view::npos) entries.push_back(entry);
        if (end == std::string_view::npos) return entries;
        list.remove_prefix(end + 1);
    }
}

// Settles one component at a time, because each folder must be known in its real spelling before
// it can be searched. An empty `name` gives the folder itself.
std::optional<std::string> resolve_in_folder(std::string_view folder, std::string_view name) {
    std::string current(folder.empty() ? std::string_view(".") : folder);
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") {
            if (end == name.size()) break;
            continue;
        }
        std::string base = current;
        if (base.back() != '/') base += '/';
        struct stat st {};
        // The exact spelling is tried first, which gives it precedence and saves reading the
        // folder.
        if (::stat((base + std::string(part)).c_str(), &st) == 0) {
            current = base + std::string(part);
        } else {
            DIR* dir = ::opendir(base.c_str());
            if (dir == nullptr) return std::nullopt;
            std::vector<std::string> matches;
            while (const dirent* entry = ::readdir(dir)) {
                if (ascii_iequal(entry->d_name, part)) matches.emplace_back(entry->d_name);
            }
            ::closedir(dir);
            if (matches.empty()) return std::nullopt;
            // readdir promises no order, so sorting keeps the choice the same on every run: of
            // "README" and "Readme", the first wins, since capitals have the lower bytes.
            std::sort(matches.begin(), matches.end());
            current = base + matches.front();
        }
        if (end == name.size()) break;
    }
    return current;
}

std::optional<uint64_t> free_disk_space(const std::string& path) {
    {
        std::lock_guard lock(g_faults_mutex);
        if (g_faults.free_space) return g_faults.free_space;
    }
    struct statvfs vfs {};
    if (::statvfs(path.empty() ? "." : path.c_str(), &vfs) != 0) {
        const std::string folder = folder_of(path);  // a file not made yet: its folder
        if (::statvfs(folder.empty() ? "." : folder.c_str(), &vfs) != 0) return std::nullopt;
    }
    // f_bavail leaves out the blocks reserved for privileged users and is counted in units of
    // f_frsize: 1000 units of 4096 are 4,096,000 bytes. Widened first, so the product is computed
    // in 64 bits.
    return static_cast<uint64_t>(vfs.f_bavail) * static_cast<uint64_t>(vfs.f_frsize);
}

bool file_exists(const std::string& path) {
    struct stat st {};
    // Follows links and accepts any kind of entry: a folder exists, a dangling link does not. A
    // path that cannot be examined counts as missing.
    return ::stat(path.c_str(), &st) == 0;
}

std::optional<FileIdentity> file_identity(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

namespace {

bool all_digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The writer's process id in a temporary file name of ours, or 0 for any other name.
pid_t temp_owner(std::string_view name) {
    constexpr std::string_view kStart = "~LM";
    constexpr std::string_view kEnd = ".tmp";
    constexpr std::string_view kRewriteTag = "12345-";
    if (!name.starts_with(kStart) || !name.ends_with(kEnd)) return 0;
    // The lengths cannot run below zero: the start and end patterns cannot overlap, so a name that
    // matches both has at least 7 characters. "~LMAB4711-3.tmp" leaves "AB4711-3", the capitals
    // go, and the owner is 4711.
    std::string_view rest = name.substr(kStart.size(), name.size() - kStart.size() - kEnd.size());
    // Tested first because this tag has digits and a dash of its own: "12345-4711-3" must give
    // 4711. The price is that an untagged name of process 12345 is not recognised and its file
    // stays.
    if (rest.starts_with(kRewriteTag)) {
        rest.remove_prefix(kRewriteTag.size());
    } else {
        while (!rest.empty() && rest.front() >= 'A' && rest.front() <= 'Z') rest.remove_prefix(1);
    }
    const size_t dash = rest.find('-');
    // At most nine digits before the dash, so the number fits pid_t and std::stol cannot overflow.
    // An empty process id or count is refused by all_digits.
    if (dash == std::string_view::npos || !all_digits(rest.substr(0, dash)) ||
        !all_digits(rest.substr(dash + 1)) || dash > 9) {
        return 0;
    }
    return static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
}

bool process_runs(pid_t pid) {
    // Signal 0 sends nothing and only checks. EPERM means that the process exists but belongs to
    // someone else. A process id used again by another program also counts as running, so the file
    // is kept.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

void remove_abandoned_temps(const std::string& folder) {
    const std::string dir = folder.empty() ? std::string(".") : folder;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return;
    const int dir_fd = ::dirfd(d);
    while (const dirent* entry = ::readdir(d)) {
        const pid_t owner = temp_owner(entry->d_name);
        if (owner <= 0 || process_runs(owner)) continue;
        struct stat st {};
        // Looks at the entry itself within the open folder: a symbolic link with such a name is
        // left alone, and a change to the folder's path meanwhile does not lead elsewhere. dir_fd
        // belongs to `d` and is closed with it.
        if (::fstatat(dir_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode)) {
            continue;
        }
        ::unlinkat(dir_fd, entry->d_name, 0);
    }
    ::closedir(d);
}

std::optional<uint64_t> file_creation_seconds_since_1904(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct statx st {};
    // The call can succeed without a creation time; the returned mask tells whether the file
    // system supplied one.
    const bool known =
        ::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &st) == 0 && (st.stx_mask & STATX_BTIME) != 0;
    ::close(fd);
    if (!known) return std::nullopt;
    const time_t created = static_cast<time_t>(st.stx_btime.tv_sec);
    struct tm parts {};
    if (localtime_r(&created, &parts) == nullptr) return std::nullopt;
    LocalTime local;
    // struct tm counts years from 1900 and months from 0, so 2024 is stored as 124 and January as
    // 0. The day of the year keeps its count from 0. The fields are local time, so the result
    // depends on the time zone.
    local.year = parts.tm_year + 1900;
    local.year_day = parts.tm_yday;
    local.month = parts.tm_mon + 1;
    local.day = parts.tm_mday;
    local.hour = parts.tm_hour;
    local.minute = parts.tm_min;
    local.second = parts.tm_sec;
    return seconds_since_1904(local);
}

// Like link_file, it leaves last_file_failure() untouched, unlike rename_file.
bool remove_file(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

bool link_file(const std::string& from, const std::string& to) {
    return ::link(from.c_str(), to.c_str()) == 0;
}

FileError rename_file(const std::string& from, const std::string& to) {
    if (rename_fault()) return failed(FileError::Io);
    return ::rename(from.c_str(), to.c_str()) == 0 ? FileError::None : from_folder_errno(errno);
}

std::optional<std::vector<uint8_t>> read_file_bytes(const std::string& path) {
    auto file = File::open(path, OpenMode::Read);
    if (!file) return std::nullopt;
    const auto size = file->size();
    if (!size) return std::nullopt;
    // The length is taken once: a file that shrinks before the read gives nothing, and one that
    // grows is read up to the old length. An empty file gives an empty vector, not nothing.
    std::vector<uint8_t> data(static_cast<size_t>(*size));
    if (!file->read_at(0, data)) return std::nullopt;
    return data;
}

void set_file_faults(const FileFaults& faults) {
    std::lock_guard lock(g_faults_mutex);
    g_faults = faults;
    // Kept in step with g_faults here, the only place that sets either of them.
    g_fail_reads.store(faults.fail_reads, std::memory_order_relaxed);
    g_writes = 0;
    g_syncs = 0;
    g_renames = 0;
}

void clear_file_faults() {
    set_file_faults(FileFaults{});
}

int64_t file_writes_counted() {
    std::lock_guard lock(g_faults_mutex);
    return g_writes;
}

// A success does not reset it, so a caller who wants the error of one particular operation calls
// clear_last_file_failure() first. A failure that was overcome, like the taken name in
// create_temp, shows here too.
FileError last_file_failure() {
    return t_last_failure;
}

void clear_last_file_failure() {
    t_last_failure = FileError::None;
}

}  // namespace plat
