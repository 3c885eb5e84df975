// The engine library's public interface: its exported routines, the messages it sends and posts
// to the program's windows, and the codes those messages carry. The program, the drivers and the
// tests include only this of the engine; the engine declares its exports through it, so the
// routine a caller binds and the one the engine defines have one type.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/window/window.h"

#define LM_EXPORT extern "C" __attribute__((visibility("default")))

// Messages from the engine to the program's windows (wparam and lparam per message).
constexpr uint32_t HOST_MSG_POPUP_MENU = 1024;      // posted: right button pressed in a tank window
constexpr uint32_t HOST_MSG_EVENT = 1025;           // sent: notification code, event text
constexpr uint32_t HOST_MSG_PROGRESS = 1026;        // sent: set-up step code or 0
constexpr uint32_t HOST_MSG_ALERT = 1027;           // sent: alert box code, alert text
constexpr uint32_t HOST_MSG_NAME_FISH = 1028;       // sent: a newborn fish is to be named
constexpr uint32_t HOST_MSG_LAYOUT_DRAG = 1029;     // sent: dragging in the layout editor
constexpr uint32_t HOST_MSG_LAYOUT_DROP = 1030;     // sent: dropping in the layout editor
constexpr uint32_t HOST_MSG_OPEN_JOURNAL = 1031;    // answered by the program, never sent
constexpr uint32_t HOST_MSG_SAVE_JOURNAL = 1032;    // answered by the program, never sent
constexpr uint32_t HOST_MSG_REFRESH = 1033;         // posted: change code, "ID|codes" text or 0
constexpr uint32_t HOST_MSG_CLOSE_AQUARIUM = 1034;  // sent by the worker after a failed turn

// Alert box codes (wparam of HOST_MSG_ALERT).
constexpr uint16_t kAlertBoxStop = 2200;
constexpr uint16_t kAlertBoxNote = 2202;
constexpr uint16_t kAlertBoxQuestionGoOn = 2203;  // a question whose flag is 1
constexpr uint16_t kAlertBoxQuestion = 2204;      // any other question

// Answers of the program: 1 to a question means go on (anything else stops); 2 to a progress
// message cancels the set-up.
constexpr intptr_t kHostAnswerGoOn = 1;
constexpr intptr_t kHostAnswerCancel = 2;

namespace lumarind_api {

// The engine's file name, and the program's per-user setting that lists the folders (';'-separated)
// the program and the engine look for it in: the first folder holding it is the install folder.
constexpr std::string_view kEngineFileName = "Lumarind.so";
constexpr std::string_view kProgramSettingsKey =
    "Software\\VB and VBA Program Settings\\Lumarind\\Lumarind.exe";
constexpr std::string_view kPathSettingName = "Path";

// The exported routines' types, for binding them by name.
using Register_Fn = int32_t(plat::Window tank_host, plat::Window full_screen_host,
                            const char* version, int32_t interface_width, int32_t language);
using UnRegister_Fn = int32_t(int32_t aquarium);
using Open_Fn = int32_t(int32_t aquarium, const char* path);
using New_Fn = int32_t(int32_t aquarium, const char* path, int32_t width, int32_t height);
using Close_Fn = int32_t(int32_t aquarium);
using Export_Fn = int32_t(int32_t aquarium, int32_t source, int32_t list_kind, int32_t item_index,
                          const char* path);
using CloseImport_Fn = int32_t(int32_t aquarium, int32_t import_handle);
using Lock_Fn = int32_t();
using ApplLoop_LM_Fn = int16_t();
using Init_Play_Sound_Fn = void();
using Sound_Fn = int32_t(int32_t aquarium, int32_t id);
}  // namespace lumarind_api

// Registers the engine with the program's tank picture and full-screen picture. The program
// passes "1.1", 32 and its language (1 English, anything else Japanese). The result is the tank
// window, which is the aquarium handle; 0 when registration was refused (the reason has been
// shown). A refused registration leaves nothing behind, so a later one may succeed.
LM_EXPORT lumarind_api::Register_Fn Register;
// Saves and closes everything, stops the worker and frees all that Register made. The result
// carries no meaning.
LM_EXPORT lumarind_api::UnRegister_Fn UnRegister;
// Opens and loads the aquarium file at `path` (at most 255 bytes): 1, or 0 with the reason shown.
LM_EXPORT lumarind_api::Open_Fn Open;
// Creates a new aquarium of width x height pixels at `path` and loads it: 1, or 0 with the reason
// shown. The new file is built beside the target and replaces it only once it is complete and
// loaded, so a refused or failed New leaves a file already at `path` exactly as it was.
LM_EXPORT lumarind_api::New_Fn New;
// Runs the open aquarium up to now, saves and closes it: 1 when the engine lock was taken.
LM_EXPORT lumarind_api::Close_Fn Close;
// Exports one fish (list kind 2) or one laid clutch (kind 4) of the open aquarium (source 0) into
// the item file at `path`: 1 when an export was carried out, else 0.
LM_EXPORT lumarind_api::Export_Fn Export;
// Closes the import source that OpenImport returned: 1, or 0 when the engine lock was busy.
LM_EXPORT lumarind_api::CloseImport_Fn CloseImport;
// Take or give back the write lock around writes that must not interleave with a turn, and the
// read lock.
LM_EXPORT lumarind_api::Lock_Fn LMGetSignalObject;
LM_EXPORT lumarind_api::Lock_Fn LMReleaseSignalObject;
LM_EXPORT lumarind_api::Lock_Fn LMGetReadSignalObject;
LM_EXPORT lumarind_api::Lock_Fn LMReleaseReadSignalObject;
// One turn of the worker on the current engine (the caller holds both mutexes).
LM_EXPORT lumarind_api::ApplLoop_LM_Fn ApplLoop_LM;
// Binds the sound library from the engine folder; no library is no failure.
LM_EXPORT lumarind_api::Init_Play_Sound_Fn Init_Play_Sound;
// Switches all sound off (id 0) or on (id 1), or plays one of the program's sounds (2203, 4413,
// 7462, 7650, 8074, 9000, 9001, 13439, 13606, 16016, 16517, 17232, 21371, 25304, 26118, 27034,
// 28916, 29264, 29727, 32080). 1 when done (also while the engine is silent for want of its sound
// library); 0 for any other id, a sound the library refused (a note has told the user) or an
// engine lock not taken.
LM_EXPORT lumarind_api::Sound_Fn Sound;
