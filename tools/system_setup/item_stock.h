// The user's own stock of the item files shipped with the installation. The installed item files
// are templates that are never changed (importing a fish moves it out of its file, and the
// installation is not the user's to write): each user imports from copies in their data folder.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace setup {

// The shipped items of the installation whose tools are in `tool_folder` (PREFIX/lib/lumarind):
// PREFIX/share/lumarind, which holds items/ and en/items/. Nothing when there is none (a build
// folder).
std::optional<std::filesystem::path> shipped_share_folder(const std::filesystem::path& tool_folder);

// What a stocking did.
struct StockReport {
    size_t copied = 0;  // files copied into the stock
    size_t held = 0;    // files the stock held already, left as they were
};

// Copies every file under `templates` that `stock` lacks into `stock`, in the same sub-folders.
// A file (or anything else) already at a file's place is never replaced. Each copy is the user's
// own new file: the mode of a new file (0666 less the umask), whatever the template's mode. False
// on the first failure, with `problem` naming the file and the reason; the copies made so far
// stay.
bool copy_missing_items(const std::filesystem::path& templates, const std::filesystem::path& stock,
                        StockReport& report, std::string& problem);

// The first stocking of an edition: when `stock` does not exist yet, copies all of `templates`
// into a new folder beside it and renames that folder to `stock`, so that the stock appears
// whole or not at all. Nothing is done (true) when `stock` exists.
bool make_stock_once(const std::filesystem::path& templates, const std::filesystem::path& stock,
                     StockReport& report, std::string& problem);

}  // namespace setup
