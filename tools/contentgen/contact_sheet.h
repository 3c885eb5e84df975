// The contact sheet: every generated picture and every fish frame at twice their size on one PNG,
// over a water colour, so the art can be reviewed at a glance.
#pragma once

#include <filesystem>
#include <string>

namespace contentgen {

// Builds the Japanese edition's files in memory from `content_dir` and writes the sheet to `png`
// (continued in "NAME-2.png", "NAME-3.png" ... beside it when one page does not hold it).
// False with `error` set when a source is faulty or the sheet cannot be written.
bool write_contact_sheet(const std::filesystem::path& content_dir, const std::filesystem::path& png,
                         std::string& error);

}  // namespace contentgen
