// Small ELF files carrying a version stamp note, for the version tests and fixture installations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_version.h"

namespace upgrade_test {

// A minimal 64-bit little-endian ELF file: header, one note section holding the stamp, and the
// section header table (a null section and the note section).
std::vector<uint8_t> elf_with_version(const plat::FileVersion& version);

// Writes `bytes` to `path`; fails the test when it cannot.
void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace upgrade_test
