// Stocking a new, closed aquarium file for `make run`: one fish of every fish-type file but those
// of the description's "left_out" list (or the fish a description's "fish" list names:
// {"type": file name without ".fty", "sex": "M" or "F"}),
// plants, accessories, gravel and a backdrop from the generated item files, as a sample
// description in content/ lists them.
#pragma once

#include <filesystem>
#include <string>

namespace sample {

// Adds to the aquarium at `tank` (made by the engine, not open anywhere) what the description
// `recipe` asks for, taken from `share_dir` (the installed data: items/, fish-types/ and
// backdrops/). The fish are made by the fish generator's own steps, the rest copied from the item
// files with their records re-placed. The file is written only when everything was added; false
// with the reason in `error` otherwise.
bool stock_tank(const std::filesystem::path& tank, const std::filesystem::path& recipe,
                const std::filesystem::path& share_dir, std::string& error);

}  // namespace sample
