// The Windows names of the deliverables map to the files built here.
#include "toolbox/deliverables.h"

#include <gtest/gtest.h>

namespace {

// Names match whatever their case, and LMDSOUND also without its extension, but the result has its
// own fixed spelling. The whole name has to match, so "LMDSOUND.DLL.bak" comes back unchanged, as
// do an unknown name and an empty one.
TEST(Deliverables, WindowsNamesMapToOurFiles) {
    const struct {
        const char* windows;
        const char* ours;
    } cases[] = {
        {"Lumarind.dll", "Lumarind.so"},
        {"LUMARIND.DLL", "Lumarind.so"},
        {"LMDSOUND.DLL", "LMDSOUND.so"},
        {"LMDSOUND", "LMDSOUND.so"},
        {"lmdsound.dll", "LMDSOUND.so"},
        {"updater.dll", "updater.so"},
        {"Velomend.dll", "Velomend.so"},
        {"Spawnel.dll", "Spawnel.so"},
        {"Lumarind.exe", "lumarind"},
        {"UPDATER.EXE", "lumarind-update"},
        {"lumarind.rez", "lumarind.rez"},
        {"Other.dll", "Other.dll"},
        {"", ""},
        {"LMDSOUND.DLL.bak", "LMDSOUND.DLL.bak"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toolbox::deliverable_file_name(c.windows), c.ours) << c.windows;
    }
}

}  // namespace
