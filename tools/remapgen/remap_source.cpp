/*
 * Parses the remap data files line by line into recipes, which are lists of steps keyed by table
 * id, and then resolves each recipe into index pairs. read_family runs one Reader, whose maps of
 * groups, sets and recipes are shared by the files. Nothing is resolved until the last file has
 * been read, so a table may use a name or a base table that comes later or from another file.
 * Resolving recurses through base tables and keeps each result, and darken steps take their new
 * index from darker_tone. The first fault throws and ends the run.
 */
#include "tools/remapgen/remap_source.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>

namespace remapgen {
namespace {

struct Where {
    std::string file;
    int line = 0;
};

// Because this cannot return, callers may use an iterator or optional result straight after the
// check that calls it.
[[noreturn]] void fail(const Where& at, const std::string& what) {
    throw std::runtime_error(at.file + ":" + std::to_string(at.line) + ": " + what);
}

// One step of a table's recipe, applied in order.
struct Step {
    enum Kind { kFrom, kDrop, kKeep, kWith, kAssign, kDarken } kind;
    int base = 0;                   // kFrom: the id whose pairs start the table
    std::vector<std::string> args;  // sources (kDrop, kKeep, kAssign, kDarken) or set names (kWith)
    int new_index = 0;              // kAssign
    Where at;
};

// Steps stay in file order because the order changes the result: "drop 7" followed by a set that
// lists 7 puts 7 back. The location is that of the table or derive line, for faults of the table
// as a whole.
struct Recipe {
    std::vector<Step> steps;
    Where at;
};

// Only whitespace separates words, so "5 <- 7" is three words, while "5<-7" is a single one that
// step() rejects.
std::vector<std::string> split(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The whole word must be a number from lo to hi, both included. stoi stops at the first odd
// character, so "12x" gives 12 with used at 2 of 3 and is refused; a value too big for int throws
// and is caught as well.
int number(const std::string& word, const Where& at, int lo, int hi) {
    std::size_t used = 0;
    int v = 0;
    try {
        v = std::stoi(word, &used);
    } catch (const std::exception&) {
        fail(at, "not a number: " + word);
    }
    if (used != word.size() || v < lo || v > hi)
        fail(at,
             word + " is not a number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return v;
}

class Reader {
  public:
    Family run(const std::vector<std::string>& files) {
        Family family;
        for (const auto& f : files) family.blocks.push_back(read_file(f));
        // Ids are taken in ascending order whatever they depend on: a table already resolved as a
        // base of an earlier one is simply found in resolved_.
        for (const auto& [id, recipe] : recipes_) family.tables[id] = resolve(id);
        return family;
    }

  private:
    Block read_file(const std::string& path) {
        Block block;
        block.file = path;
        const std::string stem = std::filesystem::path(path).stem().string();
        Where at{path, 0};
        // A file named by a number holds one block's tables; any other holds shared groups and
        // sets.
        const bool holds_tables = !stem.empty() && std::all_of(stem.begin(), stem.end(), ::isdigit);
        // A file with stem 120 gets first_id 120 and may declare 120 to 129. The value -1 marks a
        // file without tables, which declare() checks for.
        block.first_id = holds_tables ? number(stem, at, 0, 3529) : -1;
        if (holds_tables && block.first_id % 10 != 0)
            fail(at, "a block file is named by its first id");
        std::ifstream in(path);
        if (!in) fail(at, "cannot be read");
        // Points into recipes_, whose map nodes stay in place as more tables are added. Group, set
        // and derive lines clear it, so a step below one of them fails instead of joining the
        // previous table.
        Recipe* current = nullptr;
        for (std::string line; std::getline(in, line);) {
            // Counted before blank and comment lines are skipped, so reported numbers match the
            // file.
            ++at.line;
            if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
            auto w = split(line);
            if (w.empty()) continue;
            if (w[0] == "group") {
                current = nullptr;
                if (w.size() < 4 || w[2] != "=") fail(at, "group NAME = sources");
                define(groups_, w[1], {w.begin() + 3, w.end()}, at);
            } else if (w[0] == "set") {
                current = nullptr;
                if (w.size() < 4 || w[2] != "=") fail(at, "set NAME = index>new ...");
                define(sets_, w[1], {w.begin() + 3, w.end()}, at);
            } else if (w[0] == "table") {
                if (w.size() != 2) fail(at, "table ID");
                current = &declare(block, number(w[1], at, 0, 3529), at);
            } else if (w[0] == "derive") {
                current = nullptr;
                derive(block, w, at);
            } else {
                if (current == nullptr) fail(at, "a step outside a table: " + w[0]);
                current->steps.push_back(step(w, at));
            }
        }
        // Tables may be declared in any order within a file, but the block lists its ids
        // ascending.
        std::sort(block.ids.begin(), block.ids.end());
        return block;
    }

    template <class Map>
    void define(Map& map, const std::string& name, std::vector<std::string> words,
                const Where& at) {
        if (!map.emplace(name, std::make_pair(std::move(words), at)).second)
            fail(at, name + " is defined twice");
    }

    // Integer division finds the block: 127 / 10 * 10 is 120. recipes_ spans the files, so a
    // second declaration is caught wherever it stands. The returned reference stays valid while
    // later tables are added.
    Recipe& declare(Block& block, int id, const Where& at) {
        if (block.first_id < 0) fail(at, "tables belong in a block file");
        if (id / 10 * 10 != block.first_id)
            fail(at, "table " + std::to_string(id) + " lies outside this block");
        auto [it, fresh] = recipes_.emplace(id, Recipe{{}, at});
        if (!fresh) fail(at, "table " + std::to_string(id) + " is declared twice");
        block.ids.push_back(id);
        return it->second;
    }

    // derive FIRST-LAST = OFFSET step ; step ...: each id v of the run is table v + OFFSET
    // followed by the steps.
    void derive(Block& block, const std::vector<std::string>& w, const Where& at) {
        if (w.size() < 4 || w[2] != "=") fail(at, "derive FIRST-LAST = OFFSET [steps]");
        const auto dash = w[1].find('-');
        if (dash == std::string::npos) fail(at, "derive needs a run FIRST-LAST");
        const int first = number(w[1].substr(0, dash), at, 0, 3529);
        // With first as the lower limit, a run written backwards such as 129-120 is refused.
        const int last = number(w[1].substr(dash + 1), at, first, 3529);
        const int offset = number(w[3], at, -3529, 3529);
        // The steps are parsed once and copied into each table of the run, so their faults point
        // at the derive line.
        std::vector<Step> steps;
        std::vector<std::string> words;
        auto flush = [&] {
            if (!words.empty()) steps.push_back(step(words, at));
            words.clear();
        };
        for (std::size_t i = 4; i < w.size(); ++i) {
            if (w[i] == ";")
                flush();
            else
                words.push_back(w[i]);
        }
        flush();
        for (int v = first; v <= last; ++v) {
            Recipe& r = declare(block, v, at);
            // The base goes in first because a from step replaces whatever pairs are there.
            // "derive 120-122 = -10" starts tables 120, 121 and 122 from 110, 111 and 112. The sum
            // is not range checked here; resolve() fails if no such table exists.
            r.steps.push_back(Step{Step::kFrom, v + offset, {}, 0, at});
            r.steps.insert(r.steps.end(), steps.begin(), steps.end());
        }
    }

    // Sources and set names stay as plain words here, since the groups and sets they name may not
    // have been read yet. Their spelling is checked when the table is resolved.
    Step step(const std::vector<std::string>& w, const Where& at) {
        Step s{Step::kFrom, 0, {w.begin() + 1, w.end()}, 0, at};
        if (w[0] == "from") {
            if (w.size() != 2) fail(at, "from ID");
            s.base = number(w[1], at, 0, 3529);
            s.args.clear();
        } else if (w[0] == "drop") {
            s.kind = Step::kDrop;
        } else if (w[0] == "keep") {
            s.kind = Step::kKeep;
        } else if (w[0] == "with") {
            s.kind = Step::kWith;
        } else if (w[0] == "darken") {
            s.kind = Step::kDarken;
        } else if (w.size() >= 3 && w[1] == "<-") {
            s.kind = Step::kAssign;
            // Starts at 1, so an assignment cannot give index 0.
            s.new_index = number(w[0], at, 1, 255);
            s.args.assign(w.begin() + 2, w.end());
        } else {
            fail(at, "unknown step: " + w[0]);
        }
        return s;
    }

    // The indices named by sources: numbers and @group names.
    std::vector<int> indices(const std::vector<std::string>& words, const Where& at,
                             int depth = 0) {
        // Also ends the recursion when a group names itself, directly or through others. A table's
        // own words are at depth 0, so sixteen levels of groups are allowed.
        if (depth > 16) fail(at, "groups nest too deeply");
        // Duplicates are kept, which lets an assignment notice a source named twice, even through
        // a group.
        std::vector<int> out;
        for (const auto& word : words) {
            if (word.starts_with('@')) {
                auto it = groups_.find(word.substr(1));
                if (it == groups_.end()) fail(at, "unknown group " + word);
                auto inner = indices(it->second.first, it->second.second, depth + 1);
                out.insert(out.end(), inner.begin(), inner.end());
            } else {
                out.push_back(number(word, at, 0, 255));
            }
        }
        return out;
    }

    // Faults inside the set are reported where the set is defined, an unknown name where it is
    // used. If a set lists an index twice, the later pair wins.
    Pairs set_pairs(const std::string& name, const Where& at) {
        auto it = sets_.find(name);
        if (it == sets_.end()) fail(at, "unknown set " + name);
        Pairs pairs;
        for (const auto& word : it->second.first) {
            const auto gt = word.find('>');
            if (gt == std::string::npos) fail(it->second.second, "a set pair is index>new");
            pairs[number(word.substr(0, gt), it->second.second, 0, 255)] =
                number(word.substr(gt + 1), it->second.second, 0, 255);
        }
        return pairs;
    }

    // Each table is worked out once and then served from resolved_. resolving_ holds the ids still
    // in progress, so meeting one again means a cycle. The returned reference stays good because
    // map nodes do not move.
    const Pairs& resolve(int id) {
        if (auto done = resolved_.find(id); done != resolved_.end()) return done->second;
        const Recipe& recipe = recipes_.at(id);
        if (!resolving_.insert(id).second)
            fail(recipe.at, "table " + std::to_string(id) + " is derived from itself");
        Pairs pairs;
        // Tracks assignments of this recipe only, so a table may still override pairs it got from
        // its base or from a set.
        std::set<int> assigned;
        for (const Step& s : recipe.steps) {
            switch (s.kind) {
                case Step::kFrom:
                    if (!recipes_.count(s.base))
                        fail(s.at, "no table " + std::to_string(s.base) + " to start from");
                    // Copies the base's finished pairs and discards what earlier steps built up.
                    pairs = resolve(s.base);
                    break;
                case Step::kDrop:
                    for (int i : indices(s.args, s.at)) pairs.erase(i);
                    break;
                case Step::kKeep: {
                    const auto keep = indices(s.args, s.at);
                    // An empty list of sources would leave nothing in the table.
                    const std::set<int> kept(keep.begin(), keep.end());
                    std::erase_if(pairs, [&](const auto& p) { return !kept.count(p.first); });
                    break;
                }
                case Step::kWith:
                    for (const auto& name : s.args)
                        for (auto [i, n] : set_pairs(name, s.at)) pairs[i] = n;
                    break;
                case Step::kDarken: {
                    const auto named = indices(s.args, s.at);
                    // The set removes repeats, so a source named twice is darkened once, not
                    // twice.
                    for (int i : std::set<int>(named.begin(), named.end())) {
                        auto it = pairs.find(i);
                        if (it == pairs.end())
                            fail(s.at, "darken names " + std::to_string(i) + ", which table " +
                                           std::to_string(id) + " does not list");
                        // Works on the current new index, not the source: a pair 7 to 16 becomes 7
                        // to 59.
                        const int darker = darker_tone(it->second);
                        if (darker == 0)
                            fail(s.at, "new index " + std::to_string(it->second) + " of " +
                                           std::to_string(i) + " has no darker tone");
                        // Such a pair would be erased below as a self-mapping, leaving the source
                        // at its own colour instead of a darker one.
                        if (darker == i)
                            fail(s.at, "darken would give " + std::to_string(i) + " itself");
                        it->second = darker;
                    }
                    break;
                }
                case Step::kAssign:
                    for (int i : indices(s.args, s.at)) {
                        if (!assigned.insert(i).second)
                            fail(s.at, "index " + std::to_string(i) + " is given twice in table " +
                                           std::to_string(id));
                        pairs[i] = s.new_index;
                    }
                    break;
            }
        }
        // A source that an assignment sends to itself stays unlisted: it keeps its colour.
        std::erase_if(pairs, [](const auto& p) { return p.first == p.second; });
        // Checked on the finished pairs because sets and sources accept 0 when parsed.
        for (auto [i, n] : pairs) {
            if (i == 0) fail(recipe.at, "table " + std::to_string(id) + " lists index 0");
            if (n == 0) fail(recipe.at, "table " + std::to_string(id) + " gives index 0");
        }
        resolving_.erase(id);
        return resolved_[id] = std::move(pairs);
    }

    using Named = std::map<std::string, std::pair<std::vector<std::string>, Where>>;
    Named groups_;
    Named sets_;
    std::map<int, Recipe> recipes_;
    std::map<int, Pairs> resolved_;
    std::set<int> resolving_;
};

}  // namespace

int darker_tone(int index) {
    // Four ramps of ten: 215 moves to 217, and 223, one step from the end, stops at 224. The last
    // step has nothing darker.
    if (index >= 215 && index <= 254) {
        const int ramp = (index - 215) / 10, step = (index - 215) % 10;
        if (step == 9) return 0;
        return 215 + ramp * 10 + std::min(step + 2, 9);
    }
    if (index < 0 || index > 214) return 0;
    // Positions 0-5 stand for the levels FF, CC, 99, 66, 33 and 00.
    const int level[3] = {index / 36, index / 6 % 6, index % 6};
    int darker = 0, lit = 0;
    for (int l : level) {
        // Rebuilds the index in base six with each component one level down, stopping at 5. Index
        // 16 has levels 0, 2, 4, which become 1, 3, 5, giving 36 + 18 + 5 = 59.
        darker = darker * 6 + std::min(l + 1, 5);
        lit += l < 5;
    }
    // 215 is 5, 5, 5 in base six, meaning that every component has reached 00.
    if (darker != 215) return darker;
    // One step short of black: 33 alone falls to 22 on its own ramp, 333333 to grey 22.
    if (lit == 3) return 253;
    // Two components at 33 make a mixed hue that has no ramp of its own.
    if (lit != 1) return 0;
    // The one component still lit picks the ramp, and each result is step 8 of it, as in 215 + 8 =
    // 223.
    return level[0] < 5 ? 223 : level[1] < 5 ? 233 : 243;
}

Family read_family(const std::vector<std::string>& files) {
    return Reader().run(files);
}

}  // namespace remapgen
