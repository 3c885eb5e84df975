// Helpers shared by the parts of the resource-file manager (not for other modules).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "toolbox/context.h"
#include "toolbox/pstring.h"
#include "toolbox/res/res_map.h"

namespace toolbox::res {

inline ResState& res_state() {
    return context().res;
}
inline void set_error(OsErr e) {
    res_state().error = e;
}

ResFile* file_by_number(i16 number);
// Position of the file in the chain, or -1.
int chain_index(i16 number);

// The open file, type entry and reference whose handle slot holds `handle`.
struct Located {
    ResFile* file = nullptr;
    size_t type_entry = 0;
    size_t ref = 0;
};
std::optional<Located> locate(Mem_Handle handle);

// The bytes a resource is stored as: the handle's data, or a picture's BMP file image.
// Nothing when a picture's image cannot be made.
std::optional<std::vector<u8>> stored_bytes(Res_Type type, Mem_Handle handle);

// The loaded data of reference `r` (of type `type`) of the file's map, loading it on first use;
// null and the reason in `why` (see Get_Res).
Mem_Handle data_of(ResFile& f, Res_Type type, size_t r, OsErr& why);

// Reads and checks the header and map stored in an open file.
std::optional<resmap::Map> read_stored_map(plat::File& file);
// The same for a file of `size` bytes; `head` (at least the 16-byte header, at most the file's
// first 256 bytes) receives the bytes at the start of the file, read together with the header.
std::optional<resmap::Map> read_stored_map(plat::File& file, u64 size, std::span<u8> head);
// The descriptor kept for reading the file's content (opened on first use; `reader_size` is its
// size); null when the file cannot be opened.
plat::File* reader_of(ResFile& f);

// Finishes the background replacements of every open file (waiting for their syncs, then
// renaming): called before anything else writes an open file, so that writes reach the files in
// the order they were made. False when one failed (its file then holds its previous content;
// see `unstored`).
bool settle_replacements();

// Appending to a file (see Appending): starts at the end of the map the file's header names;
// an Appending without a file when the file cannot be opened or read.
Appending begin_append(ResFile& f);
// Whether reference `r` (type entry `te`) names its stored record and that record holds the
// data it would be written with: writing it would change nothing.
bool stores_already(ResFile& f, Appending& a, size_t te, size_t r);
// Writes the data of changed reference `r` (type entry `te`) of the file's map as a new record
// and points the reference at it, clearing its mark; false, with the map unchanged, on failure.
bool append_record(ResFile& f, Appending& a, size_t te, size_t r);
// Writes the file's map after the appended records, syncs, then switches the header (and the
// wasted-bytes count) to it in one write of the file's first sector, and syncs. A reference
// still marked changed is stored as the old map had it, or left out when the old map has none:
// the stored map names only records on disk. False on failure; the file then opens as before
// (a failed switch puts the old header back; only when that fails too may the file open with
// the new map, whole). With `sync_switch` false the switch itself is left unsynced: the file still
// opens with its old or its new content, but a power cut may bring back the old until the file's
// next sync.
bool publish(ResFile& f, Appending& a, bool sync_switch = true);
// Cuts off what was appended (after a failure or an abandoned transaction).
void cut_back(ResFile& f, Appending& a);
// After a store that wrote every resource marked changed: the changes a transaction left to the
// write-back are stored, and the handles that waited for it without a holder are released.
void stored_changes_left(ResFile& f);
// After a store of `f` that wrote every resource marked changed: frees the handles `ids` that
// waited for it without a holder.
void release_waiting(ResFile& f, std::vector<u32> ids);

// A name for a temporary file beside the one being written ("~LM", `tag`, the process id, a
// count): anything else may write another file of the folder meanwhile (this process or another
// one), so each takes a name of its own; the name also tells whose it is when a killed process
// leaves it behind (plat::remove_abandoned_temps). `tag` is "12345-" for a rewrite's.
std::string temp_name(std::string_view tag);

// Format recognition and conversion of old files: true when the file is usable as format 1500.
bool check_and_convert(const std::string& path);

}  // namespace toolbox::res
