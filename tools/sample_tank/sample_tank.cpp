// Stocking the sample aquarium with the resource manager, the fish generator's steps and the
// stored-record layouts.
#include "tools/sample_tank/sample_tank.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <span>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "fishgen/fish_individuals.h"
#include "fishgen/genes.h"
#include "model/disk/fish_records.h"
#include "model/disk/header_records.h"
#include "model/disk/item_records.h"
#include "toolbox/memory.h"
#include "toolbox/res/picture.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using toolbox::Add_Res_To_File;
using toolbox::Close_Res_File;
using toolbox::Close_Res_Manager;
using toolbox::Copy_Res_By_Id;
using toolbox::Copy_Res_By_Id_As;
using toolbox::CurrentResFile;
using toolbox::Dispose_Handle;
using toolbox::Four_CC;
using toolbox::Get_Handle_Size;
using toolbox::Get_Res_Error;
using toolbox::Init_Res_Manager;
using toolbox::List_Res_Entries;
using toolbox::Load_Cur_File_Res_By_Id;
using toolbox::Load_Picture_Data;
using toolbox::Mem_Handle;
using toolbox::New_Handle;
using toolbox::New_Res_Id;
using toolbox::Open_Res_File;
using toolbox::Picture_Rec;
using toolbox::Release_Res;
using toolbox::Res_Entry_Info;
using toolbox::Res_Exists_In_Cur_File;
using toolbox::Res_Type;
using toolbox::Update_Res_File;
using toolbox::Use_Res_File;

namespace sample {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr Res_Type kPlacedPlant = disk::PlantDisk::kType;
constexpr Res_Type kPlacedPlantHeader = disk::PlantHeaderDisk::kType;
constexpr Res_Type kAccessory = disk::AccessoryDisk::kType;
constexpr Res_Type kBackdropPicture = Four_CC("BAPC");
constexpr i16 kUserBackdrop = 4011;
// The id of a plant file's first size variant; add_plant adds the variant number to it, so variant
// 2 is read from id 130.
constexpr i16 kFirstPlacedId = 128;
// A resource name is a length byte and its text, so a single 0 is the empty name.
constexpr u8 kNoName[1] = {0};

// Thrown by the helpers below and caught in stock_tank as std::exception, together with the errors
// of the JSON and filesystem libraries, so one handler turns them all into the error text.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Turns a nonzero result code into a Failure, so the steps below can be written in a row without
// passing codes upwards.
void check(i16 code, const std::string& what) {
    if (code != 0) throw Failure(what + " failed (code " + std::to_string(code) + ")");
}

// A resource manager of this program's own for the scope; closing it forgets every file still
// open without writing it back.
struct ManagerScope {
    ManagerScope() { Init_Res_Manager(); }
    ~ManagerScope() {
        Get_Res_Error();
        Close_Res_Manager();
    }
};

// A resource file opened after the ones already open (so searches through the chain find its
// resources first) and closed with the scope.
class OpenFile {
  public:
    explicit OpenFile(const fs::path& path)
        : file_(Open_Res_File(std::string_view(path.string()))) {
        Get_Res_Error();
        // A negative number means the file was not opened. Throwing from the constructor also
        // means the destructor does not run, so Close_Res_File is not handed that number.
        if (file_ < 0) throw Failure("cannot open " + path.string());
    }
    ~OpenFile() {
        Close_Res_File(file_);
        Get_Res_Error();
    }
    // A copy would close the same file number a second time when its own scope ends.
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    i16 number() const { return file_; }

  private:
    i16 file_;
};

// Loads a record from `file` alone and unpacks it from its stored bytes into R. The load call
// takes no file, so `file` has to be made current first.
template <class R>
R read_record(i16 file, Res_Type type, i16 id) {
    CurrentResFile current(file);
    Mem_Handle h = nullptr;
    check(Load_Cur_File_Res_By_Id(&h, type, id), "reading a record");
    auto record = disk::unpack<R>(std::span<const u8>(*h, Get_Handle_Size(h)));
    // Released before the result is tested, so the throw for a short record does not leave the
    // resource loaded.
    Release_Res(h);
    if (!record) throw Failure("a stored record is too short");
    return *record;
}

// The counterpart of read_record: packs the record into its stored form, copies that into a new
// handle and adds it to `file` without a name.
template <class R>
void add_record(const R& record, Res_Type type, i16 id, i16 file) {
    const std::vector<u8> bytes = disk::pack(record);
    Mem_Handle h = New_Handle(static_cast<i32>(bytes.size()));
    if (h == nullptr) throw Failure("out of memory");
    std::memcpy(*h, bytes.data(), bytes.size());
    check(Add_Res_To_File(h, type, id, kNoName, file), "adding a record");
    // Once added, the handle is a resource of the file, so it is given up through the resource
    // manager and not with Dispose_Handle.
    Release_Res(h);
}

// Copies every resource of the item file into the tank except the types in `placed`, which the
// caller adds under new ids.
void copy_item_resources(i16 item, i16 tank, std::initializer_list<Res_Type> placed) {
    for (const Res_Entry_Info& entry : List_Res_Entries(item)) {
        if (std::find(placed.begin(), placed.end(), entry.type) != placed.end()) continue;
        CurrentResFile current(tank);
        // Looks in the tank, which has just been made current. What the tank already holds under
        // this type and id stays as it is, so a second plant from the same file reuses the shared
        // resources the first one brought.
        if (Res_Exists_In_Cur_File(static_cast<i16>(entry.id), entry.type)) continue;
        check(Copy_Res_By_Id(static_cast<i16>(entry.id), entry.type, item, tank),
              "copying an item resource");
    }
}

// New_Res_Id is given only a type, so the tank is made current first and the id is chosen with
// regard to that file.
i16 new_id_in(i16 tank, Res_Type type) {
    CurrentResFile current(tank);
    return New_Res_Id(type);
}

// One fish of the species of the fish-type file, an adult `age_percent` of the way from its adult
// age to the end of its life, and its species' resources.
void add_fish(const fs::path& type_path, i16 tank, bool male, int age_percent) {
    OpenFile type(type_path);
    // Init_Generate_Globals is passed no file and reads from the current one, so the fish-type
    // file has to be current before the call.
    Use_Res_File(type.number());
    fishgen::Generate_State state;
    check(fishgen::Init_Generate_Globals(state), "reading " + type_path.filename().string());
    const i16 pair = 2;  // the smallest count of a generated fish file; a pair splits the sexes
    check(fishgen::Copy_Fish_Type_Resources(state.species_id, type.number(), tank, pair),
          "copying the species of " + type_path.filename().string());
    disk::Fish_Info_Record fish = fishgen::Fill_Fish_Individual(state, male ? 1 : 2, pair);
    // The fish's info record, its genes and its history record are all stored under this one id,
    // which ties them together.
    const i16 id = new_id_in(tank, disk::Fish_Info_Record::kType);
    // Made current again because the existence test below looks only in the current file, and the
    // steps in between worked on the tank. A species file without gene weights gets no genes
    // written.
    Use_Res_File(type.number());
    if (Res_Exists_In_Cur_File(fishgen::kGeneWeightsId, fishgen::kGeneWeightsType)) {
        u8 sex = fish.sex;
        check(fishgen::Write_Genes(tank, id, sex), "drawing genes");
        // Taken back before the records are stored, so that a sex changed by Write_Genes reaches
        // both the info record and the history record made from fish.sex below.
        fish.sex = sex;
    }
    // With an adult age of 1000, a life span of 5000 and 25 percent, the age is 1000 + 4000 * 25 /
    // 100 = 2000. The min keeps the unsigned difference from wrapping when the life span is
    // shorter than the adult age; the fish then simply gets the adult age. The product is formed
    // in 64 bits because a long life times the percentage could exceed 32.
    const u32 adult = state.adult_start;
    const u32 age =
        adult +
        static_cast<u32>(static_cast<u64>(state.life_span - std::min(adult, state.life_span)) *
                         age_percent / 100);
    // Keeps birth_time + age * 60 constant while the age changes: the old age is added back, then
    // the new one taken off. Going from age 0 to 2000 moves the birth 120000 earlier. The first
    // step must use fish.age before it is overwritten.
    fish.birth_time += fish.age * 60u;
    fish.age = age;
    fish.birth_time -= age * 60u;
    add_record(fish, disk::Fish_Info_Record::kType, id, tank);
    add_record(fishgen::Fill_Fish_History(state, fish.sex), disk::Fish_Header_Record::kFishType, id,
               tank);
}

// The plant type of the plant file and one of its size variants, placed at `h` and `depth`.
void add_plant(const fs::path& path, i16 tank, int variant, int h, int depth) {
    OpenFile item(path);
    // The placed plants and their headers are held back because the file has one per size variant;
    // only the chosen one is added below, under an id that is free in the tank. The same plant
    // file can so be placed several times.
    copy_item_resources(item.number(), tank, {kPlacedPlant, kPlacedPlantHeader});
    const i16 source = static_cast<i16>(kFirstPlacedId + variant);
    auto plant = read_record<disk::PlantDisk>(item.number(), kPlacedPlant, source);
    plant.position_h = static_cast<i16>(h);
    plant.depth = static_cast<i16>(depth);
    const i16 id = new_id_in(tank, kPlacedPlant);
    add_record(plant, kPlacedPlant, id, tank);
    // The header goes under the same new id as the plant record, since the two belong together by
    // id.
    check(Copy_Res_By_Id_As(source, id, kPlacedPlantHeader, item.number(), tank),
          "copying a plant's name");
}

// The accessory of the accessory file where the file places it.
void add_accessory(const fs::path& path, i16 tank) {
    OpenFile item(path);
    // Nothing is held back, so the accessory's records keep the ids and the position they have in
    // their own file.
    copy_item_resources(item.number(), tank, {});
}

void add_gravel(const fs::path& path, i16 tank) {
    OpenFile item(path);
    copy_item_resources(item.number(), tank, {});
}

// The backdrop BMP as the tank's own backdrop picture.
void add_backdrop(const fs::path& path, i16 tank) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<u8> image((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
    // A file that could not be opened has its fail bit set without the end-of-file bit, and is
    // reported here as unreadable before its missing bytes are tried as a picture.
    if (!in && !in.eof()) throw Failure("cannot read " + path.string());
    Mem_Handle h = New_Handle(sizeof(Picture_Rec));
    if (h == nullptr) throw Failure("out of memory");
    if (Load_Picture_Data(image, h) != 0) {
        // The handle is not yet a resource at this point, so it is disposed of directly; after
        // Add_Res_To_File it is released through the resource manager instead.
        Dispose_Handle(h);
        throw Failure(path.string() + " is not a picture this system reads");
    }
    check(Add_Res_To_File(h, kBackdropPicture, kUserBackdrop, kNoName, tank),
          "adding the backdrop");
    Release_Res(h);
}

// Sorted because directory_iterator gives no fixed order, and stock alternates the sexes along
// this list; without the sort the same share folder could give different fish. An empty result is
// an error, not an empty list.
std::vector<fs::path> files_in(const fs::path& dir, const std::string& extension) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == extension) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    if (files.empty()) throw Failure("no " + extension + " file in " + dir.string());
    return files;
}

Json read_recipe(const fs::path& path) {
    std::ifstream in(path);
    if (!in) throw Failure("cannot read " + path.string());
    return Json::parse(in);
}

// Adds everything the recipe asks for to the open tank. Required keys are read with at(), which
// throws when one is missing, and each add function opens and closes its own item file. Nothing is
// undone here after a failure; stock_tank discards the whole working copy.
void stock(i16 tank, const Json& recipe, const fs::path& share) {
    const fs::path items = share / "items";
    const int age_percent = recipe.at("fish_age_percent").get<int>();
    if (recipe.contains("fish")) {
        for (const Json& fish : recipe.at("fish")) {
            const std::string sex = fish.at("sex").get<std::string>();
            if (sex != "M" && sex != "F") throw Failure("a fish's sex is \"M\" or \"F\"");
            const std::string type = fish.at("type").get<std::string>();
            add_fish(share / "fish-types" / (type + ".fty"), tank, sex == "M", age_percent);
        }
    } else {
        // File names without their extension; a recipe without the list leaves no species out.
        const Json left_out = recipe.value("left_out", Json::array());
        bool male = true;
        for (const fs::path& type : files_in(share / "fish-types", ".fty")) {
            if (std::find(left_out.begin(), left_out.end(), type.stem().string()) != left_out.end())
                continue;
            add_fish(type, tank, male, age_percent);
            // Flipped only after a fish was added, so species left out do not disturb the
            // alternation: of a, b and c without b, a is male and c female.
            male = !male;
        }
    }
    for (const Json& plant : recipe.at("plants")) {
        add_plant(items / "plants" / (plant.at("file").get<std::string>() + ".plt"), tank,
                  plant.at("variant").get<int>(), plant.at("h").get<int>(),
                  plant.at("depth").get<int>());
    }
    for (const Json& accessory : recipe.at("accessories"))
        add_accessory(items / "accessories" / (accessory.get<std::string>() + ".acc"), tank);
    add_gravel(items / "gravel" / (recipe.at("gravel").get<std::string>() + ".grv"), tank);
    add_backdrop(share / "backdrops" / (recipe.at("backdrop").get<std::string>() + ".bmp"), tank);
}

}  // namespace

// Tells success by its return value and lets no failure of these steps out as an exception. The
// recipe is parsed before the tank is copied, so a faulty description costs no copy.
bool stock_tank(const fs::path& tank, const fs::path& recipe, const fs::path& share_dir,
                std::string& error) {
    // The work goes into a copy that replaces the tank only once it is complete.
    const fs::path work = fs::path(tank).concat(".stocking");
    std::error_code ec;
    try {
        const Json description = read_recipe(recipe);
        fs::copy_file(tank, work, fs::copy_options::overwrite_existing);
        {
            // Declared before `file`, so that on leaving the block, also through an exception, the
            // file is closed first and the manager after it. Both are gone before the rename below
            // or the removal in the handler.
            ManagerScope manager;
            OpenFile file(work);
            stock(file.number(), description, share_dir);
            // The additions must be written explicitly while the file is open, because closing the
            // manager writes nothing back.
            if (Update_Res_File(file.number()) != 1) throw Failure("the tank was not written");
        }
        // The working copy has the tank's own path plus a suffix, so it lies in the same folder
        // and the rename swaps it in as one step. Until then the tank is untouched.
        fs::rename(work, tank);
    } catch (const std::exception& e) {
        // Uses the error code overload so that a failed removal does not throw out of the handler
        // and hide the reason in `e`.
        fs::remove(work, ec);
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace sample
