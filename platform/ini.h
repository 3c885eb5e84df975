// Old-style settings files: "[section]" headers followed by "key=value" lines.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// The value of `key` in `section` of the settings file at `file`; nothing when the file, the
// section or the key is missing or the file cannot be read (callers supply their default).
// Section and key names are compared ignoring the case of ASCII letters (CP932 aware: the
// second byte of a double-byte character is never folded). Spaces and tabs around names and
// values are dropped, and one pair of matching quotes ('"' or '\'') around a value is removed.
// The first matching line wins. Values are the file's bytes, unconverted.
std::optional<std::string> read_ini_value(const std::filesystem::path& file,
                                          std::string_view section, std::string_view key);

// Sets `key` in `section` to `value`, adding the section and the key when missing and keeping
// every other line as it was; the file is created when missing (its folder must exist). The
// file is rewritten atomically under the lock file <file>.lock, so concurrent writers never
// lose each other's values. False when a name or the value cannot be written as one line
// (line breaks, ']' in a section, '=' in a key, empty names) or on a file error.
bool write_ini_value(const std::filesystem::path& file, std::string_view section,
                     std::string_view key, std::string_view value);

}  // namespace plat
