// A closed aquarium file changed by the test with its own resource manager: fish put in, the
// stored clock and speed moved, records read back.
#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "model/disk/fish_records.h"
#include "model/disk/item_records.h"
#include "model/disk/ledger_records.h"
#include "toolbox/types.h"

namespace host_test {

// The species every stored fish belongs to: it lives `life_span` minutes and takes any water.
constexpr const char* kStoredSpecies = "Glass Danio";
constexpr i16 kStoredSpeciesId = 1400;  // its 'FsTH' and 'FsTI'

// An adult fish of the stored species, healthy and fed, `age` minutes old.
disk::Fish_Info_Record stored_fish(const std::string& name, u8 sex, u32 own_id, u32 age);

// Adds the species (with its 'FsTH' header) and the fish (each with its 'FshH', ids from 500) to
// the closed tank. Empty on success, else the reason.
std::string put_fish(const std::string& tank, const std::vector<disk::Fish_Info_Record>& fish,
                     u32 life_span);
// The same for a species of another code and name, its fish type record as given, the fish's
// ids from `first_id`.
std::string put_fish(const std::string& tank, const std::vector<disk::Fish_Info_Record>& fish,
                     const disk::FishTypeDisk& type, const std::string& species,
                     i16 first_id = 500);

// Makes a fish item file at `path` holding the stored species' whole family with its version
// record and the fish (ids from 500), as the export writes one. Empty on success, else the reason.
std::string make_fish_file(const std::string& path, const std::vector<disk::Fish_Info_Record>& fish,
                           u32 life_span);

// Twenty eggs of `species` that Ann laid by Bob at (200, 300), depth 100, laid at `laid_time`
// (0: still carried) and `age` minutes old, with the header naming the parents.
std::pair<disk::Egg_Info_Record, disk::Fish_Header_Record> stored_clutch(const std::string& species,
                                                                         u32 laid_time, u32 age,
                                                                         u32 own_id);

// Adds clutches with their 'EggH' headers (ids from 600) to the closed tank. Empty on success,
// else the reason.
std::string put_clutches(
    const std::string& tank,
    const std::vector<std::pair<disk::Egg_Info_Record, disk::Fish_Header_Record>>& clutches);

// Puts a resource (named `name`) into the closed tank or another resource file, replacing one of
// that type and id. Empty on success, else the reason.
std::string put_res(const std::string& file, toolbox::Res_Type type, i16 id,
                    const std::vector<u8>& data, const std::string& name = "");

// Takes a resource out of the closed tank. Empty on success, else the reason.
std::string remove_res(const std::string& tank, toolbox::Res_Type type, i16 id);

// Stores the tank's clock and simulation speed in its 'AQUA'. Empty on success, else the reason.
std::string set_clock_and_speed(const std::string& tank, u32 clock, double speed);

// Stores the filter's dirtiness in its 'FltI'. Empty on success, else the reason.
std::string set_filter_dirtiness(const std::string& tank, double dirtiness);
// The stored dirtiness of the filter, or nothing.
std::optional<double> read_filter_dirtiness(const std::string& tank);

// Gives every stored food kind that type code (liked by the stored species for 1 and 2), stock,
// portion and amount per piece. Empty on success, else the reason.
std::string set_foods(const std::string& tank, i16 type_code, i16 stock, i16 portion,
                      i16 piece_size);
// Stores the automatic feeder: on, its next feeding and its interval of simulated seconds.
std::string set_feeder(const std::string& tank, u32 next_feeding, u32 interval);

// The stored fish of that id, or nothing.
std::optional<disk::Fish_Info_Record> read_fish(const std::string& tank, i16 id);
// The stored plant ('PlPI') and accessory ('AccI') of that id, or nothing.
std::optional<disk::PlantDisk> read_plant(const std::string& tank, i16 id);
std::optional<disk::AccessoryDisk> read_accessory(const std::string& tank, i16 id);
// The stored plant type ('PlTI') of that type code, or nothing.
std::optional<disk::PlantTypeDisk> read_plant_type(const std::string& tank, i16 code);
// The fish ledger 'FLDB' 201 of a ledger file.
std::vector<disk::Fish_Ledger_Entry> read_fish_ledger(const std::string& ledger_file);
// The egg ledger 'ELDB' 203 of a ledger file.
std::vector<disk::Egg_Ledger_Entry> read_egg_ledger(const std::string& ledger_file);

// Puts the templates of floating object `id` into the resource file: its header named `name` with
// `tag` at byte 291, its record, `pictures` pictures and its two display pictures. Empty on
// success, else the reason.
std::string put_floating_object(const std::string& file, i16 id, const std::string& name, u8 tag,
                                int pictures, bool with_process = false);
// Puts accessory `id` into the closed tank at (h, v, depth) with its header named `name` with
// `tag` at byte 291 and its points 'P512'. Empty on success, else the reason.
std::string put_special_accessory(const std::string& tank, i16 id, i16 h, i16 v, i16 depth,
                                  const std::string& name, u8 tag, u32 points);
// The name in accessory `id`'s header, or empty.
std::string accessory_name(const std::string& tank, u16 id);
// Switches the tank's lamp (and its timer off). Empty on success, else the reason.
std::string set_lamp(const std::string& tank, bool on);
// Switches the lamp on and its timer on with one lit and one dark hour, kept for the speed x 10
// `speed_tenths`, the next switch at `next_switch`. Empty on success, else the reason.
std::string set_light_timer(const std::string& tank, u32 next_switch, u16 speed_tenths);

// The ids of every resource of the file by type (empty when it does not open).
std::map<toolbox::Res_Type, std::vector<u16>> resource_ids(const std::string& file);

// The width and height of a picture resource of the closed file; none when it is missing.
struct PictureSize {
    int width = 0;
    int height = 0;
    bool operator==(const PictureSize&) const = default;
};
std::ostream& operator<<(std::ostream& out, const PictureSize& size);
std::optional<PictureSize> read_picture_size(const std::string& file, toolbox::Res_Type type,
                                             i16 id);

}  // namespace host_test
