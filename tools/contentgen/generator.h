// The data generator: every binary data file built from the text sources of content/.
#pragma once

#include <filesystem>
#include <string>

namespace contentgen {

// Folder of the English edition below the output folder; the Japanese edition (the one the
// program installs) lies in the output folder itself.
constexpr const char* kEnglishFolder = "en";
// Folder of the item files below an edition's folder.
constexpr const char* kItemFolder = "items";

// Writes "lumarind.rez" and the item files of both editions and "lumarind.bin" into `out_dir`.
// Each file is written whole or not at all. False, with `error` naming the file and the fault,
// on the first failure. Starts and stops the resource manager itself.
bool generate(const std::filesystem::path& content_dir, const std::filesystem::path& out_dir,
              std::string& error);

}  // namespace contentgen
