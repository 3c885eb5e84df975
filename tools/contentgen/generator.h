// The data generator: every binary data file built from the text sources of content/.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "toolbox/types.h"

#include "tools/contentgen/content_source.h"

namespace contentgen {

// Folder of the English edition below the output folder; the Japanese edition (the one the
// program installs) lies in the output folder itself.
constexpr const char* kEnglishFolder = "en";
// The folder of an edition's files below the output folder `out_dir`.
std::filesystem::path edition_folder(const std::filesystem::path& out_dir, Edition edition);
// Folder of the item files below an edition's folder.
constexpr const char* kItemFolder = "items";
// The fish files' folder below the item folder. The build fills it with the fish generator from
// the fish-type files; this program does not write it.
constexpr const char* kFishItemFolder = "fish/";

// Folder of the backdrops (plain BMP files a user imports) below the output folder, and their size:
// the tank's.
constexpr const char* kBackdropFolder = "backdrops";
constexpr int kBackdropWidth = 640;
constexpr int kBackdropHeight = 480;
// The BMP file of a backdrop (one of kBackdrops).
std::vector<u8> backdrop_image(const std::string& kind);

// The resource manager's state for one run of the generator, released on every path.
struct ManagerSession {
    ManagerSession();
    ~ManagerSession();
    ManagerSession(const ManagerSession&) = delete;
    ManagerSession& operator=(const ManagerSession&) = delete;
};

// Writes "lumarind.rez", "Updater.rez" and the item files of both editions (but the fish
// files), the backdrops and "lumarind.bin" into `out_dir`. Each file is written whole or not at all. False, with `error`
// naming the file and the fault, on the first failure. Starts and stops the resource manager
// itself.
bool generate(const std::filesystem::path& content_dir, const std::filesystem::path& out_dir,
              std::string& error);

}  // namespace contentgen
