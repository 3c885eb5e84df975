// What a resource file holds on disk, read from a copy so that the maps the manager keeps in
// memory play no part.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "toolbox/memory.h"
#include "toolbox/res/picture.h"
#include "toolbox/res/res_file.h"

// Every resource of the file by (type, id): its bytes, for a picture its BMP file image.
using StoredResources = std::map<std::pair<toolbox::Res_Type, u16>, std::vector<u8>>;

// The file at `path` copied beside itself and opened: each resource its map lists, loaded.
// Nothing when the copy does not open or a listed resource cannot be loaded. The current
// resource file and the error slot are left as they were.
inline std::optional<StoredResources> stored_resources(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path copy = path + ".stored-copy";
    std::error_code ec;
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing, ec);
    if (ec) return std::nullopt;
    const i16 previous = toolbox::Get_Cur_Res_File();
    std::optional<StoredResources> out;
    const i16 file = toolbox::Open_Res_File(std::string_view(copy.string()));
    if (file >= 0) {
        out.emplace();
        for (const toolbox::Res_Entry_Info& e : toolbox::List_Res_Entries(file)) {
            toolbox::Mem_Handle h = toolbox::Get_Cur_File_Res(e.type, e.id);
            if (h == nullptr || *h == nullptr) {
                out.reset();
                break;
            }
            std::vector<u8> bytes;
            if (toolbox::Is_Picture_Res_Type(e.type)) {
                bytes = toolbox::Picture_To_Bmp_Image(
                    *reinterpret_cast<const toolbox::Picture_Rec*>(*h));
            } else {
                bytes.assign(*h, *h + toolbox::Get_Handle_Size(h));
            }
            toolbox::Release_Res(h);
            (*out)[{e.type, e.id}] = std::move(bytes);
        }
        toolbox::Close_Res_File(file);
    }
    toolbox::Get_Res_Error();
    toolbox::Use_Res_File(previous);
    fs::remove(copy, ec);
    return out;
}
