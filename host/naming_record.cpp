// The naming record and list kind 18. The program reads and writes it without the engine lock
// while the worker waits for its answer, so a small lock of its own guards it.
#include "host/naming_record.h"

#include <mutex>

#include "engine/lumarind_api.h"
#include "host/engine.h"
#include "host/list_kinds.h"
#include "host/list_texts.h"
#include "model/world.h"
#include "platform/cp932.h"
#include "simulation/breeding/breeding_services.h"
#include "tank/aquarium_state.h"
#include "tank/item_headers.h"
#include "toolbox/engine_values.h"
#include "toolbox/errors.h"
#include "toolbox/host_services.h"
#include "toolbox/res/res_file.h"

using toolbox::CurrentResFile;
using toolbox::Get_Tank_Window;
using toolbox::kCodeStopped;
using toolbox::Report_Error;

using sim::FishNamer;

using model::Egg_Record;
using model::Fish_Record;
using model::Name33;
using model::world;

using tank::Aquarium_File;

namespace host {

namespace {

using namespace lumarind_api;

// Holds the one record of a newborn that the naming dialog works on: its sex, species, parents'
// names and the name entered. Ask_Fish_Name drives it in a fixed order: fill the record, send the
// message and wait, take the name, empty the record. Between sending and answer the program reads
// the details and writes the name through the two list functions. The functions that touch the
// record hold its mutex while they do.
constexpr i16 kAlertClutchHeader = 1064;
constexpr i16 kAlertSpeciesId = 1014;
constexpr char kCarriedName = '-';
constexpr i16 kQuestionKeepName = 2021;

struct Naming_Record {
    std::string father;
    std::string entered;
    i16 species_id = 0;
    std::string mother;
    std::string sex;
    std::string species;
};

struct Naming {
    std::mutex mutex;
    Naming_Record record;
};

// The record is built on first use, which the language makes safe when two threads arrive
// together.
Naming& naming() {
    static Naming n;
    return n;
}

// Texts from the headers and from the user pass through the same cut, so none stored here is
// longer than kMemoBytes or ends in half a character.
std::string field(std::string_view text) {
    return host::cut_text(text, host::kMemoBytes);
}

}  // namespace

std::string Fill_Naming_Record(const Fish_Record& fish, i16 clutch) {
    // Filled apart from the shared record and moved in at the end, so the mutex is not held during
    // the loads and alerts below, and a reader never sees a half-filled record.
    Naming_Record filled;
    CurrentResFile current(Aquarium_File());
    const Egg_Record* egg = world().eggs.get(clutch);
    tank::ItemHeader header;
    // A clutch without an entry in the egg table counts as a failed load, so the single test of e
    // covers both cases below.
    const i16 e = egg != nullptr ? tank::Load_Item_Header(disk::Fish_Header_Record::kEggType,
                                                          static_cast<i16>(egg->id), header)
                                 : host::kCodeMissing;
    if (e != 0) Report_Error(kAlertClutchHeader, e, 0);
    filled.sex = field(host::Sex_Text(fish.sex));
    // A laid_time of 0 selects "-" even when the header failed to load. Otherwise the header's
    // name is taken, and without a header the name stays empty.
    if (egg != nullptr && egg->laid_time == 0) {
        filled.entered.assign(1, kCarriedName);
    } else if (e == 0) {
        filled.entered = field(header.record.name.view());
    }
    filled.species = field(host::Species_Table_Name(fish.species));
    tank::SpeciesHeader species;
    // On failure species_id keeps its 0, while the species name set just above remains.
    if (const i16 s = tank::Load_Species_Header(filled.species, species); s != 0) {
        Report_Error(kAlertSpeciesId, s, 0);
    } else {
        filled.species_id = species.record.picture_id;
    }
    if (e == 0) {
        filled.mother = field(header.record.momName.view());
        filled.father = field(header.record.dadName.view());
    }
    Naming& n = naming();
    std::lock_guard guard(n.mutex);
    n.record = std::move(filled);
    // The returned text is copied before the guard releases the mutex.
    return n.record.father;
}

std::string Get_Naming_Name() {
    Naming& n = naming();
    std::lock_guard guard(n.mutex);
    return n.record.entered;
}

std::string Reset_Naming_Record() {
    Naming& n = naming();
    std::lock_guard guard(n.mutex);
    n.record = Naming_Record{};
    return n.record.father;
}

i16 Get_Selected_Name() {
    Naming& n = naming();
    std::lock_guard guard(n.mutex);
    return n.record.species_id;
}

i32 List_Name_Buffer_Get(i32 index, i32 code, std::string& out) {
    Naming& n = naming();
    std::lock_guard guard(n.mutex);
    if (index != 0) return 0;
    const Naming_Record& r = n.record;
    switch (code) {
        case kDetailName:
            out = r.entered;
            return 1;
        case kDetailId:
            // The list has a single item, at index 0, so its number is fixed at 0.
            out = Format_Item_Id(0, kListNaming);
            return 1;
        case kDetailSpecies:
            out = r.species;
            return 1;
        case kDetailSex:
            out = r.sex;
            return 1;
        case kDetailMotherName:
            out = r.mother;
            return 1;
        case kDetailFatherName:
            out = r.father;
            return 1;
        default:
            return 0;
    }
}

i32 List_Name_Buffer_Set(i32 index, i32 code, std::string_view input) {
    Naming& n = naming();
    std::lock_guard guard(n.mutex);
    // The name is the only detail that can be written; another code or index changes nothing.
    if (index != 0 || code != kDetailName) return 0;
    n.record.entered = field(input);
    return 1;
}

i16 Ask_Fish_Name(const Fish_Record& fish, i16 clutch, Name33& name) {
    Fill_Naming_Record(fish, clutch);
    const intptr_t answer =
        Send_Host_Message(plat::parent_of(Get_Tank_Window()), HOST_MSG_NAME_FISH, 0, 0);
    // A cancelled naming is confirmed by the question; answered "no" the name is taken anyway.
    const bool take =
        answer != kHostAnswerCancel || Report_Error(kQuestionKeepName, 2, 0) == kCodeStopped;
    // The name must be copied out before the reset, which would empty it. The reset comes before
    // the test of take, so a cancelled naming leaves no old data behind either.
    std::string entered = Get_Naming_Name();
    Reset_Naming_Record();
    if (!take) return kCodeStopped;
    // The record may hold a longer text than a Name33, whose first byte is the length; this second
    // cut makes the rest fit.
    entered.resize(plat::cp932_cut_length(entered, name.size() - 1));
    // Clearing first leaves zeros after the name. A cancelled naming returns earlier and leaves
    // the caller's name untouched.
    name = {};
    name[0] = static_cast<u8>(entered.size());
    std::copy(entered.begin(), entered.end(), name.begin() + 1);
    return 0;
}

FishNamer& Program_Fish_Namer() {
    class ProgramFishNamer : public FishNamer {
      public:
        i16 ask_fish_name(const Fish_Record& fish, i16 egg, Name33& name) override {
            return Ask_Fish_Name(fish, egg, name);
        }
    };
    // Being static, the namer outlives the call, so the reference can be kept by whoever installs
    // it.
    static ProgramFishNamer namer;
    return namer;
}

}  // namespace host
