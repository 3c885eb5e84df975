// The import of item files through the engine's exports, from a registered host's side.
#include "fuzz/item_targets.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/lumarind_api.h"
#include "fuzz/quiet_dialogs.h"
#include "platform/file.h"
#include "platform/module.h"
#include "platform/window/headless_host.h"
#include "tools/fixtures/engine_rez_fixture.h"
#include "tools/lumarind_host/host_pictures.h"

namespace fuzz {

namespace fs = std::filesystem;
using namespace lumarind_api;

namespace {

// The kinds an import source lists and the detail codes the import dialogs and information
// screens read.
constexpr int32_t kImportKinds[] = {kListFish, kListEgg,  kListPlant, kListAccessory,
                                    kListFood, kListDrug, kListGravel};
constexpr int32_t kPictureKinds[] = {kPictureDisplay, kPictureFoodType, kPictureDrugKind,
                                     kPictureExportPreview};
// The ranges of detail codes that hold the defined ones (with the few unknown codes between them):
// every code asked costs a load of the item's record, and the codes outside them are all answered
// alike.
constexpr std::pair<int32_t, int32_t> kDetailRanges[] = {
    {kDetailName, kDetailAccessoryKind},
    {kDetailSpecies, kDetailDeathCause},
    {kDetailMotherName, kDetailFatherBirthDate},
    {kDetailTankHeightCm, kDetailTankCreated},
    {kDetailEggLaidDate, kDetailEggCount},
    {kDetailSpeed, kDetailTimerState},
    {kDetailWaterVolume, kDetailWaterLast},
    {kDetailStock, kDetailFoodTypeName},
    {kDetailDescriptionHeadings, kDetailFirstPage + 8}};
constexpr int kMostItemsPerKind = 8;
constexpr int kImportsPerAquarium = 40;
constexpr int kPictureSide = 24;

}  // namespace

struct ItemImporter::Engine {
    std::string work;
    std::string gravel;  // a gravel item file of the release
    QuietDialogs dialogs;
    plat::DialogHook* previous_dialogs = nullptr;
    bool hooked = false;
    plat::HeadlessHost host;
    plat::Module module;
    driver::EngineApi api;
    std::unique_ptr<driver::HostPictures> pictures;
    int32_t aquarium = 0;
    bool tank_open = false;
    int imports = 0;
    int files = 0;

    // Runs `call` until it succeeds or a moment has passed, serving the engine's messages: the
    // engine's lock is refused while its worker runs a turn.
    template <class Call>
    int32_t retried(Call call, std::chrono::milliseconds limit = std::chrono::milliseconds(200)) {
        int32_t result = 0;
        host.pump_until([&] { return (result = call()) > 0; }, limit);
        return result;
    }

    ~Engine() {
        if (tank_open) api.Close(aquarium);
        if (aquarium != 0) api.UnRegister(aquarium);
        pictures.reset();
        module.close();
        if (hooked) plat::set_dialog_hook(previous_dialogs);
    }

    bool new_tank() {
        if (tank_open) api.Close(aquarium);
        const std::string path = work + "/scratch.lmn";
        plat::remove_file(path);
        tank_open = retried([&] { return api.New(aquarium, path.c_str(), 640, 480); }) == 1;
        imports = 0;
        // Plants root in gravel: the tank gets the release's first gravel before anything else.
        if (tank_open && !gravel.empty()) {
            const int32_t source = api.OpenImport(aquarium, gravel.c_str());
            if (source > 0) {
                retried([&] { return api.Import(0, source, kListGravel, 0); });
                retried([&] { return api.CloseImport(aquarium, source); });
            }
        }
        return tank_open;
    }
};

ItemImporter::ItemImporter(std::unique_ptr<Engine> engine) : engine_(std::move(engine)) {}

ItemImporter::~ItemImporter() = default;

std::unique_ptr<ItemImporter> ItemImporter::start(const std::string& engine_library,
                                                  const std::string& data, const std::string& work,
                                                  std::string& error) {
    auto engine = std::make_unique<Engine>();
    engine->work = work;
    const fs::path folder = fs::path(work) / "engine";
    std::error_code ec;
    fs::create_directories(folder, ec);
    fs::create_directories(fs::path(work) / "system", ec);
    setenv("LUMARIND_SYSTEM_ROOT", (fs::path(work) / "system").c_str(), 1);
    fs::copy_file(engine_library, folder / "Lumarind.so", fs::copy_options::overwrite_existing, ec);
    if (ec) {
        error = "cannot copy " + engine_library + ": " + ec.message();
        return nullptr;
    }
    // The engine's resource file and pattern files of a release, beside the engine.
    for (const auto& entry : fs::directory_iterator(data, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".rez")
            fs::copy_file(entry.path(), folder / entry.path().filename(),
                          fs::copy_options::overwrite_existing, ec);
    }
    for (const auto& entry : fs::directory_iterator(fs::path(data) / "items" / "gravel", ec)) {
        if (entry.path().extension() == ".grv") engine->gravel = entry.path().string();
    }
    if (!fs::exists(folder / "lumarind.rez")) {
        error = "no lumarind.rez in " + data;
        return nullptr;
    }
    error = fixtures::set_up_system(folder.string());
    if (!error.empty()) return nullptr;
    engine->previous_dialogs = plat::set_dialog_hook(&engine->dialogs);
    engine->hooked = true;
    engine->module = plat::Module::open(folder / "Lumarind.so");
    if (!engine->module.is_open()) {
        error = engine->module.error();
        return nullptr;
    }
    const auto api = lumarind_api::bind_engine_api(engine->module, error);
    if (!api) return nullptr;
    engine->api = *api;
    driver::AnswerPolicy policy;
    policy.yes = false;
    engine->pictures = std::make_unique<driver::HostPictures>(policy, nullptr);
    engine->aquarium = api->Register(engine->pictures->tank_picture(),
                                     engine->pictures->full_screen_picture(), "1.1", 32, 0);
    if (engine->aquarium == 0) {
        error = "Register refused";
        return nullptr;
    }
    if (!engine->new_tank()) {
        error = "New refused";
        return nullptr;
    }
    return std::unique_ptr<ItemImporter>(new ItemImporter(std::move(engine)));
}

int ItemImporter::import_file(std::span<const uint8_t> data, const std::string& extension) {
    Engine& e = *engine_;
    if (e.imports++ >= kImportsPerAquarium && !e.new_tank()) return 0;
    // A new name each time: the engine may still hold an earlier source of the same name open.
    const std::string path = e.work + "/item" + std::to_string(e.files++) + extension;
    plat::remove_file(path);
    {
        auto file = plat::File::create_new(path);
        if (!file || !file->write_at(0, data)) return 0;
    }
    const driver::EngineApi& api = e.api;
    // Messages the worker sent meanwhile are answered, so that its lock is free again.
    plat::pump_messages();
    e.pictures->clear_messages();
    // Refusals and a busy lock look alike here, so OpenImport and Import are tried only for a
    // moment: a refusal must not cost a long wait.
    constexpr std::chrono::milliseconds kMoment(30);
    const int32_t source =
        e.retried([&] { return api.OpenImport(e.aquarium, path.c_str()); }, kMoment);
    if (source <= 0) return 0;
    int imported = 0;
    std::vector<char> text(kListTextSize);
    std::vector<uint32_t> pixels(kPictureSide * kPictureSide);
    for (const int32_t kind : kImportKinds) {
        const int32_t count = std::min(api.ListCount(e.aquarium, source, kind), kMostItemsPerKind);
        for (int32_t index = count - 1; index >= 0; --index) {
            for (const auto& [first, last] : kDetailRanges) {
                for (int32_t detail = first; detail <= last; ++detail)
                    api.List(e.aquarium, source, kind, index, detail, nullptr, text.data());
            }
            for (const int32_t picture : kPictureKinds) {
                api.ListPicture(e.aquarium, source, kind, index, picture, pixels.data(),
                                kPictureSide, kPictureSide, kPictureSide * 4);
            }
            // The import dialogs check the version of fish, clutches and plants first; a fish or
            // clutch leaves the file, so the items are taken from the last.
            if ((kind == kListFish || kind == kListEgg || kind == kListPlant) &&
                api.VersionCheck(0, source, kind) != 1) {
                continue;
            }
            imported += e.retried([&] { return api.Import(0, source, kind, index); }, kMoment) == 1;
        }
    }
    e.retried([&] { return api.CloseImport(e.aquarium, source); });
    plat::remove_file(path);
    return imported;
}

}  // namespace fuzz
