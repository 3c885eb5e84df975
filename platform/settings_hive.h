// The in-memory form of one settings hive file, with its parser and writer (used by settings.cpp).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/setting_value.h"

namespace plat::settings_detail {

struct NamedValue {
    std::string name;
    SettingValue value;
};

struct Key {
    std::string path;
    std::vector<NamedValue> values;
};

struct Hive {
    std::vector<Key> keys;  // only keys created explicitly; parents exist through them

    Key* find_key(std::string_view path);
    // Whether `path` was created or is the parent of a created key.
    bool key_exists(std::string_view path) const;
};

// Equal ignoring the case of ASCII letters (safe for UTF-8: its multi-byte sequences hold no
// ASCII bytes).
bool ascii_iequal(std::string_view a, std::string_view b);

// Whether `path` is a usable key path: not empty, no empty name between '\', no name longer than
// 255 bytes.
bool valid_key_path(std::string_view path);

// The hive of a file's text; nothing when a line does not follow the format.
std::optional<Hive> parse_hive(std::string_view text);

// The file text of `hive`; parse_hive gives the same hive back.
std::string format_hive(const Hive& hive);

}  // namespace plat::settings_detail
