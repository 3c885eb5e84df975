// Reading the version stamp note out of an ELF file's note sections.
#include "platform/file_version.h"

#include <cstring>
#include <functional>
#include <span>
#include <vector>

#include "platform/file.h"

namespace plat {
namespace {

// Reads exactly out.size() bytes at an offset; false when they are not all there.
using ReadAt = std::function<bool(uint64_t, std::span<uint8_t>)>;

constexpr uint32_t kSectionNote = 7;
constexpr uint64_t kMaxNoteSection = 1 << 20;  // notes are small; larger ones are not ours
// The count field could ask for up to 65535 headers; a file with more than this many is refused.
constexpr uint32_t kMaxSections = 4096;

// Starts at the highest byte, so the bytes 56 4c give 0x4c56. Works on unaligned data and any host
// byte order; `bytes` is at most 8.
uint64_t load_le(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

uint64_t padded(uint64_t n, uint64_t align) {
    return (n + align - 1) / align * align;
}

// The stamp among the notes of one note section, or nothing.
std::optional<FileVersion> find_in_notes(std::span<const uint8_t> notes, uint64_t align) {
    // sizeof counts the closing zero, as the name size in an ELF note does: 9 here.
    constexpr uint64_t kNameSize = sizeof(kFileVersionNoteName);
    uint64_t at = 0;
    // `at` never passes the end, so the subtraction cannot wrap. 12 bytes hold the two sizes and
    // the type.
    while (notes.size() - at >= 12) {
        const uint64_t name_size = load_le(&notes[at], 4);
        const uint64_t desc_size = load_le(&notes[at + 4], 4);
        const uint64_t type = load_le(&notes[at + 8], 4);
        const uint64_t name_at = at + 12;
        // With an alignment of 4, a 9-byte name takes 12 bytes, so the descriptor of a note at 0
        // starts at 24 and the next note at 32.
        const uint64_t desc_at = name_at + padded(name_size, align);
        // The first test keeps the subtraction from wrapping, and also proves that the name
        // compared below lies inside the section.
        if (desc_at > notes.size() || desc_size > notes.size() - desc_at) return std::nullopt;
        if (type == kFileVersionNoteType && name_size == kNameSize &&
            desc_size == kFileVersionNoteSize &&
            std::memcmp(&notes[name_at], kFileVersionNoteName, kNameSize) == 0) {
            const uint8_t* d = &notes[desc_at];
            return FileVersion{
                static_cast<uint16_t>(load_le(d, 2)), static_cast<uint16_t>(load_le(d + 2, 2)),
                static_cast<uint16_t>(load_le(d + 4, 2)), static_cast<uint16_t>(load_le(d + 6, 2))};
        }
        const uint64_t next = desc_at + padded(desc_size, align);
        if (next <= at || next > notes.size()) return std::nullopt;
        at = next;
    }
    return std::nullopt;
}

std::optional<FileVersion> parse(const ReadAt& read, uint64_t file_size) {
    uint8_t ident[64] = {};
    // A 32-bit ELF header has 52 bytes and a 64-bit one 64; a file too short for the larger is
    // read as far as the smaller.
    if (file_size < 52 || !read(0, {ident, file_size < 64 ? 52u : 64u})) return std::nullopt;
    // The literal is split because \x would take the E as another hex digit. Byte 5 is 1 for
    // little-endian files.
    if (std::memcmp(ident,
                    "\x7f"
                    "ELF",
                    4) != 0 ||
        ident[5] != 1)
        return std::nullopt;
    const bool wide = ident[4] == 2;
    if (!wide && ident[4] != 1) return std::nullopt;
    if (wide && file_size < 64) return std::nullopt;
    // Place, entry size and count of the section header table, which sit at different offsets in
    // the two header layouts.
    const uint64_t table = wide ? load_le(ident + 0x28, 8) : load_le(ident + 0x20, 4);
    const uint64_t entry_size = load_le(ident + (wide ? 0x3A : 0x2E), 2);
    const uint64_t count = load_le(ident + (wide ? 0x3C : 0x30), 2);
    const uint64_t min_entry = wide ? 64 : 40;
    // The table must lie wholly inside the file. The product cannot overflow, as the count is
    // capped and the entry size has 16 bits.
    if (entry_size < min_entry || count > kMaxSections || table > file_size ||
        count * entry_size > file_size - table) {
        return std::nullopt;
    }
    std::vector<uint8_t> entry(entry_size);
    for (uint64_t i = 0; i < count; ++i) {
        if (!read(table + i * entry_size, entry)) return std::nullopt;
        if (load_le(&entry[4], 4) != kSectionNote) continue;
        const uint64_t offset = wide ? load_le(&entry[0x18], 8) : load_le(&entry[0x10], 4);
        const uint64_t size = wide ? load_le(&entry[0x20], 8) : load_le(&entry[0x14], 4);
        // Any stated alignment but 8, such as 0 or 1, is taken as 4.
        const uint64_t align =
            (wide ? load_le(&entry[0x30], 8) : load_le(&entry[0x20], 4)) == 8 ? 8 : 4;
        // An unusable note section is passed over, since a later one may still hold the stamp; an
        // unreadable header above ends the search.
        if (size > kMaxNoteSection || offset > file_size || size > file_size - offset) continue;
        std::vector<uint8_t> notes(size);
        if (!read(offset, notes)) continue;
        if (auto version = find_in_notes(notes, align)) return version;
    }
    return std::nullopt;
}

}  // namespace

std::optional<FileVersion> parse_file_version(const uint8_t* data, uint64_t size) {
    return parse(
        [&](uint64_t at, std::span<uint8_t> out) {
            // Comparing with what is left after `at`, not with a sum, keeps a huge offset from
            // wrapping round.
            if (at > size || out.size() > size - at) return false;
            if (!out.empty()) std::memcpy(out.data(), data + at, out.size());
            return true;
        },
        size);
}

std::optional<FileVersion> read_file_version(const std::string& path) {
    auto file = File::open(path, OpenMode::Read);
    if (!file) return std::nullopt;
    const auto size = file->size();
    if (!size) return std::nullopt;
    // The lambda borrows `file`, which stays open until parse returns.
    return parse([&](uint64_t at, std::span<uint8_t> out) { return file->read_at(at, out); },
                 *size);
}

}  // namespace plat
