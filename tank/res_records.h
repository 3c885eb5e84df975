// The aquarium file's records through loaded resources that are always released before the
// record is used: read by id, name or index through the open-file chain, and written into the
// aquarium file's own resource.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "model/basic_types.h"
#include "model/disk/item_records.h"
#include "model/disk/layout_io.h"
#include "model/files/res_scope.h"
#include "tank/aquarium_state.h"
#include "tank/tank_res.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "toolbox/result_codes.h"

namespace tank {

// The field's text as a PString in `out`, cut to what `out` holds; the rest is zeroed.
template <std::size_t N, std::size_t F>
void copy_name(std::array<u8, N>& out, const disk::PStringField<F>& field) {
    out.fill(0);
    const std::string_view text = field.view().substr(0, N - 1);
    out[0] = static_cast<u8>(text.size());
    std::copy(text.begin(), text.end(), out.begin() + 1);
}

// The record `D` in a resource's data; nothing when the data is too short or corrupt.
template <class D>
std::optional<D> unpack_record(std::span<const u8> bytes) {
    if constexpr (std::is_same_v<D, disk::WordListDisk>) {
        return disk::unpack_word_list(bytes);
    } else {
        return disk::unpack<D>(bytes);
    }
}

// The resource of type `type` and id `id` through the open-file chain, read as `D` into `out`
// (nothing when the data is too short or corrupt): 0, 3 when no open file holds it, or the load's
// code when one is stored but cannot be read (18, 53), which a caller must not put a new one over.
template <class D>
i16 read_stored(toolbox::Res_Type type, i16 id, std::optional<D>& out) {
    out.reset();
    files::LoadedRes res;
    if (i16 e = toolbox::Load_Res_By_Id(res.out(), type, id); e != 0) return e;
    out = unpack_record<D>(res.bytes());
    return 0;
}

// The resource of type `type` and id `id` through the open-file chain, read as `D`.
template <class D>
std::optional<D> read_by_id(toolbox::Res_Type type, i16 id) {
    std::optional<D> out;
    read_stored(type, id, out);
    return out;
}
template <class D>
std::optional<D> read_by_id(i16 id) {
    return read_by_id<D>(D::kType, id);
}

// A record read from a resource together with the resource's id and name in its file.
template <class D>
struct FoundRecord {
    std::optional<D> record;  // nothing when the data is too short or corrupt
    i16 id = 0;
    model::Name255 name{};
};

// The current file's first record of type D::kType: 0 with it and its id, or the load's code
// (kCodeRecordMissing for data too short or corrupt).
template <class D>
i16 first_record(FoundRecord<D>& out) {
    files::LoadedRes res;
    if (i16 e = toolbox::Load_Cur_File_Res_By_Index(res.out(), D::kType, 1); e != 0) return e;
    toolbox::Get_Res_Id(&out.id, res.get());
    out.record = unpack_record<D>(res.bytes());
    return out.record ? 0 : kCodeRecordMissing;
}

// The resource of type D::kType by id when id != 0, else by name when given, else by index:
// 0 and the record found, or the load's code.
template <class D>
i16 load_record(i16 id, const u8* name, i16 index, FoundRecord<D>& out) {
    files::LoadedRes res;
    if (i16 e = toolbox::Load_Res(id, name, index, D::kType, res.out()); e != 0) return e;
    toolbox::Get_Res_Id(&out.id, res.get());
    toolbox::Get_Res_Name(out.name.data(), res.get());
    out.record = unpack_record<D>(res.bytes());
    return 0;
}

// The resource of type D::kType named `name` (a PString) through the open-file chain, read as
// `D`.
template <class D>
std::optional<D> read_by_name(const u8* name) {
    files::LoadedRes res;
    if (toolbox::Load_Res_By_Name(res.out(), D::kType, name) != 0) return std::nullopt;
    return unpack_record<D>(res.bytes());
}

// Adds `record` to the aquarium file as a new resource of that id named `name` (a PString; none
// when null), written at the file's next update: 0 or the manager's error.
template <class D>
i16 add_record(const D& record, i16 id, const u8* name) {
    static constexpr u8 kNoName[1] = {0};
    toolbox::CurrentResFile current(Aquarium_File());
    const std::vector<u8> bytes = disk::pack(record);
    toolbox::Mem_Handle h = toolbox::New_Handle(static_cast<i32>(bytes.size()));
    if (h == nullptr) return toolbox::kCodeOutOfMemory;
    std::memcpy(*h, bytes.data(), bytes.size());
    toolbox::Add_Res(h, D::kType, static_cast<u16>(id), name != nullptr ? name : kNoName);
    const i16 e = toolbox::Get_Res_Error();
    if (e != 0) toolbox::Dispose_Handle(h);
    return e;
}

// Stores `record` into the aquarium file's own resource of type `type` and id `id` (the fields
// its layout keeps stay as they are), marks it changed and writes it: 0, the load's code, 3 when
// only another open file has one (or it is too short), or the write's code.
template <class D>
i16 write_record(toolbox::Res_Type type, i16 id, const D& record) {
    toolbox::CurrentResFile current(Aquarium_File());
    files::LoadedRes res;
    if (i16 e = toolbox::Load_Res_By_Id(res.out(), type, id); e != 0) return e;
    if (toolbox::Get_Res_Home_File(res.get()) != Aquarium_File() ||
        !disk::write_back(record, res.bytes())) {
        return kCodeRecordMissing;
    }
    return toolbox::Mark_And_Write_Res(res.get());
}
template <class D>
i16 write_record(i16 id, const D& record) {
    return write_record(D::kType, id, record);
}

}  // namespace tank
