// Feeding arbitrary bytes through opening, loading and writing resource files and pictures.
#include "fuzz/res_targets.h"

#include "platform/file.h"
#include "toolbox/memory.h"
#include "toolbox/res/picture.h"
#include "toolbox/res/res_file.h"

using toolbox::Close_Res_File;
using toolbox::Close_Res_Manager;
using toolbox::Destroy_Memory_Pool;
using toolbox::Dispose_Handle;
using toolbox::Dispose_Picture;
using toolbox::Four_CC;
using toolbox::Free_Dib;
using toolbox::Get_Picture_Data_Size;
using toolbox::Get_Res;
using toolbox::Get_Res_String;
using toolbox::Init_Res_Manager;
using toolbox::Is_Picture_Res_Type;
using toolbox::List_Res_Entries;
using toolbox::Load_Dib_From_Memory;
using toolbox::Load_Picture_Data;
using toolbox::Mem_Handle;
using toolbox::New_Handle;
using toolbox::Open_Res_File;
using toolbox::Picture_Rec;
using toolbox::Picture_To_Bmp_Image;
using toolbox::Release_Res;
using toolbox::Res_Entry_Info;
using toolbox::Set_Res_Changed;

namespace fuzz {

// The file is written, opened, read, changed and closed in that order, with the pool's block count
// taken at both ends. An input that cannot be written returns 0 before the resource manager is
// started, so there is nothing to shut down on that path.
size_t open_res_file(std::span<const u8> data, const std::string& folder) {
    const size_t held_before = toolbox::pool().live_blocks();
    const std::string path = folder + "/fuzz.rez";
    plat::remove_file(path);
    {
        // The inner block ends the life of `file` before the same path is opened as a resource
        // file.
        auto file = plat::File::create_new(path);
        if (!file || !file->write_at(0, data)) return 0;
    }
    Init_Res_Manager();
    const i16 f = Open_Res_File(path);
    if (f >= 0) {
        for (const Res_Entry_Info& e : List_Res_Entries(f)) {
            Mem_Handle h = Get_Res(e.type, e.id);
            if (h != nullptr && e.type == Four_CC("STR#")) {
                u8 text[257];
                // Indexes 0 to 3 are asked for whatever the list's length, so a list of two
                // strings is also asked for two it does not have.
                for (i16 i = 0; i < 4; ++i) Get_Res_String(text, static_cast<i16>(e.id), i);
            }
            if (h != nullptr) Release_Res(h);
        }
        // Change one resource so that the write-back rewrites the whole file. Loaded data
        // outlives its file, so the changed one is ours to free after closing.
        const auto entries = List_Res_Entries(f);
        // Stays null when the file lists no entries or the first one fails to load; the disposal
        // after closing is then skipped.
        Mem_Handle changed = nullptr;
        if (!entries.empty()) {
            changed = Get_Res(entries.front().type, entries.front().id);
            if (changed != nullptr) Set_Res_Changed(changed);
        }
        Close_Res_File(f);
        if (changed != nullptr) {
            // The entry's type picks the disposer, because a picture is freed through
            // Dispose_Picture and other data as a plain handle. `entries` is therefore still
            // needed after the file is closed.
            if (Is_Picture_Res_Type(entries.front().type)) {
                Dispose_Picture(changed);
            } else {
                Dispose_Handle(changed);
            }
        }
    }
    Close_Res_Manager();
    // Counted after the manager has closed, so that what it frees then is not taken for a leak,
    // and before the pool is destroyed, which would lose the count.
    const size_t left = toolbox::pool().live_blocks() - held_before;
    Destroy_Memory_Pool();
    plat::remove_file(path);
    return left;
}

size_t read_picture(std::span<const u8> data) {
    const size_t held_before = toolbox::pool().live_blocks();
    Mem_Handle h = New_Handle(sizeof(Picture_Rec));
    // Only data that loaded as a picture is converted back to a BMP image. The handle was made
    // here, so it is disposed of whether or not the load succeeded.
    if (Load_Picture_Data(data, h) == 0) Picture_To_Bmp_Image(*reinterpret_cast<Picture_Rec*>(*h));
    Dispose_Picture(h);
    // The result is dropped; the call is made only to run the size calculation over the same
    // bytes.
    Get_Picture_Data_Size(data, 1);
    if (u8* dib = Load_Dib_From_Memory(data)) Free_Dib(dib);
    const size_t left = toolbox::pool().live_blocks() - held_before;
    Destroy_Memory_Pool();
    return left;
}

}  // namespace fuzz
