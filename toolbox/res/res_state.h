// The resource-file manager's state in the toolbox context: open files, current file, error slot.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file.h"
#include "toolbox/res/res_config.h"
#include "toolbox/res/res_map.h"
#include "toolbox/types.h"

namespace toolbox {

// Records being added to an open file behind its back: written after the end of the map its
// header names, where nothing reads them, they become part of the file only when a new map is
// written after them and the header switched to it (res::publish).
struct Appending {
    std::optional<plat::File> file;  // none: the file could not be prepared; every write fails
    resmap::Map stored;              // the map the file's header names
    std::array<u8, resmap::kDataOffset> head{};  // the file's first bytes: header, information
    u64 start = 0;                               // the end of the stored map: appends begin here
    u64 end = 0;                                 // where the next record goes
    i64 wasted = 0;  // bytes the switch leaves unused, besides the old map
    // The header's switch failed and the old header could not be put back: the file may name
    // the new map, so nothing appended may be cut off any more.
    bool switch_tried = false;
    u64 reserved = 0;  // bytes from `end` already taken on the disk for the map (reserve())
    // Ids of the handles given to Add_Res, and to Write_Res, while the transaction is open: a
    // dropped transaction frees those it was given both ways (see ResTransaction).
    std::vector<u32> added;
    std::vector<u32> written;
};

// One open resource file: its number, path and map image (handle slots hold handle ids).
struct ResFile {
    i16 ref_num = 0;
    std::string path;
    std::vector<u8> map;
    // Finds references in `map`; cleared at every change of the map's shape.
    resmap::RefLookup lookup;
    // The file as it was opened (Open_Res_File_On): every read and write goes through this
    // descriptor, never through the path, and the file is never replaced. None for a file opened
    // by its path.
    std::optional<plat::File> own;
    std::optional<plat::File> reader;  // kept open for loading data; dropped after every write
    u64 reader_size = 0;               // the file's size when `reader` was opened
    // Bytes read ahead through `reader`: `length` of them from `at` (the buffer is not cleared
    // before a read fills it).
    struct ReadWindow {
        std::unique_ptr<u8[]> bytes;
        u64 length = 0;
        u64 at = 0;
    };
    // Two windows, the one used less recently refilled on a miss: loading alternates between a
    // record table and the records it names, which one window would read again and again.
    std::array<ReadWindow, 2> windows;
    size_t recent_window = 0;

    // A replacement whose temporary file is complete and being synced in the background:
    // `reader` reads the temporary and `map` describes it, while the file at `path` keeps the
    // previous content, whole, until the temporary is renamed over it.
    struct PendingReplace {
        std::string temp_path;
        std::string target;  // the file the path leads to (plat::replace_target)
        std::unique_ptr<plat::BackgroundSync> sync;
    };
    std::optional<PendingReplace> pending;
    // A background replacement failed: the content lives only behind `reader` (the removed
    // temporary), and the next write-back rewrites the file at `path` from it.
    bool unstored = false;
    // The open ResTransaction's appends; null when none is open on this file.
    std::unique_ptr<Appending> transaction;
    // A transaction left its changes marked for the write-back (ResTransaction::
    // leave_to_write_back): they belong together, so the next store of the file, of whatever
    // kind, takes every marked resource with it. Cleared by a store that wrote them all.
    bool changes_left = false;
    // Ids of the handles of those changes that no holder keeps (loaded back by the transaction,
    // or released while they waited): the store that writes them releases them, as Release_Res
    // would have after a write.
    std::vector<u32> released_left;
    // Data bytes of the resources removed from the map since it was last stored: the stored map
    // still names their records, which become waste only when a new map is (so the count goes
    // into the header with it, never before).
    i64 removed_bytes = 0;

    // Forgets the descriptor and what was read through it (after the file was written).
    void drop_reader() {
        reader.reset();
        for (ReadWindow& w : windows) w.length = 0;
    }
};

struct ResState {
    const ResConfig* config = &kEngineResConfig;
    std::vector<std::unique_ptr<ResFile>> chain;  // oldest first
    i16 current = 0;
    OsErr error = 0;
    i32 write_mode = 0;
    bool load_flag = true;  // stored by Set_Res_Load; nothing reads it
    i16 gathering_file = -1;  // the file whose writes a ResWriteBatch gathers; -1 none
    // The batch's volume: free space read once, less the room granted since.
    std::optional<u64> gathering_free;
    // Ids of the batch's handles released while they waited, marked changed, for its commit:
    // the commit frees those it wrote, as Release_Res would have after an immediate write.
    std::vector<u32> gathering_released;
};

}  // namespace toolbox
