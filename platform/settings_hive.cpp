// Parser and writer of the settings hive text files (format described in settings.h).
#include "platform/settings_hive.h"

#include <charconv>

namespace plat::settings_detail {
namespace {

// Turns hive text into keys and values and back. parse_hive walks the text line by line,
// unescaping key paths itself and leaving value lines to parse_value_line; format_hive goes the
// other way through escape. Escaping keeps the characters that give lines their structure out of
// names and paths, which is why a line is cut up first and its parts unescaped afterwards. One
// malformed line rejects the whole text.
constexpr size_t kMaxKeyName = 255;

char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// Length of the valid UTF-8 sequence at the start of `s`, or 0 when it is not one.
size_t utf8_sequence_length(std::string_view s) {
    // Reads the first byte without a check, so `s` must not be empty; escape calls this only while
    // bytes remain.
    const auto b0 = static_cast<unsigned char>(s[0]);
    size_t length;
    uint32_t min;
    if (b0 < 0x80) return 1;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, min = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < length) return 0;
    // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
    uint32_t code = b0 & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80) return 0;
        code = (code << 6) | (b & 0x3F);
    }
    // Refuses a code that a shorter sequence could hold (C0 80 decodes to 0, below 0x80),
    // surrogates and codes past the Unicode range; escape then writes such bytes as %XX.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// %XX for control bytes, '%', bytes outside valid UTF-8 and the `special` characters.
std::string escape(std::string_view bytes, std::string_view special) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const auto c = static_cast<unsigned char>(bytes[0]);
        const size_t length = utf8_sequence_length(bytes);
        // A valid multi-byte character is copied whole. A byte that starts no valid sequence is
        // escaped alone below, and scanning resumes at the very next byte.
        if (length > 1) {
            out.append(bytes.substr(0, length));
            bytes.remove_prefix(length);
            continue;
        }
        if (length == 0 || c < 0x20 || c == 0x7F || c == '%' ||
            special.find(static_cast<char>(c)) != std::string_view::npos) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
        bytes.remove_prefix(1);
    }
    return out;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // A '%' needs two digits after it: "%41" gives 4 * 16 + 1 = 65, the letter A, while a
        // final "%4" fails the whole string.
        if (text.size() - i < 3) return std::nullopt;
        const int high = hex_digit(text[i + 1]);
        const int low = hex_digit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

constexpr std::string_view kNameSpecial = "[]=#";  // "#" would start a comment line

std::optional<uint32_t> parse_number(std::string_view text) {
    uint32_t value = 0;
    if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Overflow shows in `ec`, as for 4294967296, and trailing characters show in `end`, as for
    // "12x"; both are refused.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<NamedValue> parse_value_line(std::string_view line) {
    // The first '=' ends the name, since one inside a name is written %3D. In Path=text:a=b the
    // text is a=b.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    auto name = unescape(line.substr(0, equals));
    if (!name) return std::nullopt;
    const std::string_view rest = line.substr(equals + 1);
    NamedValue named{std::move(*name), {}};
    if (rest.starts_with("text:")) {
        auto text = unescape(rest.substr(5));
        if (!text) return std::nullopt;
        named.value.type = SettingType::Text;
        named.value.text = std::move(*text);
    } else if (rest.starts_with("number:")) {
        const auto number = parse_number(rest.substr(7));
        if (!number) return std::nullopt;
        named.value.type = SettingType::Number;
        named.value.number = *number;
    } else {
        return std::nullopt;
    }
    return named;
}

}  // namespace

bool ascii_iequal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    }
    return true;
}

bool valid_key_path(std::string_view path) {
    if (path.empty()) return false;
    size_t start = 0;
    for (;;) {
        const size_t end = path.find('\\', start);
        const size_t length = (end == std::string_view::npos ? path.size() : end) - start;
        // A leading, doubled or trailing '\' shows as length 0: for "A\" the second round has
        // start 2 and size 2. The limit applies to one name, not to the whole path.
        if (length == 0 || length > kMaxKeyName) return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

Key* Hive::find_key(std::string_view path) {
    for (auto& key : keys) {
        if (ascii_iequal(key.path, path)) return &key;
    }
    return nullptr;
}

bool Hive::key_exists(std::string_view path) const {
    for (const auto& key : keys) {
        if (key.path.size() < path.size()) continue;
        // The match must end the stored path or be followed by '\', so A exists through A\B but
        // not through AB.
        if (ascii_iequal(std::string_view(key.path).substr(0, path.size()), path) &&
            (key.path.size() == path.size() || key.path[path.size()] == '\\')) {
            return true;
        }
    }
    return false;
}

std::optional<Hive> parse_hive(std::string_view text) {
    Hive hive;
    Key* current = nullptr;
    while (!text.empty()) {
        const size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            if (!line.ends_with(']')) return std::nullopt;
            auto path = unescape(line.substr(1, line.size() - 2));
            if (!path || !valid_key_path(*path)) return std::nullopt;
            // A section that appears twice is merged into its first entry. The pointer stays valid
            // until the next section line, since `keys` grows only here.
            current = hive.find_key(*path);
            if (current == nullptr) current = &hive.keys.emplace_back(Key{std::move(*path), {}});
            continue;
        }
        auto named = parse_value_line(line);
        if (!named || current == nullptr) return std::nullopt;
        // A name written twice (by hand) keeps its last value, as a second write would.
        bool replaced = false;
        for (auto& existing : current->values) {
            if (ascii_iequal(existing.name, named->name)) {
                existing.value = std::move(named->value);
                replaced = true;
                break;
            }
        }
        if (!replaced) current->values.push_back(std::move(*named));
    }
    return hive;
}

std::string format_hive(const Hive& hive) {
    // parse_hive drops comment lines, so after a write this header is the only comment in the
    // file.
    std::string out = "# Lumarind settings. Bytes shown as %XX; edit only while no program runs.\n";
    for (const auto& key : hive.keys) {
        out += '\n';
        // Written even for a key without values, so that a key just created is found on the next
        // load.
        out += '[' + escape(key.path, kNameSpecial) + "]\n";
        for (const auto& [name, value] : key.values) {
            out += escape(name, kNameSpecial);
            if (value.type == SettingType::Text) {
                // Text runs to the end of its line, so '=' or '#' in it can stay as they are; a
                // line break is written as %0A.
                out += "=text:" + escape(value.text, "");
            } else {
                out += "=number:" + std::to_string(value.number);
            }
            out += '\n';
        }
    }
    return out;
}

}  // namespace plat::settings_detail
