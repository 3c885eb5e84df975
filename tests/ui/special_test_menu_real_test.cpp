// The test menu's special-creature items in the program with the real engine (Lumarind.so):
// "Change1" .. "Change6" turn the first visited object of the tank into their reward, and "Throw
// Up Object" makes the resting fish of species 10400 drop their object on the floor.
#include <QAction>
#include <QTemporaryDir>
#include <QTest>

#include "platform/settings.h"
#include "tests/host/stored_tank.h"
#include "tests/ui/installed_engine.h"
#include "tests/ui/modal_user.h"
#include "tests/ui/offscreen_main.h"
#include "tests/ui/queued_events.h"
#include "tools/fixtures/tank_items.h"
#include "ui/core/list_access.h"
#include "ui/main/frmMain.h"
#include "ui/main/program.h"
#include "ui/main/program_settings.h"

using toolbox::Get_Current_Seconds;

using namespace lumarind_api;

namespace {

constexpr int kKeepers = 6;

// A dark tank with six grown-up fish of species 10400, a jewel box (an object of table B) and
// the templates of the dropped object and of the rewards.
QString SpecialTank(const QString& folder) {
    using namespace host_test;
    const QString tank = folder + "/special.lmn";
    const auto engine = InstallEngine(folder.toStdString());
    if (engine.empty() || NewTank(engine, tank, 640, 480) != 0) return {};
    const std::string path = tank.toStdString();
    disk::FishTypeDisk keeper = fixtures::hardy_fish_type(10400);
    keeper.grow = {50, 50, 1440, 2880, 10, 1000 * 1440};
    std::vector<disk::Fish_Info_Record> fish;
    for (int i = 0; i < kKeepers; ++i) {
        disk::Fish_Info_Record f = stored_fish("Keeper" + std::to_string(i), 'M',
                                               static_cast<u32>(i + 1), 30 * 1440);
        f.species_name = *disk::Name256::from("Shell Keeper");
        fish.push_back(f);
    }
    std::string failure = put_fish(path, fish, keeper, "Shell Keeper");
    if (failure.empty()) failure = put_floating_object(path, 10400, "Special 128", 1, 1);
    for (i16 r = 0; r <= 50 && failure.empty(); r += 10)
        failure = put_floating_object(path, static_cast<i16>(10800 + r), "Reward " + std::to_string(r),
                                      r == 40 ? 4 : 0, 1);
    if (failure.empty())
        failure = put_special_accessory(path, 200, 300, 380, 200, "Special 129", 2, 1000);
    if (failure.empty()) failure = set_lamp(path, false);
    if (failure.empty()) failure = set_clock_and_speed(path, Get_Current_Seconds(), 1.0);
    if (!failure.empty()) {
        QTest::qFail(failure.c_str(), __FILE__, __LINE__);
        return {};
    }
    return tank;
}

}  // namespace

class SpecialTestMenuRealTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { QVERIFY(UseTestSystemRoot(root_)); }

    void changes_and_throw_up_object_act_on_the_tank() {
        const QString tank = SpecialTank(root_->path());
        QVERIFY(!tank.isEmpty());
        ui::WriteProgramSetting("ToolBar", "no");
        auto key =
            plat::SettingsKey::create(plat::SettingsHive::CurrentUser,
                                      "Software\\VB and VBA Program Settings\\Lumarind\\Test Menu");
        QVERIFY(key && key->write_text("Test Menu Enabled", "Xev"));
        ModalUser user(std::vector<ModalUser::Step>(32, [](QWidget* modal) { modal->close(); }));
        ui::Program program;
        QStringList told;
        program.tell_user = [&](const QString& text) { told << text; };
        QVERIFY(!program.Start(tank).has_value());
        ui::frmMain* main = program.main_form();
        QVERIFY2(
            QTest::qWaitFor([] { return ui::ListCount(0, kListFish) == kKeepers; }, kEventLimitMs),
            "the keepers never showed in the list");
        QCOMPARE(ui::ListCount(0, kListAccessory), 1);
        QCOMPARE(ui::GetListText(0, kListAccessory, 0, kDetailName), QString("Special 129"));

        {
            const auto lock = HoldEngine();
            QVERIFY(lock->held());
            // "Change3" (2416): the jewel box becomes reward 20 where it stood.
            main->MenuItem("mnuP767_CHANGE_MITEM3")->trigger();
            QCOMPARE(ui::GetListText(0, kListAccessory, 0, kDetailName), QString("Reward 20"));
            QCOMPARE(ui::ListCount(0, kListAccessory), 1);
            // No jewel box is left: "Change1" changes nothing.
            main->MenuItem("mnuP767_CHANGE_MITEM1")->trigger();
            QCOMPARE(ui::GetListText(0, kListAccessory, 0, kDetailName), QString("Reward 20"));
            QCOMPARE(ui::ListCount(0, kListAccessory), 1);
            // "Throw Up Object" (2411), once for each keeper: each marks one of them grown.
            for (int i = 0; i < kKeepers; ++i)
                main->MenuItem("mnuTestEventThrowUpObject")->trigger();
        }
        // The worker's turns make the grown keepers resting on the floor in the dark drop their
        // shells.
        QVERIFY2(
            QTest::qWaitFor([] { return ui::ListCount(0, kListAccessory) > 1; }, kEventLimitMs),
            "no shell was dropped");
        QCOMPARE(ui::GetListText(0, kListAccessory, 1, kDetailName), QString("Special 128"));

        main->close();
        QVERIFY2(told.isEmpty(), qPrintable(told.join('\n')));
    }

  private:
    std::unique_ptr<QTemporaryDir> root_;
};

LUMARIND_QTEST_MAIN(SpecialTestMenuRealTest)
#include "special_test_menu_real_test.moc"
