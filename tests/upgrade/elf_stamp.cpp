// Building stamped ELF files in memory.
#include "elf_stamp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace upgrade_test {

namespace {

// Stores the lowest byte first, whatever the host's byte order: the value 3 in two bytes becomes
// 03 00. `bytes` may be at most 8.
void put(std::vector<uint8_t>& b, size_t at, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<uint8_t> elf_with_version(const plat::FileVersion& v) {
    // The header takes bytes 0 to 63, the note 64 to 95 and the two table entries 96 to 223.
    constexpr size_t kNoteAt = 64, kNoteSize = 32, kTableAt = kNoteAt + kNoteSize;
    std::vector<uint8_t> b(kTableAt + 2 * 64, 0);
    std::memcpy(b.data(),
                "\x7f"
                "ELF",
                4);
    b[4] = 2;  // 64-bit
    b[5] = 1;  // little-endian
    b[6] = 1;
    put(b, 0x10, 3, 2);  // shared object
    put(b, 0x28, kTableAt, 8);
    put(b, 0x34, 64, 2);
    put(b, 0x3A, 64, 2);
    put(b, 0x3C, 2, 2);
    // The name size includes the terminating zero. The name starts at 12 and the stamp at 24, so
    // name and padding share 12 bytes.
    put(b, kNoteAt, sizeof(plat::kFileVersionNoteName), 4);
    put(b, kNoteAt + 4, plat::kFileVersionNoteSize, 4);
    put(b, kNoteAt + 8, plat::kFileVersionNoteType, 4);
    std::memcpy(&b[kNoteAt + 12], plat::kFileVersionNoteName, sizeof(plat::kFileVersionNoteName));
    put(b, kNoteAt + 24, v.major, 2);
    put(b, kNoteAt + 26, v.minor, 2);
    put(b, kNoteAt + 28, v.build, 2);
    put(b, kNoteAt + 30, v.revision, 2);
    // Skips the first entry, which stays zero as the null section.
    const size_t note_header = kTableAt + 64;
    put(b, note_header + 4, 7, 4);  // SHT_NOTE
    put(b, note_header + 0x18, kNoteAt, 8);
    put(b, note_header + 0x20, kNoteSize, 8);
    put(b, note_header + 0x30, 4, 8);
    return b;
}

// Returns void because ASSERT_TRUE needs that; an existing file is replaced.
void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

}  // namespace upgrade_test
