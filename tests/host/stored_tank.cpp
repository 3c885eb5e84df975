// Changing and reading closed aquarium files with the test's own resource manager.
#include "tests/host/stored_tank.h"

#include <array>
#include <cstring>
#include <functional>
#include <span>

#include "model/disk/header_records.h"
#include "model/disk/item_records.h"
#include "model/disk/stored_values.h"
#include "model/disk/tank_records.h"
#include "toolbox/memory.h"
#include "toolbox/res/picture.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "tools/fixtures/tank_items.h"

using toolbox::Add_Res;
using toolbox::Close_Res_File;
using toolbox::Close_Res_Manager;
using toolbox::Count_Res;
using toolbox::Create_Res_File;
using toolbox::Four_CC;
using toolbox::Get_Handle_Size;
using toolbox::Get_Res_Error;
using toolbox::Init_Res_Manager;
using toolbox::List_Res_Entries;
using toolbox::Load_Cur_File_Res_By_Id;
using toolbox::Load_Cur_File_Res_By_Index;
using toolbox::Mark_And_Write_Res;
using toolbox::Mem_Handle;
using toolbox::New_Handle;
using toolbox::Open_Res_File;
using toolbox::Release_Res;
using toolbox::Remove_Res_By_Id;
using toolbox::Res_Entry_Info;
using toolbox::Res_Type;
using toolbox::Update_Res_File;
using toolbox::Use_Res_File;

namespace host_test {
namespace {

// put_clutches counts up from here in each call: the first clutch gets 600, the second 601.
constexpr i16 kFirstClutchId = 600;

// Opens the file as the current one for the scope, with a resource manager of its own.
class OpenFile {
  public:
    // A negative file number means the open failed, and callers must check ok() before they go on.
    // Making the file current matters because add and load name no file and work on the current
    // one.
    explicit OpenFile(const std::string& path) {
        Init_Res_Manager();
        file_ = Open_Res_File(std::string_view(path));
        if (file_ >= 0) Use_Res_File(file_);
    }
    // The file is closed before the manager that holds it. Nothing is written out here, so
    // functions that add resources call Update_Res_File while the scope is still open.
    ~OpenFile() {
        if (file_ >= 0) Close_Res_File(file_);
        Get_Res_Error();
        Close_Res_Manager();
    }
    bool ok() const { return file_ >= 0; }
    i16 file() const { return file_; }

  private:
    i16 file_ = -1;
};

// Copies the data into a new handle and adds it to the current file, so an OpenFile must be alive.
// The name is passed as a length byte followed by its characters: "Ann" becomes 3, 'A', 'n', 'n',
// and an empty name a single 0. It may have at most 255 bytes, which together with the length byte
// fill the buffer.
bool add(Res_Type type, i16 id, std::string_view name, const std::vector<u8>& data) {
    Mem_Handle h = New_Handle(static_cast<i32>(data.size()));
    if (h == nullptr) return false;
    std::memcpy(*h, data.data(), data.size());
    std::array<u8, 256> pname{};
    pname[0] = static_cast<u8>(name.size());
    std::memcpy(pname.data() + 1, name.data(), name.size());
    Add_Res(h, type, static_cast<u16>(id), pname.data());
    return Get_Res_Error() == 0;
}

template <class Record>
std::optional<Record> load(Res_Type type, i16 id) {
    // Gives nothing both when the resource is missing and when its bytes do not unpack, so callers
    // cannot tell the two apart.
    Mem_Handle h = nullptr;
    if (Load_Cur_File_Res_By_Id(&h, type, id) != 0) return std::nullopt;
    // Unpacking comes before the release, since the span points straight into the handle's memory.
    auto record = disk::unpack<Record>(std::span<const u8>(*h, Get_Handle_Size(h)));
    Release_Res(h);
    return record;
}

}  // namespace

// Builds a fish record in memory only; put_fish stores it. Fields not set here keep the record's
// defaults. The name has to be one that Name34::from accepts, because its result is used without a
// check.
disk::Fish_Info_Record stored_fish(const std::string& name, u8 sex, u32 own_id, u32 age) {
    disk::Fish_Info_Record fish;
    fish.species_name = *disk::Name256::from(kStoredSpecies);
    fish.size_v = fish.size_h = 100;
    fish.sex = sex;
    // Above 2147483647, the largest signed 32-bit value, so the time has to stay unsigned wherever
    // it is handled.
    fish.birth_time = 3'000'000'000u;
    fish.age = age;
    fish.condition = {100, 5, 30, 100, 20, 10, 20, 50, 50, 50, -1, 0, 0};
    fish.inherited = {100, 5, 30, 100, 50, 20, 50, 50};
    fish.name = *disk::Name34::from(name);
    fish.own_id = own_id;
    fish.lowest_speed = 2;
    fish.highest_speed = 9;
    return fish;
}

std::string put_fish(const std::string& tank, const std::vector<disk::Fish_Info_Record>& fish,
                     u32 life_span) {
    // Starts from a hardy species and replaces only its growth values. The life span goes in
    // twice, halved and whole: 1000 gives 500 and 1000, and an odd span is rounded down when
    // halved.
    disk::FishTypeDisk type = fixtures::hardy_fish_type(kStoredSpeciesId);
    type.grow = {50, 50, 1440, life_span / 2, 10, life_span};
    return put_fish(tank, fish, type, kStoredSpecies);
}

std::string put_fish(const std::string& tank, const std::vector<disk::Fish_Info_Record>& fish,
                     const disk::FishTypeDisk& type, const std::string& species, i16 first_id) {
    // Adds the species first and then its fish, all within one opening of the tank. A failure
    // returns at once with a text naming the step, before the update at the end; an empty text
    // means success.
    OpenFile open(tank);
    if (!open.ok()) return "the tank does not open";
    // The species' own resources all use this id, while the fish are numbered separately from
    // first_id.
    const i16 id = type.startId;
    disk::SpeciesHeaderDisk header;
    header.name = *disk::HeaderName::from(species);
    // The chain stops at the first part that fails, so all four share one message.
    if (!add(disk::FishTypeDisk::kType, id, species, disk::pack(type)) ||
        !add(disk::SpeciesHeaderDisk::kType, id, species, disk::pack(header)) ||
        !fixtures::add_species_pictures(id, 40, 20) ||
        !add(disk::WordListDisk::kPreferredFoodsType, id, "", *disk::pack_word_list({{1, 2}}))) {
        return "the species was not added";
    }
    // The creatures that rest on the floor draw two more adult sets while they rest.
    if (id == 10400 || id == 11000) {
        // Set 0 is copied from id to id + 4 and set 1 from id + 1 to id + 5: for 10400 that is
        // 10400 to 10404 and 10401 to 10405. The sources must already be in the file, so this has
        // to follow add_species_pictures.
        for (int set = 0; set < 2; ++set) {
            // Inside this loop `type` is a resource type and hides the species record of the same
            // name.
            for (const Res_Type type : {Four_CC("ELRA"), Four_CC("AMV#")}) {
                Mem_Handle h = nullptr;
                if (Load_Cur_File_Res_By_Id(&h, type, static_cast<i16>(id + set)) != 0)
                    return "no frame set to copy";
                // The bytes are copied out because the handle is released before add makes one of
                // its own.
                const std::vector<u8> bytes(*h, *h + Get_Handle_Size(h));
                Release_Res(h);
                if (!add(type, static_cast<i16>(id + 4 + set), "", bytes))
                    return "the resting frames were not added";
            }
        }
    }
    for (size_t i = 0; i < fish.size(); ++i) {
        // Ids follow the order of the vector: with a first_id of 500 the third fish gets 502. Its
        // info and its header share that id.
        const i16 fish_id = static_cast<i16>(first_id + i);
        disk::Fish_Header_Record fish_header;
        fish_header.name = fish[i].name;
        if (!add(disk::Fish_Info_Record::kType, fish_id, "", disk::pack(fish[i])) ||
            !add(disk::Fish_Header_Record::kFishType, fish_id, "", disk::pack(fish_header))) {
            return "fish " + std::to_string(i) + " was not added";
        }
    }
    // Update_Res_File reports success with 1, unlike the calls above, where 0 means no error.
    if (Update_Res_File(open.file()) != 1) return "the tank was not written";
    return "";
}

std::string make_fish_file(const std::string& path, const std::vector<disk::Fish_Info_Record>& fish,
                           u32 life_span) {
    // Creating the file needs a manager but no open file, so OpenFile is not used. This manager is
    // closed again before put_fish starts its own.
    Init_Res_Manager();
    Create_Res_File(std::string_view(path));
    // The result is read while the manager is still open, ahead of the close on the next line.
    const bool made = Get_Res_Error() == 0;
    Close_Res_Manager();
    if (!made) return "the file was not made";
    if (std::string problem = put_fish(path, fish, life_span); !problem.empty()) return problem;
    // put_fish has closed the file by now, so it is opened a second time for what a fish file
    // holds beyond the tank's resources.
    OpenFile open(path);
    if (!open.ok()) return "the file does not open";
    for (const char* type : {"EGDP", "FADP", "FBDP"}) {
        // Packs the four letters with the first one in the highest byte: "EGDP" becomes
        // 0x45474450.
        const Res_Type t =
            static_cast<Res_Type>(type[0] << 24 | type[1] << 16 | type[2] << 8 | type[3]);
        if (!fixtures::add_picture(t, kStoredSpeciesId, 20, 20)) return "no pictures";
    }
    if (!add(Four_CC("FiVe"), kStoredSpeciesId, "", disk::pack(disk::Version_Record{170})))
        return "no version record";
    return Update_Res_File(open.file()) == 1 ? "" : "the file was not written";
}

std::pair<disk::Egg_Info_Record, disk::Fish_Header_Record> stored_clutch(const std::string& species,
                                                                         u32 laid_time, u32 age,
                                                                         u32 own_id) {
    // The clutch and its header come back as a pair, ready for put_clutches. The mother is Ann in
    // both records, so own_id should be the id of a fish that fits that name when a test stores
    // the parents too.
    disk::Egg_Info_Record egg;
    egg.species_name = *disk::Name256::from(species);
    egg.count = 20;
    egg.laid_time = laid_time;
    egg.age = age;
    egg.name = *disk::Name34::from("Ann");
    egg.own_id = own_id;
    egg.position_h = 200;
    egg.position_v = 300;
    egg.depth = 100;
    disk::Fish_Header_Record header;
    header.name = *disk::Name34::from("Ann");
    header.momName = *disk::Name34::from("Ann");
    header.dadName = *disk::Name34::from("Bob");
    return {egg, header};
}

std::string put_clutches(
    const std::string& tank,
    const std::vector<std::pair<disk::Egg_Info_Record, disk::Fish_Header_Record>>& clutches) {
    OpenFile open(tank);
    if (!open.ok()) return "the tank does not open";
    for (size_t i = 0; i < clutches.size(); ++i) {
        // The egg record, its header and its picture share one id, which is what ties them
        // together.
        const i16 id = static_cast<i16>(kFirstClutchId + i);
        if (!add(disk::Egg_Info_Record::kType, id, "", disk::pack(clutches[i].first)) ||
            !add(disk::Fish_Header_Record::kEggType, id, "", disk::pack(clutches[i].second)) ||
            !fixtures::add_picture(Four_CC("EGPP"), id, 8, 8)) {
            return "clutch " + std::to_string(i) + " was not added";
        }
    }
    return Update_Res_File(open.file()) == 1 ? "" : "the tank was not written";
}

std::string put_res(const std::string& file, Res_Type type, i16 id, const std::vector<u8>& data,
                    const std::string& name) {
    // Stores the bytes exactly as given, for resources that have no builder of their own here. The
    // type and id are not checked against the data.
    OpenFile open(file);
    if (!open.ok()) return "the file does not open";
    if (!add(type, id, name, data)) return "not added";
    return Update_Res_File(open.file()) == 1 ? "" : "not written";
}

std::string remove_res(const std::string& tank, Res_Type type, i16 id) {
    // The removal is given the file number explicitly instead of relying on the current file.
    OpenFile open(tank);
    if (!open.ok()) return "the tank does not open";
    return Remove_Res_By_Id(id, type, open.file()) == 0 ? "" : "not removed";
}

std::string set_clock_and_speed(const std::string& tank, u32 clock, double speed) {
    OpenFile open(tank);
    if (!open.ok()) return "the tank does not open";
    Mem_Handle h = nullptr;
    if (Load_Cur_File_Res_By_Id(&h, disk::AquaDisk::kType, disk::kTankRecordId) != 0)
        return "no 'AQUA'";
    // The span views the loaded resource itself. The record is unpacked into a copy, changed and
    // packed back over the same bytes, so the resource keeps its size and the fields not named
    // here keep their values.
    const std::span<u8> bytes(*h, Get_Handle_Size(h));
    auto aqua = disk::unpack<disk::AquaDisk>(bytes);
    if (!aqua) return "'AQUA' unreadable";
    aqua->clock = clock;
    aqua->speed = disk::real_to_milli(speed);
    disk::pack_into(*aqua, bytes);
    // The handle must be written before it is released. The result is kept so that the release
    // happens whether or not the write worked.
    const i16 written = Mark_And_Write_Res(h);
    Release_Res(h);
    return written == 0 ? "" : "'AQUA' not written";
}

std::string set_filter_dirtiness(const std::string& tank, double dirtiness) {
    OpenFile open(tank);
    if (!open.ok()) return "the tank does not open";
    Mem_Handle h = nullptr;
    if (Load_Cur_File_Res_By_Id(&h, disk::FilterDisk::kType, disk::kTankRecordId) != 0)
        return "no 'FltI'";
    const std::span<u8> bytes(*h, Get_Handle_Size(h));
    auto filter = disk::unpack<disk::FilterDisk>(bytes);
    if (!filter) return "'FltI' unreadable";
    // Converted to the stored form here and back by read_filter_dirtiness, so a test compares
    // plain doubles.
    filter->dirtiness = disk::real_to_milli(dirtiness);
    disk::pack_into(*filter, bytes);
    const i16 written = Mark_And_Write_Res(h);
    Release_Res(h);
    return written == 0 ? "" : "'FltI' not written";
}

std::optional<double> read_filter_dirtiness(const std::string& tank) {
    OpenFile open(tank);
    if (!open.ok()) return std::nullopt;
    // Works on a fresh opening of the file, so it sees what was stored there and not a value held
    // by the engine.
    const auto filter = load<disk::FilterDisk>(disk::FilterDisk::kType, disk::kTankRecordId);
    if (!filter) return std::nullopt;
    return disk::milli_to_real(filter->dirtiness);
}

std::string set_foods(const std::string& tank, i16 type_code, i16 stock, i16 portion,
                      i16 piece_size) {
    OpenFile open(tank);
    if (!open.ok()) return "the tank does not open";
    // All food kinds in the tank get the same four values. Resource indexes start at 1, so the
    // loop runs up to and including the count.
    const i16 count = Count_Res(disk::FoodDisk::kType);
    for (i16 i = 1; i <= count; ++i) {
        Mem_Handle h = nullptr;
        if (Load_Cur_File_Res_By_Index(&h, disk::FoodDisk::kType, i) != 0) return "no 'Fd_I'";
        const std::span<u8> bytes(*h, Get_Handle_Size(h));
        auto food = disk::unpack<disk::FoodDisk>(bytes);
        if (!food) return "'Fd_I' unreadable";
        food->type_code = type_code;
        food->stock = stock;
        food->portion = portion;
        food->piece_size = piece_size;
        disk::pack_into(*food, bytes);
        // Foods are written one at a time: if the third fails, the first two already have their
        // new values.
        const i16 written = Mark_And_Write_Res(h);
        Release_Res(h);
        if (written != 0) return "'Fd_I' not written";
    }
    // A tank without foods counts as a failure, so a test cannot go on believing that it set
    // something.
    return count > 0 ? "" : "no food kinds";
}

std::string set_feeder(const std::string& tank, u32 next_feeding, u32 interval) {
    OpenFile open(tank);
    if (!open.ok()) return "the tank does not open";
    Mem_Handle h = nullptr;
    if (Load_Cur_File_Res_By_Id(&h, disk::FoodTimerDisk::kType, disk::kTankRecordId) != 0)
        return "no 'FdFd'";
    const std::span<u8> bytes(*h, Get_Handle_Size(h));
    auto feeder = disk::unpack<disk::FoodTimerDisk>(bytes);
    if (!feeder) return "'FdFd' unreadable";
    // The feeder is switched on along with its times; there is no way to set the times through
    // this function and leave it off.
    feeder->on = disk::flag_to_bool_word(1);
    feeder->next_feeding = next_feeding;
    feeder->interval = interval;
    disk::pack_into(*feeder, bytes);
    const i16 written = Mark_And_Write_Res(h);
    Release_Res(h);
    return written == 0 ? "" : "'FdFd' not written";
}

std::optional<disk::Fish_Info_Record> read_fish(const std::string& tank, i16 id) {
    // A tank that does not open, a missing fish and an unreadable record all give nothing. The
    // readers for plants, accessories and plant types below follow the same rule.
    OpenFile open(tank);
    if (!open.ok()) return std::nullopt;
    return load<disk::Fish_Info_Record>(disk::Fish_Info_Record::kType, id);
}

std::optional<disk::PlantDisk> read_plant(const std::string& tank, i16 id) {
    OpenFile open(tank);
    if (!open.ok()) return std::nullopt;
    return load<disk::PlantDisk>(disk::PlantDisk::kType, id);
}

std::optional<disk::AccessoryDisk> read_accessory(const std::string& tank, i16 id) {
    OpenFile open(tank);
    if (!open.ok()) return std::nullopt;
    return load<disk::AccessoryDisk>(disk::AccessoryDisk::kType, id);
}

std::optional<disk::PlantTypeDisk> read_plant_type(const std::string& tank, i16 code) {
    OpenFile open(tank);
    if (!open.ok()) return std::nullopt;
    // The type's code is also its resource id, so no search through the types is needed.
    return load<disk::PlantTypeDisk>(disk::PlantTypeDisk::kType, code);
}

namespace {

// The entries of one ledger resource of a ledger file, read by `unpack`; none when it is missing.
template <class Entry>
std::vector<Entry> read_ledger(const std::string& ledger_file, Res_Type type, i16 id,
                               std::optional<std::vector<Entry>> (*unpack)(std::span<const u8>)) {
    OpenFile open(ledger_file);
    if (!open.ok()) return {};
    Mem_Handle h = nullptr;
    if (Load_Cur_File_Res_By_Id(&h, type, id) != 0) return {};
    // The caller's function decides the entry layout, which lets the fish and the egg ledger share
    // this code. It has to run before the handle is released.
    auto entries = unpack(std::span<const u8>(*h, Get_Handle_Size(h)));
    Release_Res(h);
    // An unreadable ledger turns into an empty list, the same answer as for a missing one or a
    // file that does not open.
    return entries.value_or(std::vector<Entry>{});
}

}  // namespace

std::vector<disk::Fish_Ledger_Entry> read_fish_ledger(const std::string& ledger_file) {
    return read_ledger(ledger_file, disk::kFishLedgerType, disk::kFishLedgerId,
                       &disk::unpack_fish_ledger);
}

std::vector<disk::Egg_Ledger_Entry> read_egg_ledger(const std::string& ledger_file) {
    return read_ledger(ledger_file, disk::kEggLedgerType, disk::kEggLedgerId,
                       &disk::unpack_egg_ledger);
}

std::map<Res_Type, std::vector<u16>> resource_ids(const std::string& file) {
    OpenFile open(file);
    std::map<Res_Type, std::vector<u16>> ids;
    if (!open.ok()) return ids;
    // Ids stay in the order in which the file lists them. A type without resources has no key at
    // all, and a file that does not open gives an empty map.
    for (const Res_Entry_Info& entry : List_Res_Entries(open.file()))
        ids[entry.type].push_back(entry.id);
    return ids;
}

}  // namespace host_test

namespace host_test {
namespace {

std::vector<u8> special_header(const std::string& name, u8 tag) {
    // A block of 512 zero bytes with the name at the front, as a length byte and characters, and
    // the tag at offset 291. Even a name of 255 bytes ends at offset 255 and leaves the tag alone.
    std::vector<u8> head(512, 0);
    head[0] = static_cast<u8>(name.size());
    std::memcpy(head.data() + 1, name.data(), name.size());
    head[291] = tag;
    return head;
}

std::vector<u8> word32(u32 v) {
    // Lowest byte first: 1000, which is 0x3E8, becomes 232, 3, 0, 0.
    return {static_cast<u8>(v), static_cast<u8>(v >> 8), static_cast<u8>(v >> 16),
            static_cast<u8>(v >> 24)};
}

}  // namespace

std::string put_floating_object(const std::string& file, i16 id, const std::string& name, u8 tag,
                                int pictures, bool with_process) {
    OpenFile open(file);
    if (!open.ok()) return "the file does not open";
    disk::AccessoryDisk record;
    record.picture_count = static_cast<u16>(pictures);
    // A single picture is stored as not animated; two or more set the flag.
    record.animated = disk::flag_to_bool_word(pictures > 1 ? 1 : 0);
    record.has_process = disk::flag_to_bool_word(with_process ? 1 : 0);
    if (!add(Four_CC("FO_H"), id, "", special_header(name, tag)) ||
        !add(Four_CC("FO_I"), id, "", disk::pack(record)))
        return "the object's records were not added";
    // Pictures take consecutive ids from the object's own: three pictures for id 500 use 500, 501
    // and 502. Objects stored in one file therefore need ids at least that far apart.
    for (int i = 0; i < pictures; ++i) {
        if (!fixtures::add_picture(Four_CC("FOPC"), static_cast<i16>(id + i), 36, 24))
            return "the object's pictures were not added";
    }
    // There are two display pictures however many pictures the object has, so the object takes up
    // two ids of this type even with a single picture.
    for (int i = 0; i < 2; ++i) {
        if (!fixtures::add_picture(Four_CC("FODP"), static_cast<i16>(id + i), 16, 12))
            return "the object's display pictures were not added";
    }
    return Update_Res_File(open.file()) == 1 ? "" : "the file was not written";
}

std::string put_special_accessory(const std::string& tank, i16 id, i16 h, i16 v, i16 depth,
                                  const std::string& name, u8 tag, u32 points) {
    OpenFile open(tank);
    if (!open.ok()) return "the tank does not open";
    disk::AccessoryDisk record;
    record.position_h = h;
    record.position_v = v;
    record.depth = static_cast<u16>(depth);
    // Matches the one 'ACPC' picture added below under the same id.
    record.picture_count = 1;
    // The record, the header with name and tag, the picture and the points are found through one
    // shared id. accessory_name later reads the name back from this 'AccH' header.
    if (!add(disk::AccessoryDisk::kType, id, "", disk::pack(record)) ||
        !add(Four_CC("AccH"), id, "", special_header(name, tag)) ||
        !fixtures::add_picture(Four_CC("ACPC"), id, 40, 30) ||
        !add(Four_CC("P512"), id, "", word32(points)))
        return "the accessory was not added";
    return Update_Res_File(open.file()) == 1 ? "" : "the tank was not written";
}

namespace {

// Changes the tank's light record 'Lig2' in place.
std::string edit_light(const std::string& tank, const std::function<void(disk::LightDisk&)>& edit) {
    OpenFile open(tank);
    if (!open.ok()) return "the tank does not open";
    Mem_Handle h = nullptr;
    if (Load_Cur_File_Res_By_Id(&h, disk::LightDisk::kType, disk::kTankRecordId) != 0)
        return "no 'Lig2'";
    const std::span<u8> bytes(*h, Get_Handle_Size(h));
    auto light = disk::unpack<disk::LightDisk>(bytes);
    if (!light) return "'Lig2' unreadable";
    // The callback gets an unpacked copy, and only after the record was found and read. What it
    // leaves untouched is packed back unchanged.
    edit(*light);
    disk::pack_into(*light, bytes);
    const i16 written = Mark_And_Write_Res(h);
    Release_Res(h);
    return written == 0 ? "" : "'Lig2' not written";
}

}  // namespace

std::string set_lamp(const std::string& tank, bool on) {
    return edit_light(tank, [on](disk::LightDisk& light) {
        light.lamp_on = disk::flag_to_bool_word(on ? 1 : 0);
        // The timer is switched off as well, so one set earlier by set_light_timer does not stay
        // on beside a fixed lamp state. Its hours and next switch are left in the record.
        light.timer_on = disk::flag_to_bool_word(0);
    });
}

std::string set_light_timer(const std::string& tank, u32 next_switch, u16 speed_tenths) {
    return edit_light(tank, [=](disk::LightDisk& light) {
        // Starts from a lit lamp with the timer running and one hour each for light and dark, so
        // next_switch is the only time a test has to choose.
        light.lamp_on = disk::flag_to_bool_word(1);
        light.timer_on = disk::flag_to_bool_word(1);
        light.timer_phase = disk::flag_to_bool_word(1);
        light.lit_hours = 1;
        light.dark_hours = 1;
        light.next_switch = next_switch;
        light.speed_tenths = speed_tenths;
    });
}

}  // namespace host_test

namespace host_test {

std::string accessory_name(const std::string& tank, u16 id) {
    OpenFile open(tank);
    if (!open.ok()) return "";
    Mem_Handle h = nullptr;
    // Ids come in unsigned, as resource_ids lists them, and are looked up as signed: 40000 becomes
    // -25536, the same 16 bits.
    if (Load_Cur_File_Res_By_Id(&h, Four_CC("AccH"), static_cast<i16>(id)) != 0) return "";
    // The first byte is the length and the characters follow it. The string takes its own copy
    // before the handle is released. An empty result can mean a missing header as well as an empty
    // name.
    std::string name(reinterpret_cast<const char*>(*h) + 1, (*h)[0]);
    Release_Res(h);
    return name;
}

std::ostream& operator<<(std::ostream& out, const PictureSize& size) {
    // Lets a failed comparison print a size as, for example, 36 x 24.
    return out << size.width << " x " << size.height;
}

std::optional<PictureSize> read_picture_size(const std::string& file, Res_Type type, i16 id) {
    OpenFile open(file);
    if (!open.ok()) return std::nullopt;
    Mem_Handle h = nullptr;
    if (Load_Cur_File_Res_By_Id(&h, type, id) != 0) return std::nullopt;
    // A loaded picture resource holds its Picture_Rec.
    std::optional<PictureSize> size;
    // The size is checked before the bytes are viewed as a Picture_Rec; a shorter resource gives
    // nothing.
    if (Get_Handle_Size(h) >= sizeof(toolbox::Picture_Rec)) {
        const auto* picture = reinterpret_cast<const toolbox::Picture_Rec*>(*h);
        // The size is the extent of the frame, not its far corner: left 10 and right 46 make a
        // width of 36.
        size = PictureSize{picture->frame.right - picture->frame.left,
                           picture->frame.bottom - picture->frame.top};
    }
    Release_Res(h);
    return size;
}

}  // namespace host_test
