#include "tests/genetics/remap_figures.h"

#include <sstream>

namespace remap_test {
namespace {

// "id pairs first last" per table.
constexpr const char* kTableFigures = R"(
0 51 8 252
200 53 8 252
2519 12 2 216
2522 15 2 216
)";

// Ids written as runs "40-49 60-79".
std::vector<int> runs(const std::string& text) {
    std::istringstream in(text);
    std::vector<int> ids;
    for (std::string run; in >> run;) {
        const auto dash = run.find('-');
        const int first = std::stoi(run.substr(0, dash));
        const int last = dash == std::string::npos ? first : std::stoi(run.substr(dash + 1));
        for (int v = first; v <= last; ++v) ids.push_back(v);
    }
    return ids;
}

}  // namespace

const std::vector<Table_Figure>& table_figures() {
    static const std::vector<Table_Figure> figures = [] {
        std::vector<Table_Figure> out;
        std::istringstream in(kTableFigures);
        for (Table_Figure f; in >> f.id >> f.pairs >> f.first >> f.last;) out.push_back(f);
        return out;
    }();
    return figures;
}

const std::vector<Share_Figure>& share_figures() {
    static const std::vector<Share_Figure> shares = {
        {"first share",
         runs("40-49 60-79 130-139 320-329 440-449 470-479 530-539 650-669 710-729 840-849 "
              "900-909 930-939 1060-1069 2020-2029 2050-2059 2510-2519 2570-2579 3500-3509"),
         210, 14751, 12, 114},
        {"10-19, 200-209, 410-419, 680-683", runs("10-19 200-209 410-419 680-683"), 34, 2121, 53,
         70},
        {"870-879, 1000-1009, 2580-2589", runs("870-879 1000-1009 2580-2589"), 30, 2292, 24, 108},
        {"20-29, 110-119, 140-149, 160-179", runs("20-29 110-119 140-149 160-179"), 50, 3229, 52,
         69},
        {"300-309, 350-369, 380-383, 420-429", runs("300-309 350-369 380-383 420-429"), 44, 3100,
         67, 74},
        {"570-579, 600-609, 630-639", runs("570-579 600-609 630-639"), 30, 2181, 41, 97},
        {"750-769, 780-783, 810-829", runs("750-769 780-783 810-829"), 44, 3572, 50, 126},
        {"940-949, 970-979, 1010-1019", runs("940-949 970-979 1010-1019"), 30, 2290, 63, 87},
        {"2000-2009, 2060-2069, 2080-2099", runs("2000-2009 2060-2069 2080-2099"), 40, 3285, 63,
         94},
        {"2520-2529, 2550-2559, 3050-3059, 3510-3519",
         runs("2520-2529 2550-2559 3050-3059 3510-3519"), 40, 2215, 15, 82},
        {"third quarter",
         runs("0-9 50-59 80-83 87-89 120-129 210-217 330-339 400-409 450-469 480-483 510-529 "
              "640-649 670-679 700-709 730-739 850-869 880-883 910-929 980-983 1050-1059 "
              "1070-1079 2030-2049 2100-2101 2501-2509 2560-2569 2590-2599"),
         268, 18865, 3, 126},
        {"last quarter",
         runs("30-39 90-109 150-159 180-188 310-319 340-349 370-379 430-439 500-509 550-569 "
              "580-589 610-629 740-749 770-779 800-809 830-839 950-969 1020-1029 2010-2019 "
              "2070-2079 2530-2549 2600-2601 3060-3068 3520-3529"),
         280, 19425, 18, 122},
    };
    return shares;
}

}  // namespace remap_test
