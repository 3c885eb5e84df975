/*
 * Shares loaded fish sprites between fish by keeping one block per set number with a count of its
 * users. A first load opens the resource files, fills a block, closes the files and restores the
 * current file; later loads only count up, and the release that reaches zero frees the block. The
 * folder must be set before the first load. Nothing locks the shared cache, so calls must not
 * overlap between threads.
 */
#include "genetics/pattern_cache.h"

#include <array>
#include <memory>

#include "genetics/pattern_files.h"
#include "model/lifecycle.h"
#include "model/world.h"
#include "platform/file.h"
#include "presentation/sprite_sets.h"
#include "toolbox/res/res_file.h"

using model::Dispose_Fish_Type_Sprites;
using model::Dispose_Picture_Entry;
using model::Fish_Record;
using model::kNoIndex;
using model::SpriteBlock;
using model::world;

using presentation::Load_Fish_Type_Sprites;

using toolbox::Close_Res_File;
using toolbox::Get_Cur_Res_File;
using toolbox::Is_Res_File_Open;
using toolbox::Open_Res_File;
using toolbox::Use_Res_File;

namespace genetics {

namespace {

constexpr i16 kNoMemory = 18;
constexpr i16 kFailed = -1;

// A load sets count and block together. Free_Pattern_Slot drops only the block, so a caller that
// frees a slot directly must also reset the cache; otherwise the next load would count up an empty
// slot and report success.
struct Slot {
    i16 count = 0;
    std::unique_ptr<SpriteBlock> block;
};

struct PatternCache {
    std::array<Slot, kPatternSlots> slots;
    std::string folder;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
PatternCache& cache() {
    static PatternCache c;
    return c;
}

i16 base_id(i16 set) {
    return static_cast<i16>(Pattern_Set_Base_Id(set));
}

bool in_cache(i16 set) {
    return set >= 0 && set < kPatternSlots;
}

// Makes the file that was current before a load current again, when it is still open.
class RestoreCurrentFile {
  public:
    RestoreCurrentFile() : previous_(Get_Cur_Res_File()) {}
    ~RestoreCurrentFile() {
        // The earlier file may have been closed in the meantime, and then the current file is left
        // as it is.
        if (Is_Res_File_Open(previous_)) Use_Res_File(previous_);
    }
    RestoreCurrentFile(const RestoreCurrentFile&) = delete;
    RestoreCurrentFile& operator=(const RestoreCurrentFile&) = delete;

  private:
    i16 previous_;
};

// The files one load opened, closed newest first.
class OpenedFiles {
  public:
    ~OpenedFiles() {
        for (auto it = files_.rbegin(); it != files_.rend(); ++it) Close_Res_File(*it);
    }
    void add(i16 file) { files_.push_back(file); }

  private:
    std::vector<i16> files_;
};

// Loads the set's sprites from the files `files` opens into a new block of the slot; on any
// failure the slot stays empty.
template <class OpenFiles>
i16 load_into_slot(i16 set, OpenFiles open_files) {
    Slot& slot = cache().slots[static_cast<size_t>(set)];
    // The nothrow form turns a failed allocation into status 18 instead of an exception.
    auto block = std::unique_ptr<SpriteBlock>(new (std::nothrow) SpriteBlock());
    if (block == nullptr) return kNoMemory;
    // Declared before `opened` and therefore destroyed after it: the files are closed first, then
    // the previous file becomes current.
    const RestoreCurrentFile restore;
    OpenedFiles opened;
    // When a later file is missing, those already added are still closed as `opened` goes out of
    // scope.
    if (!open_files(opened)) return kFailed;
    const i16 status = Load_Fish_Type_Sprites(base_id(set), *block, 0);
    if (status != 0) {
        // A load can fail part way, so whatever it placed in the block is disposed of before the
        // block goes.
        Dispose_Fish_Type_Sprites(*block);
        Dispose_Picture_Entry(block->leading_picture);
        return status;
    }
    // The slot takes the block only once it is complete, so Pattern_Block never hands out a partly
    // loaded one.
    slot.block = std::move(block);
    slot.count = 1;
    return 0;
}

}  // namespace

void Set_Pattern_File_Folder(std::string folder) {
    cache().folder = std::move(folder);
}

i16 Open_Rez_In_Dll_Dir(const char* name) {
    const std::string& folder = cache().folder;
    // When the name cannot be resolved the two strings are simply joined, so the folder needs its
    // trailing separator.
    const std::string path = plat::resolve_in_folder(folder, name).value_or(folder + name);
    return Open_Res_File(path);
}

i16 Load_Pattern_Set(i16 set) {
    // A fish without a set counts as a success and takes no reference.
    if (set == kNoIndex) return 0;
    if (!in_cache(set)) return kFailed;
    Slot& slot = cache().slots[static_cast<size_t>(set)];
    if (slot.count > 0) {
        ++slot.count;
        return 0;
    }
    // "GP23000.rez", opened last, is searched first, then the files opened before it.
    return load_into_slot(set, [](OpenedFiles& opened) {
        for (const char* name : kPatternFileNames) {
            const i16 file = Open_Rez_In_Dll_Dir(name);
            // One missing file fails the whole load, even if the set's sprites are in the others.
            if (file == -1) return false;
            opened.add(file);
        }
        return true;
    });
}

i16 Load_Kf_Sprite_Set(i16 set) {
    // Unlike Load_Pattern_Set, a number past the last slot is a success with nothing loaded;
    // negative numbers other than kNoIndex fail.
    if (set == kNoIndex || set >= kPatternSlots) return 0;
    if (set < 0) return kFailed;
    Slot& slot = cache().slots[static_cast<size_t>(set)];
    if (slot.count > 0) {
        ++slot.count;
        return 0;
    }
    return load_into_slot(set, [](OpenedFiles& opened) {
        const i16 file = Open_Rez_In_Dll_Dir(kKillifishPatternFile);
        if (file == -1) return false;
        opened.add(file);
        return true;
    });
}

void Release_Pattern(i16 fish) {
    // Uses the set number the fish has now, so this must run before that number is changed.
    if (const Fish_Record* f = world().fish.get(fish)) Release_Pattern_Set(f->sprite_set);
}

void Release_Pattern_Set(i16 set) {
    if (!in_cache(set)) return;
    Slot& slot = cache().slots[static_cast<size_t>(set)];
    // A surplus release is ignored, so the count never goes below zero. With two users, the first
    // release leaves 1 and keeps the block; the second frees it.
    if (slot.count <= 0) return;
    if (--slot.count == 0) Free_Pattern_Slot(set);
}

void Free_Pattern_Slot(i16 set) {
    if (!in_cache(set)) return;
    Slot& slot = cache().slots[static_cast<size_t>(set)];
    if (slot.block == nullptr) return;
    Dispose_Fish_Type_Sprites(*slot.block);
    Dispose_Picture_Entry(slot.block->leading_picture);
    slot.block.reset();
}

i16 Pattern_Reference_Count(i16 set) {
    return in_cache(set) ? cache().slots[static_cast<size_t>(set)].count : 0;
}

// The cache keeps ownership: the pointer is valid until the slot is freed or the cache is reset,
// and is null for an empty slot.
const SpriteBlock* Pattern_Block(i16 set) {
    return in_cache(set) ? cache().slots[static_cast<size_t>(set)].block.get() : nullptr;
}

// Clears the counts too, which freeing does not, but runs no sprite disposal; unbinding therefore
// frees every slot first and resets afterwards.
void Reset_Pattern_Cache() {
    for (Slot& slot : cache().slots) {
        slot.count = 0;
        slot.block.reset();
    }
}

}  // namespace genetics
