// Tank-wide records of an aquarium file, the file record and version records, as laid out on disk.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

#include "model/disk/layout_io.h"
#include "toolbox/types.h"

namespace disk {

constexpr i16 kTankRecordId = 400;  // id of every tank-wide record

struct Rect16Disk {
    static constexpr std::size_t kSize = 8;
    i16 top = 0;
    i16 left = 0;
    i16 bottom = 0;
    i16 right = 0;
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.top);
        io.at(2, r.left);
        io.at(4, r.bottom);
        io.at(6, r.right);
    }
    friend bool operator==(const Rect16Disk&, const Rect16Disk&) = default;
};

// 'AQUA' 400: the tank.
struct AquaDisk {
    static constexpr toolbox::Res_Type kType = toolbox::Four_CC("AQUA");
    static constexpr std::size_t kSize = 24;
    u32 clock = 0;  // Clock_Seconds up to which the tank has been simulated
    Rect16Disk tank;
    Rect16Disk second;
    Milli_Value speed;  // 1000 = speed 1.0
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.clock);
        io.at(4, r.tank);
        io.at(12, r.second);
        io.at(20, r.speed);
    }
    friend bool operator==(const AquaDisk&, const AquaDisk&) = default;
};

// Order of the eleven amounts, shared by the water, the species' effects and the medicines.
enum Amount : std::size_t {
    kOxygen,
    kCarbonDioxide,
    kNitricAcid,
    kAmmonia,
    kChlorine,
    kCalcium,
    kMagnesium,
    kProtein,
    kCarbohydrate,
    kFat,
    kVitamin,
    kAmountCount
};
using AmountsDisk = std::array<Milli_Value, kAmountCount>;

// 'Watr' 400: fifteen milli-values.
struct WaterDisk {
    static constexpr toolbox::Res_Type kType = toolbox::Four_CC("Watr");
    static constexpr std::size_t kSize = 60;
    Milli_Value volume;
    Milli_Value temperature;
    Milli_Value ph;
    Milli_Value gh;
    AmountsDisk amounts{};  // oxygen .. vitamin
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.volume);
        io.at(4, r.temperature);
        io.at(8, r.ph);
        io.at(12, r.gh);
        io.at(16, r.amounts);
    }
    friend bool operator==(const WaterDisk&, const WaterDisk&) = default;
};

// 'FdFd' 400: the automatic feeder.
struct FoodTimerDisk {
    static constexpr toolbox::Res_Type kType = toolbox::Four_CC("FdFd");
    static constexpr std::size_t kSize = 10;
    Bool_Word on;
    u32 next_feeding = 0;  // Clock_Seconds
    u32 interval = 0;      // seconds of simulated time
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.on);
        io.at(2, r.next_feeding);
        io.at(6, r.interval);
    }
    friend bool operator==(const FoodTimerDisk&, const FoodTimerDisk&) = default;
};

// 'HtrI' 400: the heater. Only the setting is written back.
struct HeaterDisk {
    static constexpr toolbox::Res_Type kType = toolbox::Four_CC("HtrI");
    static constexpr std::size_t kSize = 14;
    static constexpr std::array<ByteRange, 1> kKeptOnWriteBack{{{0, 10}}};
    i16 power = 0;
    Milli_Value maximum;  // degrees Celsius
    Milli_Value minimum;
    Milli_Value setting;
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.power);
        io.at(2, r.maximum);
        io.at(6, r.minimum);
        io.at(10, r.setting);
    }
    friend bool operator==(const HeaterDisk&, const HeaterDisk&) = default;
};

constexpr u16 kPictureListCapacity = 32;  // entries of a picture list in memory

// 'FltI' 400: the filter. Only the dirtiness is written back.
struct FilterDisk {
    static constexpr toolbox::Res_Type kType = toolbox::Four_CC("FltI");
    static constexpr std::size_t kSize = 20;
    static constexpr std::array<ByteRange, 1> kKeptOnWriteBack{{{4, 16}}};
    Milli_Value dirtiness;  // percent 0..100
    u16 strength = 0;
    std::array<i16, 2> point{};  // read into the record, not otherwise used
    i16 position_v = 0;          // where the filter's picture stands
    i16 position_h = 0;
    std::array<u8, 2> unread{};
    u16 first_picture = 0;  // id of the first 'BAPC'
    u16 picture_count = 0;  // 0: as many consecutive pictures as exist, up to 32
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.dirtiness);
        io.at(4, r.strength);
        io.at(6, r.point);
        io.at(10, r.position_v);
        io.at(12, r.position_h);
        io.at(14, r.unread);
        io.at(16, r.first_picture);
        io.at(18, r.picture_count);
    }
    // More pictures than a picture list holds is corrupt.
    static bool valid(const FilterDisk& r) { return r.picture_count <= kPictureListCapacity; }
    friend bool operator==(const FilterDisk&, const FilterDisk&) = default;
};

// 'Lig2' 400: the light.
struct LightDisk {
    static constexpr toolbox::Res_Type kType = toolbox::Four_CC("Lig2");
    static constexpr std::size_t kSize = 22;
    Bool_Word lamp_on;
    u32 switch_stamp = 0;  // Clock_Seconds
    u16 word = 0;          // kept as read
    Bool_Word timer_on;
    u16 lit_hours = 0;
    u16 dark_hours = 0;
    Bool_Word timer_phase;  // true during a lit period
    u32 next_switch = 0;    // Clock_Seconds
    u16 speed_tenths = 0;   // simulation speed x 10 when the timer was set
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.lamp_on);
        io.at(2, r.switch_stamp);
        io.at(6, r.word);
        io.at(8, r.timer_on);
        io.at(10, r.lit_hours);
        io.at(12, r.dark_hours);
        io.at(14, r.timer_phase);
        io.at(16, r.next_switch);
        io.at(20, r.speed_tenths);
    }
    friend bool operator==(const LightDisk&, const LightDisk&) = default;
};

// 'Ligt' 400: the light record of older files, converted to 'Lig2' at their first load.
struct OldLightDisk {
    static constexpr toolbox::Res_Type kType = toolbox::Four_CC("Ligt");
    static constexpr std::size_t kSize = 20;
    Bool_Word lamp_on;
    u32 switch_stamp = 0;
    u16 word = 0;
    Bool_Word timer_on;
    u32 lit_seconds = 0;
    u32 dark_seconds = 0;
    Bool_Word timer_phase;
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.lamp_on);
        io.at(2, r.switch_stamp);
        io.at(6, r.word);
        io.at(8, r.timer_on);
        io.at(10, r.lit_seconds);
        io.at(14, r.dark_seconds);
        io.at(18, r.timer_phase);
    }
    friend bool operator==(const OldLightDisk&, const OldLightDisk&) = default;
};

// 'SicI' 400..407: one pathogen.
struct SicknessDisk {
    static constexpr toolbox::Res_Type kType = toolbox::Four_CC("SicI");
    static constexpr std::size_t kSize = 8;
    u8 byte = 0;  // carried, not otherwise used
    u8 unread = 0;
    i16 rate = 0;
    i16 percent = 0;
    i16 spread_chance = 0;
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.byte);
        io.at(1, r.unread);
        io.at(2, r.rate);
        io.at(4, r.percent);
        io.at(6, r.spread_chance);
    }
    friend bool operator==(const SicknessDisk&, const SicknessDisk&) = default;
};

// 'Grvl' 4020: the user's gravel.
struct GravelInfoDisk {
    static constexpr toolbox::Res_Type kType = toolbox::Four_CC("Grvl");
    static constexpr std::size_t kSize = 8;
    i16 height = 0;
    i16 band = 0;
    std::array<u8, 4> kept{};
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.height);
        io.at(2, r.band);
        io.at(4, r.kept);
    }
    friend bool operator==(const GravelInfoDisk&, const GravelInfoDisk&) = default;
};

// The file record of the open aquarium (and of the ledger file in the global data file).
struct File_Record {
    static constexpr std::size_t kSize = 536;
    i16 file_ref = -1;  // -1 when no file is open
    u16 word_2 = 0;
    std::array<u8, 4> type_text{'X', 'X', 'X', 'X'};
    u16 word_8 = 0;
    Name256 path;  // full path; the tank name
    std::array<u8, 4> unused{};
    u16 word_270 = 0;
    u32 long_272 = 0;
    PStringField<260> second_name;
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.file_ref);
        io.at(2, r.word_2);
        io.at(4, r.type_text);
        io.at(8, r.word_8);
        io.at(10, r.path);
        io.at(266, r.unused);
        io.at(270, r.word_270);
        io.at(272, r.long_272);
        io.at(276, r.second_name);
    }
    friend bool operator==(const File_Record&, const File_Record&) = default;
};

// The state of a file record with no file open (reference -1, type "XXXX", empty texts).
File_Record Reset_File_Record();

// Version records: 'LuVe' 128 of the aquarium file, 'FiVe', 'PlVe', 'AcVe', 'FdVe', 'DrVe' of item
// files.
struct Version_Record {
    static constexpr std::size_t kSize = 2;
    i16 value = 0;
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.value);
    }
    friend bool operator==(const Version_Record&, const Version_Record&) = default;
};

constexpr i16 kVersionLowest = 150;
constexpr i16 kVersionHighest = 170;
constexpr i16 kVersionOfNewFiles = 170;
constexpr i16 kVersionAfterLightConversion = 164;
constexpr toolbox::Res_Type kAquariumVersionType = toolbox::Four_CC("LuVe");
constexpr i16 kAquariumVersionId = 128;
constexpr toolbox::Res_Type kMarkerType = toolbox::Four_CC("LMCh");
constexpr i16 kMarkerId = 128;
constexpr i16 kMarkerValue = 5182;

// 0 for a usable version (150..170); 83 when the record is missing or older; 84 when newer.
i16 version_status(std::optional<i16> stored_version);

// 0 when a tank record came from the aquarium file itself, else 66: a record found only in
// another open file (the engine's own resources) must not stand in for the tank's.
i16 home_file_status(i16 home_file, i16 aquarium_file);

// Asks a question with a code through the error reporter and returns the answer.
using AskQuestion = std::function<i16(i16 question, i16 code)>;

// The clock check of 'AQUA' at load: when the stored clock is later than `now`, question 2024 is
// asked with code 68. The answer 4001 is returned and the record left as it was; any other answer
// sets the stored clock to now. Returns 0 when the load may go on.
i16 check_aqua_clock(AquaDisk& record, u32 now, const AskQuestion& ask);

// The 'Lig2' that replaces an old 'Ligt': lamp, stamp, word and flags as stored; the periods in
// whole hours (rounded down); the next switch at `now`; the speed x 10 rounded.
LightDisk convert_old_light(const OldLightDisk& old_light, u32 now, double sim_speed);

}  // namespace disk
