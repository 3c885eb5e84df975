// Register's refusals with their texts, the single-instance lock, and UnRegister's clean-up.
#include <cstdio>
#include <fstream>

#include "model/files/ledger_files.h"
#include "tests/host/engine_fixture.h"

using lumarind_api::HOST_MSG_ALERT;
using lumarind_api::HOST_MSG_PROGRESS;
using lumarind_api::kAlertBoxStop;

namespace host_test {
namespace {

// Refusal texts are compared whole with the box the engine raises, so one changed character, even
// a blank, fails the case.
constexpr const char* kIncompatible = "LUMARIND: Incompatible interface/object versions";
constexpr const char* kSixteenBit =
    "LUMARIND: This version of the DLL is for use with the 16-bit user interface";
constexpr const char* kReinstallEnglish =
    "LUMARIND: LUMARIND.REZ was not found or a old version is in use. Please re-install LUMARIND";
constexpr const char* kReinstallJapanese =
    "LUMARIND: 古いバージョンのファイルが見つかりました。LUMARINDを再インストールしてください。";
constexpr const char* kRunningEnglish = "LUMARIND: LUMARIND is already running";
constexpr const char* kRunningJapanese = "LUMARIND: LUMARINDはすでに起動しています。";

using RegistrationTest = EngineTest;

// Each row changes one thing in an otherwise acceptable registration, tries it, then registers
// properly in the same process. Every round ends unregistered, so the rows do not depend on each
// other.
TEST_F(RegistrationTest, Refusals_ShowTheirTextAndLeaveNothingBehind) {
    const size_t windows_before = plat::window_count();
    struct Case {
        const char* name;
        const char* version;
        int32_t width;
        int32_t language;
        // Two levels give three states: std::nullopt deletes the file, std::optional<i16>{} writes
        // a file that carries no version, and std::optional<i16>{170} writes version 170. The
        // inner type has to be spelled out, since a bare {} would empty the outer level and mean
        // no file.
        std::optional<std::optional<i16>> rez_version;  // nothing: no rez file at all
        const char* text;                               // nullptr: accepted
    };
    // Rows about the interface version or width keep rez 170, so the rez cannot be what refuses
    // them. Rez versions are tried on both sides of each limit: 149 and 171 are refused, 150 and
    // 170 accepted. In the reinstall rows language 1 gives English, 0 and 2 Japanese.
    const Case cases[] = {
        {"version 1.10", "1.10", 32, 0, std::optional<i16>{170}, kIncompatible},
        {"version with a blank", "1.1 ", 32, 1, std::optional<i16>{170}, kIncompatible},
        {"no version", nullptr, 32, 0, std::optional<i16>{170}, kIncompatible},
        {"16-bit interface", "1.1", 16, 0, std::optional<i16>{170}, kSixteenBit},
        {"no rez, Japanese", "1.1", 32, 0, std::nullopt, kReinstallJapanese},
        {"no rez, English", "1.1", 32, 1, std::nullopt, kReinstallEnglish},
        {"language 2 is Japanese", "1.1", 32, 2, std::nullopt, kReinstallJapanese},
        {"rez 149", "1.1", 32, 1, std::optional<i16>{149}, kReinstallEnglish},
        {"rez 171", "1.1", 32, 1, std::optional<i16>{171}, kReinstallEnglish},
        {"rez without version", "1.1", 32, 0, std::optional<i16>{}, kReinstallJapanese},
        {"rez 150", "1.1", 32, 0, std::optional<i16>{150}, nullptr},
        {"rez 170", "1.1", 32, 1, std::optional<i16>{170}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied each round, so the count of one below belongs to this attempt alone.
        dialogs_.boxes.clear();
        const fs::path rez = engine_dir_ / "lumarind.rez";
        if (c.rez_version) {
            fixtures::EngineRezOptions options;
            // Takes off the outer level only; the inner optional may still be empty.
            options.version = *c.rez_version;
            write_rez(options);
        } else {
            fs::remove(rez);
        }
        const int32_t handle = register_engine(c.version, c.width, c.language);
        if (c.text == nullptr) {
            EXPECT_NE(handle, 0);
            EXPECT_TRUE(dialogs_.boxes.empty());
            unregister_engine();
        } else {
            EXPECT_EQ(handle, 0);
            ASSERT_EQ(dialogs_.boxes.size(), 1u);
            EXPECT_EQ(dialogs_.boxes[0], c.text);
        }
        EXPECT_EQ(plat::window_count(), windows_before);
        // Nothing of the refused attempt stands in the way of a proper registration.
        write_rez();
        ASSERT_NE(register_engine(), 0);
        unregister_engine();
        EXPECT_EQ(plat::window_count(), windows_before);
    }
}

TEST_F(RegistrationTest, SecondRegisterInTheSameProcess_IsRefusedUntilUnRegister) {
    ASSERT_NE(register_engine(), 0);
    const int32_t first = aquarium_;
    // Calls the api directly while the first registration still stands.
    EXPECT_EQ(
        api_.Register(pictures_->tank_picture(), pictures_->full_screen_picture(), "1.1", 32, 1),
        0);
    ASSERT_EQ(dialogs_.boxes.size(), 1u);
    EXPECT_EQ(dialogs_.boxes[0], kRunningEnglish);
    aquarium_ = first;
    unregister_engine();
    EXPECT_NE(register_engine(), 0);
}

// These failures reach the program as an alert message to its picture windows, where the refusals
// above raise a dialog box.
TEST_F(RegistrationTest, LedgerFailure_IsReportedAndUndoesEverything) {
    const size_t windows_before = plat::window_count();
    const fs::path global_data_file = *files::Global_Data_File_Path();
    const fs::path default_ledger = root_ / "system" / "lumarind.ljn";
    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas without captures, so both paths are passed
        // in and each lambda uses the one it spoils.
        void (*spoil)(const fs::path& global_data_file, const fs::path& default_ledger);
    };
    const Case cases[] = {
        {"no global data file",
         [](const fs::path& global, const fs::path&) { fs::remove(global); }},
        {"not a ledger at the default place",
         [](const fs::path&, const fs::path& ledger) { std::ofstream(ledger) << "not a ledger"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil(global_data_file, default_ledger);
        dialogs_.boxes.clear();
        pictures_->clear_messages();
        EXPECT_EQ(register_engine(), 0);
        EXPECT_TRUE(saw(HOST_MSG_ALERT, kAlertBoxStop));
        EXPECT_EQ(plat::window_count(), windows_before);
        // Nothing of the refused attempt stands in the way: not even the single-instance lock.
        fs::remove(default_ledger);
        // The next round and the registration below need a whole system again, as the first case
        // deleted the global data file.
        ASSERT_EQ(fixtures::set_up_system(engine_dir_.string()), "");
        EXPECT_NE(register_engine(), 0);
        // Not cleared since before the refused attempt, so this covers both: neither the failure
        // nor the good registration raised a box.
        EXPECT_TRUE(dialogs_.boxes.empty());
        unregister_engine();
    }
}

// The host tool runs as a child that loads the same engine library while this process is
// registered.
TEST_F(RegistrationTest, SecondProcess_IsRefusedByTheInstanceLock) {
    ASSERT_NE(register_engine(), 0);
    // The shell joins the error stream to the output, so the refusal is found whichever stream the
    // tool prints it on.
    const std::string command = std::string(LUMARIND_HOST_TOOL) + " --engine " +
                                (engine_dir_ / "Lumarind.so").string() + " new " +
                                path_in_work("other.lmn") + " 640 480 2>&1";
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, child) != nullptr) output += buffer;
    // This is a wait status, not a bare exit code; zero means the child exited normally with code
    // 0.
    const int status = pclose(child);
    EXPECT_NE(status, 0);
    EXPECT_NE(output.find("LUMARINDはすでに起動しています。"), std::string::npos) << output;
    // The refusal has to come before the tank file is created.
    EXPECT_FALSE(fs::exists(path_in_work("other.lmn")));
    // Once this process has unregistered, the other one may run.
    unregister_engine();
    FILE* again = popen(command.c_str(), "r");
    ASSERT_NE(again, nullptr);
    // Reads to the end and drops the text: a child still writing could otherwise block on a full
    // pipe or be stopped when the pipe closes.
    while (fgets(buffer, sizeof buffer, again) != nullptr) {
    }
    EXPECT_EQ(pclose(again), 0);
    EXPECT_TRUE(fs::exists(path_in_work("other.lmn")));
}

// Close is never called here, so saving and closing the tank is left to unregistering.
TEST_F(RegistrationTest, UnRegister_SavesAndClosesTheOpenAquarium) {
    const size_t windows_before = plat::window_count();
    ASSERT_NE(register_engine(), 0);
    const std::string path = path_in_work("open.lmn");
    ASSERT_EQ(api_.New(aquarium_, path.c_str(), 640, 480), 1);
    // Drops what New sent, so the progress message checked below can only come from unregistering.
    pictures_->clear_messages();
    unregister_engine();
    // The close-time run reported its progress; the file is complete and readable.
    EXPECT_TRUE(saw(HOST_MSG_PROGRESS, 2309));
    const auto info = driver::read_tank_info(path);
    ASSERT_TRUE(info && info->aquarium);
    EXPECT_EQ(plat::window_count(), windows_before);
}

}  // namespace
}  // namespace host_test
