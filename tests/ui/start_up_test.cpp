// The program's start: the refusals before the main window (a second copy, a ledger file, no
// engine, a lock that cannot be taken), a termination signal during the start, and one whole start
// with the real engine through to the welcome window's Quit; the splash, the welcome window and
// About show the version the tools print.
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "engine/lumarind_api.h"
#include "tests/ui/installed_engine.h"
#include "tests/ui/modal_user.h"
#include "tests/ui/offscreen_main.h"
#include "tests/ui/queued_events.h"
#include "tests/ui/screenshot.h"
#include "ui/core/engine_library.h"
#include "ui/core/list_access.h"
#include "ui/core/loaded_forms.h"
#include "ui/main/first_start.h"
#include "ui/main/frmAbout.h"
#include "ui/main/frmMain.h"
#include "ui/main/frmToolBar.h"
#include "ui/main/program.h"
#include "ui/main/program_settings.h"
#include "ui/main/single_instance.h"

Q_DECLARE_METATYPE(ui::StartRefusal)

namespace {

// "Version 1.7.0" when the tools print "lumarind-host 1.7.0" for --version.
QString ToolsVersionText() {
    QProcess host;
    host.start(LUMARIND_HOST_TOOL, {"--version"});
    if (!host.waitForFinished()) return "lumarind-host --version did not answer";
    return "Version " + QString::fromUtf8(host.readAllStandardOutput()).trimmed().section(' ', 1);
}

QString ShownVersion(const QWidget* form) {
    const auto* version = form->findChild<QLabel*>("ccVersion");
    return version != nullptr ? version->text() : "no version shown";
}

}  // namespace

class StartUpTest : public QObject {
    Q_OBJECT
  private:
    // Whether the splash window shows now.
    static bool SplashShown() {
        for (auto* form : ui::LoadedForms()) {
            if (form->name() == "frmAbout" && form->widget()->isVisible()) return true;
        }
        return false;
    }
    // Runs an event loop as app.exec() does until `done` holds, or for at most kEventLimitMs.
    static void RunProgramLoopUntil(const std::function<bool()>& done) {
        QEventLoop loop;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            if (done()) loop.quit();
        });
        poll.start(20);
        QTimer::singleShot(kEventLimitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // A system root with the engine installed in its own folder ("Path" names it).
    void Install() { QVERIFY(!InstallEngine(root_->path().toStdString()).empty()); }
    // Installed, or "Path" naming the system root, which holds no engine.
    void SetUpEngineFolder(bool installed) {
        if (installed) {
            Install();
        } else {
            ui::WriteProgramSetting(ui::kPathSettingName, root_->path().toStdString());
        }
    }

  private slots:
    void init() { QVERIFY(UseTestSystemRoot(root_)); }

    void refusals_data() {
        QTest::addColumn<QString>("command_line");
        QTest::addColumn<bool>("running_copy");
        QTest::addColumn<bool>("engine_installed");
        QTest::addColumn<ui::StartRefusal>("refusal");
        QTest::newRow("second copy") << "" << true << true << ui::StartRefusal::SecondCopy;
        QTest::newRow("ledger file")
            << "/tanks/lumarind.ljn" << false << true << ui::StartRefusal::LedgerFile;
        QTest::newRow("ledger file in capitals")
            << "/tanks/LUMARIND.LJN" << false << true << ui::StartRefusal::LedgerFile;
        QTest::newRow("no engine") << "" << false << false << ui::StartRefusal::MissingEngine;
    }

    void refusals() {
        QFETCH(QString, command_line);
        QFETCH(bool, running_copy);
        QFETCH(bool, engine_installed);
        QFETCH(ui::StartRefusal, refusal);
        SetUpEngineFolder(engine_installed);
        // The running copy: it holds the lock and is told to come forward.
        ui::SingleInstance::Outcome outcome;
        QString error;
        std::unique_ptr<ui::SingleInstance> first;
        int come_forward = 0;
        if (running_copy) {
            first = ui::SingleInstance::claim(outcome, error);
            QVERIFY2(first != nullptr, qPrintable(error));
            connect(first.get(), &ui::SingleInstance::comeForward, [&] { ++come_forward; });
        }
        QStringList told;
        bool splash_under_message = false;
        {
            ui::Program program;
            program.tell_user = [&](const QString& text) {
                told << text;
                splash_under_message = SplashShown();
            };
            const auto result = program.Start(command_line);
            QVERIFY(result.has_value());
            QCOMPARE(*result, refusal);
            // Nothing of the engine stays loaded or registered, and no splash stays on screen
            // while the program object still lives.
            QVERIFY(program.session() == nullptr);
            QVERIFY(!SplashShown());
        }
        QCOMPARE(told, QStringList{ui::RefusalMessage(refusal)});
        QVERIFY(!splash_under_message);
        if (running_copy) QTRY_COMPARE(come_forward, 1);
        QVERIFY(!ui::IsFormLoaded("frmAbout"));
    }

    // The one-copy lock cannot be taken (a file stands where its folder goes): the keeper is told
    // why, naming the folder, and the start ends.
    void lock_that_cannot_be_taken_is_told() {
        Install();
        const QString run = root_->filePath("run");
        QVERIFY(QDir(run).removeRecursively());
        QVERIFY(QFile(run).open(QIODevice::WriteOnly));
        QStringList told;
        ui::Program program;
        program.tell_user = [&](const QString& text) { told << text; };
        QCOMPARE(program.Start(QString()), std::optional(ui::StartRefusal::LockFailed));
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].startsWith("LUMARIND: " + run), qPrintable(told.join("|")));
    }

    // A termination signal while a message of the start waits for its OK (the second copy's, the
    // ledger file's, the missing engine's, the first start's note) closes the message and ends
    // the start, as the signal ends the running program.
    void signal_ends_a_message_of_the_start_data() {
        QTest::addColumn<QString>("command_line");
        QTest::addColumn<bool>("running_copy");
        QTest::addColumn<bool>("engine_installed");
        QTest::addColumn<bool>("first_start");
        QTest::addColumn<ui::StartRefusal>("refusal");
        QTest::newRow("second copy") << "" << true << true << false << ui::StartRefusal::SecondCopy;
        QTest::newRow("ledger file")
            << "/tanks/lumarind.ljn" << false << true << false << ui::StartRefusal::LedgerFile;
        QTest::newRow("no engine")
            << "" << false << false << false << ui::StartRefusal::MissingEngine;
        QTest::newRow("first start") << "" << false << true << true << ui::StartRefusal::Stopped;
    }

    void signal_ends_a_message_of_the_start() {
        QFETCH(QString, command_line);
        QFETCH(bool, running_copy);
        QFETCH(bool, engine_installed);
        QFETCH(bool, first_start);
        QFETCH(ui::StartRefusal, refusal);
        SetUpEngineFolder(engine_installed);
        ui::SingleInstance::Outcome outcome;
        QString error;
        std::unique_ptr<ui::SingleInstance> first;
        if (running_copy) first = ui::SingleInstance::claim(outcome, error);
        int shown = 0;
        bool left_waiting = false;
        {
            ui::Program program;
            ui::QuitOnTerminationSignals(program);
            if (first_start) program.first_start_notice = "set up";
            program.tell_user = [&](const QString& text) {
                ++shown;
                QMessageBox box(QMessageBox::Information, "LUMARIND", text, QMessageBox::Ok);
                // Never left open for good: a box still there at the limit fails the test.
                QTimer::singleShot(kEventLimitMs, &box, [&] {
                    left_waiting = true;
                    box.accept();
                });
                QTimer::singleShot(0, [] { raise(SIGTERM); });
                box.exec();
            };
            const auto result = program.Start(command_line);
            QVERIFY(result.has_value());
            QCOMPARE(*result, refusal);
            QVERIFY(program.session() == nullptr);
            QVERIFY(!SplashShown());
        }
        QCOMPARE(shown, 1);
        QVERIFY2(!left_waiting, "the message waited for its OK after the signal");
    }

    // After a signal while the start is under way, a dialog the start shows next closes as soon
    // as it shows.
    void dialog_shown_after_the_signal_closes() {
        ui::Program program;
        program.Stop();
        QMessageBox later(QMessageBox::Information, "LUMARIND", "later", QMessageBox::Ok);
        bool left_waiting = false;
        QTimer::singleShot(kEventLimitMs, &later, [&] {
            left_waiting = true;
            later.accept();
        });
        later.exec();
        QVERIFY2(!left_waiting, "a dialog shown after the signal waited for its OK");
    }

    // A signal while the engine's alert of the opening waits (the tank named is missing): the
    // alert closes, the start goes on to its end, and the program ends once its loop runs,
    // opening no window after the signal.
    void signal_during_the_opening_ends_the_program_once_its_loop_runs() {
        Install();
        ui::Program program;
        program.tell_user = [](const QString&) {};
        bool finished = false;
        connect(&program, &ui::Program::finished, [&] { finished = true; });
        ModalUser user({[&program](QWidget*) { program.Stop(); }});
        QVERIFY(!program.Start(root_->filePath("missing.lmn")).has_value());
        QCOMPARE(user.seen().size(), size_t(1));
        QVERIFY(!finished);  // not before the loop runs
        RunProgramLoopUntil([&] { return finished; });
        QVERIFY(finished);
        QCOMPARE(program.session()->aquarium(), 0);  // unregistered
        // The splash ends in its time, and no welcome window follows it.
        RunProgramLoopUntil([] { return !SplashShown(); });
        QVERIFY(!SplashShown());
        QVERIFY(!ui::IsFormLoaded("frmStartup"));
    }

    // The real engine: registered, the splash, then the welcome window (no aquarium named);
    // Quit unregisters and ends the program. Both windows show the version the tools print. The
    // first start's set-up note is told over the splash, not on an empty screen before it.
    void start_without_aquarium() {
        Install();
        const QString version = ToolsVersionText();
        QVERIFY2(version.startsWith("Version 1."), qPrintable(version));
        ui::Program program;
        QStringList told;
        std::vector<bool> splash_under_message;
        program.tell_user = [&](const QString& text) {
            told << text;
            splash_under_message.push_back(SplashShown());
        };
        program.first_start_notice = "set up";
        QVERIFY(!program.Start(QString()).has_value());
        QCOMPARE(told, QStringList{"set up"});
        QCOMPARE(splash_under_message, std::vector<bool>{true});
        QVERIFY(program.session() != nullptr);
        QVERIFY(program.session()->aquarium() != 0);
        QVERIFY(ui::IsFormLoaded("frmAbout"));
        for (auto* form : ui::LoadedForms()) {
            if (form->name() == "frmAbout") QCOMPARE(ShownVersion(form->widget()), version);
        }
        QVERIFY2(QTest::qWaitFor([] { return ui::IsFormLoaded("frmStartup"); }, kEventLimitMs),
                 "the welcome window never came");
        QVERIFY(!ui::IsFormLoaded("frmAbout"));
        QVERIFY(!program.main_form()->isVisible());
        QWidget* welcome = nullptr;
        for (auto* form : ui::LoadedForms()) {
            if (form->name() == "frmStartup") welcome = form->widget();
        }
        QVERIFY(welcome != nullptr);
        QCOMPARE(ShownVersion(welcome), version);
        SaveScreenshot(welcome, "ui-welcome.png");
        bool finished = false;
        connect(&program, &ui::Program::finished, [&] { finished = true; });
        welcome->findChild<QPushButton*>("ccQuit")->click();
        QVERIFY(finished);
        QCOMPARE(program.session()->aquarium(), 0);  // unregistered
        QCOMPARE(told, QStringList{"set up"});
    }

    // An aquarium named on the command line: the splash goes once the program's own event loop
    // runs (not only under the test's event processing), so the help menu's About opens.
    void start_with_aquarium_then_about() {
        const auto engine = InstallEngine(root_->path().toStdString());
        QVERIFY(!engine.empty());
        const QString tank = root_->filePath("tank.lmn");
        QCOMPARE(NewTank(engine, tank, 640, 480), 0);
        ui::Program program;
        program.tell_user = [](const QString&) {};
        QVERIFY(!program.Start(tank).has_value());
        QVERIFY(program.main_form()->AquariumOpen());
        // The main loop of the program, as app.exec() runs it.
        RunProgramLoopUntil([] { return !ui::IsFormLoaded("frmAbout"); });
        QVERIFY(!ui::IsFormLoaded("frmAbout"));

        QString shown;
        ModalUser user({[&shown](QWidget* about) {
            shown = ShownVersion(about);
            QVERIFY(static_cast<ui::frmAbout*>(about)->CreditsShown());
            QTest::keyClick(about, Qt::Key_Escape);
        }});
        program.main_form()->MenuItem("mnuAboutLumarind")->trigger();
        QCOMPARE(user.seen().size(), size_t{1});
        QCOMPARE(user.seen()[0].form, QString("frmAbout"));
        QCOMPARE(shown, ToolsVersionText());
        program.Quit();
    }

    // An aquarium named on the command line: the change notices the engine posts once the tank
    // runs reach the open forms for the whole run. The light timer switches the lamp off two
    // seconds after the start, and the toolbar's lamp button follows.
    void start_with_aquarium_refreshes() {
        const auto engine = InstallEngine(root_->path().toStdString());
        QVERIFY(!engine.empty());
        const QString tank = root_->filePath("lamp.lmn");
        QCOMPARE(NewTank(engine, tank, 640, 480), 0);
        const u32 now = toolbox::Get_Current_Seconds();
        QCOMPARE(host_test::set_clock_and_speed(tank.toStdString(), now, 1.0), std::string());
        QCOMPARE(host_test::set_light_timer(tank.toStdString(), now + 2, 10), std::string());
        ui::Program program;
        program.tell_user = [](const QString&) {};
        QVERIFY(!program.Start(tank).has_value());
        QVERIFY(program.main_form()->AquariumOpen());
        auto* toolbar = program.main_form()->findChild<ui::frmToolBar*>("frmToolBar");
        QVERIFY2(toolbar != nullptr, "the toolbar is shown without a setting that hides it");
        QPointer<QPushButton> lamp = toolbar->Button("ccLightOnOff");
        QVERIFY(lamp->isChecked());
        // The program's own loop (QTest's waits delete closed windows that it would keep).
        RunProgramLoopUntil([&] { return lamp.isNull() || !lamp->isChecked(); });
        QVERIFY(!lamp.isNull());
        QVERIFY2(!lamp->isChecked(), "the lamp button stayed on after the light timer's switch");
        QCOMPARE(ui::GetListText(0, lumarind_api::kListLight, 0, lumarind_api::kDetailLamp),
                 QString("OFF"));
        program.Quit();
    }

    // The program starts the engine in the edition the user chose: a new aquarium of the English
    // edition holds its two foods, one of the Japanese edition (chosen, or the default) none.
    void edition_setting_data() {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<int>("foods");
        QTest::newRow("default") << "" << 0;
        QTest::newRow("Japanese") << "ja" << 0;
        QTest::newRow("English") << "en" << 2;
    }

    void edition_setting() {
        QFETCH(QString, edition);
        QFETCH(int, foods);
        Install();
        if (!edition.isEmpty()) {
            ui::WriteProgramSetting(lumarind_api::kEditionSettingName, edition.toStdString());
        }
        ui::Program program;
        program.tell_user = [](const QString&) {};
        QVERIFY(!program.Start(QString()).has_value());
        QVERIFY2(QTest::qWaitFor([] { return ui::IsFormLoaded("frmStartup"); }, kEventLimitMs),
                 "the welcome window never came");
        {
            ModalUser user({ModalUser::Key(Qt::Key_Escape)});  // no items brought in now
            program.main_form()->NewAquarium(root_->filePath("new.lmn") + "|640|480");
        }
        QVERIFY(program.main_form()->AquariumOpen());
        QCOMPARE(ui::ListCount(0, 9), foods);
        program.Quit();
    }

    // A second start in the same root after the first has ended is not refused.
    void lock_freed_after_end() {
        ui::WriteProgramSetting(ui::kPathSettingName, root_->path().toStdString());
        for (int i = 0; i < 2; ++i) {
            ui::Program program;
            program.tell_user = [](const QString&) {};
            QCOMPARE(*program.Start(QString()), ui::StartRefusal::MissingEngine);
        }
    }

    // The first start of an installed program runs the installation's set-up: one that ends
    // with an error (its engine folder holds no engine: exit 2) is told and the start is not
    // done, so the next start runs it again; one that succeeds is done, and the next start needs
    // none.
    void first_start_set_up() {
        namespace fs = std::filesystem;
        const fs::path root = root_->path().toStdString();
        const auto installation = [&](const std::string& name, bool with_engine) {
            const fs::path folder = root / name;
            fs::create_directories(folder);
            fs::create_symlink(LUMARIND_SYSTEM_SETUP, folder / "lumarind-system-setup");
            if (with_engine) {
                fs::copy_file(LUMARIND_ENGINE_LIBRARY, folder / "Lumarind.so");
                fixtures::write_engine_rez((folder / "lumarind.rez").string());
            }
            return folder;
        };
        const fs::path broken = installation("broken", false);
        std::string error;
        for (int start = 0; start < 2; ++start) {
            QVERIFY(!ui::PerformFirstStartSetUp(broken, error));
            QVERIFY2(error.find("lumarind-system-setup") != std::string::npos, error.c_str());
            QVERIFY(!ui::ReadProgramSetting(ui::kPathSettingName).has_value());
        }
        const fs::path engine = installation("engine", true);
        QVERIFY2(ui::PerformFirstStartSetUp(engine, error), error.c_str());
        QVERIFY(error.empty());
        QCOMPARE(QString::fromStdString(ui::ReadProgramSetting(ui::kPathSettingName).value_or("")),
                 QString::fromStdString(engine.string()));
        QVERIFY(!ui::PerformFirstStartSetUp(engine, error));
        QVERIFY2(error.empty(), error.c_str());
    }

  private:
    std::unique_ptr<QTemporaryDir> root_;
};

LUMARIND_QTEST_MAIN(StartUpTest)
#include "start_up_test.moc"
