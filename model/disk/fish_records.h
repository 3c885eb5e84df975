// Fish and clutch records on disk ('FshI', 'EggI', 'FshH', 'EggH') and their links by object id.
#pragma once

#include <array>
#include <cstddef>
#include <functional>

#include "model/disk/layout_io.h"
#include "toolbox/types.h"

namespace disk {

// Fourteen words of health and body values; on disk `sickness_id` is the pathogen's 'SicI' id.
struct ConditionDisk {
    static constexpr std::size_t kSize = 28;
    i16 health = 0;
    i16 death_limit = 0;
    i16 sick_threshold = 0;
    i16 health_max = 0;
    i16 stomach_capacity = 0;
    i16 eaten = 0;
    i16 inertia = 0;
    i16 vigour = 0;
    i16 power = 0;
    i16 courage = 0;
    i16 sickness_id = -1;  // -1 for none
    i16 sick_level = 0;
    u32 sick_since = 0;  // Clock_Seconds, over words 12 and 13
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.health);
        io.at(2, r.death_limit);
        io.at(4, r.sick_threshold);
        io.at(6, r.health_max);
        io.at(8, r.stomach_capacity);
        io.at(10, r.eaten);
        io.at(12, r.inertia);
        io.at(14, r.vigour);
        io.at(16, r.power);
        io.at(18, r.courage);
        io.at(20, r.sickness_id);
        io.at(22, r.sick_level);
        io.at(24, r.sick_since);
    }
    friend bool operator==(const ConditionDisk&, const ConditionDisk&) = default;
};

// Traits handed on to a new clutch: health, death limit, sickness threshold, health maximum,
// power base, inertia, vigour, courage.
using InheritedBlock = std::array<i16, 8>;

// A parent entry: name and own id.
struct ParentDisk {
    static constexpr std::size_t kSize = 38;
    Name34 name;
    u32 own_id = 0;
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.name);
        io.at(34, r.own_id);
    }
    friend bool operator==(const ParentDisk&, const ParentDisk&) = default;
};

// 'FshI' (id = the fish's object id).
struct Fish_Info_Record {
    static constexpr toolbox::Res_Type kType = toolbox::Four_CC("FshI");
    static constexpr std::size_t kSize = 464;
    // A write-back packs from memory all but the species name and the two unused fields.
    static constexpr std::array<ByteRange, 3> kKeptOnWriteBack{{{0, 256}, {261, 1}, {366, 2}}};
    Name256 species_name;
    i16 size_v = 0;  // percent
    i16 size_h = 0;
    u8 sex = 'M';
    u8 unused_261 = 0;
    u32 birth_time = 0;
    u32 death_time = 0;  // 0 while alive
    u16 death_cause = 0;
    u32 age = 0;  // minutes
    ConditionDisk condition;
    InheritedBlock inherited{};
    Bool_Word pregnant;
    u32 conception_time = 0;
    i16 carried_egg_id = -1;  // object id of the carried clutch, -1 for none
    Name34 name;
    u32 own_id = 0;
    i16 unused_366 = 0;
    Bool_Word mating_state;
    i16 mate_id = -1;  // object id of the mate, -1 for none
    u32 mating_time = 0;
    u16 lowest_speed = 0;
    u16 highest_speed = 0;
    Milli_Value acceleration;
    Milli_Value deceleration;
    ParentDisk mother;
    ParentDisk father;
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.species_name);
        io.at(256, r.size_v);
        io.at(258, r.size_h);
        io.at(260, r.sex);
        io.at(261, r.unused_261);
        io.at(262, r.birth_time);
        io.at(266, r.death_time);
        io.at(270, r.death_cause);
        io.at(272, r.age);
        io.at(276, r.condition);
        io.at(304, r.inherited);
        io.at(320, r.pregnant);
        io.at(322, r.conception_time);
        io.at(326, r.carried_egg_id);
        io.at(328, r.name);
        io.at(362, r.own_id);
        io.at(366, r.unused_366);
        io.at(368, r.mating_state);
        io.at(370, r.mate_id);
        io.at(372, r.mating_time);
        io.at(376, r.lowest_speed);
        io.at(378, r.highest_speed);
        io.at(380, r.acceleration);
        io.at(384, r.deceleration);
        io.at(388, r.mother);
        io.at(426, r.father);
    }
    friend bool operator==(const Fish_Info_Record&, const Fish_Info_Record&) = default;
};

// 'EggI' (id = the clutch's object id).
struct Egg_Info_Record {
    static constexpr toolbox::Res_Type kType = toolbox::Four_CC("EggI");
    static constexpr std::size_t kSize = 418;
    static constexpr std::array<ByteRange, 1> kKeptOnWriteBack{{{0, 256}}};
    Name256 species_name;
    i16 count = 0;
    u32 laid_time = 0;  // 0 while carried
    u32 age = 0;        // minutes
    InheritedBlock father_block{};
    InheritedBlock mother_block{};
    Name34 name;
    u32 own_id = 0;
    i16 position_h = 0;
    i16 position_v = 0;
    i16 depth = 0;  // 0..400
    ParentDisk mother;
    ParentDisk father;
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.species_name);
        io.at(256, r.count);
        io.at(258, r.laid_time);
        io.at(262, r.age);
        io.at(266, r.father_block);
        io.at(282, r.mother_block);
        io.at(298, r.name);
        io.at(332, r.own_id);
        io.at(336, r.position_h);
        io.at(338, r.position_v);
        io.at(340, r.depth);
        io.at(342, r.mother);
        io.at(380, r.father);
    }
    friend bool operator==(const Egg_Info_Record&, const Egg_Info_Record&) = default;
};

// 'FsI3' (id = the fish's object id), 32 bytes: the fish's relations kept across loads. A new
// one holds -1 in the seven words at 0..12 and 0 after them; the fish's write-back rewrites only
// the fields below and keeps the other bytes.
struct Fish_Relation_Record {
    static constexpr toolbox::Res_Type kType = toolbox::Four_CC("FsI3");
    static constexpr std::size_t kSize = 32;
    i16 gather_count = -1;      // minutes the father has guarded his clutch, -1 when not
    i16 carried = -1;           // 1 a young fish carried in a mouth, else -1
    u32 brood_development = 0;  // at 28
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.gather_count);
        io.at(2, r.carried);
        io.at(28, r.brood_development);
    }
    friend bool operator==(const Fish_Relation_Record&, const Fish_Relation_Record&) = default;
};
// The bytes of a new 'FsI3'.
std::array<u8, Fish_Relation_Record::kSize> new_fish_relation_bytes();

// 'FshH' and 'EggH' (id = the object id): the texts of the family tree.
struct Fish_Header_Record {
    static constexpr toolbox::Res_Type kFishType = toolbox::Four_CC("FshH");
    static constexpr toolbox::Res_Type kEggType = toolbox::Four_CC("EggH");
    static constexpr std::size_t kSize = 1134;
    // Bytes 546..1133, the parents' part, pass unchanged from a clutch's header to its young.
    static constexpr ByteRange kParentsPart{546, 588};
    Name34 name;
    Name256 description;
    Name256 birthPlace;
    Name34 momName;
    Name256 momBirthPlace;
    u32 momBirthDate = 0;
    Name34 dadName;
    Name256 dadBirthPlace;
    u32 dadBirthDate = 0;
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.name);
        io.at(34, r.description);
        io.at(290, r.birthPlace);
        io.at(546, r.momName);
        io.at(580, r.momBirthPlace);
        io.at(836, r.momBirthDate);
        io.at(840, r.dadName);
        io.at(874, r.dadBirthPlace);
        io.at(1130, r.dadBirthDate);
    }
    friend bool operator==(const Fish_Header_Record&, const Fish_Header_Record&) = default;
};

// Copies the parents' part of `from` into `to` (a newborn's header from its clutch's).
void copy_parents_part(const Fish_Header_Record& from, Fish_Header_Record& to);

// Links of a fish as table indexes (-1 for none).
struct FishLinks {
    i16 carried_egg = -1;
    i16 mate = -1;
    i16 sickness = -1;  // sickness-table slot
    friend bool operator==(const FishLinks&, const FishLinks&) = default;
};

// The world's lookups from stored ids to table indexes; each answers -1 (or 65535) when no
// loaded item has the id.
struct IdToIndex {
    std::function<i16(i16 id)> egg;       // Find_Egg_By_Id
    std::function<i16(i16 id)> fish;      // Find_Fish_By_Id
    std::function<i16(i16 id)> sickness;  // Find_Sickness_Index
};

// The world's lookups from table indexes to stored ids.
struct IndexToId {
    std::function<i16(i16 index)> egg;      // Get_Egg_Id
    std::function<i16(i16 index)> fish;     // Get_Fish_Id
    std::function<i16(i16 slot)> sickness;  // Get_Sickness_Id
};

// The indexes of the clutch, mate and sickness a stored fish names. An id of -1 gives -1 without
// a lookup, and so does an id that no loaded item has.
FishLinks resolve_fish_links(const Fish_Info_Record& record, const IdToIndex& lookup);

// Stores the ids of the linked items into `record`; an index of -1 is stored as -1.
void store_fish_links(Fish_Info_Record& record, const FishLinks& links, const IndexToId& ids);

}  // namespace disk
