// rez: builds and inspects resource files.
#include <iostream>

#include "tools/rez/rez_lib.h"

int main(int argc, char** argv) {
    return rez::run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
