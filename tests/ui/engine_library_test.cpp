/*
 * Checks how the engine library is searched for in a semicolon-separated folder list and loaded
 * through the "Path" setting. Two folders serve all tests: b holds a text file under the engine's
 * name, which can be found but not loaded, and a stays empty until a test copies the real engine
 * into it. Nothing is cleaned up between tests, so order matters: find_in_folders and
 * load_refusals count on an empty a, and load_refusals also on a setting not yet written. They
 * must stay ahead of the two tests that load the engine.
 */
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "platform/settings.h"
#include "tests/ui/offscreen_main.h"
#include "ui/core/engine_library.h"

namespace fs = std::filesystem;

class EngineLibraryTest : public QObject {
    Q_OBJECT
  private slots:
    // Runs before each test and may be repeated: existing folders are accepted and the broken file
    // is simply rewritten. It does not empty folder a.
    void init() {
        QVERIFY(root_.isValid());
        folder_a_ = fs::path(root_.path().toStdString()) / "a";
        folder_b_ = fs::path(root_.path().toStdString()) / "b";
        fs::create_directories(folder_a_);
        fs::create_directories(folder_b_);
        std::ofstream(folder_b_ / "Lumarind.so") << "not a library";
        // Set before any test opens a settings key; the final 1 replaces a value inherited from
        // the environment.
        setenv("LUMARIND_SYSTEM_ROOT", (root_.path() + "/system").toLocal8Bit().constData(), 1);
    }

    // Empty entries and folders that are missing or lack the file are passed over.
    void find_in_folders() {
        const std::string a = folder_a_.string();
        const std::string b = folder_b_.string();
        const std::string missing = (folder_a_ / "gone").string();
        QVERIFY(!ui::FindInFolders("", "Lumarind.so"));
        QVERIFY(!ui::FindInFolders(";;", "Lumarind.so"));
        QVERIFY(!ui::FindInFolders(a, "Lumarind.so"));
        // The good folder alone, after an empty entry, after a missing folder, and after a folder
        // without the file: each list must lead to the copy in b.
        for (const std::string& list : {b, ";" + b, missing + ";" + b, a + ";;" + b + ";"}) {
            const auto found = ui::FindInFolders(list, "Lumarind.so");
            QVERIFY2(found.has_value(), list.c_str());
            QCOMPARE(QString::fromStdString(found->string()),
                     QString::fromStdString((folder_b_ / "Lumarind.so").string()));
            QVERIFY(found->is_absolute());
        }
    }

    // No "Path" setting, no engine in its folders, or a file that does not load: refused.
    void load_refusals() {
        std::string error;
        QVERIFY(!ui::LoadEngineLibrary(error));
        QVERIFY(error.find("Path") != std::string::npos);
        const auto key =
            plat::SettingsKey::create(plat::SettingsHive::CurrentUser, ui::kProgramSettingsKey);
        QVERIFY(key);
        QVERIFY(key->write_text(ui::kPathSettingName, folder_a_.string()));
        QVERIFY(!ui::LoadEngineLibrary(error));
        QVERIFY(
            key->write_text(ui::kPathSettingName, folder_a_.string() + ";" + folder_b_.string()));
        // Emptied so that text left from the refusals above cannot satisfy the searches below.
        error.clear();
        QVERIFY(!ui::LoadEngineLibrary(error));
        // Every folder tried is named, each with why it gave no engine.
        const std::string a_line = "\n  " + folder_a_.string() + ": no Lumarind.so";
        const std::string b_line = "\n  " + folder_b_.string() + ": ";
        QVERIFY2(error.find(a_line) != std::string::npos, error.c_str());
        QVERIFY2(error.find(b_line) != std::string::npos, error.c_str());
        // The file in b exists, so the reason given for b must be something other than a missing
        // file.
        QVERIFY2(error.find(b_line + "no Lumarind.so") == std::string::npos, error.c_str());
    }

    // A folder whose copy does not load gives way to the next folder of "Path".
    void load_engine_after_a_broken_copy() {
        // Without overwrite_existing the copy throws when an earlier test has already put the
        // engine here, as the folder outlives each test.
        fs::copy_file(LUMARIND_ENGINE_LIBRARY, folder_a_ / "Lumarind.so",
                      fs::copy_options::overwrite_existing);
        const auto key =
            plat::SettingsKey::create(plat::SettingsHive::CurrentUser, ui::kProgramSettingsKey);
        // The broken copy stands first, so the loader has to fail on b and go on to a.
        QVERIFY(
            key->write_text(ui::kPathSettingName, folder_b_.string() + ";" + folder_a_.string()));
        std::string error;
        const auto library = ui::LoadEngineLibrary(error);
        QVERIFY2(library.has_value(), error.c_str());
        QVERIFY(library->api.Register != nullptr);
    }

    // The real engine, found through the setting, binds every export the program calls.
    void load_engine() {
        fs::copy_file(LUMARIND_ENGINE_LIBRARY, folder_a_ / "Lumarind.so",
                      fs::copy_options::overwrite_existing);
        const auto key =
            plat::SettingsKey::create(plat::SettingsHive::CurrentUser, ui::kProgramSettingsKey);
        // The leading semicolon makes an empty entry that must be skipped; a then supplies the
        // engine ahead of the broken copy in b.
        QVERIFY(key->write_text(ui::kPathSettingName,
                                ";" + folder_a_.string() + ";" + folder_b_.string()));
        std::string error;
        const auto library = ui::LoadEngineLibrary(error);
        QVERIFY2(library.has_value(), error.c_str());
        QVERIFY(library->api.Register && library->api.UnRegister && library->api.Open &&
                library->api.New && library->api.Close);
    }

  private:
    // The folder tree is removed when the test object is destroyed, after the last test.
    QTemporaryDir root_;
    fs::path folder_a_;
    fs::path folder_b_;
};

LUMARIND_QTEST_MAIN(EngineLibraryTest)
#include "engine_library_test.moc"
