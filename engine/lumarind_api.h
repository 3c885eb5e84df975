// The engine library's public interface: its exported routines, the messages it sends and posts
// to the program's windows, and the codes those messages carry. The program, the drivers and the
// tests include only this of the engine (engine_exports.h binds it); the engine declares its
// exports through it, so the routine a caller binds and the one the engine defines have one type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/window/window.h"

#define LM_EXPORT extern "C" __attribute__((visibility("default")))

namespace lumarind_api {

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

// The engine's file name, and the program's per-user setting that lists the folders (';'-separated)
// the program and the engine look for it in: the first folder holding it is the install folder.
constexpr std::string_view kEngineFileName = "Lumarind.so";
constexpr std::string_view kProgramSettingsKey =
    "Software\\VB and VBA Program Settings\\Lumarind\\Lumarind.exe";
constexpr std::string_view kPathSettingName = "Path";
// The per-user setting that chooses the edition: "en" registers the engine in English (with the
// English engine file), "ja" or none in Japanese.
constexpr std::string_view kEditionSettingName = "Edition";
constexpr std::string_view kEditionJapanese = "ja";
constexpr std::string_view kEditionEnglish = "en";
// The per-user lock that lets one engine run at a time, the program's or a lumarind-host's:
// Register refuses ("LUMARIND is already running") while another process holds it.
constexpr std::string_view kEngineInstanceLockName = "LUMARIND APPLICATION";
// The global data file that set-up writes into the system root's Windows folder; without it the
// engine does not register.
constexpr std::string_view kGlobalDataFileName = "lumarind.bin";

// The list protocol: a value is addressed by (source, list kind, item index, detail code) and
// travels as code page 932 text. Source 0 is the open aquarium, n >= 1 the import file that
// OpenImport numbered n.
constexpr size_t kListTextSize = 512;  // the output buffer List writes (511 bytes and a NUL)

// List kinds (AquariumSubListType).
constexpr int32_t kListTank = 1;
constexpr int32_t kListFish = 2;
constexpr int32_t kListFishType = 3;
constexpr int32_t kListEgg = 4;
constexpr int32_t kListPlant = 5;
constexpr int32_t kListPlantType = 6;
constexpr int32_t kListAccessory = 7;
constexpr int32_t kListPathogen = 8;
constexpr int32_t kListFood = 9;
constexpr int32_t kListDrug = 10;
constexpr int32_t kListHeater = 11;
constexpr int32_t kListFilter = 12;
constexpr int32_t kListAutoFeeder = 13;
constexpr int32_t kListLight = 14;
constexpr int32_t kListWater = 15;
constexpr int32_t kListGravel = 16;
constexpr int32_t kListBackdrop = 17;
constexpr int32_t kListNaming = 18;

// Detail codes (AquariumDetailType) of the lists of living things and of the water.
constexpr int32_t kDetailName = 100;
constexpr int32_t kDetailMemo = 101;
constexpr int32_t kDetailId = 102;
constexpr int32_t kDetailSpecies = 200;
constexpr int32_t kDetailSex = 201;
constexpr int32_t kDetailScientificName = 202;
constexpr int32_t kDetailGenre = 203;
constexpr int32_t kDetailHabitat = 204;
constexpr int32_t kDetailAge = 205;
constexpr int32_t kDetailBirthDate = 206;
constexpr int32_t kDetailBirthPlace = 207;
constexpr int32_t kDetailHealth = 210;
constexpr int32_t kDetailAte = 211;
constexpr int32_t kDetailVigour = 212;
constexpr int32_t kDetailCourage = 213;
constexpr int32_t kDetailPower = 214;
constexpr int32_t kDetailSicknessLevel = 215;
constexpr int32_t kDetailDisease = 216;
constexpr int32_t kDetailPregnantDate = 218;
constexpr int32_t kDetailDeathDate = 219;
constexpr int32_t kDetailDeathCause = 220;
constexpr int32_t kDetailMotherName = 251;
constexpr int32_t kDetailFatherName = 252;
constexpr int32_t kDetailMotherBirthPlace = 253;
constexpr int32_t kDetailFatherBirthPlace = 254;
constexpr int32_t kDetailMotherBirthDate = 255;
constexpr int32_t kDetailFatherBirthDate = 256;
constexpr int32_t kDetailAccessoryKind = 103;
constexpr int32_t kDetailTankHeightCm = 300;
constexpr int32_t kDetailTankWidthCm = 301;
constexpr int32_t kDetailTankHeightPixels = 302;
constexpr int32_t kDetailTankWidthPixels = 303;
constexpr int32_t kDetailTankCreated = 304;
constexpr int32_t kDetailEggLaidDate = 400;
constexpr int32_t kDetailEggCount = 401;
constexpr int32_t kDetailSpeed = 502;
constexpr int32_t kDetailFeederOn = 503;
constexpr int32_t kDetailFeederHours = 504;
constexpr int32_t kDetailFeederMinutes = 505;
constexpr int32_t kDetailFeederInterval = 506;
constexpr int32_t kDetailFeederNext = 507;
constexpr int32_t kDetailHeaterCelsius = 508;
constexpr int32_t kDetailHeaterFahrenheit = 509;
constexpr int32_t kDetailFilterDirtiness = 510;
constexpr int32_t kDetailLamp = 512;
constexpr int32_t kDetailLitHours = 513;
constexpr int32_t kDetailDarkHours = 514;
constexpr int32_t kDetailLightTimer = 515;
constexpr int32_t kDetailTimerNextAction = 516;
constexpr int32_t kDetailSound = 518;
constexpr int32_t kDetailTimerNextDate = 519;
constexpr int32_t kDetailTimerNextTime = 520;
constexpr int32_t kDetailFeederSettings = 521;  // written as "ON|minutes|hours|interval hours"
constexpr int32_t kDetailTimerState = 522;
constexpr int32_t kDetailWaterVolume = 600;
constexpr int32_t kDetailWaterCelsius = 601;
constexpr int32_t kDetailWaterFahrenheit = 602;
constexpr int32_t kDetailWaterLast = 615;  // 603-615: pH, GH, O2 ... vitamins
constexpr int32_t kDetailStock = 800;
constexpr int32_t kDetailAddAmount = 801;
constexpr int32_t kDetailFoodTypeName = 802;
constexpr int32_t kDetailDescriptionHeadings = 1000;
constexpr int32_t kDetailFirstPage = 1001;  // 1001-1009: the text of pages 1-9

// Water list items and ChangeWater's commands.
constexpr int32_t kWaterTank = 0;
constexpr int32_t kWaterNew = 1;
constexpr int32_t kWaterResult = 2;
constexpr int32_t kWaterChangeBegin = 2100;
constexpr int32_t kWaterChangeCommit = 2101;
constexpr int32_t kWaterChangeEnd = 2102;

// ListPicture's picture kinds.
constexpr int32_t kPictureDisplay = 1100;        // the item's display picture
constexpr int32_t kPictureFoodType = 1101;       // a food's type picture
constexpr int32_t kPictureDrugKind = 1102;       // a medicine's kind picture
constexpr int32_t kPictureExportPreview = 1103;  // the display picture, a dead fish marked

// TestMenu's commands.
constexpr int32_t kTestKillFish = 2400;
constexpr int32_t kTestStartCoupling = 2401;
constexpr int32_t kTestStartPregnant = 2402;
constexpr int32_t kTestStartEggOut = 2403;
constexpr int32_t kTestStartLayEgg = 2404;
constexpr int32_t kTestGiveBirth = 2405;
constexpr int32_t kTestGiveBirthFromPregnant = 2406;
constexpr int32_t kTestMakeFishSick = 2407;
constexpr int32_t kTestEggDead = 2408;
constexpr int32_t kTestMiscarriage = 2409;
constexpr int32_t kTestCureSick = 2410;
constexpr int32_t kTestMarkSpecialFish = 2411;
constexpr int32_t kTestEggChange = 2412;
// 2414-2419: the first object of special table B becomes reward 0, 10, ... 50.
constexpr int32_t kTestFirstSpecialObjectCommand = 2414;
constexpr int32_t kTestLastSpecialObjectCommand = 2419;

// Change codes (wparam of HOST_MSG_REFRESH); the engine posts 2700, 2702, 2708, 2709 and 2712.
constexpr uintptr_t kChangeFishDetails = 2700;
constexpr uintptr_t kChangeEggDetails = 2702;
constexpr uintptr_t kChangeWaterValues = 2708;

// The exported routines' types, for binding them by name.
using Register_Fn = int32_t(plat::Window tank_host, plat::Window full_screen_host,
                            const char* version, int32_t interface_width, int32_t language);
using UnRegister_Fn = int32_t(int32_t aquarium);
using Open_Fn = int32_t(int32_t aquarium, const char* path);
using New_Fn = int32_t(int32_t aquarium, const char* path, int32_t width, int32_t height);
using Close_Fn = int32_t(int32_t aquarium);
using Export_Fn = int32_t(int32_t aquarium, int32_t source, int32_t list_kind, int32_t item_index,
                          const char* path);
using OpenImport_Fn = int32_t(int32_t aquarium, const char* path);
using VersionCheck_Fn = int32_t(plat::Window window, int32_t import_handle, int32_t list_kind);
using Import_Fn = int32_t(plat::Window window, int32_t import_handle, int32_t list_kind,
                          int32_t item_index);
using CloseImport_Fn = int32_t(int32_t aquarium, int32_t import_handle);
using List_Fn = int32_t(int32_t aquarium, int32_t source, int32_t list_kind, int32_t item_index,
                        int32_t detail, const char* input, char* output);
using ListPicture_Fn = int32_t(int32_t aquarium, int32_t source, int32_t list_kind,
                               int32_t item_index, int32_t picture_kind, uint32_t* pixels,
                               int32_t width, int32_t height, int32_t stride);
using RemoveItem_Fn = int32_t(int32_t aquarium, int32_t source, int32_t list_kind,
                              int32_t item_index);
using ListCount_Fn = int32_t(int32_t aquarium, int32_t source, int32_t list_kind);
using ChangeWater_Fn = int32_t(int32_t aquarium, int32_t command);
using CleanFilter_Fn = int32_t(int32_t aquarium);
using Lock_Fn = int32_t();
using ApplLoop_LM_Fn = int16_t();
using Init_Play_Sound_Fn = void();
using WndProc_Fn = intptr_t(plat::Window window, uint32_t message, uintptr_t wparam,
                            intptr_t lparam);
using ShowNormalTank_Fn = int32_t(int32_t aquarium, int32_t mode);
using Command_Fn = int32_t(int32_t aquarium, int32_t command);
using RefreshScreen_Fn = int32_t(plat::Window window);
using Care_Fn = int32_t(int32_t aquarium);
using Calculate_Next_Feeding_Time_Fn = int32_t(const char* input, char* output);
using Sound_Fn = int32_t(int32_t aquarium, int32_t id);
using VBMemCopy_Fn = int32_t(void* destination, const void* source, int32_t count);
using TankLayout_Fn = uint32_t(int32_t aquarium, plat::Window parent, int32_t command);
using FamilyTree_Fn = uint32_t(int32_t aquarium, plat::Window parent, int32_t command,
                               int32_t fish_index);

// Full-screen commands and name-label commands.
constexpr int32_t kFullScreenOn = 3000;
constexpr int32_t kFullScreenOff = 3001;
constexpr int32_t kShowNamesOn = 2500;
constexpr int32_t kShowNamesOff = 2501;
// TankLayout's commands: open the layout editor in the parent window, delete what is being
// dropped (toggled; sent while the parent handles HOST_MSG_LAYOUT_DROP), close it, apply the plan.
constexpr int32_t kLayoutOpen = 2000;
constexpr int32_t kLayoutDeleteDropped = 2001;
constexpr int32_t kLayoutClose = 2002;
constexpr int32_t kLayoutApply = 2003;
// FamilyTree's commands: open the tree of a fish of the open aquarium in the parent window,
// close it, repaint it.
constexpr int32_t kTreeOpen = 2600;
constexpr int32_t kTreeClose = 2601;
constexpr int32_t kTreeRepaint = 2602;
// The output buffer of Calculate_Next_Feeding_Time.
constexpr size_t kFeedingTimeOutputSize = 512;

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
// Opens the file at `path` (at most 255 bytes) as an import source: its handle (>= 1) for an
// item file, 999 for a bitmap file remembered as a backdrop, or -1 (the reason shown; a longer
// path is refused, never cut).
LM_EXPORT lumarind_api::OpenImport_Fn OpenImport;
// Whether the import source holds items of a list kind in a version the engine reads (fish,
// clutches, plants): 1, or 0 with the reason shown. The window is repainted.
LM_EXPORT lumarind_api::VersionCheck_Fn VersionCheck;
// Brings the item at `item_index` of a list kind (fish, clutches, plants; the file's accessory,
// food or medicine; its gravel; the remembered bitmap as backdrop) from the import source into
// the open aquarium: 1 when imported, else 0 (the reason shown). A fish or clutch moves: it leaves
// the import file once the tank holds it. The window is repainted.
LM_EXPORT lumarind_api::Import_Fn Import;
// Closes the import source that OpenImport returned: 1, or 0 when the engine lock was busy.
LM_EXPORT lumarind_api::CloseImport_Fn CloseImport;
// Reads (input null: the text into `output`, which holds kListTextSize bytes) or writes (input
// not null) one detail of one item. Non-zero on success; 0 on failure, with the empty text in
// `output` (a write refused because the engine was busy leaves `output` as it was).
LM_EXPORT lumarind_api::List_Fn List;
// Draws the display picture (picture kind kPictureDisplay ...) of the item that List would address
// stretched over `height` lines of `width` 0xFFRRGGBB pixels, `stride` bytes apart: 1 when the
// item's picture was drawn; 0 when the default picture (display and export preview) or white was
// drawn instead, and when the engine was busy or the buffer unusable (nothing drawn then).
LM_EXPORT lumarind_api::ListPicture_Fn ListPicture;
// Takes the food (list kind 9) or medicine (10) at `item_index` out of the open aquarium (source
// 0) once the user agreed: 1 when removed, or when the removal was refused because the item is in
// use (the user has been told); 0 when nothing was asked or the user cancelled.
LM_EXPORT lumarind_api::RemoveItem_Fn RemoveItem;
// The number of items of a list kind: 1 for single-item kinds, -1 for a kind that has no count,
// 0 when the engine was busy.
LM_EXPORT lumarind_api::ListCount_Fn ListCount;
// Begins (2100), commits (2101) or ends (2102) a water change: 1 when the command ran (2100 while
// a change is open starts it over), 0 when the engine was busy, the command is unknown or it is a
// commit without an open change.
LM_EXPORT lumarind_api::ChangeWater_Fn ChangeWater;
// Takes 5 points of dirt off the filter (not below 0), restarts its work and sends care notice
// 2404: 1, or 0 when the engine lock was busy or no aquarium is open.
LM_EXPORT lumarind_api::CleanFilter_Fn CleanFilter;
// Take or give back the write lock around writes that must not interleave with a turn, and the
// read lock.
LM_EXPORT lumarind_api::Lock_Fn LMGetSignalObject;
LM_EXPORT lumarind_api::Lock_Fn LMReleaseSignalObject;
LM_EXPORT lumarind_api::Lock_Fn LMGetReadSignalObject;
LM_EXPORT lumarind_api::Lock_Fn LMReleaseReadSignalObject;
// One turn of the worker on the current engine (the caller holds both mutexes).
LM_EXPORT lumarind_api::ApplLoop_LM_Fn ApplLoop_LM;
// Binds the sound library from the engine folder again, under the write lock (nothing happens
// without a registered engine or while the lock is refused); no library is no failure.
LM_EXPORT lumarind_api::Init_Play_Sound_Fn Init_Play_Sound;
// The procedures of the engine's tank window ("LUMARIND") and full-screen window ("FullScreen").
LM_EXPORT lumarind_api::WndProc_Fn MainWndProc;
LM_EXPORT lumarind_api::WndProc_Fn FullWndProc;
// Shows the tank in the tank window (mode 1) or the full-screen window (mode 0), each first sized
// to its picture: 1 when the shown window changed, else 0.
LM_EXPORT lumarind_api::ShowNormalTank_Fn ShowNormalTank;
// kFullScreenOn / kFullScreenOff set and clear the full-screen state: 1, or 0 for any other
// command or a busy lock.
LM_EXPORT lumarind_api::Command_Fn FullScreen;
// Repaints the full-screen window when it is visible, else the given window: 1.
LM_EXPORT lumarind_api::RefreshScreen_Fn RefreshScreen;
// Drops one portion of every food in stock: 1 when food was dropped and announced, else 0.
LM_EXPORT lumarind_api::Care_Fn AddFood;
// Forces a life event on the open aquarium (kTestKillFish ...): 1 for the commands 2400-2410 once
// carried out (also when no fish, clutch or entry qualified), 0 for the special creatures'
// commands 2411 and 2414-2419 and for 2412, which moves the first clutch below its last picture
// stage on a stage (all carried out too), for any other command, or when the engine lock was busy.
LM_EXPORT lumarind_api::Command_Fn TestMenu;
// kShowNamesOn / kShowNamesOff show or hide the name labels: 1 when carried out, else 0.
LM_EXPORT lumarind_api::Command_Fn ShowNames;
// "minutes|hours" from now as a date and time text into the 512-byte output: 1, or 0 (output
// untouched) without both fields.
LM_EXPORT lumarind_api::Calculate_Next_Feeding_Time_Fn Calculate_Next_Feeding_Time;
// Switches all sound off (id 0) or on (id 1), or plays one of the program's sounds (2203, 4413,
// 7462, 7650, 8074, 9000, 9001, 13439, 13606, 16016, 16517, 17232, 21371, 25304, 26118, 27034,
// 28916, 29264, 29727, 32080). 1 when done (also while the engine is silent for want of its sound
// library); 0 for any other id, a sound the library refused (a note has told the user) or an
// engine lock not taken.
LM_EXPORT lumarind_api::Sound_Fn Sound;
// Copies `count` bytes one at a time from `source` to `destination`, first byte first; a count of
// 0 or less copies nothing. The result is the count. Takes no lock.
LM_EXPORT lumarind_api::VBMemCopy_Fn VBMemCopy;
// The layout editor: kLayoutOpen gives 1 when the editor is open in `parent`; kLayoutDeleteDropped
// gives 1; kLayoutClose gives 1 (and frees the editor in every case); kLayoutApply gives 1 when
// the plan was applied to the tank (0 when the engine was busy); any other command 0.
LM_EXPORT lumarind_api::TankLayout_Fn TankLayout;
// The procedure of the layout editor's window ("LayOut"): painting, palette and the drag gestures;
// while dragging it sends HOST_MSG_LAYOUT_DRAG and HOST_MSG_LAYOUT_DROP to its parent.
LM_EXPORT lumarind_api::WndProc_Fn LayoutWndProc;
// The family tree of fish `fish_index` of the open aquarium: kTreeOpen gives 1 when it is shown in
// `parent` (0: not, the reason shown); kTreeClose gives 1; kTreeRepaint 0; any other command 0.
LM_EXPORT lumarind_api::FamilyTree_Fn FamilyTree;
// The procedure of the family-tree window ("TreeWindow"): painting and scrolling.
LM_EXPORT lumarind_api::WndProc_Fn TreeWndProc;
