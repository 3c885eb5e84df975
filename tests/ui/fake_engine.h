// A stand-in for the engine's file exports that records the calls the program makes, for tests
// of the program's side of opening, creating, closing and ending.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "ui/core/engine_library.h"

namespace fake_engine {

inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}
inline int32_t& OpenResult() {
    static int32_t result = 1;
    return result;
}
inline int32_t& NewResult() {
    static int32_t result = 1;
    return result;
}
inline int32_t& CloseResult() {
    static int32_t result = 1;
    return result;
}

inline int32_t Register(plat::Window, plat::Window, const char*, int32_t, int32_t) {
    Calls().push_back("Register");
    return 7;
}
inline int32_t UnRegister(int32_t aquarium) {
    Calls().push_back("UnRegister " + std::to_string(aquarium));
    return 1;
}
inline int32_t Open(int32_t, const char* path) {
    Calls().push_back(std::string("Open ") + path);
    return OpenResult();
}
inline int32_t New(int32_t, const char* path, int32_t width, int32_t height) {
    Calls().push_back(std::string("New ") + path + " " + std::to_string(width) + "x" +
                      std::to_string(height));
    return NewResult();
}
inline int32_t Close(int32_t) {
    Calls().push_back("Close");
    return CloseResult();
}

// The display, sound and care commands the program gave ("FullScreen 3000", "AddFood"), apart
// from the file calls above.
inline std::vector<std::string>& Commands() {
    static std::vector<std::string> commands;
    return commands;
}
// What ShowNormalTank, FullScreen, Sound, ShowNames and AddFood answer.
inline int32_t& CommandResult() {
    static int32_t result = 1;
    return result;
}
inline int32_t Command(const std::string& name, int32_t argument) {
    Commands().push_back(name + " " + std::to_string(argument));
    return CommandResult();
}
inline int32_t TestMenu(int32_t, int32_t code) {
    return Command("TestMenu", code);
}
// What TankLayout answers to its close (2002); every other command answers CommandResult().
inline uint32_t& LayoutCloseResult() {
    static uint32_t result = 1;
    return result;
}
inline uint32_t TankLayout(int32_t, plat::Window, int32_t command) {
    const int32_t result = Command("TankLayout", command);
    return command == 2002 ? LayoutCloseResult() : static_cast<uint32_t>(result);
}
// "FamilyTree <command> <fish index>": the opening answers CommandResult(), the close 1.
inline uint32_t FamilyTree(int32_t, plat::Window, int32_t command, int32_t fish) {
    Commands().push_back("FamilyTree " + std::to_string(command) + " " + std::to_string(fish));
    if (command == 2600) return static_cast<uint32_t>(CommandResult());
    return command == 2601 ? 1 : 0;
}
inline int32_t ShowNormalTank(int32_t, int32_t mode) {
    return Command("ShowNormalTank", mode);
}
inline int32_t FullScreen(int32_t, int32_t command) {
    return Command("FullScreen", command);
}
inline int32_t Sound(int32_t, int32_t id) {
    return Command("Sound", id);
}
inline int32_t ShowNames(int32_t, int32_t command) {
    return Command("ShowNames", command);
}
inline int32_t AddFood(int32_t) {
    Commands().push_back("AddFood");
    return CommandResult();
}
inline int32_t CleanFilter(int32_t) {
    Commands().push_back("CleanFilter");
    return CommandResult();
}

// ChangeWater's answers by command (2100, 2101, 2102); a command not set answers 1.
inline std::map<int32_t, int32_t>& WaterChangeResults() {
    static std::map<int32_t, int32_t> results;
    return results;
}
inline int32_t ChangeWater(int32_t, int32_t command) {
    Commands().push_back("ChangeWater " + std::to_string(command));
    const auto found = WaterChangeResults().find(command);
    return found != WaterChangeResults().end() ? found->second : 1;
}
// RemoveItem's answer; a removal that answers 1 takes the item's details out of the list.
inline int32_t& RemoveResult() {
    static int32_t result = 1;
    return result;
}
// Runs inside RemoveItem (a test's stand-in for the question the engine asks).
inline std::function<void()>& RemoveHook() {
    static std::function<void()> hook;
    return hook;
}
inline int32_t ListCount(int32_t, int32_t source, int32_t kind);
inline int32_t RemoveItem(int32_t, int32_t source, int32_t kind, int32_t index);
// ListPicture fills the buffer with the colour kept for (source, kind, index, picture kind), else
// with PictureColour(), and answers 1; PicturesDrawn() counts the calls.
inline uint32_t& PictureColour() {
    static uint32_t colour = 0xFF336699;
    return colour;
}
inline std::map<std::tuple<int32_t, int32_t, int32_t, int32_t>, uint32_t>& Pictures() {
    static std::map<std::tuple<int32_t, int32_t, int32_t, int32_t>, uint32_t> pictures;
    return pictures;
}
inline int& PicturesDrawn() {
    static int drawn = 0;
    return drawn;
}
inline int32_t ListPicture(int32_t, int32_t source, int32_t kind, int32_t index, int32_t picture,
                           uint32_t* pixels, int32_t width, int32_t height, int32_t stride) {
    Commands().push_back("ListPicture " + std::to_string(source) + " " + std::to_string(kind) +
                         " " + std::to_string(index) + " " + std::to_string(picture));
    ++PicturesDrawn();
    const auto found = Pictures().find({source, kind, index, picture});
    const uint32_t colour = found != Pictures().end() ? found->second : PictureColour();
    for (int32_t y = 0; y < height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(pixels) + y * stride);
        std::fill(row, row + width, colour);
    }
    return 1;
}
// "minutes|hours" -> "next minutes|hours" (the real engine gives a date and time).
inline int32_t Calculate_Next_Feeding_Time(const char* input, char* output) {
    const std::string text = std::string("next ") + input;
    std::strncpy(output, text.c_str(), 511);
    output[511] = '\0';
    return 1;
}

// The lists: (source, kind, index, detail) -> CP932 text, and the counts per (source, kind).
using Address = std::tuple<int32_t, int32_t, int32_t, int32_t>;
inline std::map<Address, std::string>& Details() {
    static std::map<Address, std::string> details;
    return details;
}
inline std::map<std::pair<int32_t, int32_t>, int32_t>& Counts() {
    static std::map<std::pair<int32_t, int32_t>, int32_t> counts;
    return counts;
}
// Every write List was given, in order, whether taken or not.
inline std::vector<std::pair<Address, std::string>>& Writes() {
    static std::vector<std::pair<Address, std::string>> writes;
    return writes;
}
// When set, decides a write that List takes: stores what it keeps and gives List's answer.
inline std::function<int32_t(const Address&, const std::string&)>& WriteHook() {
    static std::function<int32_t(const Address&, const std::string&)> hook;
    return hook;
}
// Whether List takes writes, and whether the write lock is given.
inline bool& WritesTaken() {
    static bool taken = true;
    return taken;
}
inline bool& LockGiven() {
    static bool given = true;
    return given;
}
inline int& LockDepth() {
    static int depth = 0;
    return depth;
}
// Whether a naming request is pending: the naming record (kind 18) takes writes only then.
inline std::atomic<bool>& NamingPending() {
    static std::atomic<bool> pending{false};
    return pending;
}
inline int32_t List(int32_t, int32_t source, int32_t kind, int32_t index, int32_t detail,
                    const char* input, char* output) {
    const Address at{source, kind, index, detail};
    if (input != nullptr) {
        Writes().emplace_back(at, input);
        if (!WritesTaken()) return 0;
        if (kind == lumarind_api::kListNaming && !NamingPending()) return 0;
        if (WriteHook()) return WriteHook()(at, input);
        Details()[at] = input;
        return 1;
    }
    const auto found = Details().find(at);
    if (found == Details().end()) {
        output[0] = '\0';
        return 0;
    }
    const size_t length = std::min(found->second.size(), lumarind_api::kListTextSize - 1);
    std::memcpy(output, found->second.data(), length);
    output[length] = '\0';
    return 1;
}
inline int32_t ListCount(int32_t, int32_t source, int32_t kind) {
    const auto found = Counts().find({source, kind});
    return found != Counts().end() ? found->second : 0;
}
inline int32_t RemoveItem(int32_t, int32_t source, int32_t kind, int32_t index) {
    Commands().push_back("RemoveItem " + std::to_string(source) + " " + std::to_string(kind) + " " +
                         std::to_string(index));
    if (RemoveHook()) RemoveHook()();
    const int32_t count = ListCount(0, source, kind);
    if (RemoveResult() != 1 || index < 0 || index >= count) return RemoveResult();
    // The items after it move up one place.
    std::map<Address, std::string> kept;
    for (const auto& [at, text] : Details()) {
        const auto [s, k, i, d] = at;
        if (s != source || k != kind || i < index) {
            kept[at] = text;
        } else if (i > index) {
            kept[{s, k, i - 1, d}] = text;
        }
    }
    Details() = std::move(kept);
    Counts()[{source, kind}] = count - 1;
    return 1;
}
inline int32_t GetLock() {
    if (!LockGiven()) return 0;
    ++LockDepth();
    return 1;
}
inline int32_t ReleaseLock() {
    --LockDepth();
    return 1;
}

// Export: recorded as "Export kind index path lock-depth"; the item leaves its list as the real
// engine moves it out of the tank.
inline int32_t Export(int32_t, int32_t source, int32_t kind, int32_t index, const char* path) {
    Commands().push_back("Export " + std::to_string(kind) + " " + std::to_string(index) + " " +
                         path + " " + std::to_string(LockDepth()));
    const int32_t removed = RemoveResult();
    RemoveResult() = 1;
    const int32_t moved = RemoveItem(0, source, kind, index);
    Commands().pop_back();
    RemoveResult() = removed;
    return moved;
}

// The import: OpenImport answers OpenImportResult() ("OpenImport path"), VersionCheck
// VersionResult() ("VersionCheck handle kind"), CloseImport CloseImportResult() ("CloseImport
// handle"); Import ("Import handle kind index") answers 1, and a fish, egg or plant it is given
// leaves the import file's list as the real engine moves it into the tank.
inline int32_t& OpenImportResult() {
    static int32_t result = 5;
    return result;
}
inline int32_t& VersionResult() {
    static int32_t result = 1;
    return result;
}
inline int32_t& CloseImportResult() {
    static int32_t result = 1;
    return result;
}
inline int32_t OpenImport(int32_t, const char* path) {
    Commands().push_back(std::string("OpenImport ") + path);
    return OpenImportResult();
}
inline int32_t VersionCheck(plat::Window, int32_t handle, int32_t kind) {
    Commands().push_back("VersionCheck " + std::to_string(handle) + " " + std::to_string(kind));
    return VersionResult();
}
inline int32_t Import(plat::Window, int32_t handle, int32_t kind, int32_t index) {
    Commands().push_back("Import " + std::to_string(handle) + " " + std::to_string(kind) + " " +
                         std::to_string(index));
    if (kind == lumarind_api::kListFish || kind == lumarind_api::kListEgg ||
        kind == lumarind_api::kListPlant) {
        const int32_t removed = RemoveResult();
        RemoveResult() = 1;
        RemoveItem(0, handle, kind, index);
        Commands().pop_back();
        RemoveResult() = removed;
    }
    return 1;
}
inline int32_t CloseImport(int32_t, int32_t handle) {
    Commands().push_back("CloseImport " + std::to_string(handle));
    return CloseImportResult();
}

// A registration with the fake engine (aquarium handle 7); every result back to success, the
// lists empty.
inline std::unique_ptr<ui::EngineSession> Session() {
    Calls().clear();
    Commands().clear();
    Details().clear();
    Counts().clear();
    Pictures().clear();
    PicturesDrawn() = 0;
    WaterChangeResults().clear();
    Writes().clear();
    WriteHook() = nullptr;
    RemoveHook() = nullptr;
    OpenResult() = NewResult() = CloseResult() = CommandResult() = RemoveResult() = 1;
    LayoutCloseResult() = 1;
    OpenImportResult() = 5;
    VersionResult() = CloseImportResult() = 1;
    WritesTaken() = LockGiven() = true;
    NamingPending() = false;
    LockDepth() = 0;
    ui::EngineLibrary library;
    library.api = {.Register = &Register,
                   .UnRegister = &UnRegister,
                   .Open = &Open,
                   .New = &New,
                   .Close = &Close,
                   .ShowNormalTank = &ShowNormalTank,
                   .FullScreen = &FullScreen,
                   .Sound = &Sound,
                   .ShowNames = &ShowNames,
                   .AddFood = &AddFood,
                   .List = &List,
                   .ListCount = &ListCount,
                   .LMGetSignalObject = &GetLock,
                   .LMReleaseSignalObject = &ReleaseLock,
                   .ChangeWater = &ChangeWater,
                   .RemoveItem = &RemoveItem,
                   .ListPicture = &ListPicture,
                   .CleanFilter = &CleanFilter,
                   .Export = &Export,
                   .OpenImport = &OpenImport,
                   .VersionCheck = &VersionCheck,
                   .Import = &Import,
                   .CloseImport = &CloseImport,
                   .TestMenu = &TestMenu,
                   .TankLayout = &TankLayout,
                   .FamilyTree = &FamilyTree,
                   .Calculate_Next_Feeding_Time = &Calculate_Next_Feeding_Time};
    return std::make_unique<ui::EngineSession>(std::move(library), 7);
}

}  // namespace fake_engine
