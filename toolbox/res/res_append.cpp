// Changing a resource file without ever tearing it: new records and a new map are appended after
// the map the header names, synced, and only then does one write of the first sector switch the
// header to them. The old map and records stay valid until that switch; the next full write-back
// packs the file again.
#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "toolbox/res/res_internal.h"

namespace toolbox {

namespace res {

using namespace resmap;

namespace {

// The stored reference a reference of the map in memory stands for: the one naming the same
// record, else the first of its type and id.
std::optional<size_t> stored_ref(const Map& stored, Res_Type type, u16 id, i32 own) {
    const auto te = find_type(stored, type);
    return te ? find_ref_at(stored, *te, id, own) : std::nullopt;
}

// The first reference still marked changed.
std::optional<std::pair<size_t, size_t>> first_changed(const Map& m) {
    std::optional<std::pair<size_t, size_t>> found;
    for_each_ref(m, [&](size_t te, size_t r) {
        if (ref_attr(m, r) & RES_ATTR_CHANGED) found = std::pair{te, r};
        return found.has_value();
    });
    return found;
}

// The map to store: slots 0, and references whose data is not on disk as the stored map has them
// (or left out).
Map image_to_store(const Map& m, const Map& stored) {
    Map image = stored_image(m);
    while (const auto changed = first_changed(image)) {
        const auto [te, r] = *changed;
        const auto old =
            stored_ref(stored, entry_type(image, te), ref_id(image, r), ref_data_offset(image, r));
        if (!old) {
            remove_ref(image, te, r);
            continue;
        }
        set_ref_attr(image, r, ref_attr(image, r) & ~RES_ATTR_CHANGED);
        set_ref_data_offset(image, r, static_cast<u32>(ref_data_offset(stored, *old)));
    }
    return image;
}

}  // namespace

Appending begin_append(ResFile& f) {
    Appending a;
    auto file = f.own ? f.own->duplicate() : plat::File::open(f.path, plat::OpenMode::ReadWrite);
    const auto size = file ? file->size() : std::nullopt;
    auto stored = size ? read_stored_map(*file, *size, a.head) : std::nullopt;
    if (!stored) return a;
    a.start = a.end = u64{map_offset(*stored)} + stored->size();
    a.stored = std::move(*stored);
    a.file = std::move(file);
    return a;
}

bool stores_already(ResFile& f, Appending& a, size_t te, size_t r) {
    const Map& m = f.map;
    const Res_Type type = entry_type(m, te);
    const i32 own = ref_data_offset(m, r);
    const auto old = a.file ? stored_ref(a.stored, type, ref_id(m, r), own) : std::nullopt;
    if (!old || ref_data_offset(a.stored, *old) != own || own < 0) return false;
    const auto data = stored_bytes(type, Handle_From_Id(ref_slot(m, r)));
    const u64 at = u64{kDataOffset} + static_cast<u64>(own);
    u8 word[4];
    if (!data || !a.file->read_at(at, word) || bytes::load_u32_le(word) != data->size())
        return false;
    std::vector<u8> on_disk(data->size());
    return a.file->read_at(at + 4, on_disk) && on_disk == *data;
}

bool append_record(ResFile& f, Appending& a, size_t te, size_t r) {
    Map& m = f.map;
    const Res_Type type = entry_type(m, te);
    const auto data = a.file ? stored_bytes(type, Handle_From_Id(ref_slot(m, r))) : std::nullopt;
    if (!data || a.end - kDataOffset > kMaxDataOffset ||
        a.end + 4 + data->size() + m.size() > std::numeric_limits<u32>::max()) {
        return false;
    }
    std::vector<u8> record(4 + data->size());
    bytes::store_u32_le(record.data(), static_cast<u32>(data->size()));
    if (!data->empty()) std::memcpy(record.data() + 4, data->data(), data->size());
    f.drop_reader();  // the file grows under the descriptor kept for reading
    if (!a.file->write_at(a.end, record)) return false;
    // The record this one replaces is left unused once the header switches.
    if (const auto old = stored_ref(a.stored, type, ref_id(m, r), ref_data_offset(m, r))) {
        u8 word[4];
        const i32 at = ref_data_offset(a.stored, *old);
        if (at >= 0 && a.file->read_at(u64{kDataOffset} + static_cast<u64>(at), word))
            a.wasted += i64{bytes::load_u32_le(word)} + 4;
    }
    set_ref_attr(m, r, ref_attr(m, r) & ~RES_ATTR_CHANGED);
    set_ref_data_offset(m, r, static_cast<u32>(a.end - kDataOffset));
    a.end += record.size();
    a.reserved = a.reserved > record.size() ? a.reserved - record.size() : 0;
    // The data area reaches the new record, so that it can be read back before the switch.
    set_header(m, static_cast<u32>(a.end), static_cast<u32>(a.end - kDataOffset));
    return true;
}

bool publish(ResFile& f, Appending& a, bool sync_switch) {
    if (!a.file) return false;
    Map image = image_to_store(f.map, a.stored);
    if (a.end + image.size() > std::numeric_limits<u32>::max()) return false;
    set_header(image, static_cast<u32>(a.end), static_cast<u32>(a.end - kDataOffset));
    f.drop_reader();
    if (!a.file->write_at(a.end, image) || !a.file->sync()) return false;
    std::array<u8, kDataOffset> head = a.head;
    std::memcpy(head.data(), image.data(), kHeaderSize);
    u8* wasted_at = head.data() + kInfoOffset + kInfoWastedAt;
    const i64 wasted =
        std::min<i64>(std::max(0, bytes::load_i32_le(wasted_at)) +
                          static_cast<i64>(a.stored.size()) + a.wasted + f.removed_bytes,
                      std::numeric_limits<i32>::max());
    bytes::store_i32_le(wasted_at, static_cast<i32>(wasted));
    a.switch_tried = true;
    if (!a.file->write_at(0, head) || (sync_switch && !a.file->sync())) {
        // Whether the new header reached the disk is not known: the old one is put back.
        if (a.file->write_at(0, a.head) && a.file->sync()) a.switch_tried = false;
        return false;
    }
    a.switch_tried = false;
    f.removed_bytes = 0;
    set_header(f.map, static_cast<u32>(a.end), static_cast<u32>(a.end - kDataOffset));
    // Further appends build on what is now stored.
    a.head = head;
    a.stored = std::move(image);
    a.start = a.end = a.end + a.stored.size();
    a.wasted = 0;
    a.reserved = 0;
    return true;
}

void cut_back(ResFile& f, Appending& a) {
    if (!a.file || a.switch_tried) return;
    f.drop_reader();
    a.file->truncate(a.start);
    a.end = a.start;
    a.reserved = 0;
}

void stored_changes_left(ResFile& f) {
    f.changes_left = false;
    release_waiting(f, std::exchange(f.released_left, {}));
}

}  // namespace res

using namespace res;
using namespace resmap;

ResTransaction::ResTransaction(i16 file) : file_(file) {
    settle_replacements();
    ResFile* f = file_by_number(file);
    if (f == nullptr) return;
    if (!f->transaction) {
        plat::clear_last_file_failure();
        // A file lacking content that only a full rewrite stores gets it first.
        const bool stored = !f->unstored || Update_Res_File(file) == 1;
        f->transaction = std::make_unique<Appending>(stored ? begin_append(*f) : Appending{});
        outermost_ = true;
    }
    snapshot_ = f->map;
    removed_bytes_ = f->removed_bytes;
    added_from_ = f->transaction->added.size();
    written_from_ = f->transaction->written.size();
    open_ = true;
}

ResTransaction::~ResTransaction() {
    if (open_) roll_back();
}

bool ResTransaction::commit() {
    return commit_synced(true);
}

bool ResTransaction::leave_to_write_back() {
    ResFile* f = open_ ? file_by_number(file_) : nullptr;
    if (f == nullptr || !outermost_ || !f->transaction || !f->transaction->file)
        return commit_synced(true);
    Appending& a = *f->transaction;
    Map& m = f->map;
    // The resources written meanwhile: their records lie past the stored map. Each is loaded
    // before anything changes, so that one that cannot be leaves the commit as it was.
    const i64 appended_from = static_cast<i64>(a.start) - kDataOffset;
    std::vector<std::pair<size_t, size_t>> written;  // type entry, reference
    std::vector<u32> loaded_back;
    const bool unloadable = for_each_ref(m, [&](size_t te, size_t r) {
        if ((ref_attr(m, r) & RES_ATTR_CHANGED) || ref_data_offset(m, r) < appended_from)
            return false;
        const bool held = Handle_From_Id(ref_slot(m, r)) != nullptr;
        OsErr why = 0;
        Mem_Handle h = data_of(*f, entry_type(m, te), r, why);
        if (h == nullptr) return true;
        if (!held) loaded_back.push_back(Handle_Id(h));
        written.emplace_back(te, r);
        return false;
    });
    if (unloadable) {
        for (const u32 id : loaded_back) Release_Res(Handle_From_Id(id));
        return commit_synced(false);
    }
    for (const auto& [te, r] : written) {
        // Marked as if changed and never written: at the record it had before, if any.
        const auto old_te = find_type(snapshot_, entry_type(m, te));
        const auto before = old_te ? find_ref(snapshot_, *old_te, ref_id(m, r)) : std::nullopt;
        set_ref_data_offset(m, r,
                            before ? static_cast<u32>(ref_data_offset(snapshot_, *before)) : 0);
        set_ref_attr(m, r, ref_attr(m, r) | RES_ATTR_CHANGED);
    }
    set_header(m, map_offset(a.stored), data_length(a.stored));
    cut_back(*f, a);
    f->transaction.reset();
    if (m != snapshot_) f->changes_left = true;
    f->released_left.insert(f->released_left.end(), loaded_back.begin(), loaded_back.end());
    open_ = false;
    set_error(0);
    return true;
}

bool ResTransaction::commit_synced(bool sync_switch) {
    ResFile* f = open_ ? file_by_number(file_) : nullptr;
    if (f == nullptr || !f->transaction) {
        open_ = false;
        set_error(kResFNotFound);
        return false;
    }
    bool ok = true;
    if (outermost_) {
        Appending& a = *f->transaction;
        while (ok) {
            const auto changed = first_changed(f->map);
            if (!changed) break;
            ok = append_record(*f, a, changed->first, changed->second);
        }
        ok = ok && publish(*f, a, sync_switch);
    }
    if (!ok) {
        roll_back();
        set_error(Res_Write_Failure());
        return false;
    }
    if (outermost_) {
        f->transaction.reset();
        stored_changes_left(*f);  // every marked resource was written
    }
    open_ = false;
    set_error(0);
    return true;
}

bool ResTransaction::reserve() {
    ResFile* f = open_ ? file_by_number(file_) : nullptr;
    Appending* a = f != nullptr ? f->transaction.get() : nullptr;
    if (a == nullptr || !a->file) {
        set_error(Res_Write_Failure());
        return false;
    }
    const u64 needed = f->map.size();
    if (a->reserved < needed) {
        const std::vector<u8> room(needed, 0);
        f->drop_reader();
        if (!a->file->write_at(a->end, room) || !a->file->sync()) {
            set_error(Res_Write_Failure());
            return false;
        }
        a->reserved = needed;
    }
    set_error(0);
    return true;
}

bool Res_Transaction_Open(i16 file) {
    const ResFile* f = file_by_number(file);
    return f != nullptr && f->transaction != nullptr;
}

void ResTransaction::roll_back() {
    open_ = false;
    ResFile* f = file_by_number(file_);
    if (f == nullptr) return;
    // Where each handle's record is now, and each record's handle: a handle whose resource was
    // written meanwhile holds the new content, which the restored map does not describe; one
    // loaded meanwhile for a record the restored map names still holds that record.
    struct Held {
        i32 offset;
        Res_Type type;
    };
    std::unordered_map<u32, Held> now;
    std::unordered_map<u64, std::pair<i32, u32>> loaded;  // (type, id) -> offset, handle
    const Appending* a = f->transaction.get();
    const std::unordered_set<u32> added =
        a != nullptr ? std::unordered_set<u32>(a->added.begin(), a->added.end())
                     : std::unordered_set<u32>();
    for_each_ref(f->map, [&](size_t te, size_t r) {
        const u32 slot = ref_slot(f->map, r);
        if (slot == 0) return;
        const Res_Type type = entry_type(f->map, te);
        now[slot] = {ref_data_offset(f->map, r), type};
        if (!(ref_attr(f->map, r) & RES_ATTR_CHANGED) && !added.contains(slot))
            loaded.try_emplace(ref_key(type, ref_id(f->map, r)), ref_data_offset(f->map, r), slot);
    });
    f->map = std::move(snapshot_);
    f->removed_bytes = removed_bytes_;
    f->lookup.clear();
    Map& m = f->map;
    std::unordered_set<u32> kept;
    for_each_ref(m, [&](size_t, size_t r) {
        const u32 slot = ref_slot(m, r);
        if (slot == 0) return;
        const auto it = now.find(slot);
        // A resource marked changed at the start keeps its handle, written or not: it holds
        // what is still to be stored.
        const bool rewritten = it != now.end() && it->second.offset != ref_data_offset(m, r) &&
                               !(ref_attr(m, r) & RES_ATTR_CHANGED);
        if (Handle_From_Id(slot) == nullptr || rewritten)
            set_ref_slot(m, r, 0);
        else
            kept.insert(slot);
    });
    for_each_ref(m, [&](size_t te, size_t r) {
        if (ref_slot(m, r) != 0) return;
        const auto it = loaded.find(ref_key(entry_type(m, te), ref_id(m, r)));
        if (it == loaded.end() || it->second.first != ref_data_offset(m, r)) return;
        if (kept.insert(it->second.second).second) set_ref_slot(m, r, it->second.second);
    });
    // Handed to the file by this transaction's adds and writes, and held by no map now.
    if (f->transaction) {
        Appending& t = *f->transaction;
        const std::unordered_set<u32> written(t.written.begin() + written_from_, t.written.end());
        for (size_t i = added_from_; i < t.added.size(); ++i) {
            const u32 id = t.added[i];
            const auto held = now.find(id);
            Mem_Handle handle = Handle_From_Id(id);
            if (handle == nullptr || held == now.end() || kept.contains(id) ||
                !written.contains(id)) {
                continue;
            }
            Free_Res_Data(held->second.type, handle);
        }
        t.added.resize(added_from_);
        t.written.resize(written_from_);
    }
    if (outermost_ && f->transaction) {
        cut_back(*f, *f->transaction);
        f->transaction.reset();
    }
    // A file lacking content keeps its reader: it holds the only copy of that content.
    if (!f->unstored) f->drop_reader();
}

}  // namespace toolbox
