// Finding the sound source through the application path list: a table of lists and files.
#include <gtest/gtest.h>

#include <regex>

#include "platform/settings.h"
#include "sound/wave_source.h"
#include "sound_fixture.h"

using sound::kSoundLoad;
using sound::kSoundStart;

namespace soundtest {
namespace {

// One resource file to be written before the library starts. It holds a single sound, and its seed
// tells afterwards which of several files the sound came from.
struct SourceFile {
    std::string folder;  // below the root
    std::string name;
    u16 seed;  // the sound 1000 it holds
    const char* type = "snd ";
};

struct Case {
    const char* what;
    std::vector<SourceFile> files;
    std::string list;   // "{root}" stands for the root folder
    int expected_seed;  // the sound 1000 that loads; 0: the start fails; -1: no sound loads

    // GoogleTest finds this by argument-dependent lookup and prints the case's description in
    // failure messages instead of its raw bytes.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }
};

class WaveSource : public SoundTest, public ::testing::WithParamInterface<Case> {};

// Each case runs up to three stages (start, load, compare samples) and returns early where its
// expected result ends the sequence.
TEST_P(WaveSource, TheSoundFileIsFoundAsTheListSays) {
    const Case& c = GetParam();
    for (const SourceFile& f : c.files)
        write_sound_file((root_ / f.folder).string(), f.name, {{1000, tone(f.seed)}}, f.type);
    // Every "{root}" is replaced, so a list may name several folders. The braces are escaped
    // because a bare brace is a repeat count in a regular expression.
    set_path(std::regex_replace(c.list, std::regex(R"(\{root\})"), root_.string()));
    // A negative expectation still needs a successful start: 5 and -1 both want 1 here, and only 0
    // wants 0.
    ASSERT_EQ(cmd(kSoundStart), c.expected_seed != 0 ? 1 : 0);
    if (c.expected_seed == 0) return;
    ASSERT_EQ(cmd(kSoundLoad, 1000), c.expected_seed > 0 ? 1 : 0);
    if (c.expected_seed < 0) return;
    // Loading alone would not show which file was chosen, as all of them hold sound 1000; the
    // buffer with this seed's samples does.
    EXPECT_NE(buffer_of(static_cast<u16>(c.expected_seed)), nullptr);
}

// In the case of the list too long, the first entry alone would find the file, so its 0 shows that
// the whole list is refused.
INSTANTIATE_TEST_SUITE_P(
    Lists, WaveSource,
    ::testing::Values(
        Case{"second folder", {{"b", "LM_WAVES.REZ", 2}}, "{root}/a;{root}/b", 2},
        Case{"first folder wins",
             {{"a", "LM_WAVES.REZ", 1}, {"b", "LM_WAVES.REZ", 2}},
             "{root}/a;{root}/b",
             1},
        Case{"name in any letter case", {{"a", "lm_waves.rez", 3}}, "{root}/a", 3},
        Case{"last entry names the sound file",
             {{"snd", "WAVES.REZ", 4}},
             "{root}/a;{root}/snd/WAVES.REZ",
             4},
        Case{"a folder holding the file beats the last entry",
             {{"a", "LM_WAVES.REZ", 1}, {"snd", "WAVES.REZ", 4}},
             "{root}/a;{root}/snd/WAVES.REZ",
             1},
        Case{"last entry names a wave library",
             {{"lib", "waves.dll", 5, "WAVE"}},
             "{root}/a;{root}/lib/waves.dll",
             5},
        Case{"a wave library holds WAVE resources only",
             {{"lib", "waves.dll", 5, "snd "}},
             "{root}/lib/waves.dll",
             -1},
        Case{"empty entries are skipped", {{"b", "LM_WAVES.REZ", 2}}, "{root}/a;;{root}/b", 2},
        Case{"a leading separator", {{"b", "LM_WAVES.REZ", 2}}, ";{root}/b", 2},
        Case{"a trailing separator", {{"a", "LM_WAVES.REZ", 1}}, "{root}/a;", 1},
        Case{"no folder holds it and the last entry names nothing",
             {{"b", "OTHER.REZ", 2}},
             "{root}/a;{root}/b",
             0},
        Case{"the last entry is a missing file", {}, "{root}/a;{root}/none.rez", 0},
        Case{"an empty list", {}, "", 0},
        Case{"a list too long is refused",
             {{"b", "LM_WAVES.REZ", 2}},
             "{root}/b;" + std::string(520, ';'),
             0}),
    [](const ::testing::TestParamInfo<Case>& info) {
        // GoogleTest accepts only letters, digits and underscores here and needs unique names, so
        // descriptions must still differ after replacement: "second folder" becomes
        // "second_folder".
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// Long paths are refused, never cut (a cut path would name another file).
TEST_F(SoundTest, AFolderTooLongForItsPath_IsPassedOver) {
    write_sound_file((root_ / "b").string(), "LM_WAVES.REZ", {{1000, tone(2)}});
    for (size_t length : {240u, 300u, 507u}) {
        // Each "/." lengthens the spelling but names the same folder. From 31 characters, 104
        // rounds give 239 and the closing "/" makes 240.
        std::string folder = (root_ / "b").string();
        while (folder.size() + 2 <= length) folder += "/.";
        if (folder.size() < length) folder += "/";
        ASSERT_EQ(folder.size(), length);
        set_path(folder);
        // The start that succeeds comes first, so the longer paths must fail even after the
        // library has once been started.
        EXPECT_EQ(cmd(kSoundStart), length == 240 ? 1 : 0) << length;
    }
}

// Each step adds one piece: no key, a key without the value, then a value stored as a number
// instead of text.
TEST_F(SoundTest, WithoutTheSettingOrItsValue_TheStartFails) {
    EXPECT_EQ(cmd(kSoundStart), 0);
    auto key = plat::SettingsKey::create(plat::SettingsHive::LocalMachine, sound::kAppPathKey);
    ASSERT_TRUE(key);
    EXPECT_EQ(cmd(kSoundStart), 0);
    ASSERT_TRUE(key->write_number(sound::kAppPathValue, 1));
    EXPECT_EQ(cmd(kSoundStart), 0);
}

}  // namespace
}  // namespace soundtest
