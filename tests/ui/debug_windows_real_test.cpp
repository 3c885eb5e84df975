// The development menu and the list debug windows in the program with the real engine
// (Lumarind.so) on a tank of three fish: the list debug window shows the tank's fish and renames
// one and cannot remove one, the test commands make a fish ill, cure it and kill one (each
// announced by its event window), and registration by hand gives the engine's handle back and takes
// a new one.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "platform/settings.h"
#include "tests/host/stored_tank.h"
#include "tests/ui/installed_engine.h"
#include "tests/ui/modal_user.h"
#include "tests/ui/offscreen_main.h"
#include "tests/ui/queued_events.h"
#include "tests/ui/screenshot.h"
#include "ui/core/engine_library.h"
#include "ui/core/list_access.h"
#include "ui/main/frmEvent.h"
#include "ui/main/frmListDebug.h"
#include "ui/main/frmMain.h"
#include "ui/main/program.h"
#include "ui/main/program_settings.h"

using namespace lumarind_api;

namespace {

constexpr u32 kLifeSpan = 200 * 1440;
constexpr u32 kAdultAge = 100 * 1440;

QString FishTank(const QString& folder) {
    const QString tank = folder + "/debug.lmn";
    const auto engine = InstallEngine(folder.toStdString());
    if (engine.empty()) return {};
    if (NewTank(engine, tank, 640, 480) != 0) return {};
    using namespace host_test;
    if (!put_fish(tank.toStdString(),
                  {stored_fish("Ann", 'F', 1, kAdultAge), stored_fish("Bob", 'M', 2, kAdultAge),
                   stored_fish("Kai", 'M', 3, kAdultAge)},
                  kLifeSpan)
             .empty()) {
        return {};
    }
    return tank;
}

QStringList Lines(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
}

}  // namespace

class DebugWindowsRealTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { QVERIFY(UseTestSystemRoot(root_)); }

    void test_menu_and_list_debug() {
        const QString tank = FishTank(root_->path());
        QVERIFY(!tank.isEmpty());
        ui::WriteProgramSetting("ToolBar", "no");
        auto key =
            plat::SettingsKey::create(plat::SettingsHive::CurrentUser,
                                      "Software\\VB and VBA Program Settings\\Lumarind\\Test Menu");
        QVERIFY(key && key->write_text("Test Menu Enabled", "Xev"));

        // Every event window is closed at once; its first picture tells its code.
        std::vector<int> events;
        QStringList edit_texts;
        bool health_refused_left_open = false;
        const ModalUser::Step answer = [&](QWidget* modal) {
            if (auto* event = qobject_cast<ui::frmEvent*>(modal)) {
                events.push_back(event->FirstPicture());
                modal->close();
            } else if (modal->objectName() == "frmListDetail") {
                edit_texts << modal->findChild<QLabel*>("DetailType")->text()
                           << modal->findChild<QLabel*>("OldValue")->text();
                const size_t edits = static_cast<size_t>(edit_texts.size() / 2);
                if (edits == 3) {  // a fish cannot be removed here
                    modal->findChild<QPushButton*>("Command3")->click();
                    return;
                }
                const bool health = edits == 2;
                modal->findChild<QLineEdit*>("NewValue")->setText(health ? "5" : "Bea");
                modal->findChild<QPushButton*>("Command1")->click();
                if (health) {
                    health_refused_left_open = modal->isVisible();
                    modal->findChild<QPushButton*>("Command2")->click();
                }
            } else {
                modal->close();
            }
        };
        ModalUser user(std::vector<ModalUser::Step>(32, answer));
        ui::Program program;
        QStringList told;
        program.tell_user = [&](const QString& text) { told << text; };
        QVERIFY(!program.Start(tank).has_value());
        ui::frmMain* main = program.main_form();
        QTRY_COMPARE_WITH_TIMEOUT(ui::ListCount(0, kListFish), 3, 30000);
        QVERIFY(main->MenuItem("mnuTest")->isVisible());

        // The list debug window on the tank's fish: Bob renamed, Ann's health refused.
        {
            ui::frmListDebug debug(main);
            debug.show();
            auto* list = debug.findChild<QListWidget*>("DetailList");
            auto* kinds = debug.findChild<QComboBox*>("AquariumSubListType");
            kinds->setCurrentIndex(kinds->findText("Fish individuals"));
            QCOMPARE(Lines(list), QStringList({"Ann", "Bob", "Kai"}));
            debug.EditLine(1);
            QCOMPARE(Lines(list), QStringList({"Ann", "Bea", "Kai"}));
            auto* details = debug.findChild<QComboBox*>("AquariumDetailType");
            details->setCurrentIndex(details->findText("Health"));
            QCOMPARE(list->count(), 3);
            debug.EditLine(0);
            kinds->setCurrentIndex(kinds->findText("Fish individuals"));
            details->setCurrentIndex(details->findText("Name"));
            SaveScreenshot(&debug, "ui-list-debug.png");
            debug.EditLine(2);
            QCOMPARE(Lines(list), QStringList({"Ann", "Bea", "Kai"}));
        }
        QCOMPARE(edit_texts.mid(0, 2), QStringList({"Name", "Bob"}));
        QCOMPARE(edit_texts.value(2), QString("Health"));
        QCOMPARE(edit_texts.mid(4), QStringList({"Name", "Kai"}));
        QVERIFY(health_refused_left_open);
        QCOMPARE(ui::GetListText(0, kListFish, 1, kDetailName), QString("Bea"));

        // Ill (2408), cured (2414), dead (2405): each announced through the event window. The
        // commands run under the engine's lock held here, so that none is refused for a turn.
        const auto command = [&](const char* item) {
            const auto lock = HoldEngine();
            QVERIFY(lock->held());
            main->MenuItem(item)->trigger();
        };
        command("mnuTestMakeFishSick");
        QTRY_COMPARE_WITH_TIMEOUT(events, std::vector<int>{29}, 60000);
        command("mnuTestCureSick");
        QTRY_COMPARE_WITH_TIMEOUT(events, (std::vector<int>{29, 49}), 60000);
        QVERIFY(ui::GetListText(0, kListFish, 0, kDetailDeathDate).isEmpty());
        command("mnuTestKillFish");
        QTRY_COMPARE_WITH_TIMEOUT(events, (std::vector<int>{29, 49, 17}), 60000);
        QVERIFY(!ui::GetListText(0, kListFish, 0, kDetailDeathDate).isEmpty());

        // Without a registration the engine answers nothing; a new one has no tank.
        main->MenuItem("mnuFileUnregister")->trigger();
        QCOMPARE(main->session()->aquarium(), 0);
        QCOMPARE(ui::ListCount(0, kListFish), 0);
        main->MenuItem("mnuFileRegister")->trigger();
        QVERIFY(main->session()->aquarium() != 0);
        QCOMPARE(ui::ListCount(0, kListFish), 0);
        command("mnuTestKillFish");
        DeliverQueuedEvents();
        QCOMPARE(events.size(), size_t{3});

        main->close();
        QVERIFY2(told.isEmpty(), qPrintable(told.join('\n')));
    }

  private:
    std::unique_ptr<QTemporaryDir> root_;
};

LUMARIND_QTEST_MAIN(DebugWindowsRealTest)
#include "debug_windows_real_test.moc"
