// Fish type, plant, plant type, accessory, food and medicine records on disk.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "model/disk/layout_io.h"
#include "model/disk/tank_records.h"
#include "toolbox/types.h"

namespace disk {

// One row of a tolerance table: the ideal and the bearable range, and the largest sudden change.
struct LiveRateDisk {
    static constexpr std::size_t kSize = 18;
    struct Range {
        static constexpr std::size_t kSize = 8;
        Milli_Value max;
        Milli_Value min;
        template <class Io, class Self>
        static void layout(Io& io, Self& r) {
            io.at(0, r.max);
            io.at(4, r.min);
        }
        friend bool operator==(const Range&, const Range&) = default;
    };
    Range ideal;
    Range live;
    u16 rateOfChange = 0;
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.ideal);
        io.at(8, r.live);
        io.at(16, r.rateOfChange);
    }
    friend bool operator==(const LiveRateDisk&, const LiveRateDisk&) = default;
};

// Rows of the tolerance table.
enum LiveRow : std::size_t {
    kLiveTemp,
    kLivePh,
    kLiveGh,
    kLiveCarbonDioxide,
    kLiveNitricAcid,
    kLiveAmmonia,
    kLiveChlorine,
    kLiveMineral,
    kLiveRowCount
};

struct GrowBlockDisk {
    static constexpr std::size_t kSize = 18;
    i16 babyShrinkV = 0;
    i16 babyShrinkH = 0;
    u32 babyStart = 0;
    u32 adultStart = 0;
    i16 growthSpeed = 0;
    u32 lifeSpan = 0;
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.babyShrinkV);
        io.at(2, r.babyShrinkH);
        io.at(4, r.babyStart);
        io.at(8, r.adultStart);
        io.at(12, r.growthSpeed);
        io.at(14, r.lifeSpan);
    }
    friend bool operator==(const GrowBlockDisk&, const GrowBlockDisk&) = default;
};

// 'FsTI' (id = the species id; the name of the resource is the species name). Only the first
// 210 bytes are read; a longer resource keeps the rest.
struct FishTypeDisk {
    static constexpr toolbox::Res_Type kType = toolbox::Four_CC("FsTI");
    static constexpr std::size_t kSize = 210;
    i16 breedAge = 0;
    i16 babyType = 0;
    i16 eggType = 0;
    i16 birthrate = 0;
    i16 livingChance = 0;
    u32 eggOutTime = 0;
    std::array<LiveRateDisk, kLiveRowCount> live_rates{};
    i16 unhealthyValRes = 0;
    std::array<u8, 4> unread_160{};
    i16 startId = 0;                      // the species id
    std::array<i16, 3> baby_swim_area{};  // top, middle, bottom weights
    std::array<i16, 3> adult_swim_area{};
    i16 babySwimPerc = 0;
    i16 adultSwimPerc = 0;
    GrowBlockDisk grow;
    i16 angle = 0;  // degrees
    Milli_Value speed_factor_max;
    Milli_Value speed_factor_min;
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.breedAge);
        io.at(2, r.babyType);
        io.at(4, r.eggType);
        io.at(6, r.birthrate);
        io.at(8, r.livingChance);
        io.at(10, r.eggOutTime);
        io.at(14, r.live_rates);
        io.at(158, r.unhealthyValRes);
        io.at(160, r.unread_160);
        io.at(164, r.startId);
        io.at(166, r.baby_swim_area);
        io.at(172, r.adult_swim_area);
        io.at(178, r.babySwimPerc);
        io.at(180, r.adultSwimPerc);
        io.at(182, r.grow);
        io.at(200, r.angle);
        io.at(202, r.speed_factor_max);
        io.at(206, r.speed_factor_min);
    }
    friend bool operator==(const FishTypeDisk&, const FishTypeDisk&) = default;
};

// 'PrF#' and 'SuS#' (id = the species id): an i16 count, then that many i16 values.
struct WordListDisk {
    static constexpr toolbox::Res_Type kPreferredFoodsType = toolbox::Four_CC("PrF#");
    static constexpr toolbox::Res_Type kSusceptibilitiesType = toolbox::Four_CC("SuS#");
    std::vector<i16> values;
    friend bool operator==(const WordListDisk&, const WordListDisk&) = default;
};

// The list in `bytes`; nothing when the count is negative or larger than the data holds.
std::optional<WordListDisk> unpack_word_list(std::span<const u8> bytes);
// Nothing when the list is too long for its count word.
std::optional<std::vector<u8>> pack_word_list(const WordListDisk& list);

// 'FsT2' (id = the species id): further species values.
struct FishTypeExtraDisk {
    static constexpr toolbox::Res_Type kType = toolbox::Four_CC("FsT2");
    static constexpr std::size_t kSize = 102;
    i16 move_percent = 0;
    i16 floor_egg_width = 0;  // a clutch's picture lying on the floor
    i16 floor_egg_height = 0;
    i16 spawn_egg_width = 0;  // a clutch's picture on a spawning place
    i16 spawn_egg_height = 0;
    i16 min_clutch = 0;
    i16 max_clutch = 0;
    AmountsDisk live_effect{};  // a living fish's effect on the water, per water amount
    AmountsDisk dead_effect{};
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.move_percent);
        io.at(2, r.floor_egg_width);
        io.at(4, r.floor_egg_height);
        io.at(6, r.spawn_egg_width);
        io.at(8, r.spawn_egg_height);
        io.at(10, r.min_clutch);
        io.at(12, r.max_clutch);
        io.at(14, r.live_effect);
        io.at(58, r.dead_effect);
    }
    friend bool operator==(const FishTypeExtraDisk&, const FishTypeExtraDisk&) = default;
};

// 'PlTI' (id = the plant type code; the resource name is the type's name).
struct PlantTypeDisk {
    static constexpr toolbox::Res_Type kType = toolbox::Four_CC("PlTI");
    static constexpr std::size_t kSize = 14;
    u16 oxygen_factor = 0;
    u16 carbon_dioxide_factor = 0;
    u16 nitric_acid_factor = 0;
    Bool_Word animated;
    u16 picture_count = 0;  // 'PLPC' pictures from the type code on
    u16 type_code = 0;
    Bool_Word spawning_place;
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.oxygen_factor);
        io.at(2, r.carbon_dioxide_factor);
        io.at(4, r.nitric_acid_factor);
        io.at(6, r.animated);
        io.at(8, r.picture_count);
        io.at(10, r.type_code);
        io.at(12, r.spawning_place);
    }
    static bool valid(const PlantTypeDisk& r) { return r.picture_count <= kPictureListCapacity; }
    friend bool operator==(const PlantTypeDisk&, const PlantTypeDisk&) = default;
};

// 'PTSN' (id = the plant type code): the class its pictures are built with.
struct PlantClassDisk {
    static constexpr toolbox::Res_Type kType = toolbox::Four_CC("PTSN");
    static constexpr std::size_t kSize = 2;
    u16 picture_class = 0;
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.picture_class);
    }
    friend bool operator==(const PlantClassDisk&, const PlantClassDisk&) = default;
};

// 'PlPO' (id = the plant's object id): the entry of its type's picture list it shows.
struct PlantOriginDisk {
    static constexpr toolbox::Res_Type kType = toolbox::Four_CC("PlPO");
    static constexpr std::size_t kSize = 2;
    u16 picture_entry = 0;
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.picture_entry);
    }
    static bool valid(const PlantOriginDisk& r) { return r.picture_entry < kPictureListCapacity; }
    friend bool operator==(const PlantOriginDisk&, const PlantOriginDisk&) = default;
};

// Whether a plant's picture entry names one of the `count` pictures its type has loaded.
inline bool plant_picture_entry_ok(u16 picture_entry, i16 count) {
    return count > 0 && picture_entry < static_cast<u16>(count);
}

// 'PlPI' (id = the plant's object id). A write-back leaves the type name.
struct PlantDisk {
    static constexpr toolbox::Res_Type kType = toolbox::Four_CC("PlPI");
    static constexpr std::size_t kSize = 270;
    static constexpr std::array<ByteRange, 1> kKeptOnWriteBack{{{0, 256}}};
    Name256 type_name;
    Rect16Disk picture_rect;
    i16 position_h = 0;  // left edge in the tank
    i16 position_v = 0;  // top edge
    i16 depth = 0;       // 0..400
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.type_name);
        io.at(256, r.picture_rect);
        io.at(264, r.position_h);
        io.at(266, r.position_v);
        io.at(268, r.depth);
    }
    friend bool operator==(const PlantDisk&, const PlantDisk&) = default;
};

// 'AccI' (id = the accessory's object id); also the layout of the floating-object template
// 'FO_I'. A write-back leaves the picture count.
struct AccessoryDisk {
    static constexpr toolbox::Res_Type kType = toolbox::Four_CC("AccI");
    static constexpr std::size_t kSize = 16;
    static constexpr std::array<ByteRange, 1> kKeptOnWriteBack{{{10, 2}}};
    i16 position_h = 0;
    i16 position_v = 0;
    u16 depth = 0;
    Bool_Word animated;
    Bool_Word has_process;
    u16 picture_count = 0;  // 'ACPC' pictures from the accessory's id on
    u16 word = 0;
    Bool_Word spawning_place;
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.position_h);
        io.at(2, r.position_v);
        io.at(4, r.depth);
        io.at(6, r.animated);
        io.at(8, r.has_process);
        io.at(10, r.picture_count);
        io.at(12, r.word);
        io.at(14, r.spawning_place);
    }
    static bool valid(const AccessoryDisk& r) { return r.picture_count <= kPictureListCapacity; }
    friend bool operator==(const AccessoryDisk&, const AccessoryDisk&) = default;
};

// Order of a food's composition.
enum Nutrient : std::size_t {
    kFoodProtein,
    kFoodCalcium,
    kFoodMagnesium,
    kFoodCarbohydrate,
    kFoodFat,
    kFoodVitamin,
    kNutrientCount
};

// 'Fd_I' (id = the food id). A write-back leaves bytes 20..23 (the picture count among them).
struct FoodDisk {
    static constexpr toolbox::Res_Type kType = toolbox::Four_CC("Fd_I");
    static constexpr std::size_t kSize = 26;
    static constexpr std::array<ByteRange, 1> kKeptOnWriteBack{{{20, 4}}};
    i16 type_code = 0;
    i16 stock = 0;
    i16 portion = 0;
    std::array<i16, kNutrientCount> composition{};  // percent
    i16 piece_size = 0;
    std::array<u8, 2> unread{};
    u16 picture_count = 0;  // 'FDPC' pictures from the food id on
    i16 amount_lying = 0;
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.type_code);
        io.at(2, r.stock);
        io.at(4, r.portion);
        io.at(6, r.composition);
        io.at(18, r.piece_size);
        io.at(20, r.unread);
        io.at(22, r.picture_count);
        io.at(24, r.amount_lying);
    }
    static bool valid(const FoodDisk& r) { return r.picture_count <= kPictureListCapacity; }
    friend bool operator==(const FoodDisk&, const FoodDisk&) = default;
};

// 'Fd_2' (id = the food id): how its pieces sink.
struct FoodSinkDisk {
    static constexpr toolbox::Res_Type kType = toolbox::Four_CC("Fd_2");
    static constexpr std::size_t kSize = 2;
    static constexpr i16 kWhenMissing = 20;
    i16 sink_value = 0;
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.sink_value);
    }
    friend bool operator==(const FoodSinkDisk&, const FoodSinkDisk&) = default;
};

// 'DrgI' (id = the medicine id). A write-back leaves the cure mask and the colour.
struct DrugDisk {
    static constexpr toolbox::Res_Type kType = toolbox::Four_CC("DrgI");
    static constexpr std::size_t kSize = 60;
    static constexpr std::array<ByteRange, 2> kKeptOnWriteBack{{{4, 2}, {52, 6}}};
    i16 kind = 0;  // 1 cures, 2 acts on the water
    i16 stock = 0;
    u16 cure_mask = 0;  // bit n: cures sickness slot n
    AmountsDisk effects{};
    i16 potency = 0;
    std::array<u16, 3> colour{};  // red, green, blue of its tablet
    i16 dose = 0;
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.kind);
        io.at(2, r.stock);
        io.at(4, r.cure_mask);
        io.at(6, r.effects);
        io.at(50, r.potency);
        io.at(52, r.colour);
        io.at(58, r.dose);
    }
    friend bool operator==(const DrugDisk&, const DrugDisk&) = default;
};

// 'FsT3' (id = the species id): the species' swimming zone.
struct SwimZoneDisk {
    static constexpr toolbox::Res_Type kType = toolbox::Four_CC("FsT3");
    static constexpr std::size_t kSize = 16;
    Bool_Word has_zone;
    i16 unread = 0;
    i16 spacing = 0;  // percent; the zone's size factor is 100 - spacing
    i16 width_percent = 0;
    i16 height_percent = 0;
    i16 band_upper = 0;  // the depth bands end and begin at these / band_scale of the height
    i16 band_lower = 0;
    i16 band_scale = 0;
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.has_zone);
        io.at(2, r.unread);
        io.at(4, r.spacing);
        io.at(6, r.width_percent);
        io.at(8, r.height_percent);
        io.at(10, r.band_upper);
        io.at(12, r.band_lower);
        io.at(14, r.band_scale);
    }
    friend bool operator==(const SwimZoneDisk&, const SwimZoneDisk&) = default;
};

// 'EgTI' (id = the species id) is a word list of egg-stage days, like 'PrF#'.
constexpr toolbox::Res_Type kEggStageDaysType = toolbox::Four_CC("EgTI");
constexpr std::size_t kEggStageCapacity = 10;

}  // namespace disk
