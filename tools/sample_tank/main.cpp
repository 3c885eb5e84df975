// lumarind-sample-tank TANK.lmn RECIPE.json SHARE_DIR: stocks a new aquarium (made by
// `lumarind-host new`, closed) with fish, plants, accessories, gravel and a backdrop.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/sample_tank/sample_tank.h"

namespace {

// Why the arguments cannot be used, told in the user's terms before any work starts; empty when
// they can.
std::string argument_problem(const char* tank, const char* recipe, const char* share_dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(tank, ec)) return std::string(tank) + ": no such aquarium file";
    if (!fs::is_regular_file(recipe, ec)) return std::string(recipe) + ": no such description";
    for (const fs::path& folder :
         {fs::path(share_dir), fs::path(share_dir) / "items", fs::path(share_dir) / "fish-types",
          fs::path(share_dir) / "backdrops"}) {
        if (!fs::is_directory(folder, ec))
            return folder.string() + ": no such folder (SHARE_DIR holds the installed items)";
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: lumarind-sample-tank TANK.lmn RECIPE.json SHARE_DIR\n", stderr);
        return 2;
    }
    std::string error = argument_problem(argv[1], argv[2], argv[3]);
    if (error.empty() && sample::stock_tank(argv[1], argv[2], argv[3], error)) return 0;
    std::fprintf(stderr, "lumarind-sample-tank: %s\n", error.c_str());
    return 1;
}
