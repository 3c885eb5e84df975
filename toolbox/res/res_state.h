// The resource-file manager's state in the toolbox context: open files, current file, error slot.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file.h"
#include "toolbox/res/res_config.h"
#include "toolbox/types.h"

namespace toolbox {

// One open resource file: its number, path and map image (handle slots hold handle ids).
struct ResFile {
    i16 ref_num = 0;
    std::string path;
    std::vector<u8> map;
    std::optional<plat::File> reader;  // kept open for loading data; dropped after every write
    u64 reader_size = 0;               // the file's size when `reader` was opened
    // Bytes read ahead through `reader`: `window_length` of them from `window_at` (the buffer
    // is not cleared before a read fills it).
    std::unique_ptr<u8[]> window;
    u64 window_length = 0;
    u64 window_at = 0;

    // Forgets the descriptor and what was read through it (after the file was written).
    void drop_reader() {
        reader.reset();
        window_length = 0;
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
};

}  // namespace toolbox
