// lumarind-rez (the `rez` target): builds and inspects resource files.
#include <iostream>
#include <string>
#include <vector>

#include "tools/rez/rez_lib.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << rez::kName << ' ' << LUMARIND_VERSION << '\n';
        return 0;
    }
    return rez::run(args, std::cout, std::cerr);
}
