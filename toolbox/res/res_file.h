// The resource-file manager: a chain of open resource files, one current, and handle-based access.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_config.h"
#include "toolbox/types.h"

namespace plat {
enum class FileError;
}

namespace toolbox {

// Error codes of the manager (the resource-error slot).
constexpr OsErr kDskFulErr = -34;      // no room on the disk, or a data write failed
constexpr OsErr kWPrErr = -44;         // the volume is read-only
constexpr OsErr kFLckdErr = -45;       // the file may not be changed (locked or immutable)
constexpr OsErr kWrPermErr = -61;      // no permission to write the file
constexpr OsErr kLinkedErr = -47;      // the file has other names (hard links): not replaced
constexpr OsErr kLinkLoopErr = -53;    // the file's symbolic links lead round in a loop
constexpr OsErr kFolderPermErr = -54;  // no permission to write in the file's folder
constexpr OsErr kDupFNErr = -48;       // the file could not be created (exists)
constexpr OsErr kIoErr = -36;          // a stored resource could not be read
constexpr OsErr kResNotFound = -192;   // resource or handle not found, or its stored bytes damaged
constexpr OsErr kResFNotFound = -193;  // unknown file number, or the file could not be opened
constexpr OsErr kAddResFailed = -194;  // the resource could not be added or marked changed
constexpr OsErr kRmvResFailed = -196;  // removal failed
constexpr OsErr kResAttrErr = -198;    // the resource is changed and cannot be detached

constexpr u8 RES_ATTR_CHANGED = 0x02;
constexpr u8 RES_ATTR_PRELOAD = 0x04;

// Paths and names are PStrings (length byte, then the bytes) as given by callers; the
// std::string_view overloads take the bytes directly. A path longer than 259 bytes is refused.
constexpr size_t kMaxPathLength = 259;

// Starts the manager with `config` (the engine's unless a small library passes its own).
void Init_Res_Manager(const ResConfig& config = kEngineResConfig);
// Forgets the chain; files still open are neither written nor closed.
void Close_Res_Manager();
// The error slot, cleared by the call.
OsErr Get_Res_Error();
// Why the last store of a file on this thread failed: a write protection (kWPrErr, kFLckdErr,
// kWrPermErr, kFolderPermErr, kLinkedErr) or a link loop when the system told one, else
// kDskFulErr. For callers that learn only that a write-back failed.
OsErr Res_Write_Failure();
// The manager's error code for a file that could not be written for `why`, as Res_Write_Failure
// gives it; 0 when `why` names no write protection, link trouble or full disk.
OsErr Res_Write_Error_Of(plat::FileError why);

// Writes a new empty file (286 bytes) that must not exist; error 0 or -48. Not opened.
void Create_Res_File(const u8* path);
void Create_Res_File(std::string_view path);
// Opens (validating and converting old formats) and makes current; the file number, or -1 and
// -193. A path leading to a file already open (the same device and inode, by whatever name)
// returns its number, the current file unchanged. Temporary files that killed writers left in
// the file's folder are removed (plat::remove_abandoned_temps).
i16 Open_Res_File(const u8* path);
i16 Open_Res_File(std::string_view path);
// Opens the resource file that `file` has open, found at `path` (which names it to the keeper and
// in Get_Res_File_Path, and is never opened): every read and write of it goes through `file` (and
// descriptors of it), so that whatever comes to be at the path meanwhile is never touched. Only a
// file of the current format is taken (nothing is converted), and none that is open already (the
// same device and inode); it is changed only by appending (ResTransaction, Write_Res), which needs
// `file` opened for writing, and is never replaced: a write-back that would rewrite it fails, and
// its compaction is left to an opening by path. The file number, or -1 and -193.
i16 Open_Res_File_On(plat::File file, std::string_view path);
// The number of the open file that `path` leads to (the same device and inode, by whatever name),
// or -1 when none is; opens nothing.
i16 Find_Open_Res_File(std::string_view path);
// The number of the open file of that device and inode: the file a descriptor of it holds open,
// or, for a file opened by its path, the one that path leads to now; -1 when none is.
i16 Find_Open_Res_File(const plat::FileIdentity& identity);
// Writes the file back and closes it; -193 unknown number; -34 when the write-back failed (the
// file is closed all the same). Loaded data handles stay with their holders.
void Close_Res_File(i16 file);
// Write-back: 1 written, 0 failed (-193 for an unknown number; other failures leave error 0).
i16 Update_Res_File(i16 file);
i16 Get_Cur_Res_File();
// Whether `file` is the number of an open file.
bool Is_Res_File_Open(i16 file);
// The path the open file was opened by; empty for a number that no open file has.
std::string Get_Res_File_Path(i16 file);
void Use_Res_File(i16 file);
// Makes `file` the current resource file for a scope and restores the previous one on every path.
class CurrentResFile {
  public:
    explicit CurrentResFile(i16 file) : previous_(Get_Cur_Res_File()) { Use_Res_File(file); }
    ~CurrentResFile() { Use_Res_File(previous_); }
    CurrentResFile(const CurrentResFile&) = delete;
    CurrentResFile& operator=(const CurrentResFile&) = delete;

  private:
    i16 previous_;
};
// Gathers the writes of one open file into one write-back: while the batch lasts, Write_Res of a
// changed resource of that file (pictures excepted, which are released right after their write)
// only keeps it marked, and commit() writes them all with Update_Res_File, which replaces the file
// in one crash-safe step. A batch that ends without a commit leaves the resources marked: the next
// write-back of the file stores them.
class ResWriteBatch {
  public:
    explicit ResWriteBatch(i16 file);
    ~ResWriteBatch();
    ResWriteBatch(const ResWriteBatch&) = delete;
    ResWriteBatch& operator=(const ResWriteBatch&) = delete;
    // Ends the gathering and writes the file back: true when written.
    bool commit();
    // Ends the gathering and writes the file back, leaving the sync of the new file to a thread
    // of its own: true when the new file is complete; the file at the path keeps its previous
    // content until Settle_Res_File (or any later write of an open file) renames the new one
    // over it. Meanwhile every read already sees the new content.
    bool commit_in_background();

  private:
    i16 file_;
    i16 previous_;
};
// Groups changes to one open file so that they reach the disk together or not at all.
// While it is open: Write_Res of the file's resources writes their records after the end of the
// file's stored map, where no reader looks; Add_Res and Remove_Res change the map in memory only;
// Update_Res_File of the file writes nothing and returns 1 (the commit writes instead).
// commit() writes every resource of the file still marked changed the same way, then the new map
// after the records, syncs, and switches the file's header to that map in one write of its first
// sector, synced: a kill or power loss at any moment leaves the file opening with all of its old
// content or all of its new content. True when committed; false (and -34) when not, and then
// it is as if commit had not been called. Ending without a commit (or after a failed one) puts
// the file's map in memory back as it was when the transaction began: resources added are gone
// from it, removed ones are back, changed marks and data offsets as they were; what was written
// is cut off the file again, so that the file on disk is exactly as before. A handle that a
// resource of the map held at the start and that was written meanwhile is let go (its data is
// the new content; the resource is loaded afresh from the file when next asked for); data
// changed in a handle is not undone. A handle given to Add_Res and then to Write_Res meanwhile
// (as Add_Res_To_File does, whether the write succeeded or not) was handed to the file: it is
// freed. One only added is its adder's again, as one taken out by Remove_Res is; one loaded
// meanwhile for a record the restored map names stays loaded. A transaction begun while one is open
// on the same file joins it: its commit only hands its changes to the outer one (true), its end
// without a commit drops them; only the outer commit stores anything. Files are independent:
// changing two files in a safe order is two transactions, the second begun after the first
// committed.
class ResTransaction {
  public:
    explicit ResTransaction(i16 file);
    ~ResTransaction();
    ResTransaction(const ResTransaction&) = delete;
    ResTransaction& operator=(const ResTransaction&) = delete;
    bool commit();
    // Takes room at the file's end for the commit's map, as large as the map is now, and syncs
    // it: a commit that adds no record and no name after this needs no new room on the disk (a
    // transaction that only removes), so a full disk cannot make it fail. False (and -34) when
    // the room cannot be had; the transaction goes on all the same.
    bool reserve();
    // Ends the transaction without storing anything, for changes that a write-back made at once
    // stores (a full rewrite): every resource it wrote becomes a loaded resource marked changed
    // again (loaded from its new record when its handle was released), what it appended is cut
    // off, and the file keeps its old content, whole, until that write-back. Adds and removals
    // stay in the map in memory; no handle is freed. The changes stay together: the next store
    // of the file (a write-back, a commit, a Write_Res of any of its resources) takes every
    // marked resource with it; a failed one leaves them marked for the next. When a written
    // record cannot be loaded back, the transaction commits instead, its header switch left
    // unsynced (a power cut may bring back the old content until the write-back). True when
    // left or committed; false (and -34) as for a failed commit. A transaction inside another
    // one only hands its changes to it, as commit() does.
    bool leave_to_write_back();

  private:
    bool commit_synced(bool sync_switch);
    void roll_back();

    i16 file_;
    bool outermost_ = false;
    bool open_ = false;
    std::vector<u8> snapshot_;  // the map in memory at the start
    i64 removed_bytes_ = 0;     // the file's count of removed bytes at the start
    // Where this transaction's handles begin in the open transaction's lists of handles added and
    // written (those before belong to an enclosing one).
    size_t added_from_ = 0;
    size_t written_from_ = 0;
};
// Whether a transaction is open on `file`: what is committed now reaches the disk with the
// outermost transaction's commit.
bool Res_Transaction_Open(i16 file);
// Finishes a write-back left to the background (ResWriteBatch::commit_in_background): waits for
// its sync and renames the new file over the old. True when the file holds what its map
// describes; false and -34 when the replacement failed: the file keeps its previous content,
// whole, and the next write-back of the file rewrites it completely.
bool Settle_Res_File(i16 file);
// 0 -> 2, 1 -> 1, 2 -> 0, else 1; none of these forces a compaction.
void Set_Res_Write_Mode(i32 mode);
void Set_Res_Load(u8 flag);

// Finding a resource loads its data on first use. Null with -192 when no file holds it (or its
// stored bytes are damaged); a resource that is there but cannot be loaded gives -108 (no memory)
// or -36 (a read failed), so that a caller never takes it for a missing one.
Mem_Handle Get_Res(Res_Type type, u16 id);
Mem_Handle Get_Cur_File_Res(Res_Type type, u16 id);
Mem_Handle Get_Named_Res(Res_Type type, const u8* name);
i16 Count_Res(Res_Type type);
i16 Count_Cur_File_Res(Res_Type type);
Mem_Handle Get_Res_By_Index(Res_Type type, i16 index);
Mem_Handle Get_Cur_File_Res_By_Index(Res_Type type, i16 index);
i16 Get_Unique_Res_Id(Res_Type type);
i16 Get_Res_Home_File(Mem_Handle handle);
// `name` receives a PString (256 bytes); outputs untouched on -192.
void Get_Res_Info(Mem_Handle handle, u16* id, Res_Type* type, u8* name);

// Makes the handle's data a new changed resource of the current file (replacing one of the same
// type and id); -194 or -34 on failure.
void Add_Res(Mem_Handle handle, Res_Type type, u16 id, const u8* name);
void Set_Res_Changed(Mem_Handle handle);
// Writes a changed resource now without tearing the file: its record and then the map are
// appended, synced, and the header switched to them (ResTransaction groups several); a record
// already stored with the same bytes is left as it is. Changes a transaction left to the
// write-back (ResTransaction::leave_to_write_back) are stored with it, all of them. -192
// unknown, -34 failed (mark and map as before the call, the file as before).
void Write_Res(Mem_Handle handle);
void Release_Res(Mem_Handle handle);
void Detach_Res(Mem_Handle handle);
// Takes the resource out of the map in memory and writes nothing: the stored map names it until
// the next map is stored, and its data length joins the wasted-bytes count in that same header
// write. -196 for a handle that is no resource.
void Remove_Res(Mem_Handle handle);

// String `index` (0 and 1 give the first) of 'STR#' `list_id` as a PString plus a zero byte in
// `dst` (at least 257 bytes); empty when missing. Returns dst.
u8* Get_Res_String(u8* dst, i16 list_id, i16 index);

// Room a resource may need on disk, and whether the current file's volume has it.
u32 Res_Disk_Size(Res_Type type, Mem_Handle handle);
u8 Has_Disk_Space_For_Res(Res_Type type, Mem_Handle handle);

// Writes the converted byte (1 for flag 1, else 0); 1 on success.
i32 Set_Res_File_Converted(std::string_view path, i32 flag);

// Hooks of the internal failure points: 4001 for every code.
i16 Res_Alloc_Error(i32 code, i32 fatal);

// One reference of an open file's map, for listing tools.
struct Res_Entry_Info {
    Res_Type type = 0;
    u16 id = 0;
    std::string name;
    u8 attributes = 0;
};
// Every reference of `file` in map order; empty for an unknown number.
std::vector<Res_Entry_Info> List_Res_Entries(i16 file);

// Operations of the small libraries' build.
// Get_Res with type 'STR '.
Mem_Handle Get_Str_Res(i16 id);
// Mode 3 asks for a compaction at the next write-back of a file without changes; else withdraws.
void Set_Res_Compaction(i32 mode);
i32 Is_Res_File_Converted(std::string_view path);
// The file type code at offset 16, or 0.
u32 Get_Res_File_Type(std::string_view path);

}  // namespace toolbox
