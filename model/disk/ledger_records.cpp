// Whole ledgers and the import checks against them.
#include "model/disk/ledger_records.h"

#include <limits>

#include "model/disk/codes.h"

namespace disk {

namespace {

// Shared by both ledger kinds: the count is checked against the data before any memory is
// reserved, then each entry is decoded by unpack. One corrupt entry, such as a name length above
// 33, rejects the whole ledger. Bytes after the last counted entry are ignored.
template <class Entry>
std::optional<std::vector<Entry>> unpack_ledger(std::span<const u8> bytes) {
    if (bytes.size() < 2) return std::nullopt;
    const i16 count = ::bytes::load_i16_le(bytes.data());
    // The division rounds down, so a cut-off entry does not count: 846 bytes of fish data allow
    // (846 - 2) / 422 = 2 entries, 845 bytes only 1. The sign is tested first because a negative
    // count would become a huge size_t.
    if (count < 0 || static_cast<std::size_t>(count) > (bytes.size() - 2) / Entry::kSize) {
        return std::nullopt;
    }
    std::vector<Entry> entries;
    entries.reserve(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        auto entry = unpack<Entry>(bytes.subspan(2 + i * Entry::kSize, Entry::kSize));
        if (!entry) return std::nullopt;
        entries.push_back(*entry);
    }
    return entries;
}

template <class Entry>
std::optional<std::vector<u8>> pack_ledger(const std::vector<Entry>& entries) {
    // The count word is signed, so 32767 entries is the limit; 32768 would be stored as a negative
    // count, which unpack_ledger refuses.
    if (entries.size() > static_cast<std::size_t>(std::numeric_limits<i16>::max())) {
        return std::nullopt;
    }
    // An empty ledger still gives a two-byte block with count 0.
    std::vector<u8> out(2 + entries.size() * Entry::kSize, 0);
    ::bytes::store_i16_le(out.data(), static_cast<i16>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        pack_into(entries[i], std::span<u8>(out).subspan(2 + i * Entry::kSize, Entry::kSize));
    }
    return out;
}

// Linear search from the front. The pointer refers into `ledger`, so it lasts only until that
// vector reallocates or is destroyed.
template <class Entry>
const Entry* find_entry(const std::vector<Entry>& ledger, const Ledger_Key& key) {
    for (const Entry& entry : ledger) {
        if (entry.key == key) return &entry;
    }
    return nullptr;
}

// The order matters: differing values are reported even when the entry is also marked as in a
// tank. Status 0 alone is ambiguous, and `found` tells an unknown individual from an accepted one.
template <class Entry>
LedgerCheck check_entry(const Entry* entry, bool values_equal, i16 changed, i16 in_tank) {
    if (!entry) return {};
    if (!values_equal) return {true, changed};
    if (entry->exported == 0) return {true, in_tank};
    return {true, 0};
}

}  // namespace

std::optional<std::vector<Fish_Ledger_Entry>> unpack_fish_ledger(std::span<const u8> bytes) {
    return unpack_ledger<Fish_Ledger_Entry>(bytes);
}
std::optional<std::vector<Egg_Ledger_Entry>> unpack_egg_ledger(std::span<const u8> bytes) {
    return unpack_ledger<Egg_Ledger_Entry>(bytes);
}
std::optional<std::vector<u8>> pack_fish_ledger(const std::vector<Fish_Ledger_Entry>& entries) {
    return pack_ledger(entries);
}
std::optional<std::vector<u8>> pack_egg_ledger(const std::vector<Egg_Ledger_Entry>& entries) {
    return pack_ledger(entries);
}

const Fish_Ledger_Entry* find_ledger_entry(const std::vector<Fish_Ledger_Entry>& ledger,
                                           const Ledger_Key& key) {
    return find_entry(ledger, key);
}
const Egg_Ledger_Entry* find_ledger_entry(const std::vector<Egg_Ledger_Entry>& ledger,
                                          const Ledger_Key& key) {
    return find_entry(ledger, key);
}

LedgerCheck check_fish_in_ledger(const std::vector<Fish_Ledger_Entry>& ledger,
                                 const Ledger_Key& key, i16 health, u32 age) {
    const Fish_Ledger_Entry* entry = find_entry(ledger, key);
    // The null test must come first, as it guards both reads through `entry`.
    const bool equal = entry && entry->health == health && entry->age == age;
    return check_entry(entry, equal, kCodeFishChanged, kCodeFishAlreadyInTank);
}

LedgerCheck check_egg_in_ledger(const std::vector<Egg_Ledger_Entry>& ledger, const Ledger_Key& key,
                                i16 count, u32 age) {
    const Egg_Ledger_Entry* entry = find_entry(ledger, key);
    const bool equal = entry && entry->count == count && entry->age == age;
    return check_entry(entry, equal, kCodeEggsChanged, kCodeEggsAlreadyInTank);
}

}  // namespace disk
