// Registration of the engine by the user interface, its shut-down, and the engine-wide state
// that registration sets up: language, engine folder, resource file, windows, display flags.
#pragma once

#include <string>

#include "engine/lumarind_api.h"
#include "platform/window/window.h"
#include "presentation/display_flags.h"
#include "toolbox/types.h"

namespace host {

// The flags of the registered engine (their initial values while unregistered).
DisplayFlags& display_flags();

// The engine's two tank windows (none while unregistered).
plat::Window tank_window();
plat::Window full_screen_window();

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

// The name of the single-instance lock and of the engine's resource file.
constexpr const char* kInstanceLockName = "LUMARIND APPLICATION";
constexpr const char* kEngineResFileName = "lumarind.rez";
// The folder beside the engine that holds the English edition's "lumarind.rez".
constexpr const char* kEnglishEditionFolder = "en";
// The longest engine folder (separator included): a longer one is refused rather than cut.
constexpr size_t kEngineFolderMax = 128;

// The engine folder (ending in its separator; empty when the library's file had no folder).
const std::string& engine_folder();

// The path of the open "lumarind.rez" (empty while it is closed).
const std::string& engine_res_path();
// The open "lumarind.rez", or -1.
i16 Get_Engine_Res_File();
// Opens "lumarind.rez" from the engine folder (registered in English: from its "en" folder when
// the installation has one, so both editions share one engine) and checks its version record 'LmVe' 128
// (150..170); the file reference, or -1 (the file is closed again when the version is wrong).
i16 Open_Engine_Res_File();
void Close_Engine_Res_File();

// Whether `file` is one the engine keeps open for itself: its own resource file, the global data
// file or the ledger file.
bool is_engine_own_file(i16 file);

// True between a successful Register and UnRegister.
bool is_registered();

}  // namespace host
