// File-version stamps of our binaries: four 16-bit parts in an ELF note, written at build time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace plat {

// The note that carries the stamp: owner name "Lumarind", this type, and a descriptor of four
// little-endian 16-bit parts (major, minor, build, revision).
constexpr char kFileVersionNoteName[] = "Lumarind";
constexpr uint32_t kFileVersionNoteType = 0x4c56;  // "VL"
constexpr uint32_t kFileVersionNoteSize = 8;

struct FileVersion {
    uint16_t major = 0;
    uint16_t minor = 0;
    uint16_t build = 0;
    uint16_t revision = 0;
    friend bool operator==(const FileVersion&, const FileVersion&) = default;
};

// The stamp of the ELF file at `path` (32- or 64-bit, little-endian); nothing when the file is
// missing, unreadable, no such ELF file, or carries no stamp. Every offset and size read from the
// file is checked against the file before use.
std::optional<FileVersion> read_file_version(const std::string& path);

// The same over the bytes of a file held in memory (for the parser's tests and fuzzing).
std::optional<FileVersion> parse_file_version(const uint8_t* data, uint64_t size);

}  // namespace plat
