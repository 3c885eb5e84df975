// Species, plant-type, plant, accessory, food, medicine and sickness records.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "model/basic_types.h"
#include "model/disk/item_records.h"
#include "model/owned_refs.h"

namespace model {

constexpr int kPictureListSize = 32;

// Up to 32 pictures loaded from consecutive resource ids, each with its centre point.
struct Picture_List {
    struct Entry {
        OffscreenRef picture;
        toolbox::Point16 centre;
    };
    std::array<Entry, kPictureListSize> entries{};
    i16 count = 0;
};

// The oxygen .. vitamin block: water values, the species' water effects, the medicines' effects.
using ElevenDoubles = std::array<double, 11>;

// One row of a species' tolerance table.
struct LiveRateRow {
    double ideal_max = 0;
    double ideal_min = 0;
    double live_max = 0;
    double live_min = 0;
    i16 rateOfChange = 0;  // the largest sudden change borne without damage
    bool operator==(const LiveRateRow&) const = default;
};

// Rows liveTemp, livePh, liveGh, liveCarbonDioxide, liveNitricAcid, liveAmmonia, liveChlorine,
// liveMineral.
using LiveRateTable = std::array<LiveRateRow, 8>;

struct BreedInfo {
    i16 breedAge = 0;      // days
    i16 babyType = 0;      // 1 egg layer, 2 carried inside the mother
    i16 eggType = 0;       // 2 placed on a spawning plant or accessory
    i16 birthrate = 0;     // pregnancies per year
    i16 livingChance = 0;  // percent
    u32 eggOutTime = 0;    // egg age in minutes at hatching
};

struct PreferredFoods {
    u16 count = 0;
    std::array<u16, 32> codes{};
};

struct Susceptibilities {
    u16 count = 0;
    std::array<u16, 8> sickness_ids{};
};

// A species' growth: the stored block as it is ('FsTI' offset 46).
using GrowInfo = disk::GrowBlockDisk;

struct SpeedInfo {
    i16 angle = 0;  // degrees
    double speed_factor_max = 0;
    double speed_factor_min = 0;
};

// Swim-area weights of a life stage: top, middle, bottom.
using SwimArea = std::array<i16, 3>;

// The species' pictures: its single-egg picture and the frame sets of its young and its adults
// (the adult group also holds the extra sets of the special species), with the swim values of
// both life stages.
struct SpriteBlock {
    OffscreenRef leading_picture;
    SpriteGroupRef baby;
    SpriteGroupRef adult;
    SwimArea baby_swim_area{};
    SwimArea adult_swim_area{};
    i16 babySwimPerc = 0;
    i16 adultSwimPerc = 0;
};

struct ClutchPictureSize {
    i16 width = 0;
    i16 height = 0;
};

// A rectangle of the tank that a species' fish (its zone) or a brood keeps to, sized by its
// members; `rect` follows the other fields (Update_Group_Area_Rect).
struct Group_Area {
    i16 spacing = 0;  // percent; the size factor is 100 - spacing
    i16 members = 0;
    toolbox::Point16 centre;
    i16 size_mode = 0;  // -2..2
    i16 shape = 0;      // 0 plain, 1 wide, 2 wider
    i16 width_percent = 100;
    i16 height_percent = 100;
    i16 band_upper = 25;
    i16 band_lower = 90;
    i16 band_scale = 100;
    i16 base_width = 0;
    i16 base_height = 0;
    toolbox::Rect16 rect;
};

struct Species_Record {
    u16 id = 0;  // species code, also the id of its 'FsTI'
    Name255 name{};
    BreedInfo breed;
    PreferredFoods preferred_foods;
    LiveRateTable LIVE_RATE{};
    i16 unhealthyValRes = 0;
    SpriteBlock sprites;
    GrowInfo grow;
    SpeedInfo speed;
    Susceptibilities susceptibilities;
    u16 move_percent = 0;
    ClutchPictureSize floor_clutch;
    ClutchPictureSize spawning_clutch;
    i16 min_clutch = 0;
    i16 max_clutch = 0;
    ElevenDoubles live_water_effect{};
    ElevenDoubles dead_water_effect{};
    u8 zone_flag = 0;
    std::optional<Group_Area> zone;  // its swimming zone, from 'FsT3' or the built-in defaults
    i16 egg_stages = 0;
    std::vector<i16> egg_stage_days;  // whole days; empty when there is none
};

struct Plant_Type_Record {
    Name255 name{};
    i16 oxygen_factor = 0;
    i16 carbon_dioxide_factor = 0;
    i16 nitric_acid_factor = 0;
    u8 animated = 0;
    Picture_List pictures;  // its size variants
    u8 spawning_place = 0;
    std::shared_ptr<Picture_List> animation_pictures;  // frames of an animated type
};

struct Plant_Record {
    u16 id = 0;
    i16 type = kNoIndex;
    toolbox::Rect16 picture_rect;
    i16 horizontal = 0;  // left edge of its picture
    i16 vertical = 0;    // top edge
    i16 depth = 0;       // 0..400
    i16 picture = 0;     // entry of its type's picture list
};

struct Accessory_Record {
    i16 id = 0;  // 0 marks an empty slot
    i16 horizontal = 0;
    i16 vertical = 0;
    i16 depth = 0;
    u8 animated = 0;
    u8 has_process = 0;
    Picture_List pictures;
    u16 word = 0;  // carried with the record resource, not read otherwise
    u8 spawning_place = 0;
    i16 special_kind = 0;  // 0 none, 1 contact, 2 healing, 3 changing object
};

struct Food_Record {
    i16 id = 0;  // 0 marks an empty slot
    i16 type_code = 0;
    i16 stock = 0;
    i16 portion = 0;
    // Percent of protein, calcium, magnesium, carbohydrate, fat, vitamin released by decay.
    std::array<i16, 6> composition{};
    i16 piece_size = 0;
    Picture_List pictures;
    i16 amount_lying = 0;
    i16 sink_value = 0;
    u8 changed = 0;
};

struct Drug_Record {
    i16 id = 0;    // 0 marks an empty slot
    i16 kind = 0;  // 1 cure, 2 water medicine
    i16 stock = 0;
    u16 cure_mask = 0;  // bit n: cures the sickness in slot n
    ElevenDoubles effects{};
    i16 potency = 0;
    toolbox::Rgb48 colour;
    i16 dose = 0;  // dissolved dose still to be released
    u8 changed = 0;
};

struct Sickness_Slot {
    u16 id = 0;
    u8 byte = 0;
    i16 rate = 0;
    i16 percent = 0;
    i16 spread_chance = 0;  // out of 500
};

// Initialisers: each writes the initial values of its record.
void Init_Picture_List(Picture_List& list);
void Init_Live_Rate_Row(LiveRateRow& row);
void Init_Sprite_Tables(SpriteBlock& block);
void Clear_Eleven_Doubles(ElevenDoubles& values);
void Init_Species_Record(Species_Record& species);
void Init_Plant_Type_Record(Plant_Type_Record& type);
void Init_Plant_Record(Plant_Record& plant);
Accessory_Record Init_Accessory_Record();
void Init_Food_Record(Food_Record& food);
void Init_Drug_Record(Drug_Record& drug);
void Init_Sickness_Slot(Sickness_Slot& slot);

}  // namespace model
