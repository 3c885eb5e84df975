// Reading and editing "[section] key=value" files line by line.
#include "platform/ini.h"

#include <vector>

#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/flock_guard.h"

namespace plat {
namespace {

// Returns a view into the same bytes, which lets callers keep working with the file's buffer
// without copying.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Folds A to Z only, whatever the C locale is, and leaves bytes from 0x80 up alone.
char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// Case-insensitive for ASCII letters; a CP932 double-byte character must match exactly.
bool names_equal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The second byte of a CP932 pair can have the value of an ASCII letter, so a pair is
        // compared exactly and stepped over whole: after the same lead byte, 0x41 and 0x61 differ.
        // A lead byte that ends the name has no partner and is compared as a single byte.
        if (is_cp932_lead_byte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
            ++i;
        } else if (ascii_lower(a[i]) != ascii_lower(b[i])) {
            return false;
        }
    }
    return true;
}

// One line of the file without its line break.
struct Line {
    // Points into the buffer given to split_lines, which must outlive the line.
    std::string_view text;
    size_t begin;  // offset of the line in the file
    size_t end;    // offset just past its line break
};

// Each line's end is the next line's begin, so the offsets cover the file without gaps and can be
// used to cut and rejoin it. "a\r\nb" gives "a" at 0 to 3 and "b" at 3 to 4. A last line without a
// break ends at the file's size, and an empty file has no lines.
std::vector<Line> split_lines(std::string_view file) {
    std::vector<Line> lines;
    size_t pos = 0;
    while (pos < file.size()) {
        const size_t newline = file.find('\n', pos);
        const size_t end = newline == std::string_view::npos ? file.size() : newline + 1;
        std::string_view text =
            file.substr(pos, (newline == std::string_view::npos ? end : newline) - pos);
        if (text.ends_with('\r')) text.remove_suffix(1);
        lines.push_back({text, pos, end});
        pos = end;
    }
    return lines;
}

// The section name of a "[name]" line (unclosed brackets run to the end of the line).
std::optional<std::string_view> section_of(std::string_view line) {
    line = trim(line);
    if (line.empty() || line[0] != '[') return std::nullopt;
    line.remove_prefix(1);
    const size_t close = line.find(']');
    return trim(line.substr(0, close));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

// Only the first '=' separates, so "a=b=c" has the key "a" and the value "b=c". A line without one
// is no entry.
std::optional<KeyLine> key_line_of(std::string_view line) {
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return KeyLine{trim(line.substr(0, equals)), trim(line.substr(equals + 1))};
}

std::string_view unquote(std::string_view value) {
    // The size check keeps a lone quote character from being taken as both the opening and the
    // closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

bool has_line_break(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

std::optional<std::string> read_ini_value(const std::filesystem::path& file,
                                          std::string_view section, std::string_view key) {
    const auto read = read_whole_file(file);
    if (read.status != FileRead::Status::Ok) return std::nullopt;
    bool in_section = false;
    for (const auto& line : split_lines(read.bytes)) {
        if (const auto name = section_of(line.text)) {
            in_section = names_equal(*name, trim(section));
            continue;
        }
        if (!in_section) continue;
        const auto entry = key_line_of(line.text);
        if (entry && names_equal(entry->key, trim(key))) return std::string(unquote(entry->value));
    }
    return std::nullopt;
}

bool write_ini_value(const std::filesystem::path& file, std::string_view section,
                     std::string_view key, std::string_view value) {
    section = trim(section);
    key = trim(key);
    // Refuses text that would not read back as the same entry: a ']' would end the section name
    // early, an '=' would split the key, and a key starting with '[' would make its line a section
    // header.
    if (section.empty() || key.empty() || has_line_break(section) || has_line_break(key) ||
        has_line_break(value) || section.find(']') != std::string_view::npos ||
        key.find('=') != std::string_view::npos || key.front() == '[') {
        return false;
    }
    FlockGuard guard;
    auto lock_file = file;
    lock_file += ".lock";
    // The lock is taken before the file is read and held until it has been rewritten. Otherwise a
    // value stored by another writer in between would be overwritten with the old contents.
    if (guard.lock(lock_file, /*wait=*/true) != FlockGuard::Result::Locked) return false;
    auto read = read_whole_file(file);
    // Stopping here keeps a file that exists but could not be read from being replaced by one with
    // only the new entry.
    if (read.status == FileRead::Status::Failed) return false;
    const std::string& old = read.bytes;
    const auto lines = split_lines(old);
    // New lines follow the file's own line breaks.
    const size_t first_break = old.find('\n');
    // The first line break decides for the whole file; a file without any gets "\n".
    const std::string_view line_break =
        first_break != std::string::npos && first_break > 0 && old[first_break - 1] == '\r' ? "\r\n"
                                                                                            : "\n";
    const std::string entry = std::string(key) + "=" + std::string(value);

    // Where the new text goes: over the key's line, after the section's last entry, or at the end.
    std::optional<size_t> replace_begin, replace_end, insert_at;
    bool in_section = false;
    for (const auto& line : lines) {
        if (const auto name = section_of(line.text)) {
            if (in_section) break;  // the first matching section is the one that is read
            in_section = names_equal(*name, section);
            // Right after the header is the place for a section that has no entries yet.
            if (in_section) insert_at = line.end;
            continue;
        }
        if (!in_section) continue;
        const auto found = key_line_of(line.text);
        if (found && names_equal(found->key, key)) {
            // The line keeps its key as spelled there; only the value changes.
            replace_begin = line.begin + line.text.find('=') + 1;
            // The text excludes the line break, so that stays as it was. Everything after the '='
            // is replaced, spaces included: "key = old" becomes "key =new".
            replace_end = line.begin + line.text.size();
            break;
        }
        // Blank lines do not move the insertion point, so a new entry joins the section's other
        // lines and the gap before the next header remains.
        if (!trim(line.text).empty()) insert_at = line.end;
    }

    std::string out;
    if (replace_begin) {
        out = old.substr(0, *replace_begin) + std::string(value) + old.substr(*replace_end);
    } else if (insert_at) {
        out = old.substr(0, *insert_at);
        // The section may end in the file's last line with no break after it; without this the
        // entry would be glued to that line.
        if (!out.empty() && out.back() != '\n') out += line_break;
        out += entry;
        out += line_break;
        out += old.substr(*insert_at);
    } else {
        out = old;
        if (!out.empty() && out.back() != '\n') out += line_break;
        // A blank line sets the new section apart, while an empty file starts directly with the
        // header.
        if (!out.empty()) out += line_break;
        out += "[" + std::string(section) + "]";
        out += line_break;
        out += entry;
        out += line_break;
    }
    return write_file_atomically(file, out);
}

}  // namespace plat
