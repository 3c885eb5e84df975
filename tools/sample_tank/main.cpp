// lumarind-sample-tank TANK.lmn RECIPE.json SHARE_DIR: stocks a new aquarium (made by
// `lumarind-host new`, closed) with fish, plants, accessories, gravel and a backdrop.
#include <cstdio>

#include "tools/sample_tank/sample_tank.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: lumarind-sample-tank TANK.lmn RECIPE.json SHARE_DIR\n", stderr);
        return 2;
    }
    std::string error;
    if (!sample::stock_tank(argv[1], argv[2], argv[3], error)) {
        std::fprintf(stderr, "lumarind-sample-tank: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
