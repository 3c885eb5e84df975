// Ledger entries of fish and clutches, the preferences record, and the import checks against them.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "model/disk/layout_io.h"
#include "model/disk/tank_records.h"
#include "toolbox/types.h"

namespace disk {

constexpr toolbox::Res_Type kFishLedgerType = toolbox::Four_CC("FLDB");
constexpr i16 kFishLedgerId = 201;
constexpr toolbox::Res_Type kEggLedgerType = toolbox::Four_CC("ELDB");
constexpr i16 kEggLedgerId = 203;
constexpr toolbox::Res_Type kLedgerPathType =
    toolbox::Four_CC("HTAP");  // a File_Record naming the ledger file
constexpr i16 kLedgerPathId = 199;
constexpr toolbox::Res_Type kPreferencesType = toolbox::Four_CC("LMOp");
constexpr i16 kPreferencesId = 200;

using PlaceField = PStringField<262>;

// The identity of an individual: the first 40 bytes of either kind of entry.
struct Ledger_Key {
    static constexpr std::size_t kSize = 40;
    i16 species = 0;  // id of the fish type's 'FsTI'
    Name34 name;
    u32 own_id = 0;
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.species);
        io.at(2, r.name);
        io.at(36, r.own_id);
    }
    // The same individual: species, own id and name (length and characters) agree.
    friend bool operator==(const Ledger_Key&, const Ledger_Key&) = default;
};

struct Fish_Ledger_Entry {
    static constexpr std::size_t kSize = 422;
    Ledger_Key key;
    Name34 header_name;  // the name in its 'FshH'; empty when it has none
    u8 sex = 'M';
    u8 zero_75 = 0;
    Name34 mother_name;
    u32 mother_id = 0;
    Name34 father_name;
    u32 father_id = 0;
    i16 health = 0;
    u32 age = 0;       // minutes
    i16 exported = 0;  // 1 while it lives in an item file
    PlaceField place;  // file name of its tank or item file
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.key);
        io.at(40, r.header_name);
        io.at(74, r.sex);
        io.at(75, r.zero_75);
        io.at(76, r.mother_name);
        io.at(110, r.mother_id);
        io.at(114, r.father_name);
        io.at(148, r.father_id);
        io.at(152, r.health);
        io.at(154, r.age);
        io.at(158, r.exported);
        io.at(160, r.place);
    }
    friend bool operator==(const Fish_Ledger_Entry&, const Fish_Ledger_Entry&) = default;
};

struct Egg_Ledger_Entry {
    static constexpr std::size_t kSize = 420;
    Ledger_Key key;
    Name34 header_name;  // the name in its 'EggH'
    Name34 mother_name;
    u32 mother_id = 0;
    Name34 father_name;
    u32 father_id = 0;
    i16 count = 0;
    u32 age = 0;
    i16 exported = 0;
    PlaceField place;  // full path of its tank or item file
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.key);
        io.at(40, r.header_name);
        io.at(74, r.mother_name);
        io.at(108, r.mother_id);
        io.at(112, r.father_name);
        io.at(146, r.father_id);
        io.at(150, r.count);
        io.at(152, r.age);
        io.at(156, r.exported);
        io.at(158, r.place);
    }
    friend bool operator==(const Egg_Ledger_Entry&, const Egg_Ledger_Entry&) = default;
};

// 'LMOp' 200: display preferences, written at shut-down.
struct Preferences_Record {
    static constexpr std::size_t kSize = 18;
    Bool_Word full_screen;
    Bool_Word normal_window;
    Bool_Word names_shown;
    Bool_Word sounds_enabled;
    Bool_Word fifth;  // always 0
    Rect16Disk rect;  // always empty
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.full_screen);
        io.at(2, r.normal_window);
        io.at(4, r.names_shown);
        io.at(6, r.sounds_enabled);
        io.at(8, r.fifth);
        io.at(10, r.rect);
    }
    friend bool operator==(const Preferences_Record&, const Preferences_Record&) = default;
};

// A ledger: an i16 count, then the entries back to back. Nothing when the count is negative or
// more entries than the data holds, or an entry is corrupt.
std::optional<std::vector<Fish_Ledger_Entry>> unpack_fish_ledger(std::span<const u8> bytes);
std::optional<std::vector<Egg_Ledger_Entry>> unpack_egg_ledger(std::span<const u8> bytes);
// Nothing when there are more entries than the count word holds.
std::optional<std::vector<u8>> pack_fish_ledger(const std::vector<Fish_Ledger_Entry>& entries);
std::optional<std::vector<u8>> pack_egg_ledger(const std::vector<Egg_Ledger_Entry>& entries);

// The first entry with that key; nothing when there is none.
const Fish_Ledger_Entry* find_ledger_entry(const std::vector<Fish_Ledger_Entry>& ledger,
                                           const Ledger_Key& key);
const Egg_Ledger_Entry* find_ledger_entry(const std::vector<Egg_Ledger_Entry>& ledger,
                                          const Ledger_Key& key);

struct LedgerCheck {
    bool found = false;
    i16 status = 0;
};

// Import's check of a fish against the ledger: 87 when its entry holds another health or age,
// 86 when the entry is unchanged but says it lives in a tank, else 0.
LedgerCheck check_fish_in_ledger(const std::vector<Fish_Ledger_Entry>& ledger,
                                 const Ledger_Key& key, i16 health, u32 age);
// The same for a clutch with its count and age: 91 or 90.
LedgerCheck check_egg_in_ledger(const std::vector<Egg_Ledger_Entry>& ledger, const Ledger_Key& key,
                                i16 count, u32 age);

}  // namespace disk
