// Register and UnRegister: the engine's start and shut-down, and everything between them owns.
#include "host/registration.h"

#include "host/naming_record.h"
#include "simulation/breeding/breeding_services.h"

#include <cstring>
#include <optional>
#include <string>
#include <memory>

#include "engine/lumarind_api.h"
#include "genetics/genetics_binding.h"
#include "host/aquarium_turn.h"
#include "host/engine.h"
#include "host/engine_cursors.h"
#include "host/engine_folder.h"
#include "host/engine_lock.h"
#include "host/engine_sound.h"
#include "host/file_locks.h"
#include "host/water_change.h"
#include "model/aquarium_file_source.h"
#include "model/files/ledger_files.h"
#include "model/files/version_files.h"
#include "model/lifecycle.h"
#include "model/world.h"
#include "platform/diagnostics.h"
#include "platform/dialogs.h"
#include "platform/file.h"
#include "platform/instance_lock.h"
#include "platform/module.h"
#include "simulation/staged/stage_frames.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "tank/event_names.h"
#include "tank/fish_items.h"
#include "tank/presentation_binding.h"
#include "tank/tank_res.h"
#include "toolbox/clock.h"
#include "toolbox/draw/busy_cursor.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/engine_values.h"
#include "toolbox/errors.h"
#include "toolbox/memory.h"
#include "toolbox/message_text.h"
#include "toolbox/pstring.h"
#include "toolbox/random.h"
#include "toolbox/res/res_file.h"

using toolbox::Close_Res_File;
using toolbox::Close_Res_Manager;
using toolbox::Destroy_Memory_Pool;
using toolbox::Four_CC;
using toolbox::Get_Cur_Res_File;
using toolbox::Get_Current_Seconds;
using toolbox::Get_Res_Error;
using toolbox::Get_Res_String;
using toolbox::Init_Res_Manager;
using toolbox::kPStringBufferSize;
using toolbox::kPStringMaxLength;
using toolbox::Open_Res_File;
using toolbox::Report_Error;
using toolbox::Res_Type;
using toolbox::Set_Random_Seed;
using toolbox::Set_Res_Write_Mode;
using toolbox::Set_Tank_Window;

using sim::Bind_Staged_Fish;
using sim::Set_Fish_Namer;
using sim::Unbind_Staged_Fish;

using model::Dispose_World;
using model::Reset_Simulation;
using model::Set_Open_Aquarium_File_Source;
using toolbox::Engine_Colours;
using toolbox::Init_Busy_Cursor;
using toolbox::Init_Drawing;
using toolbox::Shutdown_Graphics;

using tank::Aquarium_File;
using tank::Bind_Tank_Presentation;
using tank::Close_Aquarium_File;
using tank::Idle_Hook;
using tank::Register_All_Eggs;
using tank::Register_All_Fish;
using tank::Reset_Aquarium_File_Record;
using tank::Set_Engine_Data_File;
using tank::Set_Tank_Ledgers;
using tank::Tank_Aquarium_File_Source;
using tank::Tank_Event_Records;
using tank::Unbind_Tank_Presentation;

using presentation::DisplayFlags;
using presentation::Display_Flags;

using genetics::Bind_Colour_Genetics;
using genetics::Unbind_Colour_Genetics;

namespace host {
namespace {

// Texts of Register's refusals, exactly as the user sees them (UTF-8).
constexpr const char* kTextAlreadyRunningEnglish = "LUMARIND is already running";
constexpr const char* kTextAlreadyRunningJapanese = "LUMARINDはすでに起動しています。";
constexpr const char* kTextIncompatibleVersion = "Incompatible interface/object versions";
constexpr const char* kTextSixteenBit =
    "This version of the DLL is for use with the 16-bit user interface";
constexpr const char* kTextReinstallEnglish =
    "LUMARIND.REZ was not found or a old version is in use. Please re-install LUMARIND";
constexpr const char* kTextReinstallJapanese =
    "古いバージョンのファイルが見つかりました。LUMARINDを再インストールしてください。";
constexpr const char* kMessageBoxCaption = "LUMARIND";

// The name of the engine's resource file.
constexpr const char* kEngineResFileName = "lumarind.rez";
// The folder beside the engine that holds the English edition's "lumarind.rez".
constexpr const char* kEnglishEditionFolder = "en";
// The longest engine folder (separator included): a longer one is refused rather than cut.
constexpr size_t kEngineFolderMax = 128;

constexpr const char* kInterfaceVersion = "1.1";
constexpr i32 kInterfaceWidth = 32;
constexpr i32 kLanguageEnglish = 1;
constexpr const char* kTankClass = "LUMARIND";
constexpr const char* kTankTitle = "LUMARIND";
constexpr const char* kFullScreenClass = "FullScreen";
constexpr const char* kFullScreenTitle = "FULLSCREEN";
constexpr const char* kWindowCursor = "CRSR500";
constexpr Res_Type kEngineVersionType = Four_CC("LmVe");
// What the windows show while no aquarium is open: grey in the tank window, black full screen.
constexpr plat::Rgb kTankBackground{192, 192, 192};
constexpr plat::Rgb kFullBackground{0, 0, 0};
constexpr i16 kEngineVersionId = 128;

// The engine as registration runs it: the fatal end of Report_Error saves and closes through it.
class RegisteredEngine : public Engine {
  public:
    void close_aquarium_files() override;
    // A tank whose picture cannot be rebuilt is closed by the worker after its turn.
    void mark_tank_failed() override { raise_tank_failure(); }
};

// Everything that Register makes; Register fills it in order and teardown() undoes whatever of
// it exists, in the reverse order.
struct Registration {
    bool registered = false;
    i32 language = 0;
    plat::InstanceLock instance;
    bool res_manager = false;
    i16 engine_res = -1;
    std::string engine_res_path;
    bool tank_class = false;
    bool full_screen_class = false;
    plat::Window tank = plat::kNoWindow;
    plat::Window full_screen = plat::kNoWindow;
    bool drawing = false;
    bool sound_bound = false;
    files::Ledgers ledgers;
    bool ledgers_open = false;
    AquariumTurn turn;
    std::unique_ptr<RegisteredEngine> engine;
};

Registration& reg() {
    static Registration r;
    return r;
}

void tell_user(const char* text) {
    plat::message_box(kMessageBoxCaption, text, plat::MessageBoxButtons::Ok,
                      plat::MessageBoxIcon::None);
}

const char* in_language(const char* english, const char* japanese) {
    return reg().language == kLanguageEnglish ? english : japanese;
}

// The engine's string lists come from its resource file.
class EngineTexts : public toolbox::StringListSource {
  public:
    std::optional<std::string> item(i16 list_id, i16 item) override {
        u8 text[kPStringBufferSize] = {};
        Get_Res_String(text, list_id, item);
        Get_Res_Error();
        if (text[0] == 0) return std::nullopt;
        return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    }
};

void install_text_source() {
    static EngineTexts texts;
    toolbox::set_string_list_source(&texts);
}

disk::Preferences_Record preferences_of(const DisplayFlags& flags) {
    disk::Preferences_Record p;
    p.full_screen = disk::flag_to_bool_word(flags.full_screen);
    p.normal_window = disk::flag_to_bool_word(flags.normal_window);
    p.names_shown = disk::flag_to_bool_word(flags.names_shown);
    p.sounds_enabled = disk::flag_to_bool_word(flags.sounds_enabled);
    p.fifth = disk::flag_to_bool_word(flags.fifth);
    p.rect = {flags.saved_rect.top, flags.saved_rect.left, flags.saved_rect.bottom,
              flags.saved_rect.right};
    return p;
}

void close_aquarium_files_now() {
    if (Aquarium_File() > 0) {
        Set_Res_Write_Mode(1);
        Close_Aquarium_File();
        Set_Res_Write_Mode(2);
    }
    Registration& r = reg();
    display_flags().normal_window = 1;
    if (r.ledgers_open) files::Save_Preferences(r.ledgers, preferences_of(display_flags()));
    if (r.sound_bound) {
        engine_sound().disable();
        Unbind_Engine_Sound();
        r.sound_bound = false;
    }
    if (r.ledgers_open) {
        Set_Tank_Ledgers(nullptr);
        files::Close_Ledger_Files(r.ledgers);
        r.ledgers_open = false;
    }
}

// Undoes whatever registration made, the worker first so that nothing it uses goes before it.
void teardown() {
    Registration& r = reg();
    if (r.engine) {
        r.engine->stop_worker();
        r.engine.reset();
    }
    if (r.sound_bound) {
        Unbind_Engine_Sound();
        r.sound_bound = false;
    }
    if (r.ledgers_open) {
        Set_Tank_Ledgers(nullptr);
        files::Close_Ledger_Files(r.ledgers);
        r.ledgers_open = false;
    }
    r.ledgers = files::Ledgers{};
    End_Water_Change();
    // A tank the user chose to keep open when its save failed goes now, before the pool that its
    // records were made from.
    if (Aquarium_File() > 0) {
        Dispose_World();
        Reset_Simulation();
        Reset_Aquarium_File_Record();
    }
    Release_Import_Locks();
    Close_Engine_Res_File();
    if (r.drawing) {
        Shutdown_Graphics();
        r.drawing = false;
    }
    if (r.res_manager) {
        Close_Res_Manager();
        r.res_manager = false;
    }
    toolbox::set_string_list_source(nullptr);
    Unbind_Tank_Presentation();
    Unbind_Colour_Genetics();
    Unbind_Staged_Fish();
    Set_Fish_Namer(nullptr);
    Set_Open_Aquarium_File_Source(nullptr);
    remove_engine_cursors();
    Set_Engine_Data_File(-1);
    Destroy_Memory_Pool();
    Set_Tank_Window(plat::kNoWindow);
    if (r.tank != plat::kNoWindow) plat::destroy_window(r.tank);
    if (r.full_screen != plat::kNoWindow) plat::destroy_window(r.full_screen);
    r.tank = r.full_screen = plat::kNoWindow;
    if (r.full_screen_class) plat::unregister_class(kFullScreenClass);
    if (r.tank_class) plat::unregister_class(kTankClass);
    r.tank_class = r.full_screen_class = false;
    r.instance.release();
    r.registered = false;
}

i32 refuse_and_undo() {
    teardown();
    return 0;
}

void reset_engine_state() {
    Registration& r = reg();
    Set_Engine_Data_File(Get_Cur_Res_File());
    Set_Random_Seed(Get_Current_Seconds());
    Reset_Aquarium_File_Record();
    Reset_Simulation();
    display_flags() = DisplayFlags{};
    Idle_Hook(-1, 0);
    r.engine->clear_tank_failure();
    r.engine->restart_write_back_clock();
}

}  // namespace

void RegisteredEngine::close_aquarium_files() {
    close_aquarium_files_now();
}

DisplayFlags& display_flags() {
    return Display_Flags();
}
plat::Window tank_window() {
    return reg().tank;
}
plat::Window full_screen_window() {
    return reg().full_screen;
}
bool is_registered() {
    return reg().registered;
}

bool is_engine_own_file(i16 file) {
    const Registration& r = reg();
    return file == r.engine_res ||
           (r.ledgers_open && (file == r.ledgers.global_file || file == r.ledgers.ledger_file));
}

i16 Get_Engine_Res_File() {
    return reg().engine_res;
}
const std::string& engine_res_path() {
    return reg().engine_res_path;
}

i16 Open_Engine_Res_File() {
    Registration& r = reg();
    r.engine_res = -1;
    std::optional<std::string> found;
    if (r.language == kLanguageEnglish) {
        found = plat::resolve_in_folder(
            engine_folder(), std::string(kEnglishEditionFolder) + "/" + kEngineResFileName);
    }
    if (!found) found = plat::resolve_in_folder(engine_folder(), kEngineResFileName);
    const std::string path = found.value_or(engine_folder() + kEngineResFileName);
    if (path.size() > kPStringMaxLength) return -1;
    const i16 file = Open_Res_File(std::string_view(path));
    Get_Res_Error();
    // The engine's file is the first one opened, so its number may be 0.
    if (file < 0) return -1;
    if (files::Check_Version_Res(kEngineVersionType, kEngineVersionId) != 0) {
        Close_Res_File(file);
        Get_Res_Error();
        return -1;
    }
    r.engine_res = file;
    r.engine_res_path = path;
    return file;
}

void Close_Engine_Res_File() {
    Registration& r = reg();
    if (r.engine_res >= 0) Close_Res_File(r.engine_res);
    Get_Res_Error();
    r.engine_res = -1;
    r.engine_res_path.clear();
}

}  // namespace host

using namespace host;

i32 Register(plat::Window tank_host, plat::Window full_screen_host, const char* version,
             i32 interface_width, i32 language) {
    Registration& r = reg();
    r.language = language;
    if (r.registered) {
        tell_user(in_language(kTextAlreadyRunningEnglish, kTextAlreadyRunningJapanese));
        return 0;
    }
    r.instance = plat::InstanceLock::try_acquire(lumarind_api::kEngineInstanceLockName);
    if (r.instance.status() != plat::InstanceLock::Status::Acquired) {
        if (r.instance.status() == plat::InstanceLock::Status::HeldElsewhere) {
            tell_user(in_language(kTextAlreadyRunningEnglish, kTextAlreadyRunningJapanese));
        } else {
            plat::report_fault("Register: no single-instance lock: " + r.instance.error());
        }
        return refuse_and_undo();
    }
    if (version == nullptr || std::strcmp(version, kInterfaceVersion) != 0) {
        tell_user(kTextIncompatibleVersion);
        return refuse_and_undo();
    }
    if (interface_width != kInterfaceWidth) {
        tell_user(kTextSixteenBit);
        return refuse_and_undo();
    }
    const auto folder = plat::module_folder_of(reinterpret_cast<const void*>(&Register));
    set_engine_folder(folder ? folder->string() + "/" : std::string());
    Init_Res_Manager();
    r.res_manager = true;
    if (engine_folder().size() > kEngineFolderMax || Open_Engine_Res_File() == -1) {
        tell_user(in_language(kTextReinstallEnglish, kTextReinstallJapanese));
        return refuse_and_undo();
    }
    install_text_source();

    r.tank_class = plat::register_class(
        {kTankClass, MainWndProc, kWindowCursor, Engine_Colours().nearest(kTankBackground)});
    if (!r.tank_class) return refuse_and_undo();
    r.full_screen_class = plat::register_class(
        {kFullScreenClass, FullWndProc, kWindowCursor, Engine_Colours().nearest(kFullBackground)});
    if (!r.full_screen_class) return refuse_and_undo();
    const auto host_bounds = plat::bounds_of(tank_host);
    if (!host_bounds) return refuse_and_undo();
    r.tank =
        plat::create_window(kTankClass, kTankTitle, tank_host,
                            plat::Bounds{0, 0, host_bounds->width, host_bounds->height}, false);
    if (r.tank == plat::kNoWindow) return refuse_and_undo();
    r.full_screen = plat::create_window(kFullScreenClass, kFullScreenTitle, full_screen_host,
                                        plat::Bounds{}, false);
    if (r.full_screen == plat::kNoWindow) return refuse_and_undo();

    Set_Tank_Window(r.tank);
    Init_Drawing();
    plat::set_palette(r.tank, Engine_Colours());
    plat::set_palette(r.full_screen, Engine_Colours());
    r.drawing = true;
    plat::set_visible(r.tank, true);
    install_engine_cursors();
    Init_Busy_Cursor();
    // The engine is the program's transport and the receiver of the aquarium's events from here
    // on; the open tank's records name the individuals in its notices.
    r.engine = std::make_unique<RegisteredEngine>();
    r.engine->set_event_records(&Tank_Event_Records());
    r.engine->set_language(language);
    r.engine->set_turn_steps(&r.turn);
    r.engine->set_sound(&engine_sound());
    Bind_Engine_Sound();
    r.sound_bound = true;
    const i16 ledgers = files::Open_Ledgers(
        r.ledgers, [](i16 place, i16 code) { return Report_Error(place, code, 0); });
    if (ledgers != 0) return refuse_and_undo();
    r.ledgers_open = true;
    Set_Tank_Ledgers(&r.ledgers);  // a loaded tank's fish and clutches are entered in them
    // Removals take resources out of the open aquarium's file.
    Set_Open_Aquarium_File_Source(&Tank_Aquarium_File_Source());
    Bind_Tank_Presentation();
    Bind_Colour_Genetics(engine_folder());  // the pattern files lie beside the engine
    Bind_Staged_Fish(engine_folder());      // and so do the growth stages' frame files
    Set_Fish_Namer(&Program_Fish_Namer());  // newborns are named through the program

    reset_engine_state();
    r.engine->start_worker();
    r.registered = true;
    return static_cast<i32>(r.tank);
}

i32 UnRegister(i32 /*aquarium*/) {
    Registration& r = reg();
    if (!r.registered) return 0;
    // The worker stops first, in every case, so that nothing below runs beside it and nothing it
    // uses is freed under it; a message it waits on is answered (with 0 when this very call runs
    // inside that message's handler). It finishes its turn and keeps nothing locked.
    r.engine->stop_worker();
    // Only this thread is left: the write lock is free (or already this thread's).
    const bool locked = Acquire_Write_Lock() != 0;
    if (!locked) plat::report_fault("UnRegister: the write lock is held by another thread");
    if (const i16 e = files::Close_Ledgers(r.ledgers,
                                           [] {
                                               Register_All_Fish();
                                               Register_All_Eggs();
                                           });
        e != 0) {
        Report_Error(files::kAlertLedgerWriteFailed, e, 0);
    }
    close_aquarium_files_now();
    if (locked) Release_Write_Lock();
    teardown();
    return 1;
}
