// List and ListCount: the calling contract, the engine lock and the dispatch to the list kinds.
#include "host/list_protocol.h"

#include <array>
#include <cstring>

#include "engine/lumarind_api.h"
#include "host/engine_lock.h"
#include "host/list_kinds.h"
#include "host/registration.h"
#include "model/world.h"
#include "platform/cp932.h"
#include "tank/aquarium_state.h"
#include "toolbox/res/res_file.h"

using model::World;
using model::world;

using tank::Aquarium_File;

using toolbox::CurrentResFile;
using toolbox::Get_Cur_Res_File;
using toolbox::Is_Res_File_Open;

namespace host {
namespace {

using namespace lumarind_api;

// Answers reads, writes and counts for every list through two tables of handlers, one for the open
// aquarium and one for import files. List checks the arguments, takes the write lock when there is
// input and the read lock when there is none, sets the current resource file and calls the handler
// for the kind. Handlers fill a std::string, and only List and naming_detail copy it into the
// caller's fixed buffer. Source 0 means the aquarium and a higher source an import file, which
// Import_File_Of resolves. The naming record goes its own way, before any lock is taken here.
constexpr i32 kFirstDetail = 100;
constexpr i32 kLastDetail = 1009;

// A null `get` or `set` marks an operation the kind does not offer; run_handler answers it with 0.
struct KindHandlers {
    ListGetter get = nullptr;
    ListSetter set = nullptr;
};

// The open aquarium's kinds by number; a kind without handlers answers nothing.
constexpr std::array<KindHandlers, kListWater + 1> kAquariumKinds = [] {
    // Value initialisation leaves unlisted slots, such as 0, with null handlers, so the table can
    // be indexed by the kind itself.
    std::array<KindHandlers, kListWater + 1> kinds{};
    kinds[kListTank] = {List_Aquarium_Get, List_Aquarium_Set};
    kinds[kListFish] = {List_Fish_Get, List_Fish_Set};
    kinds[kListFishType] = {List_Species_Get, nullptr};
    kinds[kListEgg] = {List_Egg_Get, List_Egg_Set};
    kinds[kListPlant] = {List_Plant_Get, List_Plant_Set};
    kinds[kListPlantType] = {List_Plant_Type_Get, nullptr};
    kinds[kListAccessory] = {List_Accessory_Get, nullptr};
    kinds[kListPathogen] = {List_Sickness_Get, nullptr};
    kinds[kListFood] = {List_Food_Get, List_Food_Set};
    kinds[kListDrug] = {List_Drug_Get, List_Drug_Set};
    kinds[kListHeater] = {List_Heater_Get, List_Heater_Set};
    kinds[kListFilter] = {List_Filter_Get, nullptr};
    kinds[kListAutoFeeder] = {List_Food_Timer_Get, List_Food_Timer_Set};
    kinds[kListLight] = {List_Light_Get, List_Light_Set};
    kinds[kListWater] = {List_Water_Get, List_Water_Set};
    return kinds;
}();

// Import files are read only.
constexpr std::array<ListGetter, kListPlant + 1> kImportKinds = [] {
    // The table ends at the plants. Slots inside it that are not filled stay null, and
    // List_Import_Detail tests for that before calling.
    std::array<ListGetter, kListPlant + 1> kinds{};
    kinds[kListFish] = List_Import_Fish_Get;
    kinds[kListEgg] = List_Import_Egg_Get;
    kinds[kListPlant] = List_Import_Plant_Get;
    return kinds;
}();

// The input pointer alone decides between reading and writing. An empty string is therefore a
// write, one that hands the setter empty text; only null is a read.
i32 run_handler(const KindHandlers& handlers, i32 index, i32 code, const char* input,
                std::string& out) {
    if (input == nullptr) return handlers.get != nullptr ? handlers.get(index, code, out) : 0;
    return handlers.set != nullptr ? handlers.set(index, code, input) : 0;
}

// The output buffer holds the text cut to 511 bytes at a character boundary, and a NUL.
void write_output(char* output, std::string_view text) {
    if (output == nullptr) return;
    // One byte of the buffer is kept for the NUL. Cutting at a character boundary avoids ending on
    // half of a two-byte character.
    const size_t length = plat::cp932_cut_length(text, kListTextSize - 1);
    std::memcpy(output, text.data(), length);
    output[length] = '\0';
}

void clear_output(char* output) {
    if (output != nullptr) output[0] = '\0';
}

// Unlike the other kinds, a failed read leaves the caller's buffer as it was instead of clearing
// it.
i32 naming_detail(i32 index, i32 code, const char* input, char* output) {
    if (input != nullptr) return List_Name_Buffer_Set(index, code, input);
    std::string text;
    const i32 result = List_Name_Buffer_Get(index, code, text);
    // The output is written only on success.
    if (result != 0) write_output(output, text);
    return result;
}

i32 count_aquarium_kind(i32 kind) {
    const World& w = world();
    switch (kind) {
        case kListFish:
            return w.fish.count();
        case kListFishType:
            return w.species.count();
        case kListEgg:
            return Count_Laid_Eggs();
        case kListPlant:
            return w.plants.count();
        case kListPlantType:
            return w.plant_types.count();
        case kListAccessory:
            return w.accessories.count();
        case kListPathogen:
            return w.sickness_count;
        case kListFood:
            return w.foods.count();
        case kListDrug:
            return w.drugs.count();
        case kListHeater:
        case kListFilter:
        case kListAutoFeeder:
        case kListLight:
        case kListWater:
            // One heater, filter, feeder, light and water is reported without looking at the
            // world.
            return 1;
        default:
            // Tells an unknown kind apart from a known list that is empty, which gives 0. The tank
            // also ends here: List serves it, but it has no count.
            return -1;
    }
}

}  // namespace

// The range check must come before the table is indexed. With no aquarium open, each kind answers
// 0.
i32 List_Aquarium_Detail(i32 kind, i32 index, i32 code, const char* input, std::string& out) {
    if (kind < 1 || kind > kListWater || Aquarium_File() <= 0) return 0;
    return run_handler(kAquariumKinds[kind], index, code, input, out);
}

// Expects the import file to be current already, as List arranges. Input of any kind is refused
// here, and the null test on the slot comes after the range tests so that it never reads outside
// the table.
i32 List_Import_Detail(i32 kind, i32 index, i32 code, const char* input, std::string& out) {
    if (input != nullptr || kind < 1 || kind > kListPlant || kImportKinds[kind] == nullptr) {
        return 0;
    }
    return kImportKinds[kind](index, code, out);
}

// Sources are file numbers shifted by one, because 0 is taken by the aquarium: source 1 is file 0,
// and source 0x8000 is file 32767, the largest an i16 holds.
std::optional<i16> Import_File_Of(i32 source) {
    if (source < 1 || source > 0x8000) return std::nullopt;
    const i16 file = static_cast<i16>(source - 1);
    // The aquarium's own file is refused as an import source, as are the engine's files, so
    // neither can be reached through the import handlers.
    if (!Is_Res_File_Open(file) || is_engine_own_file(file) || file == Aquarium_File()) {
        return std::nullopt;
    }
    return file;
}

}  // namespace host

using namespace host;

// Returns the handler's result, or 0 when the request is refused. After a successful write the
// output buffer is not touched; a read fills it.
i32 List(i32, i32 source, i32 list_kind, i32 item_index, i32 detail, const char* input,
         char* output) {
    if (source < 0 || list_kind < 0 || item_index < 0 || detail < 0) {
        clear_output(output);
        return 0;
    }
    // Leaves before the locks and before the detail range check, so the naming handlers see any
    // detail code that is not negative.
    if (list_kind == kListNaming) return naming_detail(item_index, detail, input, output);
    const bool write = input != nullptr;
    // Both guards are declared out here so that the one that is filled lives until the function
    // returns, covering the file look-up, the handler and the copy into the output.
    std::optional<WriteLockGuard> write_lock;
    std::optional<ReadLockGuard> read_lock;
    if (write) {
        if (!write_lock.emplace().held()) return 0;
    } else if (!read_lock.emplace().held()) {
        clear_output(output);
        return 0;
    }
    std::string text;
    i32 result = 0;
    if (list_kind >= 1 && list_kind <= kListNaming && detail >= kFirstDetail &&
        detail <= kLastDetail) {
        if (source == 0) {
            CurrentResFile current(Aquarium_File());
            result = List_Aquarium_Detail(list_kind, item_index, detail, input, text);
        } else if (const auto file = Import_File_Of(source)) {
            // For a backdrop the guard is given the file that is already current, so the import
            // file is not made current.
            CurrentResFile current(list_kind == kListBackdrop ? Get_Cur_Res_File() : *file);
            result = List_Import_Detail(list_kind, item_index, detail, input, text);
        }
    }
    if (result == 0) {
        clear_output(output);
    } else if (!write) {
        write_output(output, text);
    }
    return result;
}

// 0 stands for an empty list, an unknown import source or a lock that was not held; a negative
// source gives -1.
i32 ListCount(i32, i32 source, i32 list_kind) {
    ReadLockGuard lock;
    if (!lock.held()) return 0;
    if (source < 0) return -1;
    if (source == 0) return count_aquarium_kind(list_kind);
    const auto file = Import_File_Of(source);
    // An unknown source has nothing to list, and is never read.
    if (!file) return 0;
    // Import_List_Count gets only the kind, so the file to count in has to be the current one.
    CurrentResFile current(*file);
    return Import_List_Count(list_kind);
}
