/*
 * Parses the text file of stated figures once, on first use, and hands out its lists by const
 * reference. read_figures goes through the file line by line, lets the first word choose
 * read_table, read_block or read_share, and appends the result to the matching list in the order
 * of the file. Those readers share figures_of, which turns the remaining words into integers, and
 * their checks report through malformed, which throws with the file and line. The getters at the
 * end all go through figures(), so the lists they refer to last until the program ends.
 */
#include "tests/genetics/remap_figures.h"

#include <array>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/genetics/remap_fixture.h"

namespace remap_test {
namespace {

struct Figures {
    std::vector<Table_Figure> tables;
    std::vector<Block_Figure> blocks;
    std::vector<Share_Figure> shares;
};

[[noreturn]] void malformed(int line, const std::string& why) {
    throw std::runtime_error(std::string(REMAP_FIGURES_FILE) + ":" + std::to_string(line) + ": " +
                             why);
}

// A whole number, or -1 for "-".
int figure(const std::string& word, int line) {
    if (word == "-") return -1;
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(word, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // The whole word must be used up: "12a" converts to 12 but uses 2 of its 3 characters, so it
    // is rejected like a word that does not convert.
    if (used == 0 || used != word.size()) malformed(line, "\"" + word + "\" is not a figure");
    return value;
}

std::vector<int> figures_of(std::istream& in, int line) {
    std::vector<int> out;
    for (std::string word; in >> word;) out.push_back(figure(word, line));
    return out;
}

Table_Figure read_table(std::istream& in, int line) {
    const std::vector<int> n = figures_of(in, line);
    if (n.size() != 4) malformed(line, "a table takes its id, pairs, first and last index");
    return {n[0], n[1], n[2], n[3]};
}

// The ids are runs split by ",": "80-83,87-89".
Block_Figure read_block(std::istream& in, int line) {
    std::string ids;
    in >> ids;
    // id_runs splits at spaces, so "80-83,87-89" becomes "80-83 87-89". The ids must hold no space
    // in the file, because the read above stops at the first one.
    for (char& c : ids)
        if (c == ',') c = ' ';
    const std::vector<int> n = figures_of(in, line);
    if (ids.empty() || n.size() != 6) malformed(line, "a block takes its ids and six figures");
    // Filled by position, so the order of the fields in Block_Figure is also the order of the
    // figures on the line.
    return {id_runs(ids), n[0], n[1], n[2], n[3], n[4], n[5]};
}

// "<name> | <ids> | <figures>": the first four figures always, the others up to where stated.
Share_Figure read_share(const std::string& text, int line) {
    const auto first_bar = text.find('|');
    // Without a first bar the search is skipped, so one test of second_bar covers both bars.
    const auto second_bar =
        first_bar == std::string::npos ? first_bar : text.find('|', first_bar + 1);
    if (second_bar == std::string::npos) malformed(line, "a share takes \"name | ids | figures\"");
    std::istringstream name_words(text.substr(0, first_bar));
    std::string name;
    for (std::string word; name_words >> word;) name += (name.empty() ? "" : " ") + word;
    std::istringstream figure_words(text.substr(second_bar + 1));
    const std::vector<int> n = figures_of(figure_words, line);
    Share_Figure s;
    // The order here is the order of the figures in the file. With six figures a line sets the
    // members up to black_targets and leaves the later ones at their default of -1; the first four
    // have no default, so they are required.
    const std::array stated = {&s.tables,
                               &s.pairs,
                               &s.fewest,
                               &s.most,
                               &s.listing_black,
                               &s.black_targets,
                               &s.referring_to_themselves,
                               &s.pairs_referring,
                               &s.new_indices,
                               &s.different_pairs,
                               &s.fewest_new_indices,
                               &s.most_new_indices,
                               &s.lowest_last,
                               &s.highest_last,
                               &s.median_new_indices};
    if (name.empty() || n.size() < 4 || n.size() > stated.size())
        malformed(line, "a share takes a name, its ids and 4 to 15 figures");
    s.name = name;
    s.ids = id_runs(text.substr(first_bar + 1, second_bar - first_bar - 1));
    if (s.ids.empty()) malformed(line, "a share names its ids");
    for (std::size_t i = 0; i < n.size(); ++i) *stated[i] = n[i];
    return s;
}

Figures read_figures() {
    std::ifstream in(REMAP_FIGURES_FILE);
    if (!in) malformed(0, "cannot be read");
    Figures out;
    int line = 0;
    for (std::string text; std::getline(in, text);) {
        // Counted before blank lines and "#" lines are skipped, so reported numbers match the
        // file.
        ++line;
        std::istringstream words(text);
        std::string kind;
        if (!(words >> kind) || kind[0] == '#') continue;
        if (kind == "table") {
            out.tables.push_back(read_table(words, line));
        } else if (kind == "block") {
            out.blocks.push_back(read_block(words, line));
        } else if (kind == "share") {
            std::string rest;
            std::getline(words, rest);
            out.shares.push_back(read_share(rest, line));
        } else {
            malformed(line, "\"" + kind + "\" is no kind of figure");
        }
    }
    if (out.tables.empty() || out.blocks.empty() || out.shares.empty())
        malformed(line, "lacks the table, block or share figures");
    return out;
}

const Figures& figures() {
    // Read on the first call; if reading throws, the next call tries again.
    static const Figures read = read_figures();
    return read;
}

}  // namespace

const std::vector<Table_Figure>& table_figures() {
    return figures().tables;
}

const std::vector<Block_Figure>& block_figures() {
    return figures().blocks;
}

const std::vector<Share_Figure>& share_figures() {
    return figures().shares;
}

}  // namespace remap_test
