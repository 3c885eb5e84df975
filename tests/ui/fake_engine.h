// A stand-in for the engine's file exports that records the calls the program makes, for tests
// of the program's side of opening, creating, closing and ending.
#pragma once

#include <memory>
#include <string>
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

// A registration with the fake engine (aquarium handle 7); every result back to success.
inline std::unique_ptr<ui::EngineSession> Session() {
    Calls().clear();
    OpenResult() = NewResult() = CloseResult() = 1;
    ui::EngineLibrary library;
    library.api = {&Register, &UnRegister, &Open, &New, &Close};
    return std::make_unique<ui::EngineSession>(std::move(library), 7);
}

}  // namespace fake_engine
