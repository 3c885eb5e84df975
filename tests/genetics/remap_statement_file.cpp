/*
 * Reads line-based statement files and checks each statement's form before any test uses its
 * fields. A line passes through trimming, $name replacement, splitting at | and a check of each
 * field against the form its kind asks for. Problems are not thrown: they are written into the
 * statement's error, so an empty error marks a well-formed statement. The small predicates at the
 * top judge single words or lists of words, and field_error picks among them by field type. Names
 * defined by let lines last for one read and serve only the lines after them.
 */
#include "tests/genetics/remap_statement_file.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

namespace remap_test {
namespace {

// Carriage returns count as blanks, so a file with CRLF line ends reads like one with LF.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    // Text of blanks alone has to leave here, because substr would throw when given npos as its
    // start.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> words_of(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Keeps empty parts, since the number of parts is later compared with the number of fields: "a||b"
// gives "a", "", "b". Empty text gives no parts at all, not one empty part.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(trimmed(part));
    // getline yields nothing after a final separator, so the empty last part is added by hand:
    // "a|" becomes "a" and "".
    if (!text.empty() && text.back() == separator) parts.push_back("");
    return parts;
}

bool is_number(const std::string& word, int low, int high) {
    int value = 0;
    const char* end = word.data() + word.size();
    const auto [at, error] = std::from_chars(word.data(), end, value);
    // from_chars stops at the first character it cannot use, so at == end is what rejects "12x".
    // It takes a minus sign but no plus sign or leading blank, and an empty word or a value too
    // large for int sets error.
    return error == std::errc() && at == end && value >= low && value <= high;
}

bool is_index(const std::string& word) {
    return is_number(word, 0, 255);
}

// "a-b" with a <= b, both within low..high; with `single`, also "a" alone.
bool is_span(const std::string& word, int low, int high, bool single) {
    // The search starts at 1 so that a leading minus belongs to the first number and is not taken
    // for the dash of the span.
    const auto dash = word.find('-', 1);
    if (dash == std::string::npos) return single && is_number(word, low, high);
    const std::string a = word.substr(0, dash), b = word.substr(dash + 1);
    // stoi runs only once both halves have passed is_number, so it cannot throw here.
    return is_number(a, low, high) && is_number(b, low, high) && std::stoi(a) <= std::stoi(b);
}

constexpr int kHighestId = 9999;

// `ok` is a plain function pointer, so the lambdas passed to it cannot capture anything.
// `allow_none` decides the result for text without words.
bool all_words(const std::string& text, bool (*ok)(const std::string&), bool allow_none) {
    const auto words = words_of(text);
    if (words.empty()) return allow_none;
    for (const auto& w : words)
        if (!ok(w)) return false;
    return true;
}

bool is_run(const std::string& w) {
    return is_span(w, 0, kHighestId, true);
}

bool is_pair(const std::string& w, bool unlisted_allowed) {
    const auto gt = w.find('>');
    if (gt == std::string::npos) return false;
    const std::string to = w.substr(gt + 1);
    return is_index(w.substr(0, gt)) && (is_index(to) || (unlisted_allowed && to == "-"));
}

bool is_id(const std::string& w) {
    return is_number(w, 0, kHighestId);
}

// Each group needs at least one member, so "1 2;" fails on the empty group after its semicolon.
bool is_groups(const std::string& text, bool (*member)(const std::string&)) {
    for (const auto& group : split(text, ';'))
        if (!all_words(group, member, false)) return false;
    return true;
}

// Each part has one index, "<-" and at least one index after it, as in "12 <- 3 4; 13 <- 5".
bool is_grouped(const std::string& text) {
    for (const auto& part : split(text, ';')) {
        const auto arrow = part.find("<-");
        if (arrow == std::string::npos || !is_index(trimmed(part.substr(0, arrow))) ||
            !all_words(part.substr(arrow + 2), is_index, false))
            return false;
    }
    return true;
}

bool four_of(const std::string& text, bool (*ok)(const std::string&)) {
    return words_of(text).size() == 4 && all_words(text, ok, false);
}

// Whether `text` reads as `field`, and if not what was expected.
std::string field_error(Field field, const std::string& text) {
    // A lone "-" stands for no value, and only the cases that test `none` accept it as such.
    const bool none = text == "-";
    switch (field) {
        case Field::Id:
            return is_id(text) ? "" : "an id";
        case Field::Run:
            return words_of(text).size() == 1 && is_run(text) ? "" : "one run of ids";
        case Field::Ids:
            return all_words(text, is_run, false) ? "" : "runs of ids";
        case Field::Count:
            return is_number(text, 0, 100000) ? "" : "a count";
        case Field::Count_Or_None:
            return none || is_number(text, 0, 100000) ? "" : "a count or -";
        case Field::Indices:
            // An empty field passes here, as it does for Pairs and Tone_Uses.
            return all_words(text, is_index, true) ? "" : "indices 0-255";
        case Field::Index_Set:
            // The lower bound of -255 lets "-12" through as an index to take out.
            return none || all_words(
                               text, [](const std::string& w) { return is_number(w, -255, 255); },
                               false)
                       ? ""
                       : "indices, -index to take one out, or -";
        case Field::Groups:
            return is_groups(text, is_index) ? "" : "groups of indices split by ;";
        case Field::Id_Groups_Or_None:
            return none || is_groups(text, is_id) ? "" : "groups of ids split by ;, or -";
        case Field::Pairs:
            return all_words(
                       text, [](const std::string& w) { return is_pair(w, false); }, true)
                       ? ""
                       : "pairs index>new";
        case Field::Pair:
            return words_of(text).size() == 1 && is_pair(text, true) ? "" : "one pair index>new";
        case Field::Tone_Uses:
            return all_words(
                       text,
                       [](const std::string& w) {
                           const auto colon = w.find(':');
                           return colon != std::string::npos && is_index(w.substr(0, colon)) &&
                                  is_number(w.substr(colon + 1), 0, 256);
                       },
                       true)
                       ? ""
                       : "new:sources counts";
        case Field::Grouped:
            return is_grouped(text) ? "" : "new <- indices; ...";
        case Field::Targets:
            return all_words(
                       text, [](const std::string& w) { return w == "-" || is_index(w); }, false)
                       ? ""
                       : "new indices or -";
        case Field::Four_Targets:
            return four_of(text, is_index) ? "" : "four new indices";
        case Field::Four_Tones:
            return four_of(text,
                           [](const std::string& w) { return w == "-" || w == "*" || is_index(w); })
                       ? ""
                       : "four new indices, - or *";
        case Field::Span:
            // With `single` false a lone number is refused, so a span of one value has to be
            // written "5-5".
            return is_span(text, 0, 256, false) ? "" : "a span low-high";
        case Field::Span_Or_None:
            return none || is_span(text, 0, 256, false) ? "" : "a span low-high or -";
        case Field::Name:
            for (char c : text)
                if (!std::isalpha(static_cast<unsigned char>(c)) && c != ' ') return "a name";
            return text.empty() ? "a name" : "";
    }
    // Reached only by a Field value without a case above; the text is not empty, so the field is
    // rejected.
    return "a known field";
}

// Accepts the same characters that expanded reads after a $. The two have to change together, or a
// name could be defined that no statement can refer to.
bool is_let_name(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!std::islower(static_cast<unsigned char>(c)) &&
            !std::isdigit(static_cast<unsigned char>(c)) && c != '-')
            return false;
    return true;
}

// `text` with each $name replaced by its text; an unknown name is an error.
std::string expanded(const std::string& text, const std::map<std::string, std::string>& names,
                     std::string& error) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '$') {
            out += text[i++];
            continue;
        }
        std::size_t end = i + 1;
        // Takes the longest possible name, hyphens included: "$a-5" looks up "a-5", not "a"
        // followed by "-5". A $ with no name character after it looks up the empty name, which no
        // let can define, and so is an error.
        while (end < text.size() &&
               (std::islower(static_cast<unsigned char>(text[end])) ||
                std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '-'))
            ++end;
        const std::string name = text.substr(i + 1, end - i - 1);
        const auto it = names.find(name);
        if (it == names.end()) {
            error = "unknown name $" + name;
            return "";
        }
        // The inserted text is not scanned again, so a $ inside a value stays as it is.
        out += it->second;
        i = end;
    }
    return out;
}

}  // namespace

std::vector<Statement> read_statements(std::istream& in, const std::string& file,
                                       const Statement_Kinds& kinds) {
    std::vector<Statement> statements;
    std::map<std::string, std::string> names;
    std::string raw;
    // Blank and comment lines are skipped but still counted, so `line` matches the position in the
    // file.
    for (int line = 1; std::getline(in, raw); ++line) {
        const std::string text = trimmed(raw);
        if (text.empty() || text[0] == '#') continue;
        Statement s{file, line, "", {}, text, ""};
        const auto kind_end = text.find_first_of(" \t");
        s.kind = text.substr(0, kind_end);
        const std::string rest =
            kind_end == std::string::npos ? "" : trimmed(text.substr(kind_end));
        // Handled before the lookup in `kinds`, so let is reserved and needs no entry there.
        if (s.kind == "let") {
            const auto equals = rest.find('=');
            const std::string name = trimmed(rest.substr(0, equals));
            const std::string value =
                equals == std::string::npos ? "" : trimmed(rest.substr(equals + 1));
            if (equals == std::string::npos || !is_let_name(name) || value.empty())
                s.error = "expected let <name> = <text>";
            else if (!names.emplace(name, value).second)
                s.error = "$" + name + " is already named";
            // A correct let leaves no statement behind; only a faulty one is returned, so that its
            // error is seen.
            if (!s.error.empty()) statements.push_back(s);
            continue;
        }
        const auto kind = kinds.find(s.kind);
        if (kind == kinds.end()) {
            s.error = "unknown kind of statement \"" + s.kind + "\"";
            statements.push_back(s);
            continue;
        }
        // Names are replaced before the split, so one name may supply several fields: with x as "1
        // | 2", "$x" fills two.
        const std::string fields = expanded(rest, names, s.error);
        if (s.error.empty()) s.fields = split(fields, '|');
        if (s.error.empty() && s.fields.size() != kind->second.size())
            s.error = s.kind + " takes " + std::to_string(kind->second.size()) +
                      " fields split by |, not " + std::to_string(s.fields.size());
        // Stops at the first field that fails, so a statement reports one error at most. The count
        // check above has to come first, as it keeps f within the kind's list of field types.
        for (std::size_t f = 0; s.error.empty() && f < s.fields.size(); ++f)
            if (const std::string expected = field_error(kind->second[f], s.fields[f]);
                !expected.empty())
                s.error = "field " + std::to_string(f + 1) + " \"" + s.fields[f] + "\" is not " +
                          expected;
        statements.push_back(s);
    }
    return statements;
}

std::vector<Statement> read_statement_file(const std::string& path, const Statement_Kinds& kinds) {
    std::ifstream in(path);
    if (!in) return {Statement{path, 0, "", {}, "", "cannot be read"}};
    auto statements = read_statements(in, path, kinds);
    // The result is never empty, so a file with only comments and correct let lines shows up as an
    // error instead of as no cases.
    if (statements.empty()) return {Statement{path, 0, "", {}, "", "holds no statement"}};
    return statements;
}

// googletest finds this by argument-dependent lookup and prints a statement as file, line and text
// in its messages.
void PrintTo(const Statement& statement, std::ostream* out) {
    *out << statement.file << ":" << statement.line << ": " << statement.text;
}

std::string case_name(const Statement& statement) {
    if (statement.line == 0) return "unreadable_file";
    std::string name;
    if (!statement.error.empty()) {
        name = "malformed";
    } else {
        for (char c : statement.kind) name += c == '-' ? '_' : c;
        std::string first;
        // A statement without an error must have at least one field here, as front() needs one.
        // Cutting to 24 characters keeps long lists from making unwieldy names.
        for (char c : statement.fields.front().substr(0, 24))
            first += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        name += "_" + first;
    }
    return name + "_line" + std::to_string(statement.line);
}

}  // namespace remap_test
