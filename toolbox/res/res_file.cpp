// The resource-file manager: opening and closing files, finding, loading and editing resources.
#include "toolbox/res/res_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <span>

#include "toolbox/res/picture.h"
#include "toolbox/res/res_convert.h"
#include "toolbox/res/res_internal.h"

namespace toolbox {

namespace res {

using namespace resmap;

// The chain owns the file, so the pointer is good only until that file is closed. Null means that
// no open file has this number.
ResFile* file_by_number(i16 number) {
    for (auto& f : res_state().chain) {
        if (f->ref_num == number) return f.get();
    }
    return nullptr;
}

// Position in the chain, where 0 is the oldest open file. The lookups below test for -1 before
// they build a span from the current file's position.
int chain_index(i16 number) {
    const auto& chain = res_state().chain;
    for (size_t i = 0; i < chain.size(); ++i) {
        if (chain[i]->ref_num == number) return static_cast<int>(i);
    }
    return -1;
}

namespace {

// Where a handle was last found or loaded: a write or release usually follows the load of the
// same handle, and a handle sits in one slot only, so a reference that still holds it is the one.
struct LocateHint {
    // File number, then byte positions inside that file's map. The zero defaults match nothing,
    // because a type entry below the map header is refused.
    i16 file = 0;
    size_t type_entry = 0;
    size_t ref = 0;
};
LocateHint g_hint;

// Nothing clears the hint when a map is edited or a file is closed, so hinted() has to prove it
// again at each use.
void remember(const ResFile& f, size_t te, size_t r) {
    g_hint = {f.ref_num, te, r};
}

// The hinted place, when it is still a reference of its type entry and holds `id`.
std::optional<Located> hinted(u32 id) {
    // The file may have been closed since, and its number may even belong to a later file, so the
    // positions are still checked against the map found here.
    ResFile* f = file_by_number(g_hint.file);
    if (f == nullptr) return std::nullopt;
    const Map& m = f->map;
    const size_t te = g_hint.type_entry;
    const size_t r = g_hint.ref;
    // Adding or removing a reference can shift the map. The position must fall exactly on a type
    // entry and within the current number of types before anything is read through it.
    if (te < kMapHeaderSize || (te - kMapHeaderSize) % kTypeEntrySize != 0 ||
        (te - kMapHeaderSize) / kTypeEntrySize >= static_cast<size_t>(type_count(m))) {
        return std::nullopt;
    }
    // The same test for the reference: a whole number of entries after the first one, and below
    // the type's count. The slot is compared last, since reading it is valid only once the
    // position is known to be good.
    const size_t first = ref_pos(m, te, 0);
    if (r < first || (r - first) % kRefEntrySize != 0 ||
        (r - first) / kRefEntrySize >= static_cast<size_t>(ref_count(m, te)) ||
        ref_slot(m, r) != id) {
        return std::nullopt;
    }
    return Located{f, te, r};
}

}  // namespace

// Finds the reference whose slot holds this handle, trying the last place used before walking the
// maps from the newest file to the oldest. An id of 0 is turned away because 0 marks a slot with
// nothing loaded, and would match the first such reference.
std::optional<Located> locate(Mem_Handle handle) {
    const u32 id = Handle_Id(handle);
    if (handle == nullptr || id == 0) return std::nullopt;
    if (auto found = hinted(id)) return found;
    auto& chain = res_state().chain;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Map& m = (*it)->map;
        std::optional<Located> found;
        for_each_ref(m, [&](size_t te, size_t r) {
            if (ref_slot(m, r) == id) found = Located{it->get(), te, r};
            return found.has_value();
        });
        if (found) {
            remember(*found->file, found->type_entry, found->ref);
            return found;
        }
    }
    return std::nullopt;
}

// The bytes a resource has in the file, without the length word that load_data reads in front of
// them. A null handle gives an empty vector, while nothing at all means that a picture could not
// be turned into its stored form, so callers must tell the two apart.
std::optional<std::vector<u8>> stored_bytes(Res_Type type, Mem_Handle handle) {
    if (handle == nullptr || *handle == nullptr) return std::vector<u8>();
    if (Is_Picture_Res_Type(type)) {
        // A smaller block would be read past its end by the cast below.
        if (Get_Handle_Size(handle) < sizeof(Picture_Rec)) return std::nullopt;
        auto image = Picture_To_Bmp_Image(*reinterpret_cast<const Picture_Rec*>(*handle));
        if (image.empty()) return std::nullopt;
        return image;
    }
    const u32 size = Get_Handle_Size(handle);
    return std::vector<u8>(*handle, *handle + size);
}

std::optional<Map> read_stored_map(plat::File& file) {
    const auto size = file.size();
    u8 header[kHeaderSize];
    return size ? read_stored_map(file, *size, header) : std::nullopt;
}

// The caller's buffer receives the start of the file and may be longer than the header, so that
// one read can serve both. The four header words are data offset, map offset, data length and map
// length.
std::optional<Map> read_stored_map(plat::File& file, u64 size, std::span<u8> head) {
    if (head.size() < kHeaderSize || !file.read_at(0, head)) return std::nullopt;
    const u32 map_off = bytes::load_u32_le(head.data() + 4);
    const u32 map_len = bytes::load_u32_le(head.data() + 12);
    // The map length is bounded and checked against the file size before it is used to allocate,
    // so a damaged header cannot ask for a huge block.
    if (bytes::load_u32_le(head.data()) != kDataOffset || map_off < kDataOffset ||
        map_len < kMapHeaderSize || map_len > kMaxMapLength ||
        !bytes::fits(size, map_off, map_len)) {
        return std::nullopt;
    }
    // The subtraction cannot wrap, because a map offset below kDataOffset was refused above.
    const u32 data_len = bytes::load_u32_le(head.data() + 8);
    if (data_len > map_off - kDataOffset)
        return std::nullopt;  // the data area ends where the map begins
    Map m(map_len);
    if (!file.read_at(map_off, m)) return std::nullopt;
    // The map begins with a copy of the file header, and a difference between the two refuses the
    // file before the entries are validated.
    if (!std::equal(head.begin(), head.begin() + kHeaderSize, m.begin()) || !validate(m))
        return std::nullopt;
    return m;
}

// Opens the descriptor for reading at first need and keeps it in the file. A file that came with
// its own descriptor is read through a duplicate of it, others through their path. The size is
// taken once here, and the bounds checks of load_data and read_cached rely on it.
plat::File* reader_of(ResFile& f) {
    if (!f.reader || !f.reader->is_open()) {
        f.reader = f.own ? f.own->duplicate() : plat::File::open(f.path, plat::OpenMode::Read);
        if (!f.reader) return nullptr;
        const auto size = f.reader->size();
        if (!size) {
            // Dropped so that the next call starts over instead of using a reader whose size is
            // unknown.
            f.reader.reset();
            return nullptr;
        }
        f.reader_size = *size;
    }
    return &*f.reader;
}

namespace {

constexpr u64 kReadAhead = 65536;

// Reads through the file's read-ahead windows: loading resources in map order then costs one
// read per window instead of two per resource.
bool read_cached(ResFile& f, plat::File& file, u64 at, std::span<u8> out) {
    // A request larger than a window could not be held by one, so it goes straight to the file and
    // leaves both windows as they are.
    if (out.size() > kReadAhead) return file.read_at(at, out);
    auto holds = [&](const ResFile::ReadWindow& w) {
        // The whole request must lie in the window. With a window at 1000 of 65536 bytes, 4 bytes
        // at 66532 end exactly at 66536 and are held, while 4 bytes at 66533 are not.
        return at >= w.at && at + out.size() <= w.at + w.length;
    };
    size_t which = holds(f.windows[0]) ? 0 : holds(f.windows[1]) ? 1 : f.windows.size();
    if (which == f.windows.size()) {
        // Written as a subtraction so that a large offset cannot overflow the sum.
        if (at > f.reader_size || out.size() > f.reader_size - at) return false;
        // Refills the window that was not used last, so two areas read in turn each keep their
        // own.
        which = 1 - f.recent_window;
        ResFile::ReadWindow& w = f.windows[which];
        if (!w.bytes) w.bytes = std::make_unique_for_overwrite<u8[]>(kReadAhead);
        w.at = at;
        // Cut at the end of the file: in a file of 100000 bytes, a window at 60000 holds 40000.
        w.length = std::min(kReadAhead, f.reader_size - at);
        if (!file.read_at(at, {w.bytes.get(), static_cast<size_t>(w.length)})) {
            // The window already carries its new position, so without this its unread bytes would
            // be served to a later request.
            w.length = 0;
            return false;
        }
    }
    f.recent_window = which;
    const ResFile::ReadWindow& w = f.windows[which];
    if (!out.empty()) std::memcpy(out.data(), w.bytes.get() + (at - w.at), out.size());
    return true;
}

// Loads the data of reference `r` into a new handle and stores it in the slot. Null on failure,
// with the reason in `why`: -108 when memory ran out, -36 when the file could not be read, -192
// when the stored bytes are not a record of the type (the map names bytes outside the data area,
// or a picture that cannot be decoded).
Mem_Handle load_data(ResFile& f, Res_Type type, size_t r, OsErr& why) {
    // The reason is set ahead of each step that can fail, so that a plain return of null carries
    // the right one. Keep this order when adding a step.
    why = kIoErr;
    plat::File* file = reader_of(f);
    if (file == nullptr) return nullptr;
    why = kResNotFound;
    // Offsets in the map count from the start of the data area, which begins at kDataOffset. A
    // resource is a 4-byte length followed by that many bytes.
    const i32 offset = ref_data_offset(f.map, r);
    const std::optional<u64> size = f.reader_size;
    const u64 area_end = u64{kDataOffset} + data_length(f.map);
    if (offset < 0 || !size) return nullptr;
    const u64 at = u64{kDataOffset} + static_cast<u64>(offset);
    // With a data area of 100 bytes, offset 96 leaves room for the length word alone, so just an
    // empty resource passes the next check. Offset 97 is refused here.
    if (at + 4 > area_end || at + 4 > *size) return nullptr;
    u8 word[4];
    why = kIoErr;
    if (!read_cached(f, *file, at, word)) return nullptr;
    const u32 length = bytes::load_u32_le(word);
    why = kResNotFound;
    // Neither subtraction can wrap, since at + 4 was found to be within both limits.
    if (length > area_end - at - 4 || length > *size - at - 4) return nullptr;
    Mem_Handle handle = nullptr;
    if (Is_Picture_Res_Type(type)) {
        // The stored picture is read into memory kept for the next one: a backdrop is hundreds
        // of kilobytes, and memory freshly taken from the system costs a page fault per 4 KiB.
        thread_local std::vector<u8> stored_picture;
        // The buffer grows and is not shrunk, so it may be longer than this picture. The span
        // below limits the decoder to the bytes that belong to it.
        if (stored_picture.size() < length) stored_picture.resize(length);
        const std::span<u8> image(stored_picture.data(), length);
        why = kIoErr;
        if (!read_cached(f, *file, at + 4, image)) return nullptr;
        why = kMemFullErr;
        handle = New_Handle(sizeof(Picture_Rec));
        if (handle == nullptr) return nullptr;
        // A result of 1 is reported as lack of memory, any other non-zero one as a record that is
        // not a usable picture.
        if (const i16 decoded = Load_Picture_Data(image, handle); decoded != 0) {
            why = decoded == 1 ? kMemFullErr : kResNotFound;
            Dispose_Handle(handle);
            return nullptr;
        }
    } else {
        why = kMemFullErr;
        handle = New_Handle(static_cast<i32>(length));
        if (handle == nullptr) return nullptr;
        // An empty resource still gets a handle, and nothing is read for it.
        if (length > 0 && !read_cached(f, *file, at + 4, {*handle, length})) {
            why = kIoErr;
            Dispose_Handle(handle);
            return nullptr;
        }
    }
    why = 0;
    // The slot is filled once the data is complete, so a failed load leaves the reference as not
    // loaded and the next request tries again.
    set_ref_slot(f.map, r, Handle_Id(handle));
    return handle;
}

}  // namespace

// The one way the lookups below get at data: a handle still alive in the slot is returned as it
// is, so repeated requests share one handle, and otherwise the data is loaded from the file.
Mem_Handle data_of(ResFile& f, Res_Type type, size_t r, OsErr& why) {
    why = 0;
    if (Mem_Handle h = Handle_From_Id(ref_slot(f.map, r))) {
        // Held again.
        std::erase(res_state().gathering_released, ref_slot(f.map, r));
        std::erase(f.released_left, ref_slot(f.map, r));
        return h;
    }
    set_ref_slot(f.map, r, 0);  // a slot whose handle was disposed by its holder
    return load_data(f, type, r, why);
}

namespace {

// Open files, oldest first; the searches below walk them from the end, newest first.
using FileList = std::span<const std::unique_ptr<ResFile>>;
// A list of files walked from the last opened back to the first. Plain reverse iterators: the
// fuzzing build's clang 14 cannot compile libstdc++ 12's std::views::reverse.
struct NewestFirst {
    // A view into the chain, not a copy: opening or closing a file makes it invalid.
    FileList files;
    auto begin() const { return files.rbegin(); }
    auto end() const { return files.rend(); }
};

// Files searched by Get_Res: the current one and those opened before it. The current file must
// be open.
FileList search_order() {
    // With files 0, 1 and 2 open and file 1 current, this gives files 0 and 1, which are then
    // searched as 1, 0. File 2 is left out.
    return FileList(res_state().chain)
        .first(static_cast<size_t>(chain_index(res_state().current)) + 1);
}

FileList current_only() {
    // Also needs the current file to be open: the -1 of a closed one would become an offset far
    // outside the span.
    return FileList(res_state().chain)
        .subspan(static_cast<size_t>(chain_index(res_state().current)), 1);
}

FileList every_file() {
    return FileList(res_state().chain);
}

// The first file that has the id decides the outcome. If its data cannot be loaded, the result is
// null with that reason, and an older file with the same id is not tried.
Mem_Handle get_in(FileList files, Res_Type type, u16 id) {
    set_error(0);
    for (const auto& f : NewestFirst{files}) {
        const auto found = f->lookup.find(f->map, type, id);
        if (!found) continue;
        OsErr why = 0;
        Mem_Handle h = data_of(*f, type, found->ref, why);
        if (h != nullptr) remember(*f, found->type_entry, found->ref);
        set_error(why);
        return h;
    }
    set_error(kResNotFound);
    return nullptr;
}

// Indexes start at 1 and run on from the newest file to the oldest. If the newest has 3 resources
// of the type, index 4 leaves a remainder of 1 and gives the first one of the next file that has
// the type. An index below 1 gives null with the error left at 0.
Mem_Handle get_by_index(FileList files, Res_Type type, i16 index) {
    set_error(0);
    if (index < 1) return nullptr;
    int remaining = index;
    for (const auto& f : NewestFirst{files}) {
        auto te = find_type(f->map, type);
        if (!te) continue;
        const int count = ref_count(f->map, *te);
        if (remaining <= count) {
            const size_t r = ref_pos(f->map, *te, remaining - 1);
            OsErr why = 0;
            Mem_Handle h = data_of(*f, type, r, why);
            if (h != nullptr) remember(*f, *te, r);
            set_error(why);
            return h;
        }
        remaining -= count;
    }
    set_error(kResNotFound);
    return nullptr;
}

// Reads and checks the map of a format-1500 file; nothing when it is not usable.
std::optional<Map> read_map_for_open(const std::string& path) {
    // This descriptor is not kept: reader_of opens the path again when data is first needed.
    auto file = plat::File::open(path, plat::OpenMode::Read);
    if (!file) return std::nullopt;
    return read_stored_map(*file);
}

// Adds a file of map `map` to the chain and makes it current: its number.
i16 add_to_chain(const std::string& path, Map map, std::optional<plat::File> own) {
    auto& s = res_state();
    auto f = std::make_unique<ResFile>();
    // One more than the newest file's number, so numbers rise along the chain. The number of a
    // newest file that was closed is given out again.
    f->ref_num = s.chain.empty() ? i16{0} : static_cast<i16>(s.chain.back()->ref_num + 1);
    f->path = path;
    f->map = std::move(map);
    f->own = std::move(own);
    Map& m = f->map;
    for_each_ref(m, [&](size_t, size_t r) {
        // A slot value read from disk refers to no handle of this process, and the data just read
        // from the file has no pending change.
        set_ref_slot(m, r, 0);
        set_ref_attr(m, r, ref_attr(m, r) & ~RES_ATTR_CHANGED);
    });
    // `m` stays valid across this move, because the ResFile stays at its place on the heap and
    // just its pointer changes hands.
    ResFile& added = *s.chain.emplace_back(std::move(f));
    for_each_ref(m, [&](size_t te, size_t r) {
        OsErr ignored = 0;  // a preload that fails is tried again at the first use
        if (ref_attr(m, r) & RES_ATTR_PRELOAD) load_data(added, entry_type(m, te), r, ignored);
    });
    s.current = added.ref_num;
    return added.ref_num;
}

// Within a write batch on the current file, the volume is asked once and what was granted since
// is taken off, as all of it reaches the disk together.
bool has_room(u32 needed) {
    auto& s = res_state();
    const ResFile* f = file_by_number(s.current);
    const bool gathering = f != nullptr && f->ref_num == s.gathering_file;
    // The volume asked is that of the current file, or of the working folder when no current file
    // is open.
    auto free = gathering && s.gathering_free
                    ? s.gathering_free
                    : plat::free_disk_space(f != nullptr ? f->path : std::string("."));
    if (!free) return false;
    const u32 room = static_cast<u32>(std::min<u64>(*free, std::numeric_limits<u32>::max()));
    // Some space must remain, so an exact fit is refused. In a batch with 1000 bytes free, a
    // request for 600 leaves 400, and a following one for 400 fails.
    if (room <= needed) return false;
    // Taken from the full 64-bit figure and not from the clamped one, so a large volume does not
    // shrink to 4 GiB during a batch.
    if (gathering) s.gathering_free = *free - needed;
    return true;
}

// A picture record points to its image through dib, so pictures have a disposal of their own. The
// type must be the one the data was loaded as.
void free_data(Res_Type type, Mem_Handle handle) {
    if (Is_Picture_Res_Type(type)) {
        Dispose_Picture(handle);
    } else {
        Dispose_Handle(handle);
    }
}

}  // namespace

}  // namespace res

using namespace res;
using namespace resmap;

// Keeps the address of the configuration, which must therefore outlive the manager. Files still in
// the chain are dropped without being updated.
void Init_Res_Manager(const ResConfig& config) {
    auto& s = res_state();
    s.chain.clear();
    s.config = &config;
    s.error = 0;
    s.current = 0;
    s.write_mode = 0;
}

// Unlike Close_Res_File, this does not call Update_Res_File, so files with changes should be
// closed one by one first.
void Close_Res_Manager() {
    // A write-back already reported done still reaches its file.
    settle_replacements();
    res_state().chain.clear();
}

// Reading the error clears it: a second call in a row returns 0.
OsErr Get_Res_Error() {
    const OsErr e = res_state().error;
    res_state().error = 0;
    return e;
}

// The last file failure as a resource error, with disk full standing in for causes that have no
// code of their own.
OsErr Res_Write_Failure() {
    const OsErr told = Res_Write_Error_Of(plat::last_file_failure());
    return told != 0 ? told : kDskFulErr;
}

OsErr Res_Write_Error_Of(plat::FileError why) {
    switch (why) {
        case plat::FileError::ReadOnlyVolume:
            return kWPrErr;
        case plat::FileError::Locked:
            return kFLckdErr;
        case plat::FileError::Linked:
            return kLinkedErr;
        case plat::FileError::Access:
            return kWrPermErr;
        case plat::FileError::FolderAccess:
            return kFolderPermErr;
        case plat::FileError::LinkLoop:
            return kLinkLoopErr;
        case plat::FileError::NoSpace:
            return kDskFulErr;
        default:
            return 0;
    }
}

void Create_Res_File(const u8* path) {
    Create_Res_File(pstring_view(path));
}

void Create_Res_File(std::string_view path) {
    set_error(0);
    const std::string p(path);
    // The empty file is written and synced under a name of its own, then given the path, which
    // must be free: a kill or a full disk never leaves a part-made file at the path.
    const std::string temp = plat::folder_of(p) + temp_name("MAKE");
    auto file = plat::File::create_new(temp);
    const auto image = new_file_image();
    // The order matters: the bytes must be on disk before the file gets its final name, and the
    // first step that fails skips the rest.
    const bool made = file && file->write_at(0, image) && file->sync() && file->close();
    if (file && !made) {
        file->close();
        plat::remove_file(temp);
    }
    // Whatever step failed, the caller sees this one error. The final name is not attempted unless
    // the temporary file is complete.
    if (!made || plat::finish_create(temp, p) != plat::FileError::None) set_error(kDupFNErr);
}

i16 Open_Res_File(const u8* path) {
    return Open_Res_File(pstring_view(path));
}

// A file that is already open is returned by its number, however it was reached, and the current
// file is then left unchanged. A newly opened file becomes the current one.
i16 Open_Res_File(std::string_view path) {
    if (path.empty() || path.size() > kMaxPathLength) {
        set_error(kResFNotFound);
        return -1;
    }
    const std::string p(path);
    if (const i16 open = Find_Open_Res_File(p); open >= 0) {
        set_error(0);
        return open;
    }
    std::optional<Map> map;
    // The map is read after the conversion, from a fresh open, because converting an old format
    // puts another file at the path.
    if (!plat::File::open(p, plat::OpenMode::Read) || !check_and_convert(p) ||
        !(map = read_map_for_open(p))) {
        set_error(kResFNotFound);
        return -1;
    }
    const i16 number = add_to_chain(p, std::move(*map), std::nullopt);
    plat::remove_abandoned_temps(plat::folder_of(p));
    set_error(0);
    return number;
}

// Takes over the descriptor. In contrast to Open_Res_File, nothing is converted, so a file in an
// older format is refused, and so is one that is already open.
i16 Open_Res_File_On(plat::File file, std::string_view path) {
    const auto identity = file.identity();
    std::array<u8, kDataOffset> first{};
    std::array<u8, kHeaderSize> map_start{};
    const auto size = file.size();
    std::optional<Map> map;
    // Each test depends on the ones before it: the map offset comes from the first bytes, and the
    // format from both pieces. The map itself is read last.
    if (path.empty() || path.size() > kMaxPathLength || !identity ||
        Find_Open_Res_File(*identity) >= 0 || !size || !file.read_at(0, first) ||
        !file.read_at(bytes::load_u32_le(first.data() + 4), map_start) ||
        Recognise_Res_Format(first, map_start) != ResFormat::Format1500 ||
        !(map = read_stored_map(file))) {
        set_error(kResFNotFound);
        return -1;
    }
    const i16 number = add_to_chain(std::string(path), std::move(*map), std::move(file));
    set_error(0);
    return number;
}

i16 Find_Open_Res_File(std::string_view path) {
    const std::string p(path);
    // One file may be reached by several paths, and two paths differing in letter case are two
    // files: an open file is recognised by what the path leads to.
    if (const auto identity = plat::file_identity(p)) return Find_Open_Res_File(*identity);
    // Without an identity, for instance when the file is gone from the path, the path text is all
    // that is left to compare.
    for (auto& f : res_state().chain) {
        if (f->path == p) return f->ref_num;
    }
    return -1;
}

i16 Find_Open_Res_File(const plat::FileIdentity& identity) {
    for (auto& f : res_state().chain) {
        // The file a descriptor holds open, what is read now (a replacement waiting for its
        // rename is read while the path still leads to the previous file), and, for a file
        // opened by its path, what the path leads to now: identities that no descriptor holds
        // may have been given to another file since.
        const bool by_path = !f->own && plat::file_identity(f->path) == identity;
        if ((f->own && f->own->identity() == identity) ||
            (f->reader && f->reader->identity() == identity) || by_path) {
            return f->ref_num;
        }
    }
    return -1;
}

// The file leaves the chain even when its changes could not be written, and the error is then the
// one sign of it. The index is taken before the update, which must therefore leave the order of
// the chain alone.
void Close_Res_File(i16 file) {
    auto& s = res_state();
    const int index = chain_index(file);
    if (index < 0) {
        set_error(kResFNotFound);
        return;
    }
    const bool written = Update_Res_File(file) == 1;
    // A write mode holds until the next close and does not carry over to other files.
    s.write_mode = 0;
    s.chain.erase(s.chain.begin() + index);
    // The newest remaining file takes over. After the last one is closed the old number stays,
    // which is why the lookups check that the current file is open.
    if (s.current == file && !s.chain.empty()) s.current = s.chain.back()->ref_num;
    set_error(written ? 0 : Res_Write_Failure());
}

i16 Get_Cur_Res_File() {
    return res_state().current;
}
bool Is_Res_File_Open(i16 file) {
    return file_by_number(file) != nullptr;
}

std::string Get_Res_File_Path(i16 file) {
    const ResFile* f = file_by_number(file);
    return f != nullptr ? f->path : std::string();
}

// The number is not checked here. With one that is not open, lookups such as Get_Res report the
// resource as not found.
void Use_Res_File(i16 file) {
    res_state().current = file;
}

void Set_Res_Write_Mode(i32 mode) {
    // The stored value differs from the argument: 0 is kept as 2, 1 as 1, 2 as 0, and anything
    // else as 1.
    res_state().write_mode = mode == 0 ? 2 : mode == 1 ? 1 : mode == 2 ? 0 : 1;
}

void Set_Res_Load(u8 flag) {
    res_state().load_flag = flag != 0;
}

// Looks in the current file and those opened before it. A file opened after the current one is not
// seen.
Mem_Handle Get_Res(Res_Type type, u16 id) {
    if (chain_index(res_state().current) < 0) {
        set_error(kResNotFound);
        return nullptr;
    }
    return get_in(search_order(), type, id);
}

Mem_Handle Get_Cur_File_Res(Res_Type type, u16 id) {
    if (chain_index(res_state().current) < 0) {
        set_error(kResNotFound);
        return nullptr;
    }
    return get_in(current_only(), type, id);
}

Mem_Handle Get_Named_Res(Res_Type type, const u8* name) {
    set_error(kResNotFound);
    if (chain_index(res_state().current) < 0) return nullptr;
    const std::string_view wanted = pstring_view(name);
    for (const auto& f : NewestFirst{search_order()}) {
        auto te = find_type(f->map, type);
        if (!te) continue;
        for (int j = 0; j < ref_count(f->map, *te); ++j) {
            const size_t r = ref_pos(f->map, *te, j);
            // A negative offset marks a resource without a name, so an empty wanted name does not
            // match it. Names are compared exactly, including letter case.
            if (ref_name_offset(f->map, r) < 0 || ref_name(f->map, r) != wanted) continue;
            OsErr why = 0;
            Mem_Handle h = data_of(*f, type, r, why);
            set_error(why);
            return h;
        }
    }
    return nullptr;
}

// Sums over all open files, so an id present in two files counts twice. This agrees with
// Get_Res_By_Index, whose valid indexes run from 1 to this count.
i16 Count_Res(Res_Type type) {
    int count = 0;
    for (auto& f : res_state().chain) {
        if (auto te = find_type(f->map, type)) count += ref_count(f->map, *te);
    }
    return static_cast<i16>(count);
}

i16 Count_Cur_File_Res(Res_Type type) {
    ResFile* f = file_by_number(res_state().current);
    if (f == nullptr) return 0;
    auto te = find_type(f->map, type);
    return te ? static_cast<i16>(ref_count(f->map, *te)) : i16{0};
}

Mem_Handle Get_Res_By_Index(Res_Type type, i16 index) {
    return get_by_index(every_file(), type, index);
}

Mem_Handle Get_Cur_File_Res_By_Index(Res_Type type, i16 index) {
    if (chain_index(res_state().current) < 0) {
        // Keeps the answer of get_by_index for an index below 1, which is no error even when no
        // file is open.
        set_error(index < 1 ? 0 : kResNotFound);
        return nullptr;
    }
    return get_by_index(current_only(), type, index);
}

// The id is not reserved: until a resource is added under it, the next call gives the same one.
// Ids from 32768 up come back negative, 40000 as -25536, and the cast to u16 in the lookups
// restores them.
i16 Get_Unique_Res_Id(Res_Type type) {
    u32 id = 1280;
    bool taken = true;
    while (taken && id < 0xFFFF) {
        taken = false;
        for (const auto& f : NewestFirst{every_file()}) {
            if (f->lookup.find(f->map, type, static_cast<u16>(id))) {
                taken = true;
                // The next id is checked from the newest file again, as any file may hold it. With
                // 1280 in an old file and 1281 in the newest, two passes fail and the third
                // returns 1282.
                ++id;
                break;
            }
        }
    }
    return static_cast<i16>(id);
}

i16 Get_Res_Home_File(Mem_Handle handle) {
    auto found = locate(handle);
    if (!found) {
        set_error(kResNotFound);
        return -1;
    }
    set_error(0);
    return found->file->ref_num;
}

// Each output may be null and is then skipped, and none is touched when the handle is not a
// resource. The name is a length byte followed by the characters with no terminator, so the buffer
// needs up to 256 bytes.
void Get_Res_Info(Mem_Handle handle, u16* id, Res_Type* type, u8* name) {
    auto found = locate(handle);
    if (!found) {
        set_error(kResNotFound);
        return;
    }
    const Map& m = found->file->map;
    if (id) *id = ref_id(m, found->ref);
    if (type) *type = entry_type(m, found->type_entry);
    if (name) {
        const std::string_view n = ref_name(m, found->ref);
        name[0] = static_cast<u8>(n.size());
        if (!n.empty()) std::memcpy(name + 1, n.data(), n.size());
    }
    set_error(0);
}

// An estimate of the space needed to store the resource, summed in 64 bits and clamped so that
// damaged picture fields cannot wrap it to a small number.
u32 Res_Disk_Size(Res_Type type, Mem_Handle handle) {
    u64 size = u64{Get_Handle_Size(handle)} + 280;
    if (Is_Picture_Res_Type(type) && handle != nullptr && *handle != nullptr &&
        Get_Handle_Size(handle) >= sizeof(Picture_Rec)) {
        const u8* dib = reinterpret_cast<const Picture_Rec*>(*handle)->dib;
        size = 294;
        if (dib != nullptr) {
            // Header size, image size and 4 bytes per colour, read from the bitmap header. A
            // 40-byte header with 307200 image bytes and 256 colours gives 294 + 40 + 307200 +
            // 1024 = 308558.
            size += u64{bytes::load_u32_le(dib)} + bytes::load_u32_le(dib + 20) +
                    4 * u64{bytes::load_u32_le(dib + 32)};
        }
    }
    return static_cast<u32>(std::min<u64>(size, std::numeric_limits<u32>::max()));
}

// In a write batch on the current file, a yes also takes the bytes off the remaining space, so
// asking is not free of effect.
u8 Has_Disk_Space_For_Res(Res_Type type, Mem_Handle handle) {
    return has_room(Res_Disk_Size(type, handle)) ? 1 : 0;
}

void Add_Res(Mem_Handle handle, Res_Type type, u16 id, const u8* name) {
    const u32 slot = Handle_Id(handle);
    ResFile* f = file_by_number(res_state().current);
    // A handle may sit in one slot only, which locate() relies on, so a handle that already
    // belongs to a resource is refused.
    if (handle == nullptr || slot == 0 || locate(handle) || f == nullptr) {
        set_error(kAddResFailed);
        return;
    }
    if (!has_room(Res_Disk_Size(type, handle))) {
        set_error(kDskFulErr);
        return;
    }
    const bool added = add_ref(f->map, type, id, pstring_view(name), slot).has_value();
    // The lookup remembers positions in the map, and a new entry can move them.
    f->lookup.clear();
    if (added && f->transaction) f->transaction->added.push_back(slot);
    set_error(added ? 0 : kAddResFailed);
}

// Just marks the resource, and the data is written by a later update. Until then Release_Res keeps
// the memory and Detach_Res refuses. The space check uses the handle's present size, so call this
// after the data has been resized.
void Set_Res_Changed(Mem_Handle handle) {
    auto found = locate(handle);
    if (!found) {
        set_error(kResNotFound);
        return;
    }
    Map& m = found->file->map;
    if (!has_room(Res_Disk_Size(entry_type(m, found->type_entry), handle))) {
        set_error(kAddResFailed);
        return;
    }
    set_ref_attr(m, found->ref, ref_attr(m, found->ref) | RES_ATTR_CHANGED);
    set_error(0);
}

void Release_Res(Mem_Handle handle) {
    auto found = locate(handle);
    if (!found) {
        set_error(kResNotFound);
        return;
    }
    set_error(0);
    Map& m = found->file->map;
    // Memory holds the sole copy of the change, so it is not freed yet. The id is queued when a
    // batch is gathering for this file or changes were left over from one. Otherwise the handle
    // simply stays in its slot.
    if (ref_attr(m, found->ref) & RES_ATTR_CHANGED) {
        if (found->file->ref_num == res_state().gathering_file)
            res_state().gathering_released.push_back(Handle_Id(handle));
        else if (found->file->changes_left)
            found->file->released_left.push_back(Handle_Id(handle));
        return;
    }
    // Emptied before the memory is freed, so that no slot names a handle that is gone.
    set_ref_slot(m, found->ref, 0);
    free_data(entry_type(m, found->type_entry), handle);
}

// Frees the data behind the queued ids without looking at the changed flag, so it may be called
// only when that data no longer needs writing. The list is taken by value because it is sorted
// here for the binary search.
void res::release_waiting(ResFile& f, std::vector<u32> ids) {
    // One walk of the map: releasing by handle would search the map for each of them.
    std::sort(ids.begin(), ids.end());
    Map& m = f.map;
    for_each_ref(m, [&](size_t te, size_t r) {
        const u32 slot = ref_slot(m, r);
        if (!std::binary_search(ids.begin(), ids.end(), slot)) return;
        // A handle that its holder has disposed of in the meantime gives null and is passed over.
        if (Mem_Handle h = Handle_From_Id(slot)) {
            set_ref_slot(m, r, 0);
            free_data(entry_type(m, te), h);
        }
    });
}

// The handle and its memory pass to the caller, and the next request for the resource loads a new
// copy. A changed resource is refused, since emptying its slot would cut the change off from the
// file.
void Detach_Res(Mem_Handle handle) {
    auto found = locate(handle);
    if (!found) {
        set_error(kResNotFound);
        return;
    }
    Map& m = found->file->map;
    if (ref_attr(m, found->ref) & RES_ATTR_CHANGED) {
        set_error(kResAttrErr);
        return;
    }
    set_ref_slot(m, found->ref, 0);
    set_error(0);
}

void Remove_Res(Mem_Handle handle) {
    auto found = locate(handle);
    if (!found) {
        set_error(kRmvResFailed);
        return;
    }
    Map& m = found->file->map;
    const Res_Type type = entry_type(m, found->type_entry);
    u32 length = Get_Handle_Size(handle);
    // A picture takes up its encoded image in the file, not the size of the record in memory. The
    // size has to be taken before the reference is removed.
    if (Is_Picture_Res_Type(type)) {
        length = Get_Handle_Size(handle) >= sizeof(Picture_Rec) && *handle != nullptr
                     ? Picture_Image_Size(*reinterpret_cast<const Picture_Rec*>(*handle))
                     : 0;
    }
    // Nothing is written now: the count reaches the disk with the map that leaves the resource out.
    found->file->removed_bytes += length;
    remove_ref(m, found->type_entry, found->ref);
    found->file->lookup.clear();
    set_error(0);
}

// Copies one string of a list as a length byte, the characters and a closing zero, so dst needs up
// to 257 bytes. Index 0 and index 1 both mean the first string. A missing list or a bad index
// gives an empty string.
u8* Get_Res_String(u8* dst, i16 list_id, i16 index) {
    dst[0] = 0;
    dst[1] = 0;
    Mem_Handle list = Get_Res(Four_CC("STR#"), static_cast<u16>(list_id));
    if (list == nullptr || *list == nullptr || index < 0) return dst;
    const std::span<const u8> data(*list, Get_Handle_Size(list));
    const auto count = bytes::read_u16_le(data, 0);
    const int wanted = index == 0 ? 1 : index;
    if (!count || wanted > static_cast<i16>(*count)) return dst;
    // Strings follow the 2-byte count back to back. If the first has 3 characters, the second
    // starts at 2 + 3 + 1 = 6.
    size_t pos = 2;
    for (int i = 1; i <= wanted; ++i) {
        // Both the length byte and the characters it announces must lie in the data, so a list cut
        // short ends in an empty string and not in a read past its end.
        if (pos >= data.size() || !bytes::fits(data.size(), pos + 1, data[pos])) return dst;
        if (i == wanted) {
            const u8 len = data[pos];
            std::memcpy(dst, data.data() + pos, size_t{len} + 1);
            dst[len + 1] = 0;
            return dst;
        }
        pos += size_t{data[pos]} + 1;
    }
    return dst;
}

i16 Res_Alloc_Error(i32, i32) {
    return 4001;
}

// The entries are copies in map order, so they stay valid after the file is closed. No resource
// data is loaded for them.
std::vector<Res_Entry_Info> List_Res_Entries(i16 number) {
    std::vector<Res_Entry_Info> entries;
    const ResFile* f = file_by_number(number);
    if (f == nullptr) return entries;
    const Map& m = f->map;
    for_each_ref(m, [&](size_t te, size_t r) {
        entries.push_back(
            {entry_type(m, te), ref_id(m, r), std::string(ref_name(m, r)), ref_attr(m, r)});
    });
    return entries;
}

Mem_Handle Get_Str_Res(i16 id) {
    return Get_Res(Four_CC("STR "), static_cast<u16>(id));
}

// Shares its field with Set_Res_Write_Mode, so the later of the two calls wins, and closing a file
// resets both.
void Set_Res_Compaction(i32 mode) {
    res_state().write_mode = mode == 3 ? 8 : 0;
}

namespace {

// Nothing is returned when the file cannot be opened in the given mode or is too short to hold the
// block.
std::optional<std::array<u8, kInfoSize>> read_info(const std::string& path, plat::OpenMode mode) {
    auto file = plat::File::open(path, mode);
    std::array<u8, kInfoSize> info{};
    if (!file || !file->read_at(kInfoOffset, info)) return std::nullopt;
    return info;
}

}  // namespace

i32 Set_Res_File_Converted(std::string_view path, i32 flag) {
    // A replacement still waiting for its rename would otherwise take the place of the file
    // afterwards, and the flag written here would be lost with it.
    settle_replacements();
    auto file = plat::File::open(std::string(path), plat::OpenMode::ReadWrite);
    u8 info[kInfoSize];
    if (!file || !file->read_at(kInfoOffset, info)) return 0;
    // Only a flag of exactly 1 sets the mark, any other value clears it. The rest of the block is
    // written back as it was read.
    info[kInfoConvertedAt] = flag == 1 ? 1 : 0;
    return file->write_at(kInfoOffset, info) ? 1 : 0;
}

// Opens for writing although it just reads, so a file that cannot be written also answers 0, the
// same as one that is not converted.
i32 Is_Res_File_Converted(std::string_view path) {
    const auto info = read_info(std::string(path), plat::OpenMode::ReadWrite);
    return info && (*info)[kInfoConvertedAt] != 0 ? 1 : 0;
}

// The first four bytes of the info block, or 0 when the block cannot be read.
u32 Get_Res_File_Type(std::string_view path) {
    const auto info = read_info(std::string(path), plat::OpenMode::Read);
    return info ? bytes::load_u32_le(info->data()) : 0;
}

}  // namespace toolbox
