// lumarind-contentgen CONTENT_DIR OUT_DIR: builds the data files from the text sources.
#include <iostream>

#include "tools/contentgen/generator.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: lumarind-contentgen CONTENT_DIR OUT_DIR\n";
        return 2;
    }
    std::string error;
    if (!contentgen::generate(argv[1], argv[2], error)) {
        std::cerr << "lumarind-contentgen: " << error << "\n";
        return 1;
    }
    return 0;
}
