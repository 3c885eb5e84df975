// Files: positioned reads and writes, atomic replacement, case-insensitive names, free space.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace plat {

// Why a file operation failed. The write protections are told apart: Access, no permission for
// the file itself (EACCES); FolderAccess, no permission to make, rename or remove a file in its
// folder (EACCES from a create, rename or link); Locked, a file that may not be changed at all,
// e.g. immutable (EPERM); ReadOnlyVolume, a volume mounted read-only (EROFS). Linked: a
// replacement refused because the file has other names (hard links). LinkLoop: symbolic links
// that lead round in a loop (ELOOP).
enum class FileError {
    None,
    NotFound,
    Exists,
    Access,
    FolderAccess,
    Locked,
    ReadOnlyVolume,
    Linked,
    LinkLoop,
    NoSpace,
    Io,
    Other
};

// What a failure means, in words for an error message ("the disk is full").
const char* describe_file_error(FileError error);

enum class OpenMode { Read, ReadWrite };

// What names one file whatever path leads to it: its device and inode.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// An open file descriptor; closed when destroyed. Every read and write is positioned.
class File {
  public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens an existing regular file; nothing on failure (`error` tells why when given). The
    // open never waits (a FIFO or a device put at the path is refused, not waited on) and never
    // makes a terminal the process's own.
    static std::optional<File> open(const std::string& path, OpenMode mode,
                                    FileError* error = nullptr);
    // Creates a file that must not exist yet (O_EXCL), opened for reading and writing, with the
    // permission bits 0666 less the process's umask.
    static std::optional<File> create_new(const std::string& path, FileError* error = nullptr);

    bool is_open() const { return fd_ >= 0; }
    // The open file's device and inode; nothing when they cannot be read.
    std::optional<FileIdentity> identity() const;
    // A second descriptor of this open file (the same offset-free reads and writes, the same
    // locks); nothing on failure.
    std::optional<File> duplicate() const;
    // Opens this descriptor's file anew with `mode`: the file itself, whatever its path leads to
    // by now (through /proc/self/fd). The file's permissions and its volume decide as for any
    // opening (`error`: Access, Locked, ReadOnlyVolume for a file that may not be written).
    std::optional<File> reopen(OpenMode mode, FileError* error = nullptr) const;
    // Reads exactly out.size() bytes at `offset`; false on an error or a short read.
    bool read_at(uint64_t offset, std::span<uint8_t> out);
    // Writes all of `data` at `offset`; false on an error (see last_error()).
    bool write_at(uint64_t offset, std::span<const uint8_t> data);
    std::optional<uint64_t> size();
    // Flushes the file's data and metadata to the disk.
    bool sync();
    // Cuts the file to `size` bytes; false on an error.
    bool truncate(uint64_t size);
    // Closes the descriptor; false when the close reported an error.
    bool close();
    FileError last_error() const { return error_; }

  private:
    friend class BackgroundSync;
    friend class FileLock;
    friend std::optional<File> create_temp(const std::string&, const std::string&, FileError*);
    friend FileError keep_access(File&, const std::string&);
    explicit File(int fd) : fd_(fd) {}
    static std::optional<File> create_excl(const std::string& path, unsigned mode,
                                           FileError* error);
    int fd_ = -1;
    FileError error_ = FileError::None;
};

// Replacing a file keeps it what it was: a replacement of `path` is written beside, and renamed
// over, the file `path` names, following symbolic links (relative ones from the link's folder),
// so that a link stays a link; the new file takes over the old one's permission bits, group and,
// where the process may set it, owner (see create_temp).
//
// The path a replacement of `path` writes: `path` itself, or the file its symbolic links lead to
// (also when that file does not exist yet: the replacement then creates it). A file with other
// hard links is refused (Linked): a rename would give this name a file of its own and leave the
// others with the old content, and writing the one file in place could tear it; the keeper is
// told instead, and may copy the file to make it one name. A file the process may not write
// (its permission bits, a read-only volume) is refused with that error: its protection holds
// for a replacement too. Every other failure to follow the links (a loop, an unreadable link)
// gives its error.
std::optional<std::string> replace_target(const std::string& path, FileError* error = nullptr);

// Creates `temp_path` anew for the replacement of `target` (from replace_target; `temp_path` in
// its folder) with O_EXCL, so that nothing else's file is ever written through; only when the
// name is taken (a leftover file or a link) is it removed and the file created again. When
// `target` exists, the temporary file is made its owner's and group's where the process may
// (a refused owner or group is left as it is) and gets its permission bits, readable by no one
// else meanwhile; a new file gets 0666 less the umask.
std::optional<File> create_temp(const std::string& temp_path, const std::string& target,
                                FileError* error = nullptr);
// What create_temp does for a replacement made otherwise: gives the open `file` the owner, group
// (each where the process may set it) and permission bits of the existing file `target`; nothing
// when `target` is no file.
FileError keep_access(File& file, const std::string& target);

// Replaces `target` (from replace_target) by the finished temporary file `temp` (open at
// `temp_path`, made by create_temp): syncs and closes it, renames it over the target and syncs
// the folder. On failure the target is untouched and the temporary file is removed.
FileError commit_replace(File& temp, const std::string& temp_path, const std::string& target);

// The first half of a replacement done in two: the sync of the finished temporary file runs on a
// thread of its own (through a duplicate of its descriptor) while the caller goes on; the caller
// renames with finish_replace once wait() said the data is on the disk.
class BackgroundSync {
  public:
    explicit BackgroundSync(const File& file);
    ~BackgroundSync();  // waits for the sync
    BackgroundSync(const BackgroundSync&) = delete;
    BackgroundSync& operator=(const BackgroundSync&) = delete;
    // Waits for the sync; true when it succeeded.
    bool wait();

    struct Shared;  // the outcome, shared with the syncing thread

  private:
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};
// Waits for every background sync started so far; takes no lock that a caller of the file
// functions may hold, so a thread can wait here having let go of its own locks.
void wait_for_background_syncs();
// The second half: renames the synced temporary over the target and syncs the folder. On failure
// the target is untouched and the temporary file is removed.
FileError finish_replace(const std::string& temp_path, const std::string& target);

// Gives the synced temporary file at `temp_path` the name `target`, which must not exist yet
// (Exists when it does), removes the temporary name and syncs the folder: a file made this way
// appears whole or not at all. The temporary name is removed in every case.
FileError finish_create(const std::string& temp_path, const std::string& target);

// The folder part of a path: up to and including its last '/' or '\'; empty when there is none.
std::string folder_of(std::string_view path);

// The existing entry `name` inside `folder`, matched without regard to ASCII letter case in each
// component; `name` may use '/' or '\' between components. An exact match is preferred; among
// several case-insensitive matches the first in byte order wins. Nothing when no entry matches.
std::optional<std::string> resolve_in_folder(std::string_view folder, std::string_view name);

// The non-empty entries of a ';'-separated folder list, in order: an empty entry (";;", a leading
// or trailing ';') would otherwise name the current folder or glue two entries together. An entry
// holding a zero byte is left out too: the system would read its path cut short at that byte.
std::vector<std::string_view> folder_list(std::string_view list);

// Free bytes available to us on the volume holding `path` (a file or a folder).
std::optional<uint64_t> free_disk_space(const std::string& path);

bool file_exists(const std::string& path);

std::optional<FileIdentity> file_identity(const std::string& path);

// Removes from `folder` the temporary files that writers of this system left behind when their
// process ended before finishing: names "~LM" + an optional tag of capitals or "12345-" + the
// writer's process id + "-" + a count + ".tmp", whose process no longer runs. Nothing else is
// touched, and neither is a file of a process that still runs (this one included).
void remove_abandoned_temps(const std::string& folder);
// When the file was created, as local seconds since 1904; nothing when it cannot be opened for
// reading or its file system keeps no creation time.
std::optional<uint64_t> file_creation_seconds_since_1904(const std::string& path);
bool remove_file(const std::string& path);
// Gives the file at `from` the second name `to`, which must not exist (a hard link).
bool link_file(const std::string& from, const std::string& to);
// Renames `from` to `to`, replacing an existing `to` in one step.
FileError rename_file(const std::string& from, const std::string& to);
std::optional<std::vector<uint8_t>> read_file_bytes(const std::string& path);

// Failures injected for tests. Writes and syncs are counted from the call to set_file_faults.
struct FileFaults {
    int64_t fail_write_at = -1;  // index of the write that fails (0 = the next one); -1 none
    int64_t fail_writes_from =
        -1;  // every write from this index on fails (a disk gone bad); -1 none
    FileError write_error = FileError::NoSpace;
    // From the write of this index on the disk is full: a write that would make a file longer
    // fails with NoSpace, one inside a file's length still succeeds. -1 none.
    int64_t disk_full_from = -1;
    bool fail_sync = false;       // every sync fails
    int64_t fail_sync_at = -1;    // index of the one sync that fails (0 = the next one); -1 none
    bool fail_rename = false;     // every rename fails
    int64_t fail_rename_at = -1;  // index of the one rename that fails (0 = the next one); -1 none
    int64_t fail_renames_from = -1;  // every rename from this index on fails; -1 none
    std::optional<uint64_t> free_space;  // reported by free_disk_space instead of the volume's
    // The process ends at once, as if killed, when it is about to make the write of this index
    // (0 = the next one): what the disk holds then is what a kill at that moment leaves. -1 none.
    int64_t end_process_at_write = -1;
    bool fail_reads = false;  // every read fails with Io (a disk that can no longer be read)
    // Every opening for writing of the file of this device and inode fails with `write_refused`
    // (a file or volume protected against writing: Access, Locked, ReadOnlyVolume; a disk that
    // fails: Io). None: no fault.
    std::optional<FileIdentity> refuse_writes_to;
    FileError write_refused = FileError::Access;
};
void set_file_faults(const FileFaults& faults);
void clear_file_faults();
// Writes attempted since the last set_file_faults/clear_file_faults.
int64_t file_writes_counted();

// The error of this thread's last file operation that failed (injected failures included), for
// layers that keep only that something failed; None after clear_last_file_failure.
FileError last_file_failure();
void clear_last_file_failure();

}  // namespace plat
