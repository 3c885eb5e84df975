// lumarind-contentgen CONTENT_DIR OUT_DIR: builds the data files from the text sources.
// lumarind-contentgen --sheet OUT.png CONTENT_DIR: writes the contact sheet of every picture.
#include <iostream>
#include <string_view>

#include "tools/contentgen/contact_sheet.h"
#include "tools/contentgen/generator.h"

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 4 && std::string_view(argv[1]) == "--sheet")) {
        std::cerr << "usage: lumarind-contentgen CONTENT_DIR OUT_DIR\n"
                     "       lumarind-contentgen --sheet OUT.png CONTENT_DIR\n";
        return 2;
    }
    std::string error;
    const bool done = argc == 4 ? contentgen::write_contact_sheet(argv[3], argv[2], error)
                                : contentgen::generate(argv[1], argv[2], error);
    if (!done) {
        std::cerr << "lumarind-contentgen: " << error << "\n";
        return 1;
    }
    return 0;
}
