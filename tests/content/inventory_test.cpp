// The inventory's promise: every resource it marks generated is in the generated files and reads
// through its layout.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "genetics/pattern_files.h"
#include "model/disk/item_records.h"
#include "platform/file.h"
#include "simulation/staged/stage_frame_plan.h"
#include "tests/content/edition_files.h"
#include "toolbox/res/res_access.h"
#include "tools/contentgen/fish_type_files.h"
#include "tools/contentgen/growth_stage_files.h"
#include "tools/contentgen/scenery.h"
#include "tools/contentgen/updater_file.h"

using toolbox::Close_Res_File;
using toolbox::Four_CC;
using toolbox::Get_Res_Id;
using toolbox::Load_Cur_File_Res_By_Index;
using toolbox::Mem_Handle;
using toolbox::Res_Type;

using namespace sim;

using namespace genetics;

namespace datatest {
namespace {

// Turns the tables of INVENTORY.md into a list of resources to look up, then opens the generated
// files and checks each resource's layout. generated_rows() reads the document into Rows,
// targets() maps a row's section to files and the values of the symbols used there, and ids_of()
// expands the row's id cell with those values. The order matters: a symbol such as s differs from
// file to file, so an id cell can be expanded only once its target is known. Backdrops skip this
// path, being plain picture files without resource ids.
struct Row {
    // Counted from 1 in INVENTORY.md, so a failure can point to the row.
    int line = 0;
    std::string section;  // "1.2", "2.1", "8", ...
    std::vector<std::string> types;
    // Kept as unevaluated text, because the same cell gives other ids for each target file.
    std::string ids;
    bool optional = false;  // the readers take it as optional: checked when present
};

// The casts matter for text outside ASCII: std::isspace is undefined for a negative char.
std::string trim(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    return s.substr(i);
}

// The rows of the inventory whose state is "generated" (or "authored").
std::vector<Row> generated_rows() {
    // If the document cannot be opened the list stays empty, which the test rejects before its
    // loop.
    std::ifstream in(content_dir() / "INVENTORY.md");
    std::vector<Row> rows;
    std::string line, section;
    // "## 8. Name" gives "8" and "### 2.1 Name" gives "2.1". A heading without a number leaves the
    // previous section in force.
    const std::regex heading(R"(^#{2,3} (\d+(?:\.\d+)?)\.? )");
    const std::regex type_re(R"('(....)')");
    for (int n = 1; std::getline(in, line); ++n) {
        std::smatch m;
        if (std::regex_search(line, m, heading)) section = m[1];
        // A divider line such as "|---|" has no space after its first bar and is dropped here.
        if (line.rfind("| ", 0) != 0) continue;
        std::vector<std::string> cells;
        // The leading bar is cut off so that the first column becomes cell 0 rather than an empty
        // cell.
        std::stringstream ss(line.substr(1));
        for (std::string cell; std::getline(ss, cell, '|');) cells.push_back(trim(cell));
        if (cells.size() < 6) continue;
        const std::string& state = cells[5];
        // rfind with position 0 tests for a prefix, so a state with further words after
        // "generated" still counts, while a column title does not.
        if (state.rfind("generated", 0) != 0 && state.rfind("authored", 0) != 0) continue;
        // The values follow the order of Row's fields; reordering those fields means changing this
        // line too. The types start empty and are filled below.
        Row row{n, section, {}, cells[1], cells[3].find("optional") != std::string::npos};
        for (auto it = std::sregex_iterator(cells[0].begin(), cells[0].end(), type_re);
             it != std::sregex_iterator(); ++it) {
            row.types.push_back((*it)[1]);
        }
        rows.push_back(row);
    }
    return rows;
}

// Evaluates "s", "s+1", "k+p-1", "128": numbers and variables joined by + and -.
std::optional<int> evaluate(const std::string& text, const std::map<char, int>& vars) {
    // The sign belongs to the next term. With k = 4200 and p = 3, "k+p-1" adds 4200, then 3, then
    // subtracts 1, giving 4202.
    int total = 0, sign = 1;
    std::size_t i = 0;
    // Terms and operators must alternate, so two terms in a row or a leading minus are refused.
    bool expect_term = true;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ') {
            ++i;
        } else if (expect_term && std::isdigit(static_cast<unsigned char>(c))) {
            int v = 0;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
                v = v * 10 + (text[i++] - '0');
            total += sign * v;
            expect_term = false;
        } else if (expect_term && vars.count(c) &&
                   (i + 1 == text.size() ||
                    !std::isalpha(static_cast<unsigned char>(text[i + 1])))) {
            // A letter counts as a variable only when no other letter follows it. Without that
            // condition, prose such as "each species code" would start to read as the variable e.
            total += sign * vars.at(c);
            ++i;
            expect_term = false;
        } else if (!expect_term && (c == '+' || c == '-')) {
            sign = c == '+' ? 1 : -1;
            ++i;
            expect_term = true;
        } else {
            return std::nullopt;
        }
    }
    // Still waiting for a term means the text was empty or ended in an operator, as in "s+".
    if (expect_term) return std::nullopt;
    return total;
}

// The ids of an id cell: a comma list of ids, "a-b" number ranges and "x to y" ranges.
std::optional<std::vector<int>> ids_of(const std::string& cell, const std::map<char, int>& vars) {
    std::vector<int> out;
    std::stringstream ss(cell);
    for (std::string part; std::getline(ss, part, ',');) {
        part = trim(part);
        const std::size_t to = part.find(" to ");
        // This form has to be recognised before evaluate() sees it, which would take "20001-20003"
        // as a subtraction and return -2.
        const std::regex number_range(R"(^(\d+)-(\d+)$)");
        std::smatch m;
        std::optional<int> first, last;
        if (to != std::string::npos) {
            first = evaluate(part.substr(0, to), vars);
            last = evaluate(part.substr(to + 4), vars);
        } else if (std::regex_match(part, m, number_range)) {
            first = std::stoi(m[1]);
            last = std::stoi(m[2]);
        } else {
            first = last = evaluate(part, vars);
        }
        // One part that cannot be read rejects the whole cell, so a partial list is never
        // returned.
        if (!first || !last) return std::nullopt;
        // Both ends are included. A last id below the first adds nothing: "s+1 to s+e" with e = 0
        // yields no ids, as suits a species without egg stages.
        for (int id = *first; id <= *last; ++id) out.push_back(id);
    }
    return out;
}

// One file to open, paired with the symbol values that hold for that file alone.
struct Target {
    fs::path path;
    std::map<char, int> vars;  // the item's id and its picture and egg-stage counts
};

class InventoryTest : public ResManagerTest {
  protected:
    // The files a section's rows describe, with the values of their symbols.
    std::vector<Target> targets(const std::string& section) {
        const fs::path ja = edition_dir(contentgen::Edition::kJapanese);
        const fs::path en = edition_dir(contentgen::Edition::kEnglish);
        // Has to come before the next test, whose prefix "1" also matches "1.5" and would add the
        // Japanese file.
        if (section == "1.5") return {{en / "lumarind.rez", {}}};
        if (section.rfind("1", 0) == 0)
            return {{ja / "lumarind.rez", {}}, {en / "lumarind.rez", {}}};
        if (section == "6") return {{data_dir() / "LM_WAVES.REZ", {}}};
        if (section == "7")
            return {{ja / contentgen::kUpdaterFileName, {}},
                    {en / contentgen::kUpdaterFileName, {}}};
        if (section == "8") return {{data_dir() / "lumarind.bin", {}}};
        if (section == "4") {
            std::vector<Target> out;
            for (int set = 0; set < 54; ++set) {
                // These four sets get no target, which leaves 50 of the 54.
                if (set == 33 || set == 34 || set == 48 || set == 49) continue;
                out.push_back(
                    {data_dir() / Pattern_File_Of_Set(set), {{'b', Pattern_Set_Base_Id(set)}}});
            }
            return out;
        }
        if (section.rfind("5.", 0) == 0) {
            // 5.1 the young stages, 5.2-5.4 the grown stages' first three files, 5.5 stage 6's
            // fourth.
            const int part = section == "5.1" ? 0 : section[2] - '2';
            // Section "5.3" gives part 1, from '3' - '2', and stages 4 to 6; "5.5" gives part 3
            // and stage 6 alone.
            const int first = section == "5.1" ? 1 : section == "5.5" ? 6 : 4;
            const int last = section == "5.1" ? 3 : 6;
            std::vector<Target> out;
            for (int stage = first; stage <= last; ++stage)
                out.push_back({data_dir() / contentgen::growth_stage_file_of(stage, part),
                               {{'b', Stage_Frame_Base(static_cast<i16>(stage))}}});
            return out;
        }
        if (section == "2.2") {
            std::vector<Target> out;
            for (const fs::path& edition : {ja, en}) {
                for (const auto& e : fs::directory_iterator(edition / contentgen::kFishTypeFolder))
                    out.push_back({e.path(), item_vars(e.path(), four_cc("FsTI"), 's')});
            }
            return out;
        }
        struct Kind {
            const char* section;
            const char* folder;
            const char* info;
            char symbol;
        };
        constexpr Kind kKinds[] = {
            {"2.1", "fish", "FsTI", 's'},        {"2.3", "plants", "PlTI", 'k'},
            {"2.4", "accessories", "AccI", 'a'}, {"2.5", "foods", "Fd_I", 'f'},
            {"2.6", "medicines", "DrgI", 'm'},   {"2.7", "gravel", "Grvl", 'g'}};
        // A section matching no entry leaves this list empty, and the test then fails with the
        // section's name.
        std::vector<Target> out;
        for (const Kind& kind : kKinds) {
            if (section != kind.section) continue;
            for (const fs::path& edition : {ja, en}) {
                for (const auto& e :
                     fs::directory_iterator(edition / contentgen::kItemFolder / kind.folder)) {
                    out.push_back({e.path(), item_vars(e.path(), four_cc(kind.info), kind.symbol)});
                }
            }
        }
        return out;
    }

    std::map<char, int> item_vars(const fs::path& path, Res_Type info, char symbol) {
        std::map<char, int> vars;
        const i16 file = open(path);
        Mem_Handle h = nullptr;
        // Without an info resource the map stays empty, so an id cell that uses a symbol is
        // reported as not understood.
        if (file < 0 || Load_Cur_File_Res_By_Index(&h, info, 1) != 0) return vars;
        i16 id = 0;
        // The item's id is taken from its info resource, not from the file name.
        Get_Res_Id(&id, h);
        vars[symbol] = id;
        const auto bytes = resource_bytes(info, id);
        if (info == Four_CC("PlTI"))
            vars['p'] = disk::unpack<disk::PlantTypeDisk>(*bytes)->picture_count;
        if (info == Four_CC("AccI"))
            vars['p'] = disk::unpack<disk::AccessoryDisk>(*bytes)->picture_count;
        if (info == Four_CC("Fd_I"))
            vars['p'] = disk::unpack<disk::FoodDisk>(*bytes)->picture_count;
        if (info == Four_CC("FsTI")) {
            // A species without this list gets e = 0 instead of no e, so cells that mention e can
            // still be evaluated.
            const auto stages = resource_bytes(disk::kEggStageDaysType, id);
            vars['e'] =
                stages ? static_cast<int>(disk::unpack_word_list(*stages)->values.size()) : 0;
        }
        Close_Res_File(file);
        return vars;
    }
};

TEST_F(InventoryTest, EveryGeneratedResourceIsPresentAndReadsThroughItsLayout) {
    const auto rows = generated_rows();
    ASSERT_FALSE(rows.empty());
    // Counts layout checks actually made, so the test cannot pass by skipping everything as
    // optional.
    int checked = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE("INVENTORY.md line " + std::to_string(row.line));
        // Handled before targets() is asked, since that function has no entry for this section and
        // would return an empty list.
        if (row.section == "2.8") {
            // Backdrops are plain BMP files: 8-bit pictures in the engine palette.
            for (const char* kind : contentgen::kBackdrops) {
                const auto bytes = plat::read_file_bytes(
                    (data_dir() / contentgen::kBackdropFolder / (std::string(kind) + ".bmp"))
                        .string());
                ASSERT_TRUE(bytes) << kind;
                EXPECT_EQ(check_layout(Four_CC("BAPC"), *bytes), "") << kind;
                ++checked;
            }
            continue;
        }
        const auto files = targets(row.section);
        ASSERT_FALSE(files.empty()) << "section " << row.section << " names no generated file";
        for (const Target& target : files) {
            const i16 file = open(target.path);
            ASSERT_GE(file, 0);
            // A row that quotes no type code checks only that its files open.
            if (!row.types.empty()) {
                const auto ids = ids_of(row.ids, target.vars);
                ASSERT_TRUE(ids) << "id cell \"" << row.ids << "\" is not understood";
                for (const std::string& type : row.types) {
                    for (int id : *ids) {
                        const auto bytes = resource_bytes(four_cc(type), id);
                        // An absent optional resource is passed over, but one that is present must
                        // still match its layout.
                        if (!bytes && row.optional) continue;
                        // A missing resource ends the test at once, because the next check reads
                        // its bytes; a layout mismatch is only recorded and the loop continues.
                        ASSERT_TRUE(bytes)
                            << target.path.filename() << " lacks '" << type << "' " << id;
                        EXPECT_EQ(check_layout(four_cc(type), *bytes), "")
                            << "'" << type << "' " << id;
                        ++checked;
                    }
                }
            }
            Close_Res_File(file);
        }
    }
    EXPECT_GT(checked, 0);
}

TEST(InventoryIds, CellsReadAsTheirIds) {
    // The symbol e is defined on purpose: it is also the first letter of the prose cell below,
    // which must be refused all the same.
    const std::map<char, int> vars{{'s', 200}, {'e', 2}, {'p', 3}};
    EXPECT_EQ(ids_of("s, s+1", vars), (std::vector<int>{200, 201}));
    EXPECT_EQ(ids_of("s to s+3", vars), (std::vector<int>{200, 201, 202, 203}));
    EXPECT_EQ(ids_of("s+1 to s+e", vars), (std::vector<int>{201, 202}));
    EXPECT_EQ(ids_of("128 to 128+p-1", vars), (std::vector<int>{128, 129, 130}));
    EXPECT_EQ(ids_of("20001-20003", vars), (std::vector<int>{20001, 20002, 20003}));
    EXPECT_EQ(ids_of("4001, 4002", vars), (std::vector<int>{4001, 4002}));
    EXPECT_FALSE(ids_of("each species code", vars));
    EXPECT_FALSE(ids_of("x", vars));
}

}  // namespace
}  // namespace datatest
