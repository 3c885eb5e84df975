// Locks on data files themselves, so that one opener at a time works on a tank or an item file,
// whatever its settings (another user, another system root) and by whatever name it came.
#pragma once

#include <memory>
#include <string>

namespace plat {

class File;

// An exclusive lock (flock) on the file a path leads to (a symbolic link is followed), held while
// the object lives. It conflicts with a lock on the same file taken by any other process and by
// any other FileLock of this one. The data files are replaced by rename when written back; a
// replacement made through commit_replace or finish_replace (platform/file.h) hands the lock to
// the new file before the rename lands (FileLockHandover), so the file at the path is never
// without it. Move-only.
class FileLock {
  public:
    enum class Status {
        Locked,  // held now
        InUse,   // another opener holds the file
        Failed,  // the file cannot be opened, is no regular file, or its file system has no locks
    };

    FileLock();
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Locks the file at `path` without waiting. The lock is taken on the file that was at the
    // path when the lock was granted, checked after the grant, so that a file replaced meanwhile
    // by its holder is never taken for a free one.
    static FileLock lock(const std::string& path);
    // Locks the open `file` itself without waiting; a file that no longer is at `path` (replaced
    // by its holder meanwhile) counts as in use. The lock stays with the open file until every
    // descriptor of it is closed (file.h: duplicate), at the latest when this object goes.
    static FileLock lock(const File& file, const std::string& path);

    Status status() const { return status_; }
    bool held() const { return held_ != nullptr; }
    // Gives the lock up now (destruction does the same).
    void release();

    struct Held;  // the locked descriptor, known to the handover of a replacement

  private:
    // lock(file, path) on the open file's descriptor `fd` (duplicated; the caller keeps `fd`).
    static FileLock lock_descriptor(int fd, const std::string& path);
    Status status_ = Status::Failed;
    std::unique_ptr<Held> held_;
};

// Keeps a lock this process holds on `target` across its replacement by the finished file at
// `temp_path`: made before the rename, it locks the new file too; landed() after the rename lets
// the old file go. Without landed() (the rename failed) the new file's lock is dropped and the old
// one stays. When `target` is not locked here it does nothing.
class FileLockHandover {
  public:
    FileLockHandover(const std::string& temp_path, const std::string& target);
    ~FileLockHandover();
    FileLockHandover(const FileLockHandover&) = delete;
    FileLockHandover& operator=(const FileLockHandover&) = delete;

    // False when the target is locked here but the new file could not be locked: replacing it
    // now would leave the file at the path unlocked, so the replacement must not be made.
    bool ready() const { return ready_; }
    void landed();

  private:
    FileLock::Held* held_ = nullptr;  // the lock on the target, when this process holds one
    int new_fd_ = -1;
    bool ready_ = true;
};

}  // namespace plat
