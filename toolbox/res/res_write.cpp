// Writing resources: one changed resource in place, the in-place write-back and the full rewrite.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <utility>

#include "toolbox/res/picture.h"
#include "toolbox/res/res_file.h"
#include "toolbox/res/res_internal.h"

namespace toolbox {

namespace res {

using namespace resmap;

namespace {

constexpr u32 kCopyChunk = 262144;
constexpr i32 kCompactionWasted = 350000;

bool any_changed(const Map& m) {
    return for_each_ref(m,
                        [&](size_t, size_t r) { return (ref_attr(m, r) & RES_ATTR_CHANGED) != 0; });
}

bool compaction_due(ResFile& f) {
    auto& s = res_state();
    if (s.write_mode == 8) {
        s.write_mode = 0;
        return true;
    }
    plat::File* file = reader_of(f);
    u8 wasted_word[4];
    if (!file || !file->read_at(kInfoOffset + kInfoWastedAt, wasted_word)) return false;
    const i32 stored = bytes::load_i32_le(wasted_word);
    if (stored < 0) return true;
    // The removals the next map stores count as they will once it is.
    const i64 wasted = i64{stored} + f.removed_bytes;
    if (wasted == 0) return false;
    return wasted > kCompactionWasted || f.reader_size / static_cast<u64>(wasted) < 5;
}

// True when the file already holds this header and map, so there is nothing to write: a file
// only read (the installed engine file, a listing) stays byte- and time-identical and may be
// read-only.
bool already_stored(ResFile& f) {
    plat::File* file = reader_of(f);
    u8 header[kHeaderSize];
    const auto stored = file ? read_stored_map(*file, f.reader_size, header) : std::nullopt;
    return stored && *stored == stored_image(f.map) &&
           std::equal(header, header + kHeaderSize, f.map.begin());
}

// Stores the map in memory, which names no changed resource, without tearing the file: appended
// after the old one, synced, and the header switched to it.
bool write_in_place(ResFile& f) {
    if (already_stored(f)) {
        f.removed_bytes = 0;  // what was removed was never stored
        return true;
    }
    const Map saved = f.map;
    Appending a = begin_append(f);
    if (publish(f, a)) return true;
    f.map = saved;
    cut_back(f, a);
    return false;
}

// The buffers of a rewrite, kept for the next one: memory freshly taken from the system costs a
// page fault per 4 KiB, more than the copying through it.
struct RewriteBuffers {
    // Small records are read a window at a time, as every read of the old file is a system call;
    // a wider window reads more bytes past the records it is read for (the write-back of 100
    // fish read 831 KB with windows of 256 KiB, 664 KB with these).
    static constexpr u64 kWindow = 65536;
    std::unique_ptr<u8[]> window = std::make_unique_for_overwrite<u8[]>(kWindow);
    std::unique_ptr<u8[]> piece = std::make_unique_for_overwrite<u8[]>(kCopyChunk);
};

RewriteBuffers& rewrite_buffers() {
    thread_local RewriteBuffers buffers;
    return buffers;
}

// Reads through a window of at most kWindow bytes, so that neighbouring records cost one read.
class WindowReader {
  public:
    WindowReader(plat::File& file, u64 end) : file_(file), end_(end) {}
    // True when `size` bytes at `at` lie before the end of what may be read.
    bool within(u64 at, u64 size) const { return at <= end_ && size <= end_ - at; }
    bool read(u64 at, std::span<u8> out) {
        if (!within(at, out.size())) return false;
        if (out.size() > RewriteBuffers::kWindow) return file_.read_at(at, out);
        const auto bytes = view(at, out.size());
        if (bytes) std::memcpy(out.data(), bytes->data(), out.size());
        return bytes.has_value();
    }
    // The `size` bytes at `at` inside the window, valid until the next read; nothing when they
    // cannot be read or are more than the window holds.
    std::optional<std::span<const u8>> view(u64 at, u64 size) {
        if (!within(at, size) || size > RewriteBuffers::kWindow) return std::nullopt;
        if (at < start_ || at + size > start_ + length_) {
            start_ = at;
            length_ = static_cast<size_t>(std::min<u64>(RewriteBuffers::kWindow, end_ - at));
            if (!file_.read_at(at, {window_, length_})) {
                length_ = 0;
                return std::nullopt;
            }
        }
        return std::span<const u8>(window_ + (at - start_), static_cast<size_t>(size));
    }

  private:
    plat::File& file_;
    u64 end_;
    u8* window_ = rewrite_buffers().window.get();
    u64 start_ = 0;
    size_t length_ = 0;
};

// Writes the new file from its start on, in pieces that end where the file's offset is a multiple
// of kCopyChunk: new bytes, and the unchanged records of the old file, neighbours read together
// straight into the piece. Few large writes of whole pages: the sync of a file written in many
// smaller ones takes longer.
class GatherWriter {
  public:
    GatherWriter(plat::File& file, plat::File& source, u64 at)
        : file_(file), source_(source), at_(at) {}
    bool append(std::span<const u8> data) {
        if (!flush_run()) return false;
        while (!data.empty()) {
            const size_t part = std::min(data.size(), room());
            std::memcpy(piece_ + filled_, data.data(), part);
            filled_ += part;
            data = data.subspan(part);
            if (room() == 0 && !flush_piece()) return false;
        }
        return true;
    }
    // Adds `length` bytes of the old file at `from`.
    bool copy(u64 from, u64 length) {
        if (run_length_ > 0 && run_from_ + run_length_ == from) {
            run_length_ += length;
            return true;
        }
        if (!flush_run()) return false;
        run_from_ = from;
        run_length_ = length;
        return true;
    }
    bool flush() { return flush_run() && flush_piece(); }

  private:
    // What the piece still takes.
    size_t room() const { return kCopyChunk - static_cast<size_t>(at_ % kCopyChunk) - filled_; }
    bool flush_piece() {
        if (filled_ == 0) return true;
        const bool ok = file_.write_at(at_, {piece_, filled_});
        at_ += filled_;
        filled_ = 0;
        return ok;
    }
    bool flush_run() {
        while (run_length_ > 0) {
            const auto part = static_cast<size_t>(std::min<u64>(run_length_, room()));
            if (!source_.read_at(run_from_, {piece_ + filled_, part})) return false;
            filled_ += part;
            run_from_ += part;
            run_length_ -= part;
            if (room() == 0 && !flush_piece()) return false;
        }
        return true;
    }

    plat::File& file_;
    plat::File& source_;
    u64 at_;
    u8* piece_ = rewrite_buffers().piece.get();
    size_t filled_ = 0;
    u64 run_from_ = 0;
    u64 run_length_ = 0;
};

// Adds the record (length word and data) at `from` in the old file to the writer; its data
// length. A record that fits the window is taken from the bytes already read for its length
// word; a longer one is copied from the file.
std::optional<u32> copy_record(WindowReader& src, u64 from, GatherWriter& dst) {
    u8 word[4];
    if (!src.read(from, word)) return std::nullopt;
    const u32 length = bytes::load_u32_le(word);
    if (!src.within(from + 4, length)) return std::nullopt;
    const u64 record = u64{length} + 4;
    if (record > RewriteBuffers::kWindow) {
        if (!dst.copy(from, record)) return std::nullopt;
    } else {
        const auto bytes = src.view(from, record);
        if (!bytes || !dst.append(*bytes)) return std::nullopt;
    }
    return length;
}

// True when the stored map lists the resource, with the record at `offset`, at the same place
// (type entry `t`, reference `j`): so it does whenever the map's shape has not changed since
// the file was written, and no search is needed.
bool stored_at_same_place(const Map& stored, int t, int j, Res_Type type, u16 id, i32 offset) {
    if (t >= type_count(stored)) return false;
    const size_t te = type_pos(t);
    if (entry_type(stored, te) != type || j >= ref_count(stored, te)) return false;
    const size_t r = ref_pos(stored, te, j);
    return ref_id(stored, r) == id && ref_data_offset(stored, r) == offset;
}

// Syncs the finished temporary and renames it over the file; on failure the file is untouched
// and the temporary removed. The temporary's descriptor stays open: it reads the file from now on.
bool replace_with(plat::File& temp, const std::string& temp_path, const std::string& path) {
    if (!temp.sync()) {
        temp.close();
        plat::remove_file(temp_path);
        return false;
    }
    return plat::finish_replace(temp_path, path) == plat::FileError::None;
}

// Writes the content of map `m` packed into the empty file `temp`: every reference's record, from
// memory when it is marked changed (the mark is cleared), else copied from `old`, which holds the
// map `stored` and `old_size` bytes; then the map, and last `head`, the old file's first 256 bytes,
// with the new header and a wasted-bytes count of 0. The new file's size; nothing on failure,
// when `m` is left part-way changed.
std::optional<u64> write_packed(Map& m, plat::File& old, u64 old_size, const Map& stored,
                                std::span<u8, kDataOffset> head, plat::File& temp) {
    std::optional<RefIndex> index;  // made for the first reference that moved
    WindowReader reader(old, std::min<u64>(u64{kDataOffset} + data_length(stored), old_size));
    GatherWriter writer(temp, old, kDataOffset);
    u64 pos = kDataOffset;
    const int types = type_count(m);
    for (int t = 0; t < types; ++t) {
        const size_t te = type_pos(t);
        const Res_Type type = entry_type(m, te);
        for (int j = 0; j < ref_count(m, te); ++j) {
            const size_t r = ref_pos(m, te, j);
            if (pos - kDataOffset > kMaxDataOffset) return std::nullopt;  // beyond a 24-bit offset
            u32 length = 0;
            if (ref_attr(m, r) & RES_ATTR_CHANGED) {
                set_ref_attr(m, r, ref_attr(m, r) & ~RES_ATTR_CHANGED);
                const auto data = stored_bytes(type, Handle_From_Id(ref_slot(m, r)));
                if (!data) return std::nullopt;
                length = static_cast<u32>(data->size());
                u8 word[4];
                bytes::store_u32_le(word, length);
                if (!writer.append(word) || !writer.append(*data)) return std::nullopt;
            } else {
                const u16 id = ref_id(m, r);
                const i32 own = ref_data_offset(m, r);
                std::optional<i32> offset = own;
                if (!stored_at_same_place(stored, t, j, type, id, own)) {
                    if (!index) index.emplace(stored);
                    offset = index->match(ref_key(type, id), own);
                }
                if (!offset || *offset < 0) return std::nullopt;
                const auto copied =
                    copy_record(reader, u64{kDataOffset} + static_cast<u64>(*offset), writer);
                if (!copied) return std::nullopt;
                length = *copied;
            }
            set_ref_data_offset(m, r, static_cast<u32>(pos - kDataOffset));
            pos += u64{length} + 4;
        }
    }
    const u64 size = pos + m.size();
    if (size > 0xFFFFFFFFull) return std::nullopt;
    set_header(m, static_cast<u32>(pos), static_cast<u32>(pos - kDataOffset));
    // The map goes out with the last data; the start of the file is written last, in one piece:
    // nothing reads the temporary before it is complete.
    std::memcpy(head.data(), m.data(), kHeaderSize);
    bytes::store_i32_le(head.data() + kInfoOffset + kInfoWastedAt, 0);
    if (!writer.append(stored_image(m)) || !writer.flush() || !temp.write_at(0, head))
        return std::nullopt;
    return size;
}

// The full rewrite through the temporary file; the in-memory map is restored on failure. The
// records come from the content behind the file's reader: the file at the path, or, after a
// failed background replacement, the content it lacks. The new file's descriptor then becomes the
// reader. In the background the temporary's sync is started and the replacement left pending
// (see settle).
bool rewrite(ResFile& f, bool in_background) {
    const Map saved = f.map;
    const std::optional<std::string> target = plat::replace_target(f.path);
    const std::string temp_path =
        target ? plat::folder_of(*target) + temp_name("12345-") : std::string();
    plat::File* old_file = target ? reader_of(f) : nullptr;
    u8 head[kDataOffset];
    const std::optional<Map> stored =
        old_file ? read_stored_map(*old_file, f.reader_size, head) : std::nullopt;
    auto temp = stored ? plat::create_temp(temp_path, *target) : std::nullopt;
    auto size =
        temp ? write_packed(f.map, *old_file, f.reader_size, *stored, head, *temp) : std::nullopt;
    if (temp && !size) {
        temp->close();
        plat::remove_file(temp_path);
    }
    std::unique_ptr<plat::BackgroundSync> sync;
    if (size && in_background) {
        sync = std::make_unique<plat::BackgroundSync>(*temp);
    } else if (size && !replace_with(*temp, temp_path, *target)) {
        size.reset();
    }
    if (!size) {
        f.map = saved;
        f.lookup.clear();
        return false;
    }
    f.drop_reader();  // the old descriptor reads the replaced content
    f.removed_bytes = 0;  // packed away
    f.reader = std::move(*temp);
    f.reader_size = *size;
    if (sync) f.pending = ResFile::PendingReplace{temp_path, *target, std::move(sync)};
    f.unstored = false;
    stored_changes_left(f);  // every marked resource was written
    return true;
}

// Finishes the file's pending replacement: waits for the sync, then renames.
bool settle(ResFile& f) {
    if (!f.pending) return !f.unstored;
    ResFile::PendingReplace pending = std::move(*f.pending);
    f.pending.reset();
    const bool synced = pending.sync->wait();
    pending.sync.reset();
    if (!synced) plat::remove_file(pending.temp_path);
    f.unstored =
        !synced || plat::finish_replace(pending.temp_path, pending.target) != plat::FileError::None;
    // The reader keeps reading the content: renamed, it is the file at the path.
    return !f.unstored;
}

i16 update_file(i16 number, bool in_background) {
    plat::clear_last_file_failure();
    settle_replacements();
    ResFile* f = file_by_number(number);
    if (f == nullptr) {
        set_error(kResFNotFound);
        return 0;
    }
    set_error(0);
    if (f->transaction) return 1;  // stored by the transaction's commit
    // A file opened from its descriptor is never replaced: only its map is stored, in place, and
    // its compaction waits for an opening by path.
    if (f->own) return !any_changed(f->map) && write_in_place(*f) ? 1 : 0;
    if (!f->unstored) {
        if (!any_changed(f->map) && !compaction_due(*f)) return write_in_place(*f) ? 1 : 0;
        // A map without types has no data to pack: its empty map is written in place, so that
        // the removal of the last resources reaches the disk instead of being undone at the
        // next open.
        if (type_count(f->map) == 0) return write_in_place(*f) ? 1 : 0;
    }
    return rewrite(*f, in_background) ? 1 : 0;
}

}  // namespace

}  // namespace res

using namespace res;
using namespace resmap;

bool res::settle_replacements() {
    bool all = true;
    for (auto& f : res_state().chain)
        if (f->pending && !settle(*f)) all = false;
    return all;
}

std::string res::temp_name(std::string_view tag) {
    static std::atomic<u32> count{0};
    return "~LM" + std::string(tag) + std::to_string(::getpid()) + "-" + std::to_string(++count) +
           ".tmp";
}

i16 Update_Res_File(i16 number) {
    return update_file(number, false);
}

bool Settle_Res_File(i16 number) {
    ResFile* f = file_by_number(number);
    if (f == nullptr) {
        set_error(kResFNotFound);
        return false;
    }
    if (!f->pending && !f->unstored) return true;
    plat::clear_last_file_failure();
    const bool stored = settle(*f);
    set_error(stored ? 0 : Res_Write_Failure());
    return stored;
}

void Write_Res(Mem_Handle handle) {
    plat::clear_last_file_failure();
    auto found = locate(handle);
    if (!found) {
        set_error(kResNotFound);
        return;
    }
    ResFile& f = *found->file;
    Map& m = f.map;
    const size_t r = found->ref;
    if (!(ref_attr(m, r) & RES_ATTR_CHANGED)) {
        set_error(0);
        return;
    }
    const Res_Type type = entry_type(m, found->type_entry);
    if (f.ref_num == res_state().gathering_file && !Is_Picture_Res_Type(type)) {
        set_error(0);  // stays marked: the batch's commit writes it
        return;
    }
    if (f.transaction) {
        f.transaction->written.push_back(Handle_Id(handle));
        set_error(append_record(f, *f.transaction, found->type_entry, r) ? 0 : Res_Write_Failure());
        return;
    }
    settle_replacements();
    if (f.unstored) {
        // The file at the path lacks earlier content: only a complete rewrite stores this one.
        set_error(update_file(f.ref_num, false) == 1 ? 0 : Res_Write_Failure());
        return;
    }
    const Map saved = m;
    Appending a = begin_append(f);
    // A file grown by its appends to where data offsets end is packed by a rewrite instead, which
    // stores this resource with the others.
    if (a.end + Res_Disk_Size(type, handle) + kMaxMapLength > u64{kDataOffset} + kMaxDataOffset) {
        set_error(update_file(f.ref_num, false) == 1 ? 0 : Res_Write_Failure());
        return;
    }
    if (f.changes_left) {
        // Changes left for the write-back belong together: they are stored with this one.
        ResTransaction all(f.ref_num);
        all.commit();
        return;
    }
    if (stores_already(f, a, found->type_entry, r)) {
        // Nothing to change; the header is written again as it is, so that a file that cannot
        // be written is still told.
        const bool written = a.file->write_at(0, a.head);
        if (written) set_ref_attr(m, r, ref_attr(m, r) & ~RES_ATTR_CHANGED);
        set_error(written ? 0 : Res_Write_Failure());
        return;
    }
    if (append_record(f, a, found->type_entry, r) && publish(f, a)) {
        set_error(0);
        return;
    }
    m = saved;
    f.lookup.clear();
    cut_back(f, a);
    set_error(Res_Write_Failure());
}

namespace {

// Ends a batch's gathering; after a commit that wrote the file, the handles released while they
// waited for it are released now (a failed commit leaves them marked and loaded for the next).
void end_gathering(i16 file, i16 previous, bool written) {
    auto& s = res_state();
    s.gathering_file = previous;
    s.gathering_free.reset();
    std::vector<u32> released = std::exchange(s.gathering_released, {});
    ResFile* f = file_by_number(file);
    if (written && f != nullptr) release_waiting(*f, std::move(released));
}

}  // namespace

ResWriteBatch::ResWriteBatch(i16 file) : file_(file), previous_(res_state().gathering_file) {
    res_state().gathering_file = file;
    res_state().gathering_free.reset();
    res_state().gathering_released.clear();
}

ResWriteBatch::~ResWriteBatch() {
    end_gathering(file_, previous_, false);
}

bool ResWriteBatch::commit() {
    res_state().gathering_file = previous_;
    const bool written = Update_Res_File(file_) == 1;
    end_gathering(file_, previous_, written);
    return written;
}

bool ResWriteBatch::commit_in_background() {
    res_state().gathering_file = previous_;
    const bool written = update_file(file_, true) == 1;
    end_gathering(file_, previous_, written);
    return written;
}

}  // namespace toolbox
