// Settings in keys and typed values (in place of the Windows registry), stored under the system
// root.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/setting_value.h"

namespace plat {

// The two stores: the user's own settings and those of the whole installation.
// Each is one text file, current_user.txt or local_machine.txt in the settings folder
// (settings_folder(), platform/system_root.h):
//
//   # comment
//   [Software\VB and VBA Program Settings\Lumarind\Lumarind.exe]
//   Path=text:C:\Lumarind;D:\Lumarind
//   Version=number:1700
//
// A line "[key path]" starts a key; "name=text:bytes" and "name=number:decimal" are its values.
// In key paths, names and text, the bytes below 0x20, 0x7F, '%' and bytes that are not part of
// valid UTF-8 are written as %XX (in paths and names also '[', ']', '=' and '#'), so any bytes,
// CP932 text included, come back exactly as written. Writers lock <hive file>.lock and replace
// the file atomically; readers never see a half-written file. A file that does not parse is left
// alone: every operation on that hive then fails until it is mended.
enum class SettingsHive { CurrentUser, LocalMachine };

// A key of a hive, named by a path of names separated by '\' (no empty names). Key paths and
// value names are UTF-8 and compared ignoring the case of ASCII letters; the spelling given
// when a key or value is created is kept. Opening a key never creates it; a key exists when
// it was created or when a key below it was. Every call reads or rewrites the file, so two
// objects for the same key (in any processes) see each other's writes.
class SettingsKey {
  public:
    // The key when it exists; nothing when it, the hive or the system root does not, or when
    // the path is not valid.
    static std::optional<SettingsKey> open(SettingsHive hive, std::string_view path);

    // The key, created with its parents when missing; nothing when the path is not valid or
    // the hive cannot be written.
    static std::optional<SettingsKey> create(SettingsHive hive, std::string_view path);

    // The value `name` of either type; nothing when the key or value is missing or the hive
    // cannot be read.
    std::optional<SettingValue> read(std::string_view name) const;
    // The value `name` when it is text / a number; nothing when missing or of the other type.
    std::optional<std::string> read_text(std::string_view name) const;
    std::optional<uint32_t> read_number(std::string_view name) const;

    // Sets the value `name`, replacing one of either type. False when the key no longer
    // exists (it is not created again) or the hive cannot be written.
    bool write_text(std::string_view name, std::string_view bytes) const;
    bool write_number(std::string_view name, uint32_t value) const;

    // Removes the value `name`; false when it did not exist or the hive cannot be written.
    bool delete_value(std::string_view name) const;

    SettingsHive hive() const { return hive_; }
    const std::string& path() const { return path_; }

  private:
    SettingsKey(SettingsHive hive, std::string path) : hive_(hive), path_(std::move(path)) {}
    bool write(std::string_view name, const SettingValue& value) const;

    SettingsHive hive_;
    std::string path_;
};

}  // namespace plat
