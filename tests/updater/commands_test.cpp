// The exports' commands: examining files, their state and preview, and the single-instance guard.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/cp932.h"
#include "platform/settings.h"
#include "tests/updater/updater_fixture.h"
#include "updater/rez_locator.h"
#include "updater/updater_commands.h"

using toolbox::Four_CC;

namespace updater_test {
namespace {

using namespace updater;

// The status comes back as CP932 bytes and is converted so that it can be compared with the UTF-8
// literals here. The buffer starts zeroed, so a refused call gives an empty string after the
// failed expectation.
std::string status_text() {
    char buffer[kListBufferSize] = {};
    EXPECT_EQ(List_User_File(100, buffer), 1);
    return plat::cp932_to_utf8(buffer).value_or("(not CP932)");
}

// The answer is plain "YES" or "NO", so it needs no conversion and fits in eight bytes.
std::string answer_text() {
    char buffer[8] = {};
    EXPECT_EQ(List_User_File(300, buffer), 1);
    return buffer;
}

// Returns the pixels, or an empty vector when the command refuses the code. The fill value marks
// pixels that were never drawn, which the callers can then detect.
std::vector<u32> draw(int code, int width = 8, int height = 4) {
    std::vector<u32> pixels(static_cast<size_t>(width * height), 0xDEADBEEF);
    const Updater_Picture_Target target{pixels.data(), width, height, width};
    if (List_User_Picture(code, &target) != 1) return {};
    return pixels;
}

TEST_F(UpdaterTest, OldFile_NeedsUpdateWithItsOwnPreview) {
    const std::string f = write_old("guppy.fsh", old_fish_file());
    ASSERT_EQ(Open_User_File(f.c_str()), 1);
    EXPECT_EQ(status_text(), "アップデートの必要あり");
    EXPECT_EQ(answer_text(), "YES");
    // Code 200 takes no buffer: the result alone tells whether the file has a preview of its own.
    EXPECT_EQ(List_User_File(200, nullptr), 1);
    const auto pixels = draw(200);
    ASSERT_FALSE(pixels.empty());
    // Every pixel of the file's own 'FADP' shows colour 1 of its table, mapped onto the palette.
    for (u32 p : pixels) EXPECT_EQ(p, pixels[0]);
    EXPECT_NE(pixels[0], 0xDEADBEEFu);
    char untouched[kListBufferSize] = "untouched";
    // An unknown code must return 0 and leave the caller's buffer as it was.
    EXPECT_EQ(List_User_File(400, untouched), 0);
    EXPECT_STREQ(untouched, "untouched");
    EXPECT_TRUE(draw(100).empty());
    Close_User_File();
}

TEST_F(UpdaterTest, CurrentFile_ReadsNoAndIsNotConvertedAgain) {
    const std::string f = write_old("drugs.med", old_drug_file());
    // Converts first, so that the examination below meets a current file.
    ASSERT_EQ(convert(f), 1);
    ASSERT_EQ(Open_User_File(f.c_str()), 1);
    EXPECT_EQ(status_text(), "アップデートの必要なし");
    EXPECT_EQ(answer_text(), "NO");
    EXPECT_EQ(Update_User_File(), 0);
    Close_User_File();
}

TEST_F(UpdaterTest, FilesThatCannotBeExamined_AreRefused) {
    // Gravel is not converted; an unknown type neither.
    OldFile gravel{
        {{Four_CC("BAPC"), 4020, "", picture(1)}, {Four_CC("BADP"), 4020, "", picture(1)}}};
    const std::string g = write_old("sand.grv", gravel);
    EXPECT_EQ(Open_User_File(g.c_str()), 0);
    // Even after a refused open the status can be asked for, and it still reads "update needed".
    EXPECT_EQ(status_text(), "アップデートの必要あり");
    Close_User_File();
    const std::string missing = path("missing.fsh");
    EXPECT_EQ(Open_User_File(missing.c_str()), 0);
    Close_User_File();
    const std::string locked = write_old("locked.fsh", old_fish_file());
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
    // Root can write in spite of the permission bits, so the refusal is expected only if a direct
    // open for writing fails as well.
    if (!plat::File::open(locked, plat::OpenMode::ReadWrite)) {  // not when running as root
        EXPECT_EQ(Open_User_File(locked.c_str()), 0);
        Close_User_File();
    }
    restest::write_file(path("junk.fsh"), Bytes(300, 7));
    EXPECT_EQ(Open_User_File(path("junk.fsh").c_str()), 0);
    Close_User_File();
    // "Updater.rez" itself is no user file, and stays open for the next one.
    EXPECT_EQ(Open_User_File(rez_path_.c_str()), 0);
    Close_User_File();
    // This conversion draws on "Updater.rez", so it would fail if the refused open had closed it.
    EXPECT_EQ(convert(write_old("after.fsh", old_fish_file())), 1);
}

TEST_F(UpdaterTest, UpdateWithoutExamination_ConvertsNothing) {
    EXPECT_EQ(Update_User_File(), 0);
    const std::string g = write_old("sand.grv", {{{Four_CC("BAPC"), 4020, "", picture(1)},
                                                  {Four_CC("BADP"), 4020, "", picture(1)}}});
    // A refused open must not leave a file behind for Update_User_File to work on.
    EXPECT_EQ(Open_User_File(g.c_str()), 0);
    EXPECT_EQ(Update_User_File(), 0);
    Close_User_File();
}

TEST_F(UpdaterTest, OpenWithoutClose_ClosesThePreviousFile) {
    const std::string first = write_old("first.med", old_drug_file());
    const std::string second = write_old("second.fsh", old_fish_file());
    ASSERT_EQ(Open_User_File(first.c_str()), 1);
    // The first file is deliberately still open here.
    ASSERT_EQ(Open_User_File(second.c_str()), 1);
    EXPECT_EQ(Update_User_File(), 1);
    Close_User_File();
    // 464 bytes is the size of a converted fish record, so the update went to the second file.
    EXPECT_EQ(resource(second, Four_CC("FshI"), 1280)->size(), 464u);
    // A converted drug file would have this version record; its absence shows the first file was
    // left alone.
    EXPECT_FALSE(resource(first, Four_CC("DrVe"), 900));
}

TEST_F(UpdaterTest, PreviewOfAFileWithoutOne_IsTheDefaultOrGrey) {
    const std::string f = write_old("lumarind.rez", old_engine_file());
    ASSERT_EQ(Open_User_File(f.c_str()), 1);
    // The file has no preview of its own, yet draw(200) below still succeeds with the default from
    // "Updater.rez".
    EXPECT_EQ(List_User_File(200, nullptr), 0);
    const auto with_default = draw(200, 4, 2);
    ASSERT_FALSE(with_default.empty());
    EXPECT_NE(with_default[0], 0x808080u);
    Close_User_File();

    // Registration opens "Updater.rez", so it is ended before the file is replaced by one built
    // without the default preview.
    Unregister_Updater();
    std::filesystem::remove(rez_path_);
    write_updater_rez(rez_path_, false);
    ASSERT_EQ(Register_Updater(0), 1);
    ASSERT_EQ(Open_User_File(f.c_str()), 1);
    // Without any preview, all 4 x 2 = 8 pixels are grey.
    EXPECT_EQ(draw(200, 4, 2), std::vector<u32>(8, 0x808080));
    Close_User_File();
}

TEST_F(UpdaterTest, SecondRegistration_IsRefusedUntilTheFirstEnds) {
    // The fixture has already registered, so this is the second registration.
    EXPECT_EQ(Register_Updater(0), 0);
    EXPECT_EQ(Unregister_Updater(), 1);
    EXPECT_EQ(Open_User_File(path("x").c_str()), 0);  // not registered
    EXPECT_EQ(Register_Updater(0), 1);
}

TEST_F(UpdaterTest, FailedRegistration_ReleasesTheLock) {
    Unregister_Updater();
    const auto key = plat::SettingsKey::open(plat::SettingsHive::LocalMachine, kUpdaterKey);
    // Points the setting at a folder that does not exist, so that registration fails while looking
    // for "Updater.rez".
    ASSERT_TRUE(key && key->write_text(kHardDiskFolders, path("nowhere")));
    EXPECT_EQ(Register_Updater(0), 0);
    ASSERT_TRUE(key->write_text(kHardDiskFolders, path("rez")));
    // A lock kept by the failed attempt would make this return 0, as in
    // SecondRegistration_IsRefusedUntilTheFirstEnds.
    EXPECT_EQ(Register_Updater(0), 1);
}

TEST_F(UpdaterTest, UpdaterRezThatIsNoResourceFile_FailsRegistration) {
    Unregister_Updater();
    restest::write_file(rez_path_, Bytes(100, 1));
    EXPECT_EQ(Register_Updater(0), 0);
    std::filesystem::remove(rez_path_);
    write_updater_rez(rez_path_);
    // The failed attempt must leave nothing behind that stops a later one with a good file.
    EXPECT_EQ(Register_Updater(0), 1);
}

TEST_F(UpdaterTest, Dispatcher_IgnoresUnknownCommandsAndSubCodes) {
    char text[kPathBufferSize] = {};
    // Command 0 with sub-code 6 writes the path of "Updater.rez" into the buffer.
    EXPECT_EQ(Updater_Command(0, 6, text, nullptr), 1);
    EXPECT_EQ(std::string(text), rez_path_);
    // The pairs combine known commands with unknown sub-codes and add a command number below the
    // range; each must return 0.
    for (const auto& [command, sub] :
         {std::pair{0, 5}, std::pair{3, 400}, std::pair{4, 100}, std::pair{6, 0}, std::pair{-1, 0}})
        EXPECT_EQ(Updater_Command(command, sub, text, nullptr), 0) << command << " " << sub;
}

}  // namespace
}  // namespace updater_test
