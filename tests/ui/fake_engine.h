// A stand-in for the engine's file exports that records the calls the program makes, for tests
// of the program's side of opening, creating, closing and ending.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "ui/main/engine_library.h"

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
        if (!WritesTaken()) return 0;
        if (kind == lumarind_api::kListNaming && !NamingPending()) return 0;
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
inline int32_t GetLock() {
    if (!LockGiven()) return 0;
    ++LockDepth();
    return 1;
}
inline int32_t ReleaseLock() {
    --LockDepth();
    return 1;
}

// ListPicture paints the whole buffer in the colour kept for (source, kind, index, picture kind)
// and answers 1; an address without a colour is painted white and answers 0 (the default picture).
inline std::map<Address, uint32_t>& Pictures() {
    static std::map<Address, uint32_t> pictures;
    return pictures;
}
inline int& PicturesDrawn() {
    static int drawn = 0;
    return drawn;
}
inline int32_t ListPicture(int32_t, int32_t source, int32_t kind, int32_t index,
                           int32_t picture_kind, uint32_t* pixels, int32_t width, int32_t height,
                           int32_t stride) {
    ++PicturesDrawn();
    const auto found = Pictures().find({source, kind, index, picture_kind});
    const uint32_t colour = found != Pictures().end() ? found->second : 0xFFFFFFFFu;
    for (int32_t y = 0; y < height; ++y) {
        uint32_t* line = reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(pixels) + y * stride);
        std::fill(line, line + width, colour);
    }
    return found != Pictures().end() ? 1 : 0;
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
    OpenResult() = NewResult() = CloseResult() = CommandResult() = 1;
    WritesTaken() = LockGiven() = true;
    NamingPending() = false;
    LockDepth() = 0;
    ui::EngineLibrary library;
    library.api = {&Register,       &UnRegister, &Open,    &New,         &Close,
                   &ShowNormalTank, &FullScreen, &Sound,   &ShowNames,   &AddFood,
                   &List,           &ListCount,  &GetLock, &ReleaseLock, &ListPicture};
    return std::make_unique<ui::EngineSession>(std::move(library), 7);
}

}  // namespace fake_engine
