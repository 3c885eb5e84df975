// Settings keys over the hive files: lock-free reads, locked read-modify-write with atomic replace.
#include "platform/settings.h"

#include <filesystem>
#include <functional>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/flock_guard.h"
#include "platform/settings_hive.h"
#include "platform/system_root.h"

namespace plat {
namespace {

using settings_detail::Hive;
using settings_detail::Key;

// Serves settings keys from two text files, one per hive, with nothing cached between calls. Reads
// go through load, which parses the whole file afresh and takes no lock. Changes go through
// modify, which takes the lock, loads the hive, lets a callback edit it in memory and writes the
// whole file back when the callback asks for it. A SettingsKey holds only a hive and a path, so
// its key is looked up again on each call.
std::optional<std::filesystem::path> hive_file(SettingsHive hive) {
    const auto folder = settings_folder();
    if (!folder) return std::nullopt;
    return *folder / (hive == SettingsHive::CurrentUser ? "current_user.txt" : "local_machine.txt");
}

// The hive as stored now: a missing file is an empty hive. No lock is needed: files are only
// ever replaced whole, by rename.
std::optional<Hive> load(SettingsHive which) {
    const auto file = hive_file(which);
    if (!file) return std::nullopt;
    auto read = read_whole_file(*file);
    // No file yet reads as an empty hive, which lets the first create succeed. Another read
    // failure, or text that does not parse, gives nothing, so modify stops before it replaces a
    // file it could not read.
    if (read.status == FileRead::Status::Missing) return Hive{};
    if (read.status != FileRead::Status::Ok) return std::nullopt;
    return settings_detail::parse_hive(read.bytes);
}

// The callback's verdict: None leaves the file alone and counts as success, Refuse leaves it alone
// and makes modify return false, Write stores the hive.
enum class Change { None, Write, Refuse };

// Runs `change` on the current hive under the hive's write lock and stores the result when it
// asks to. True when the change was stored or was not needed.
bool modify(SettingsHive which, const std::function<Change(Hive&)>& change) {
    const auto file = hive_file(which);
    if (!file) return false;
    std::error_code ec;
    std::filesystem::create_directories(file->parent_path(), ec);
    if (ec) return false;
    FlockGuard guard;
    // The lock sits on a file of its own, such as current_user.txt.lock, because a write replaces
    // the hive file: a lock on the replaced file would not hold off a writer that opens the new
    // one.
    auto lock_file = *file;
    lock_file += ".lock";
    if (guard.lock(lock_file, /*wait=*/true) != FlockGuard::Result::Locked) return false;
    // Loaded only once the lock is held; a hive read earlier could lack another writer's change,
    // and storing it would undo that change.
    auto hive = load(which);
    if (!hive) return false;
    switch (change(*hive)) {
        case Change::None:
            return true;
        case Change::Refuse:
            return false;
        case Change::Write:
            break;
    }
    return write_file_atomically(*file, settings_detail::format_hive(*hive));
}

}  // namespace

std::optional<SettingsKey> SettingsKey::open(SettingsHive hive, std::string_view path) {
    if (!settings_detail::valid_key_path(path)) return std::nullopt;
    const auto loaded = load(hive);
    if (!loaded || !loaded->key_exists(path)) return std::nullopt;
    return SettingsKey(hive, std::string(path));
}

std::optional<SettingsKey> SettingsKey::create(SettingsHive hive, std::string_view path) {
    if (!settings_detail::valid_key_path(path)) return std::nullopt;
    const bool stored = modify(hive, [&](Hive& h) {
        if (h.key_exists(path)) return Change::None;
        // Only the full path gets an entry: creating A\B in an empty hive stores one key, and A
        // then exists through it.
        h.keys.push_back(Key{std::string(path), {}});
        return Change::Write;
    });
    if (!stored) return std::nullopt;
    return SettingsKey(hive, std::string(path));
}

std::optional<SettingValue> SettingsKey::read(std::string_view name) const {
    auto loaded = load(hive_);
    if (!loaded) return std::nullopt;
    Key* key = loaded->find_key(path_);
    // Also the case of a parent that exists only through its children: it has no entry, hence no
    // values.
    if (key == nullptr) return std::nullopt;
    for (auto& value : key->values) {
        if (settings_detail::ascii_iequal(value.name, name)) return std::move(value.value);
    }
    return std::nullopt;
}

std::optional<std::string> SettingsKey::read_text(std::string_view name) const {
    auto value = read(name);
    if (!value || value->type != SettingType::Text) return std::nullopt;
    return std::move(value->text);
}

std::optional<uint32_t> SettingsKey::read_number(std::string_view name) const {
    const auto value = read(name);
    if (!value || value->type != SettingType::Number) return std::nullopt;
    return value->number;
}

bool SettingsKey::write(std::string_view name, const SettingValue& value) const {
    return modify(hive_, [&](Hive& h) {
        if (!h.key_exists(path_)) return Change::Refuse;
        Key* key = h.find_key(path_);
        // A parent key that exists only through its children gets its own entry now.
        if (key == nullptr) key = &h.keys.emplace_back(Key{path_, {}});
        for (auto& existing : key->values) {
            if (settings_detail::ascii_iequal(existing.name, name)) {
                // Type and content are replaced together, while the name keeps its stored
                // spelling.
                existing.value = value;
                return Change::Write;
            }
        }
        key->values.push_back({std::string(name), value});
        return Change::Write;
    });
}

bool SettingsKey::write_text(std::string_view name, std::string_view bytes) const {
    return write(name, SettingValue{SettingType::Text, std::string(bytes), 0});
}

bool SettingsKey::write_number(std::string_view name, uint32_t value) const {
    return write(name, SettingValue{SettingType::Number, {}, value});
}

bool SettingsKey::delete_value(std::string_view name) const {
    return modify(hive_, [&](Hive& h) {
        Key* key = h.find_key(path_);
        if (key == nullptr) return Change::Refuse;
        for (auto it = key->values.begin(); it != key->values.end(); ++it) {
            if (settings_detail::ascii_iequal(it->name, name)) {
                // The key's entry stays even when this was its last value, so the key still
                // exists.
                key->values.erase(it);
                return Change::Write;
            }
        }
        return Change::Refuse;
    });
}

}  // namespace plat
