// fault_driver: the engine library driven as the program drives it, for the fault harness.
//   fault_driver ENGINE fixture FOLDER   stocks FOLDER/tank.lmn and FOLDER/fish.fsh (the folder
//                                        already holds gravel-a.grv, backdrop-a.bmp and the
//                                        plant file plant.plt)
//   fault_driver ENGINE op NAME FOLDER   runs one writing operation on the folder's files
//   fault_driver ENGINE downgrade FILE   rewrites a resource file in the oldest format (1000), as
//                                        an early version of the system wrote it
//   fault_driver ENGINE state FOLDER TANK
//                                        prints what the tank and the fish files hold, as the
//                                        engine lists them and as their records name each fish
//                                        and clutch (species and own id), and the entries of both
//                                        ledger files, so that two states can be compared
// The engine's calendar stands still (see kNow), so that a run makes the same writes each time.
// Exit status 0 when the command or operation was done, 1 when it was refused, 2 for misuse.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/lumarind_api.h"
#include "model/disk/fish_records.h"
#include "model/disk/item_records.h"
#include "model/disk/ledger_records.h"
#include "model/disk/stored_values.h"
#include "model/disk/tank_records.h"
#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/file.h"
#include "platform/module.h"
#include "platform/system_root.h"
#include "platform/window/headless_host.h"
#include "tests/host/stored_tank.h"
#include "toolbox/memory.h"
#include "toolbox/res/picture.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "toolbox/res/res_map.h"
#include "tools/fixtures/tank_items.h"
#include "tools/lumarind_host/host_pictures.h"
#include "tools/lumarind_host/tank_info.h"

namespace {

namespace fs = std::filesystem;
using namespace lumarind_api;

// The moment the fixture is made and the operations run (the hatch a day later).
constexpr plat::LocalTime kNow{2026, 151, 6, 1, 12, 0, 0};
constexpr uint32_t kDay = 86400;
constexpr uint32_t kLifeSpan = 200 * 1440;
constexpr uint32_t kAdultAge = 100 * 1440;
constexpr uint32_t kEggTime = 360;  // minutes from laying or conception to hatching or birth
// The worker's clock: the periodic write-back is due when it has moved on this far.
constexpr uint64_t kWriteBackDueMs = 5 * 60 * 1000;
// How long a wait for the engine's worker may take before the run is given up.
constexpr std::chrono::minutes kLongestWait{2};
// The species of the tank's second fish named Cleo.
constexpr const char* kTwinSpecies = "Neon Tetra";
constexpr i16 kTwinSpeciesId = 1800;

// The calendar stands at one moment; the monotonic clock (the worker's ticks and its periodic
// write-back) runs with the real one, and may be moved on at once.
class StillCalendar : public plat::ClockSource {
  public:
    explicit StillCalendar(plat::LocalTime now) : now_(now) {}
    uint64_t monotonic_ms() override {
        const auto real = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        return static_cast<uint64_t>(real.count()) + moved_on_;
    }
    std::optional<plat::LocalTime> local_now() override { return now_; }
    std::chrono::microseconds real_span(std::chrono::microseconds span) override { return span; }
    void move_on(uint64_t ms) { moved_on_ += ms; }

  private:
    plat::LocalTime now_;
    std::atomic<uint64_t> moved_on_{0};
};

uint32_t seconds_of(const plat::LocalTime& t) {
    return static_cast<uint32_t>(*plat::seconds_since_1904(t));
}

// The engine registered with the host's pictures; unregistered when destroyed.
class Engine {
  public:
    Engine(const std::string& path, bool yes) {
        driver::AnswerPolicy policy;
        policy.yes = yes;
        policy.log_progress = false;
        pictures_.emplace(policy, nullptr);
        module_ = plat::Module::open(path);
        std::string error;
        if (!module_.is_open() || !(api_ = lumarind_api::bind_engine_api(module_, error))) {
            std::fprintf(stderr, "fault_driver: cannot load %s %s\n", path.c_str(), error.c_str());
            return;
        }
        aquarium_ = api_->Register(pictures_->tank_picture(), pictures_->full_screen_picture(),
                                   "1.1", 32, 0);
    }
    ~Engine() {
        if (aquarium_ != 0) api_->UnRegister(aquarium_);
    }
    bool registered() const { return aquarium_ != 0; }
    const EngineApi& api() const { return *api_; }
    int32_t aquarium() const { return aquarium_; }
    plat::HeadlessHost& host() { return host_; }
    const std::vector<driver::HostMessage>& messages() const { return pictures_->messages(); }

    // The text of one detail, or nothing when the engine answers none.
    std::optional<std::string> read(int32_t source, int32_t kind, int32_t item,
                                    int32_t detail) const {
        char text[kListTextSize] = {};
        if (api_->List(aquarium_, source, kind, item, detail, nullptr, text) == 0)
            return std::nullopt;
        return plat::cp932_to_utf8_lossy(text);
    }
    bool write(int32_t kind, int32_t item, int32_t detail, const std::string& value) const {
        char output[kListTextSize] = {};
        return api_->List(aquarium_, 0, kind, item, detail, value.c_str(), output) != 0;
    }
    // The count of a list (-1 for a kind that has none).
    int32_t count(int32_t source, int32_t kind) const {
        return api_->ListCount(aquarium_, source, kind);
    }

  private:
    plat::HeadlessHost host_;
    std::optional<driver::HostPictures> pictures_;
    plat::Module module_;
    std::optional<EngineApi> api_;
    int32_t aquarium_ = 0;
};

// Imports the first item of `kind` from `file` into the open aquarium, as the program's import
// dialogs do; true when it was imported.
bool import_item(Engine& engine, const std::string& file, int32_t kind) {
    const EngineApi& api = engine.api();
    const int32_t source = api.OpenImport(engine.aquarium(), file.c_str());
    if (source <= 0) return false;
    bool imported = true;
    if (kind == kListFish || kind == kListEgg)
        imported = engine.count(source, kind) > 0 && api.VersionCheck(0, source, kind) == 1;
    imported = imported && api.Import(0, source, kind, 0) == 1;
    api.CloseImport(engine.aquarium(), source);
    return imported;
}

// The index of the tank's fish named `name`, or -1.
int32_t fish_named(Engine& engine, const std::string& name) {
    const int32_t n = engine.count(0, kListFish);
    for (int32_t i = 0; i < n; ++i)
        if (engine.read(0, kListFish, i, kDetailName) == name) return i;
    return -1;
}

// The rest of the species: its display pictures and version record, which a fish leaving the
// tank takes along into its fish file, and two clutch picture stages.
std::string put_species_members(const std::string& tank) {
    using toolbox::Four_CC;
    toolbox::Init_Res_Manager();
    const i16 file = toolbox::Open_Res_File(std::string_view(tank));
    bool added = file >= 0;
    if (added) toolbox::Use_Res_File(file);
    for (const toolbox::Res_Type type : {Four_CC("EGDP"), Four_CC("FADP"), Four_CC("FBDP")}) {
        added = added && fixtures::add_picture(type, host_test::kStoredSpeciesId, 20, 20);
    }
    added = added && fixtures::add_record(Four_CC("FiVe"), host_test::kStoredSpeciesId, "",
                                          disk::pack(disk::Version_Record{170}));
    // 'EgTI': the count of stages, then the day each begins.
    added = added && fixtures::add_record(Four_CC("EgTI"), host_test::kStoredSpeciesId, "",
                                          {2, 0, 2, 0, 5, 0});
    for (const i16 stage : {1, 2}) {
        added = added &&
                fixtures::add_picture(Four_CC("EGPC"),
                                      static_cast<i16>(host_test::kStoredSpeciesId + stage), 8, 8);
    }
    const bool written = added && toolbox::Update_Res_File(file) == 1;
    if (file >= 0) toolbox::Close_Res_File(file);
    toolbox::Get_Res_Error();
    toolbox::Close_Res_Manager();
    return written ? "" : "the species' pictures were not added";
}

// The fish, the carried brood, the laid clutch, the fry, the special objects and the decor
// that the operations work on.
std::string stock(Engine& engine, const fs::path& folder) {
    using host_test::stored_fish;
    const std::string tank = (folder / "tank.lmn").string();
    const EngineApi& api = engine.api();
    if (api.New(engine.aquarium(), tank.c_str(), 640, 480) != 1) return "New refused";
    api.Close(engine.aquarium());
    if (api.Open(engine.aquarium(), tank.c_str()) != 1) return "the new tank does not open";
    const bool decor = import_item(engine, (folder / "gravel-a.grv").string(), kListGravel) &&
                       import_item(engine, (folder / "backdrop-a.bmp").string(), kListBackdrop);
    api.Close(engine.aquarium());
    if (!decor) return "the decor was not imported";

    disk::Fish_Info_Record ann = stored_fish("Ann", 'F', 1, kAdultAge);
    ann.pregnant = disk::flag_to_bool_word(1);
    ann.carried_egg_id = 600;
    disk::FishTypeDisk type = fixtures::hardy_fish_type(host_test::kStoredSpeciesId);
    type.grow = {50, 50, 1440, kLifeSpan / 2, 10, kLifeSpan};
    type.breedAge = 10000;
    type.babyType = 2;
    type.livingChance = 50;
    type.eggOutTime = kEggTime;
    std::string failure = host_test::put_fish(
        tank,
        {ann, stored_fish("Bob", 'M', 2, kAdultAge), stored_fish("Dan", 'M', 3, kAdultAge),
         stored_fish("Eve", 'F', 4, 2 * 1440)},
        type, host_test::kStoredSpecies);

    const uint32_t now = seconds_of(kNow);
    std::vector<std::pair<disk::Egg_Info_Record, disk::Fish_Header_Record>> clutches;
    for (const uint32_t laid : {0u, now - 3600}) {
        clutches.push_back(host_test::stored_clutch(host_test::kStoredSpecies, laid,
                                                    laid == 0 ? 0 : kEggTime - 60, 40 + laid % 7));
    }
    // The young are named after their clutch's header ("-" for a carried brood's), which tells
    // whose young a fish is.
    clutches[1].second.name = *disk::Name34::from("Lia");
    if (failure.empty()) failure = put_species_members(tank);
    if (failure.empty()) failure = host_test::put_clutches(tank, clutches);
    // A jewel box (named and tagged as the engine's reference header of table B's objects), the
    // object it turns into and the rewards that may replace it.
    const std::string jewel_box = plat::utf8_to_cp932_lossy("宝石箱");
    if (failure.empty()) failure = host_test::put_floating_object(tank, 10600, jewel_box, 2, 9);
    for (int r = 0; r <= 50 && failure.empty(); r += 10) {
        failure = host_test::put_floating_object(tank, static_cast<i16>(10800 + r),
                                                 "Reward " + std::to_string(r), r == 40 ? 4 : 0,
                                                 r >= 40 ? 10 : 1);
    }
    if (failure.empty())
        failure = host_test::put_special_accessory(tank, 210, 400, 380, 250, jewel_box, 2, 100);
    // A fish of another species with the name and own id of the fish file's: only the species
    // tells the two apart, as in the shipped fish files.
    if (failure.empty()) {
        disk::Fish_Info_Record twin = stored_fish("Cleo", 'F', 5, kAdultAge);
        twin.species_name = *disk::Name256::from(kTwinSpecies);
        disk::FishTypeDisk twin_type = fixtures::hardy_fish_type(kTwinSpeciesId);
        twin_type.grow = type.grow;
        failure = host_test::put_fish(tank, {twin}, twin_type, kTwinSpecies, 520);
    }
    if (failure.empty()) failure = host_test::set_clock_and_speed(tank, now, 1.0);
    // The fish file holds a fish and a laid clutch, which the imports move into the tank.
    const std::string fish_file = (folder / "fish.fsh").string();
    if (failure.empty()) {
        failure = host_test::make_fish_file(fish_file, {stored_fish("Cleo", 'F', 5, kAdultAge)},
                                            kLifeSpan);
    }
    if (failure.empty()) {
        auto clutch = host_test::stored_clutch(host_test::kStoredSpecies, now - 7200, 120, 50);
        clutch.second.name = *disk::Name34::from("Kit");
        failure = host_test::put_clutches(fish_file, {clutch});
    }
    return failure;
}

// Rewrites the format-1500 file at `path` in format 1000: the same data area, and a map of
// 8-byte type entries and 78-byte references that hold their names inline, no marker in the
// header. Empty on success, else the reason.
std::string downgrade(const std::string& path) {
    namespace map = toolbox::resmap;
    auto file = plat::read_file_bytes(path);
    if (!file || file->size() < map::kDataOffset) return "not read";
    const u32 map_off = bytes::load_u32_le(file->data() + 4);
    const u32 map_len = bytes::load_u32_le(file->data() + 12);
    if (!bytes::fits(file->size(), map_off, map_len)) return "no map";
    const map::Map stored(file->begin() + map_off, file->begin() + map_off + map_len);
    if (!map::validate(stored)) return "a damaged map";
    constexpr size_t kOldRef = 78;
    const int types = map::type_count(stored);
    size_t refs = 0;
    for (int t = 0; t < types; ++t) refs += map::ref_count(stored, map::type_pos(t));
    std::vector<u8> old(map::kMapHeaderSize + map::kTypeEntrySize * types + kOldRef * refs, 0);
    std::copy_n(stored.begin(), 24, old.begin());  // header copy, file reference, attributes
    bytes::store_u32_le(old.data() + 12, static_cast<u32>(old.size()));
    bytes::store_u16_le(old.data() + 24, map::kMapHeaderSize);
    bytes::store_u16_le(old.data() + 26, static_cast<u16>(old.size()));
    bytes::store_i16_le(old.data() + 28, static_cast<i16>(types - 1));
    size_t list = map::kTypeEntrySize * types;
    for (int t = 0; t < types; ++t) {
        const size_t te = map::type_pos(t);
        const int count = map::ref_count(stored, te);
        u8* entry = old.data() + te;
        bytes::store_u32_le(entry, map::entry_type(stored, te));
        bytes::store_i16_le(entry + 4, static_cast<i16>(count - 1));
        bytes::store_u16_le(entry + 6, static_cast<u16>(list));
        for (int j = 0; j < count; ++j) {
            const size_t r = map::ref_pos(stored, te, j);
            u8* ref = old.data() + map::kMapHeaderSize + list;
            const std::string_view name = map::ref_name(stored, r);
            bytes::store_u16_le(ref, map::ref_id(stored, r));
            bytes::store_i16_le(ref + 2, -1);
            ref[4] = static_cast<u8>(std::min<size_t>(name.size(), 63));
            std::copy_n(name.begin(), ref[4], ref + 5);
            bytes::store_u16_le(ref + 68, map::ref_attr(stored, r));
            bytes::store_u32_le(ref + 70, static_cast<u32>(map::ref_data_offset(stored, r)));
            list += kOldRef;
        }
    }
    file->resize(map_off);
    std::fill(file->begin() + 16, file->begin() + map::kDataOffset, 0);
    bytes::store_u32_le(file->data() + 12, static_cast<u32>(old.size()));
    std::copy_n(file->begin(), 16, old.begin());
    file->insert(file->end(), old.begin(), old.end());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file->data()),
              static_cast<std::streamsize>(file->size()));
    return out.good() ? "" : "not written";
}

// How many calls the preloaded fault library has made fail (none, when it is not there).
long fault_failures() {
    using Failures = long();
    static auto* const failures =
        reinterpret_cast<Failures*>(::dlsym(RTLD_DEFAULT, "fault_shim_failures"));
    return failures != nullptr ? failures() : 0;
}

// Whether `folder` holds a temporary file of the engine's writers ("~LM...tmp").
bool holds_temporary_file(const fs::path& folder) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("~LM") && name.ends_with(".tmp")) return true;
    }
    return false;
}

// Tells when a file is replaced: a rename onto its name, seen through inotify from when the
// watch is made.
class ReplacementWatch {
  public:
    explicit ReplacementWatch(const fs::path& file)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), name_(file.filename().string()) {
        if (fd_ >= 0) ::inotify_add_watch(fd_, file.parent_path().c_str(), IN_MOVED_TO);
    }
    ~ReplacementWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    ReplacementWatch(const ReplacementWatch&) = delete;
    ReplacementWatch& operator=(const ReplacementWatch&) = delete;

    // Whether the file was replaced since the last call.
    bool replaced() {
        alignas(inotify_event) char buffer[4096];
        bool seen = false;
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && name_ == event->name) seen = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return seen;
    }

  private:
    int fd_;
    std::string name_;
};

// One writing operation on the files of `folder`; true when it was done.
bool run_operation(Engine& engine, StillCalendar& calendar, const std::string& name,
                   const fs::path& folder) {
    const EngineApi& api = engine.api();
    const int32_t aquarium = engine.aquarium();
    const std::string tank = (folder / "tank.lmn").string();
    if (name == "new") {
        const bool made = api.New(aquarium, (folder / "new.lmn").c_str(), 640, 480) == 1;
        if (made) api.Close(aquarium);
        return made;
    }
    if (api.Open(aquarium, tank.c_str()) != 1) return false;
    bool done = true;
    if (name == "write-back") {
        // The opening starts the load's own write-back, which a turn of the worker finishes by
        // renaming its temporary file over the tank (or, failed, removes it). Then the worker's
        // clock is moved on to when the periodic write-back is due: it replaces the tank again,
        // or fails at a call that the fault library made fail.
        done =
            engine.host().pump_until([&] { return !holds_temporary_file(folder); }, kLongestWait);
        ReplacementWatch watch(tank);
        const long failures = fault_failures();
        calendar.move_on(kWriteBackDueMs + 1000);
        done = done &&
               engine.host().pump_until(
                   [&] { return watch.replaced() || fault_failures() > failures; }, kLongestWait) &&
               fault_failures() == failures;
    } else if (name == "import-fish") {
        done = import_item(engine, (folder / "fish.fsh").string(), kListFish);
    } else if (name == "export-fish" || name == "export-fish-existing") {
        const fs::path file = folder / (name == "export-fish" ? "out.fsh" : "fish.fsh");
        const int32_t dan = fish_named(engine, "Dan");
        done = dan >= 0 && api.Export(aquarium, 0, kListFish, dan, file.c_str()) == 1;
    } else if (name == "export-clutch") {
        // The tank's only laid clutch (the carried brood stays with its mother).
        done = api.Export(aquarium, 0, kListEgg, 0, (folder / "out.fsh").c_str()) == 1;
    } else if (name == "import-clutch") {
        done = import_item(engine, (folder / "fish.fsh").string(), kListEgg);
    } else if (name == "import-gravel") {
        done = import_item(engine, (folder / "gravel-b.grv").string(), kListGravel);
    } else if (name == "import-plant") {
        done = import_item(engine, (folder / "plant.plt").string(), kListPlant);
    } else if (name == "import-backdrop") {
        done = import_item(engine, (folder / "backdrop-b.bmp").string(), kListBackdrop);
    } else if (name == "special-object") {
        api.TestMenu(aquarium, kTestFirstSpecialObjectCommand);
    } else if (name == "clutch-pictures") {
        // Each command moves the first clutch short of its last stage on by one: the carried
        // brood twice, then the laid clutch, whose picture is made anew.
        for (int i = 0; i < 3; ++i) api.TestMenu(aquarium, kTestEggChange);
    } else if (name == "water-change") {
        const std::string volume =
            engine.read(0, kListWater, kWaterTank, kDetailWaterVolume).value_or("0");
        done = api.ChangeWater(aquarium, kWaterChangeBegin) == 1 &&
               engine.write(kListWater, kWaterNew, kDetailWaterVolume, volume) &&
               engine.write(kListWater, kWaterNew, kDetailWaterCelsius, "28") &&
               api.ChangeWater(aquarium, kWaterChangeCommit) == 1;
        api.ChangeWater(aquarium, kWaterChangeEnd);
    } else if (name != "open-close" && name != "hatch") {
        std::fprintf(stderr, "fault_driver: no operation %s\n", name.c_str());
        done = false;
    }
    api.Close(aquarium);
    return done;
}

// The details that tell the items of a list apart and stay as they are while no time passes.
const std::map<int32_t, std::vector<int32_t>> kStateDetails{
    {kListFish, {kDetailName, kDetailSpecies, kDetailSex, kDetailBirthDate, kDetailPregnantDate}},
    {kListEgg, {kDetailName, kDetailEggLaidDate, kDetailEggCount}},
    {kListPlant, {kDetailName}},
    {kListAccessory, {kDetailName, kDetailAccessoryKind}},
    {kListFood, {kDetailName, kDetailStock}},
    {kListWater, {kDetailWaterVolume, kDetailWaterCelsius}},
};

void print_list(Engine& engine, int32_t source, int32_t kind, const char* label) {
    const int32_t n = engine.count(source, kind);
    std::printf("%s %d count %d\n", label, kind, n);
    for (int32_t item = 0; item < n; ++item) {
        for (const int32_t detail : kStateDetails.at(kind)) {
            if (const auto text = engine.read(source, kind, item, detail))
                std::printf("%s %d %d %d %s\n", label, kind, item, detail, text->c_str());
        }
    }
}

std::string type_name(toolbox::Res_Type type) {
    std::string name;
    for (int shift = 24; shift >= 0; shift -= 8) name += static_cast<char>(type >> shift & 0xFF);
    return name;
}

// The decor's records and pictures, which a gravel or backdrop import replaces under the same
// ids: their content tells the old decor from the new.
const toolbox::Res_Type kDecorTypes[] = {toolbox::Four_CC("Grvl"), toolbox::Four_CC("BAPC"),
                                         toolbox::Four_CC("BADP")};

// Opens the resource file at `path` with a resource manager of its own, makes it current and
// gives its number to `read`; false when it does not open.
bool read_res_file(const fs::path& path, const std::function<void(i16)>& read) {
    toolbox::Init_Res_Manager();
    const i16 open = toolbox::Open_Res_File(std::string_view(path.string()));
    if (open >= 0) {
        toolbox::Use_Res_File(open);
        read(open);
        toolbox::Close_Res_File(open);
    }
    toolbox::Get_Res_Error();
    toolbox::Close_Res_Manager();
    return open >= 0;
}

// The stored bytes of the current file's resource, a picture's as its image; nothing when it
// cannot be loaded.
std::optional<std::vector<u8>> resource_bytes(toolbox::Res_Type type, u16 id) {
    toolbox::Mem_Handle h = nullptr;
    if (toolbox::Load_Cur_File_Res_By_Id(&h, type, static_cast<i16>(id)) != 0) return std::nullopt;
    std::vector<u8> bytes;
    if (toolbox::Is_Picture_Res_Type(type) != 0) {
        bytes = toolbox::Picture_To_Bmp_Image(*reinterpret_cast<const toolbox::Picture_Rec*>(*h));
    } else {
        const auto* data = static_cast<const u8*>(*h);
        bytes.assign(data, data + toolbox::Get_Handle_Size(h));
    }
    toolbox::Release_Res(h);
    return bytes;
}

void print_sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
}

// Prints the resources of a file by type, as "FILE TYPE ID...", then the decor's content by id
// as a digest (FNV-1a; 0 when it cannot be read).
void print_resources(const fs::path& path) {
    if (!fs::exists(path)) return;
    const std::string file = path.filename().string();
    for (const auto& [type, ids] : host_test::resource_ids(path.string())) {
        std::string line = file + " " + type_name(type);
        for (const u16 id : ids) line += " " + std::to_string(id);
        std::printf("%s\n", line.c_str());
    }
    read_res_file(path, [&](i16 open) {
        for (const toolbox::Res_Type type : kDecorTypes) {
            for (const toolbox::Res_Entry_Info& entry : toolbox::List_Res_Entries(open)) {
                if (entry.type != type) continue;
                uint64_t digest = 0;
                if (const auto bytes = resource_bytes(type, entry.id)) {
                    digest = 14695981039346656037ull;
                    for (const u8 b : *bytes) digest = (digest ^ b) * 1099511628211ull;
                }
                std::printf("%s %s %u content %016llx\n", file.c_str(), type_name(type).c_str(),
                            entry.id, static_cast<unsigned long long>(digest));
            }
        }
    });
}

// The species' names by the id of their 'FsTI' in the file at `path`.
std::map<i16, std::string> species_names(const fs::path& path) {
    std::map<i16, std::string> names;
    read_res_file(path, [&](i16 open) {
        for (const toolbox::Res_Entry_Info& entry : toolbox::List_Res_Entries(open)) {
            if (entry.type == disk::FishTypeDisk::kType)
                names[static_cast<i16>(entry.id)] = plat::cp932_to_utf8_lossy(entry.name);
        }
    });
    return names;
}

// Prints each fish and clutch record of the file at `path` as "FILE fish|clutch own OWN-ID
// species SPECIES name NAME", sorted: the species and the own id tell an individual apart, the
// name alone does not.
void print_individuals(const fs::path& path) {
    if (!fs::exists(path)) return;
    const std::string file = path.filename().string();
    std::vector<std::string> lines;
    const auto add = [&](const char* kind, const auto& record) {
        lines.push_back(file + " " + kind + " own " + std::to_string(record.own_id) + " species " +
                        plat::cp932_to_utf8_lossy(record.species_name.view()) + " name " +
                        plat::cp932_to_utf8_lossy(record.name.view()));
    };
    const bool opened = read_res_file(path, [&](i16 open) {
        for (const toolbox::Res_Entry_Info& entry : toolbox::List_Res_Entries(open)) {
            const bool fish = entry.type == disk::Fish_Info_Record::kType;
            if (!fish && entry.type != disk::Egg_Info_Record::kType) continue;
            const auto bytes = resource_bytes(entry.type, entry.id);
            if (!bytes) {
                lines.push_back(file + " " + type_name(entry.type) + " " +
                                std::to_string(entry.id) + " unreadable");
            } else if (fish) {
                if (const auto record = disk::unpack<disk::Fish_Info_Record>(*bytes))
                    add("fish", *record);
            } else if (const auto record = disk::unpack<disk::Egg_Info_Record>(*bytes)) {
                add("clutch", *record);
            }
        }
    });
    if (!opened) lines.push_back(file + " not opened");
    print_sorted(std::move(lines));
}

// Prints the entries of the fish and egg ledgers that the file at `path` holds, by the
// individual's species (named as `species` names it), own id and name, with whether it lives in
// an item file and the file it lives in, as "FILE fish|eggs own OWN-ID species SPECIES name NAME
// exported N place PLACE", sorted. A place inside `folder` (a clutch's is a whole path) is given
// from there, so that the states of two folders compare.
void print_ledgers(const fs::path& path, const fs::path& folder,
                   const std::map<i16, std::string>& species) {
    if (!fs::exists(path)) return;
    const std::string file = path.filename().string();
    const std::string inside = folder.string() + "/";
    std::vector<std::string> lines;
    const auto add = [&](const char* kind, const auto& entries) {
        for (const auto& e : entries) {
            std::string place = plat::cp932_to_utf8_lossy(e.place.view());
            if (place.starts_with(inside)) place.erase(0, inside.size());
            const auto named = species.find(e.key.species);
            const std::string species_name =
                named != species.end() ? named->second : "#" + std::to_string(e.key.species);
            lines.push_back(file + " " + kind + " own " + std::to_string(e.key.own_id) +
                            " species " + species_name + " name " +
                            plat::cp932_to_utf8_lossy(e.key.name.view()) + " exported " +
                            std::to_string(e.exported) + " place " + place);
        }
    };
    const bool opened = read_res_file(path, [&](i16) {
        if (const auto bytes = resource_bytes(disk::kFishLedgerType, disk::kFishLedgerId)) {
            if (const auto entries = disk::unpack_fish_ledger(*bytes)) add("fish", *entries);
        }
        if (const auto bytes = resource_bytes(disk::kEggLedgerType, disk::kEggLedgerId)) {
            if (const auto entries = disk::unpack_egg_ledger(*bytes)) add("eggs", *entries);
        }
    });
    if (!opened) lines.push_back(file + " not opened");
    print_sorted(std::move(lines));
}

// Prints what the engine lists of the tank and of each fish file, opened at the tank's own stored
// clock so that no time passes, then the tank's stored records, its resources and those of the
// fish files once the engine has closed the tank again; the engine's alerts and questions come
// last. Taken after an opening, the files show where a fish is once the opening has finished or
// dropped a move that a process ended half-way (the files are read while no engine holds them:
// reading closes a file by writing it back). A tank that does not open is printed as it lies.
// 0 when the tank opened.
int print_state(const std::string& engine_path, const fs::path& folder, const std::string& name) {
    const std::string tank = (folder / name).string();
    if (!fs::exists(tank)) {
        std::printf("tank absent\n");
        return 0;
    }
    const auto info = driver::read_tank_info(tank);
    if (!info || !info->aquarium) {
        std::printf("tank unreadable\n");
        return 1;
    }
    StillCalendar calendar(plat::local_time_since_1904(info->aquarium->clock));
    plat::set_clock_source(&calendar);
    int status = 1;
    {
        Engine engine(engine_path, false);
        if (!engine.registered()) {
            std::printf("engine not registered\n");
        } else if (engine.api().Open(engine.aquarium(), tank.c_str()) != 1) {
            std::printf("tank not opened\n");
        } else {
            status = 0;
            for (const auto& [kind, details] : kStateDetails) print_list(engine, 0, kind, "tank");
            for (const char* file : {"fish.fsh", "out.fsh"}) {
                const std::string path = (folder / file).string();
                if (!fs::exists(path)) continue;
                const int32_t source = engine.api().OpenImport(engine.aquarium(), path.c_str());
                if (source <= 0) {
                    std::printf("%s not opened\n", file);
                    continue;
                }
                print_list(engine, source, kListFish, file);
                print_list(engine, source, kListEgg, file);
                engine.api().CloseImport(engine.aquarium(), source);
            }
            engine.api().Close(engine.aquarium());
        }
        std::fflush(stdout);
        driver::print_tank_info(tank, stdout);
        for (const char* file : {name.c_str(), "fish.fsh", "out.fsh"}) {
            print_resources(folder / file);
            print_individuals(folder / file);
        }
        const auto species = species_names(tank);
        if (const auto root = plat::system_root())
            print_ledgers(*root / "lumarind.ljn", folder, species);
        if (const auto windows = plat::windows_folder())
            print_ledgers(*windows / "lumarind.bin", folder, species);
        for (const auto& m : engine.messages()) {
            if (m.message == HOST_MSG_ALERT || m.message == HOST_MSG_NAME_FISH)
                std::printf("message %u %zu %s\n", m.message, static_cast<size_t>(m.code),
                            m.text.c_str());
        }
    }
    plat::set_clock_source(nullptr);
    return status;
}

int usage() {
    std::fputs(
        "usage: fault_driver ENGINE fixture FOLDER | op NAME FOLDER | downgrade FILE | "
        "state FOLDER TANK | serve TIMEOUT-SECONDS\n",
        stderr);
    return 2;
}

// One command (the arguments after ENGINE); its exit status.
int run_command(const std::string& engine_path, const std::vector<std::string>& args) {
    if (args.empty()) return usage();
    const std::string& command = args[0];
    if (command == "state" && args.size() == 3) return print_state(engine_path, args[1], args[2]);
    if (command == "downgrade" && args.size() == 2) {
        const std::string failure = downgrade(args[1]);
        if (!failure.empty())
            std::fprintf(stderr, "fault_driver: downgrade: %s\n", failure.c_str());
        return failure.empty() ? 0 : 1;
    }
    const bool op = command == "op" && args.size() == 3;
    if (!op && !(command == "fixture" && args.size() == 2)) return usage();
    plat::LocalTime when = kNow;
    if (op && args[1] == "hatch") when = plat::local_time_since_1904(seconds_of(kNow) + kDay);
    StillCalendar calendar(when);
    plat::set_clock_source(&calendar);
    int status = 1;
    {
        Engine engine(engine_path, true);
        if (!engine.registered()) {
            std::fprintf(stderr, "fault_driver: the engine refused to register\n");
        } else if (!op) {
            const std::string failure = stock(engine, args[1]);
            if (!failure.empty())
                std::fprintf(stderr, "fault_driver: fixture: %s\n", failure.c_str());
            status = failure.empty() ? 0 : 1;
        } else {
            status = run_operation(engine, calendar, args[1], args[2]) ? 0 : 1;
            for (const auto& m : engine.messages()) {
                if (m.message == HOST_MSG_ALERT)
                    std::fprintf(stderr, "alert %zu: %s\n", static_cast<size_t>(m.code),
                                 m.text.c_str());
            }
        }
    }
    plat::set_clock_source(nullptr);
    return status;
}

// The threads of this process.
size_t thread_count() {
    std::error_code error;
    return static_cast<size_t>(
        std::distance(fs::directory_iterator("/proc/self/task", error), fs::directory_iterator()));
}

std::vector<std::string> split(const std::string& line, char separator) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t end; (end = line.find(separator, start)) != std::string::npos; start = end + 1)
        fields.push_back(line.substr(start, end - start));
    fields.push_back(line.substr(start));
    return fields;
}

// Runs the commands read from standard input, each in a child process forked from this one, which
// has loaded the engine library once; answers each with a line "exit STATUS" or "signal NUMBER".
// A command line holds tab-separated fields: the files for the child's output and its errors,
// its system root, the folder whose calls the preloaded fault library counts, the library's mode
// ("-" leaves it unarmed), the call to fault and the file it logs the calls to ("-": none), then
// the command's own arguments. A child still running after `timeout_s` seconds is ended.
int serve(const std::string& engine_path, unsigned timeout_s) {
    if (::getenv("LD_PRELOAD") == nullptr) {
        std::fputs("fault_driver: serve needs the fault library preloaded\n", stderr);
        return 2;
    }
    using Arm = int(const char*, const char*, long, const char*);
    auto* const arm = reinterpret_cast<Arm*>(::dlsym(RTLD_DEFAULT, "fault_shim_arm"));
    plat::Module engine = plat::Module::open(engine_path);
    if (arm == nullptr || !engine.is_open()) {
        std::fprintf(stderr, "fault_driver: cannot load %s\n", engine_path.c_str());
        return 2;
    }
    if (thread_count() != 1) {
        std::fputs("fault_driver: loading the engine started a thread; forking is not safe\n",
                   stderr);
        return 2;
    }
    char buffer[8192];
    while (std::fgets(buffer, sizeof buffer, stdin) != nullptr) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        const std::vector<std::string> fields = split(line, '\t');
        if (fields.size() < 8) return usage();
        std::fflush(stdout);
        const pid_t child = ::fork();
        if (child == 0) {
            const int out =
                ::open(fields[0].c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            const int err =
                ::open(fields[1].c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            // The commands are the parent's: the child reads nothing of them, even when it ends.
            const int none = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (out < 0 || err < 0 || none < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
                ::dup2(none, 0) < 0) {
                ::_exit(3);
            }
            ::setenv("LUMARIND_SYSTEM_ROOT", fields[2].c_str(), 1);
            if (fields[4] != "-" && arm(fields[3].c_str(), fields[4].c_str(), std::stol(fields[5]),
                                        fields[6] == "-" ? nullptr : fields[6].c_str()) != 0) {
                ::_exit(3);
            }
            ::alarm(timeout_s);
            std::exit(run_command(engine_path, {fields.begin() + 7, fields.end()}));
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child) return 3;
        if (WIFSIGNALED(status)) {
            std::printf("signal %d\n", WTERMSIG(status));
        } else {
            std::printf("exit %d\n", WEXITSTATUS(status));
        }
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) return usage();
    if (args[1] == "serve" && args.size() == 3) return serve(args[0], std::stoul(args[2]));
    return run_command(args[0], {args.begin() + 1, args.end()});
}
