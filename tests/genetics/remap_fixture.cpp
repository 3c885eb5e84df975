/*
 * Turns the generated remap routines back into maps of index pairs and parses the compact texts in
 * which expected tables are written. pairs_of probes one routine, family() does so for all entries
 * of Remap_Tables() on its first call and keeps the result, and table() hands out pointers into
 * that lasting map. An index missing from a map is unchanged, which result_of turns back into the
 * index itself.
 */
#include "tests/genetics/remap_fixture.h"

#include <sstream>
#include <stdexcept>

using namespace genetics;

namespace remap_test {

Pairs pairs_of(Remap_Routine routine) {
    Pairs pairs;
    for (int i = 0; i < 256; ++i) {
        const int n = routine(static_cast<u8>(i));
        // A routine that returns its argument leaves no pair, so the maps hold real changes alone.
        if (n != i) pairs[i] = n;
    }
    return pairs;
}

const std::map<int, Pairs>& family() {
    static const std::map<int, Pairs> all = [] {
        std::map<int, Pairs> m;
        for (const auto& e : Remap_Tables()) m[e.variant_id] = pairs_of(e.routine);
        return m;
    }();
    return all;
}

const Pairs* table(int id) {
    auto it = family().find(id);
    return it == family().end() ? nullptr : &it->second;
}

std::vector<int> index_list(const std::string& text) {
    std::istringstream in(text);
    std::vector<int> out;
    // Reading ends without an error at the first word that is not a number.
    for (int v; in >> v;) out.push_back(v);
    return out;
}

Pairs grouped(const std::string& text) {
    Pairs pairs;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ';');) {
        const auto arrow = part.find("<-");
        if (arrow == std::string::npos) throw std::invalid_argument("no <- in " + part);
        const int to = std::stoi(part.substr(0, arrow));
        for (int from : index_list(part.substr(arrow + 2))) pairs[from] = to;
    }
    return pairs;
}

Pairs pair_list(const std::string& text) {
    Pairs pairs;
    std::istringstream in(text);
    for (std::string w; in >> w;) {
        const auto gt = w.find('>');
        pairs[std::stoi(w.substr(0, gt))] = std::stoi(w.substr(gt + 1));
    }
    return pairs;
}

std::vector<int> id_runs(const std::string& text) {
    std::istringstream in(text);
    std::vector<int> ids;
    for (std::string run; in >> run;) {
        const auto dash = run.find('-');
        const int first = std::stoi(run.substr(0, dash));
        // "10-14" gives 10 to 14 with both ends; "18" has no dash, so first and last are both 18.
        const int last = dash == std::string::npos ? first : std::stoi(run.substr(dash + 1));
        for (int id = first; id <= last; ++id) ids.push_back(id);
    }
    return ids;
}

int result_of(const Pairs& t, int index) {
    const auto it = t.find(index);
    return it == t.end() ? index : it->second;
}

std::vector<int> family_ids() {
    constexpr int kRuns[][2] = {
        {0, 83},      {87, 188},    {200, 217},   {300, 383},   {400, 483},  {500, 539},
        {550, 589},   {600, 683},   {700, 783},   {800, 883},   {900, 983},  {1000, 1029},
        {1050, 1079}, {2000, 2101}, {2501, 2601}, {3050, 3068}, {3500, 3529}};
    std::vector<int> ids;
    for (auto [first, last] : kRuns)
        for (int v = first; v <= last; ++v) ids.push_back(v);
    return ids;
}

}  // namespace remap_test
