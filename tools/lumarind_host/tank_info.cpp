// Reading and printing an aquarium file's tank-wide records.
#include "tools/lumarind_host/tank_info.h"

#include <span>

#include "model/disk/item_records.h"
#include "model/disk/stored_values.h"
#include "toolbox/clock.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_file.h"

using toolbox::Close_Res_Manager;
using toolbox::Count_Cur_File_Res;
using toolbox::Date_Rec;
using toolbox::Four_CC;
using toolbox::Get_Cur_File_Res;
using toolbox::Get_Cur_File_Res_By_Index;
using toolbox::Get_Handle_Size;
using toolbox::Get_Res_Error;
using toolbox::Get_Res_Info;
using toolbox::Init_Res_Manager;
using toolbox::Mem_Handle;
using toolbox::Open_Res_File;
using toolbox::Release_Res;
using toolbox::Res_Type;
using toolbox::Seconds_To_Date;

namespace driver {
namespace {

// Reads an aquarium file's tank-wide records into optionals, prints a summary of them, and fetches
// the stock of a single food or medicine record. Both readers follow the same path: start the
// resource manager, open the file, look up records in the current file, unpack them into plain
// structs and close the manager again. The lookups depend on that current file, so they belong
// between a successful open and the close. Printing works from the finished result, after the file
// has been closed.
template <class D>
std::optional<D> read_record(Res_Type type, i16 id) {
    // The cast keeps the bits of a signed id, so -1 would be looked up as 65535.
    Mem_Handle h = Get_Cur_File_Res(type, static_cast<u16>(id));
    Get_Res_Error();
    if (h == nullptr) return std::nullopt;
    // The span views the handle's own memory, so unpacking has to finish before the release below.
    auto record = disk::unpack<D>(std::span<const u8>(*h, Get_Handle_Size(h)));
    Release_Res(h);
    return record;
}

double real(disk::Milli_Value v) {
    return disk::milli_to_real(v);
}

}  // namespace

// Each record is read independently: one that is missing or does not unpack leaves just its own
// field empty. The whole result is empty only when the file does not open.
std::optional<TankInfo> read_tank_info(const std::string& path) {
    Init_Res_Manager();
    const i16 file = Open_Res_File(std::string_view(path));
    Get_Res_Error();
    if (file < 0) {
        // The early return needs its own close to match the Init_Res_Manager above.
        Close_Res_Manager();
        return std::nullopt;
    }
    TankInfo info;
    if (auto v = read_record<disk::Version_Record>(disk::kAquariumVersionType,
                                                   disk::kAquariumVersionId)) {
        info.version = v->value;
    }
    info.aquarium = read_record<disk::AquaDisk>(disk::AquaDisk::kType, disk::kTankRecordId);
    info.water = read_record<disk::WaterDisk>(disk::WaterDisk::kType, disk::kTankRecordId);
    info.feeder = read_record<disk::FoodTimerDisk>(disk::FoodTimerDisk::kType, disk::kTankRecordId);
    info.heater = read_record<disk::HeaterDisk>(disk::HeaterDisk::kType, disk::kTankRecordId);
    info.filter = read_record<disk::FilterDisk>(disk::FilterDisk::kType, disk::kTankRecordId);
    info.light = read_record<disk::LightDisk>(disk::LightDisk::kType, disk::kTankRecordId);
    // Fish and clutches are only counted here; their records are not unpacked.
    info.fish = Count_Cur_File_Res(Four_CC("FshI"));
    info.clutches = Count_Cur_File_Res(Four_CC("EggI"));
    Get_Res_Error();
    // Forgetting the chain closes the file without writing anything back.
    Close_Res_Manager();
    return info;
}

std::optional<ItemStock> read_item_stock(const std::string& path, Res_Type type,
                                         std::optional<u16> id) {
    Init_Res_Manager();
    const i16 file = Open_Res_File(std::string_view(path));
    Get_Res_Error();
    std::optional<ItemStock> found;
    Mem_Handle h = nullptr;
    // Indexes start at 1, so index 1 is the first record of the type. If the open failed, no
    // lookup is made and h stays null.
    if (file >= 0) h = id ? Get_Cur_File_Res(type, *id) : Get_Cur_File_Res_By_Index(type, 1);
    Get_Res_Error();
    if (h != nullptr) {
        const std::span<const u8> bytes(*h, Get_Handle_Size(h));
        ItemStock item;
        // The id is read back from the resource because a lookup by index does not supply it.
        Get_Res_Info(h, &item.id, nullptr, nullptr);
        // Unpacking is tried only for the matching type. Any other type leaves both optionals
        // empty, so nothing is returned although a record was found.
        const auto food = type == disk::FoodDisk::kType ? disk::unpack<disk::FoodDisk>(bytes)
                                                         : std::nullopt;
        const auto drug = type == disk::DrugDisk::kType ? disk::unpack<disk::DrugDisk>(bytes)
                                                         : std::nullopt;
        if (food || drug) {
            item.stock = food ? food->stock : drug->stock;
            found = item;
        }
        Release_Res(h);
    }
    // Forgetting the chain closes the file without writing anything back.
    Close_Res_Manager();
    return found;
}

int print_tank_info(const std::string& path, std::FILE* out) {
    const auto info = read_tank_info(path);
    // A file that opens but has no usable aquarium record is rejected too.
    if (!info || !info->aquarium) {
        std::fprintf(stderr, "lumarind-host: %s is not an aquarium file\n", path.c_str());
        return 1;
    }
    const disk::AquaDisk& a = *info->aquarium;
    Date_Rec date;
    Seconds_To_Date(a.clock, &date);
    std::fprintf(out, "version %d\n", info->version.value_or(0));
    // Size comes from the edges: left 10 and right 650 print a width of 640.
    std::fprintf(out, "tank %d x %d (top %d, left %d, bottom %d, right %d), speed %.3f\n",
                 a.tank.right - a.tank.left, a.tank.bottom - a.tank.top, a.tank.top, a.tank.left,
                 a.tank.bottom, a.tank.right, real(a.speed));
    std::fprintf(out, "clock %u (%04d-%02d-%02d %02d:%02d:%02d)\n", a.clock, date.year, date.month,
                 date.day, date.hour, date.minute, date.second);
    if (info->water) {
        const disk::WaterDisk& w = *info->water;
        // The names pair with w.amounts by position, so order and length must stay in step with
        // it.
        static const char* const kAmounts[] = {
            "oxygen",    "carbon dioxide", "nitric acid",  "ammonia", "chlorine", "calcium",
            "magnesium", "protein",        "carbohydrate", "fat",     "vitamin"};
        std::fprintf(out, "water volume %.3f, temperature %.3f, pH %.3f, GH %.3f\n", real(w.volume),
                     real(w.temperature), real(w.ph), real(w.gh));
        for (size_t i = 0; i < w.amounts.size(); ++i) {
            std::fprintf(out, "  %s %.3f\n", kAmounts[i], real(w.amounts[i]));
        }
    }
    std::fprintf(out, "fish %d, clutches %d\n", info->fish, info->clutches);
    return 0;
}

}  // namespace driver
