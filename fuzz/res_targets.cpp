// Feeding arbitrary bytes through opening, loading and writing resource files and pictures.
#include "fuzz/res_targets.h"

#include "platform/file.h"
#include "toolbox/memory.h"
#include "toolbox/res/picture.h"
#include "toolbox/res/res_file.h"

namespace fuzz {

void open_res_file(std::span<const u8> data, const std::string& folder) {
    const std::string path = folder + "/fuzz.rez";
    plat::remove_file(path);
    {
        auto file = plat::File::create_new(path);
        if (!file || !file->write_at(0, data)) return;
    }
    Init_Res_Manager();
    const i16 f = Open_Res_File(path);
    if (f >= 0) {
        for (const Res_Entry_Info& e : List_Res_Entries(f)) {
            Mem_Handle h = Get_Res(e.type, e.id);
            if (h != nullptr && e.type == Four_CC("STR#")) {
                u8 text[257];
                for (i16 i = 0; i < 4; ++i) Get_Res_String(text, static_cast<i16>(e.id), i);
            }
        }
        // Change one resource so that the write-back rewrites the whole file.
        const auto entries = List_Res_Entries(f);
        if (!entries.empty()) {
            Mem_Handle h = Get_Res(entries.front().type, entries.front().id);
            if (h != nullptr) Set_Res_Changed(h);
        }
        Close_Res_File(f);
    }
    Close_Res_Manager();
    Destroy_Memory_Pool();
    plat::remove_file(path);
}

void read_picture(std::span<const u8> data) {
    Mem_Handle h = New_Handle(sizeof(Picture_Rec));
    if (Load_Picture_Data(data, h) == 0) Picture_To_Bmp_Image(*reinterpret_cast<Picture_Rec*>(*h));
    Dispose_Picture(h);
    Get_Picture_Data_Size(data, 1);
    if (u8* dib = Load_Dib_From_Memory(data)) Free_Dib(dib);
    Destroy_Memory_Pool();
}

}  // namespace fuzz
