// Loading the header resources whose names, memos and descriptions the lists show.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "model/disk/header_records.h"
#include "model/disk/layout_io.h"
#include "model/files/res_scope.h"
#include "tank/tank_res.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

namespace host {

// A header with description pages ('SicH', 'PlTH').
struct PagedHeader {
    disk::PagedHeaderDisk head;
    std::vector<disk::HeaderPageDisk> pages;
};

// Where a loaded header came from.
struct HeaderSource {
    i16 id = 0;
    i16 home_file = -1;
};

template <class D>
bool unpack_header(std::span<const u8> bytes, D& out) {
    const auto record = disk::unpack<D>(bytes);
    if (record) out = *record;
    return record.has_value();
}

inline bool unpack_header(std::span<const u8> bytes, PagedHeader& out) {
    const auto head = disk::unpack<disk::PagedHeaderDisk>(bytes);
    if (!head) return false;
    auto pages = disk::unpack_header_pages(bytes, disk::PagedHeaderDisk::kSize, head->page_count);
    if (!pages) return false;
    out = PagedHeader{*head, std::move(*pages)};
    return true;
}

// Headers of names and texts: a resource shorter than the fixed part reads its missing texts as
// empty. Records of other kinds must be whole.
template <class D>
constexpr size_t text_header_size() {
    if constexpr (std::is_same_v<D, PagedHeader>) {
        return disk::PagedHeaderDisk::kSize;
    } else if constexpr (std::is_same_v<D, disk::ItemHeaderDisk> ||
                         std::is_same_v<D, disk::FoodHeaderDisk> ||
                         std::is_same_v<D, disk::DrugHeaderDisk> ||
                         std::is_same_v<D, disk::PlantHeaderDisk> ||
                         std::is_same_v<D, disk::AquariumHeaderDisk>) {
        return D::kSize;
    } else {
        return 0;
    }
}

// The header that `load` put into `res`, read as `D`: 0, the load's code `e`, or 3 when the data
// does not hold it.
template <class D>
i16 read_header(i16 e, const files::LoadedRes& res, D& out, HeaderSource* source) {
    if (e != 0) return e;
    std::span<const u8> bytes = res.bytes();
    std::vector<u8> padded;
    if (bytes.size() < text_header_size<D>()) {
        padded.assign(bytes.begin(), bytes.end());
        padded.resize(text_header_size<D>(), 0);
        bytes = padded;
    }
    if (!unpack_header(bytes, out)) return tank::kCodeRecordMissing;
    if (source != nullptr) {
        toolbox::Get_Res_Id(&source->id, res.get());
        source->home_file = toolbox::Get_Res_Home_File(res.get());
    }
    return 0;
}

// The resource `type` of that id through the open-file chain from the current file.
template <class D>
i16 Load_Header(toolbox::Res_Type type, i16 id, D& out, HeaderSource* source = nullptr) {
    files::LoadedRes res;
    return read_header(toolbox::Load_Res_By_Id(res.out(), type, id), res, out, source);
}

// The resource `type` named `name` through the open-file chain from the current file.
template <class D>
i16 Load_Header_By_Name(toolbox::Res_Type type, std::string_view name, D& out,
                        HeaderSource* source = nullptr) {
    if (name.size() > 255) return tank::kCodeRecordMissing;
    std::array<u8, 256> pname{};
    pname[0] = static_cast<u8>(name.size());
    std::copy(name.begin(), name.end(), pname.begin() + 1);
    files::LoadedRes res;
    return read_header(toolbox::Load_Res_By_Name(res.out(), type, pname.data()), res, out, source);
}

// The `position`-th (from 1) resource `type` of the current file alone.
template <class D>
i16 Load_Header_At(toolbox::Res_Type type, i16 position, D& out, HeaderSource* source = nullptr) {
    files::LoadedRes res;
    return read_header(toolbox::Load_Cur_File_Res_By_Index(res.out(), type, position), res, out,
                       source);
}

}  // namespace host
