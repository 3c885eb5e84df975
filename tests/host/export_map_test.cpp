// The engine library's exports: every name of the version script is exported by the built
// library and declared in the public header, and the header declares no export the script leaves
// out; and the byte copy that outside callers bind by name.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/lumarind_api.h"

namespace {

std::string file_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The names between "global:" and "local:" of the version script, comments left out.
std::set<std::string> map_names(std::string text) {
    text = std::regex_replace(text, std::regex(R"(/\*[\s\S]*?\*/)"), " ");
    const size_t global = text.find("global:");
    const size_t local = text.find("local:");
    EXPECT_NE(global, std::string::npos);
    EXPECT_NE(local, std::string::npos);
    std::set<std::string> names;
    const std::string part = text.substr(global + 7, local - global - 7);
    const std::regex name(R"(([A-Za-z_]\w*)\s*;)");
    for (auto it = std::sregex_iterator(part.begin(), part.end(), name);
         it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

// The names the header declares with LM_EXPORT.
std::set<std::string> header_names(const std::string& text) {
    std::set<std::string> names;
    const std::regex declaration(R"(\nLM_EXPORT\s+[^;(]*?(\w+)\s*;)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), declaration);
         it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

struct LoadedEngine {
    void* handle = dlopen(LUMARIND_ENGINE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ~LoadedEngine() {
        if (handle != nullptr) dlclose(handle);
    }
};

TEST(EngineExports, VersionScriptHeaderAndLibraryAgree) {
    const auto in_map = map_names(file_text(LUMARIND_SOURCE_DIR "/engine/lumarind.map"));
    const auto in_header = header_names(file_text(LUMARIND_SOURCE_DIR "/engine/lumarind_api.h"));
    ASSERT_GT(in_map.size(), 30u);
    EXPECT_EQ(in_map, in_header);
    LoadedEngine engine;
    ASSERT_NE(engine.handle, nullptr) << dlerror();
    for (const std::string& name : in_map)
        EXPECT_NE(dlsym(engine.handle, name.c_str()), nullptr) << name << " is not exported";
    // The script keeps everything else local.
    EXPECT_EQ(dlsym(engine.handle, "Report_Error"), nullptr);
}

TEST(EngineExports, VBMemCopyCopiesByteByByteFromTheFirst) {
    LoadedEngine engine;
    ASSERT_NE(engine.handle, nullptr) << dlerror();
    auto* copy = reinterpret_cast<lumarind_api::VBMemCopy_Fn*>(dlsym(engine.handle, "VBMemCopy"));
    ASSERT_NE(copy, nullptr);
    struct Case {
        const char* what;
        int destination_offset;
        int32_t count;
        std::string expected;
    };
    // Source at offset 0 of "abcdefgh", destination at the offset given.
    const std::vector<Case> cases = {
        {"apart", 4, 3, "abcdabch"},
        {"no bytes", 4, 0, "abcdefgh"},
        {"a negative count", 4, -4, "abcdefgh"},
        {"overlapping ahead: each byte copied is read again", 1, 4, "aaaaafgh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string buffer = "abcdefgh";
        EXPECT_EQ(copy(buffer.data() + c.destination_offset, buffer.data(), c.count), c.count);
        EXPECT_EQ(buffer, c.expected);
    }
}

}  // namespace
