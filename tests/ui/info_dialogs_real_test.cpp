// The information windows in the program with the real engine (Lumarind.so): a tank whose clutch
// comes due while it opens names its young through the naming dialog, then the fish, memo, egg and
// parents windows show the stocked tank and store a new name. A screenshot of each window is
// saved into the build folder.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include "model/disk/item_records.h"
#include "tests/common/fast_clock.h"
#include "tests/host/stored_tank.h"
#include "tests/ui/installed_engine.h"
#include "tests/ui/modal_user.h"
#include "tests/ui/offscreen_main.h"
#include "tests/ui/queued_events.h"
#include "tests/ui/screenshot.h"
#include "toolbox/clock.h"
#include "tools/fixtures/tank_items.h"
#include "ui/core/item_forms.h"
#include "ui/core/list_access.h"
#include "ui/core/loaded_forms.h"
#include "ui/dialogs/frmEggParentInfo.h"
#include "ui/dialogs/frmFishPersonalNote.h"
#include "ui/main/frmMain.h"
#include "ui/main/program.h"
#include "ui/main/program_settings.h"

using toolbox::Get_Current_Seconds;

using namespace lumarind_api;

namespace {

constexpr u32 kLifeSpan = 200 * 1440;
constexpr u32 kAdultAge = 100 * 1440;
constexpr u32 kEggTime = 360;  // minutes from laying to hatching

// Ann, Bob and Kai, one clutch of Ann and Bob that hatches while the tank opens and one laid a
// moment before the tank was closed.
QString StockedTank(const QString& folder) {
    const QString tank = folder + "/info.lmn";
    const auto engine = InstallEngine(folder.toStdString());
    if (engine.empty()) return {};
    if (NewTank(engine, tank, 640, 480) != 0) return {};
    using namespace host_test;
    const std::string path = tank.toStdString();
    if (!put_fish(path,
                  {stored_fish("Ann", 'F', 1, kAdultAge), stored_fish("Bob", 'M', 2, kAdultAge),
                   stored_fish("Kai", 'M', 3, kAdultAge)},
                  kLifeSpan)
             .empty()) {
        return {};
    }
    disk::FishTypeDisk type = fixtures::hardy_fish_type(kStoredSpeciesId);
    type.grow = {50, 50, 1440, kLifeSpan / 2, 10, kLifeSpan};
    type.breedAge = 10000;
    type.babyType = 2;
    type.livingChance = 50;
    type.eggOutTime = kEggTime;
    if (!put_res(path, disk::FishTypeDisk::kType, kStoredSpeciesId, disk::pack(type),
                 kStoredSpecies)
             .empty()) {
        return {};
    }
    const u32 now = Get_Current_Seconds();
    std::vector<std::pair<disk::Egg_Info_Record, disk::Fish_Header_Record>> clutches;
    for (const u32 age : {kEggTime - 60, 10u}) {
        disk::Egg_Info_Record egg;
        egg.species_name = *disk::Name256::from(kStoredSpecies);
        egg.count = 6;
        egg.laid_time = now - 3600;
        egg.age = age;
        egg.name = *disk::Name34::from(age == 10 ? "Pearl" : "Ann");
        egg.own_id = static_cast<u32>(40 + age % 7);
        egg.position_h = 200;
        egg.position_v = 300;
        egg.depth = 100;
        disk::Fish_Header_Record header;
        header.name = egg.name;
        header.momName = *disk::Name34::from("Ann");
        header.dadName = *disk::Name34::from("Bob");
        clutches.push_back({egg, header});
    }
    if (!put_clutches(path, clutches).empty()) return {};
    if (!set_clock_and_speed(path, now - 7200, 1.0).empty()) return {};
    return tank;
}

}  // namespace

class InfoDialogsRealTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { QVERIFY(UseTestSystemRoot(root_)); }

    void information_windows() {
        const QString tank = StockedTank(root_->path());
        QVERIFY(!tank.isEmpty());
        ui::WriteProgramSetting("ToolBar", "no");

        // Each newborn is named as the tank opens; the first one "Nami", the rest keep theirs.
        int named = 0;
        const ModalUser::Step answer = [&named](QWidget* modal) {
            if (modal->objectName() == "frmFishName") {
                if (named++ == 0) {
                    SaveScreenshot(modal, "ui-info-fish-name.png");
                    modal->findChild<QLineEdit*>("txtFishName")->setText("Nami");
                }
                modal->findChild<QAbstractButton*>("OK")->click();
            } else if (auto* ok = modal->findChild<QAbstractButton*>("OK")) {
                ok->click();
            } else {
                modal->close();
            }
        };
        ModalUser user(std::vector<ModalUser::Step>(64, answer));
        // The clutch hatches once a simulated minute has passed for it in the running tank: the
        // engine's clock runs eight times as fast, until the program is gone.
        const test_support::FastClock fast_clock(8.0);
        ui::Program program;
        QStringList told;
        program.tell_user = [&](const QString& text) { told << text; };
        QVERIFY(!program.Start(tank).has_value());
        QVERIFY2(QTest::qWaitFor([&named] { return named > 0; }, kEventLimitMs),
                 "no newborn was named");
        QVERIFY2(QTest::qWaitFor(
                     [] { return ui::FindListItem("Nami", kListFish, kDetailName) >= 3; },
                     kEventLimitMs),
                 "the named newborn is not in the fish list");
        // The other newborns' names are asked while the worker holds the engine; the windows
        // below change the tank only once every name is answered.
        QVERIFY2(QTest::qWaitFor([] { return ui::EngineWriteLock().held(); }, kEventLimitMs),
                 "the engine stays held after the naming");

        // The fish window of Ann, renamed through it under the engine's lock.
        const int32_t ann = ui::FindListItem("Ann", kListFish, kDetailName);
        QVERIFY(ann >= 0);
        const QString ann_id = ui::GetListText(0, kListFish, ann, kDetailId);
        ui::ShowItemInfo(program.main_form(), false, ann_id, kListFish);
        QCOMPARE(ui::LoadedForms().back()->name(), QString("frmFishPersonalInfo"));
        QWidget* fish = ui::LoadedForms().back()->widget();
        QCOMPARE(fish->findChild<QLabel*>("pnlInfo(1)")->text(), QString("Glass Danio"));
        QVERIFY(!fish->findChild<QWidget*>("pnlLifeSignsFishInfo")->isHidden());
        SaveScreenshot(fish, "ui-info-fish.png");

        {
            ui::frmFishPersonalNote memo(fish, ann_id);
            QVERIFY(memo.found());
            memo.findChild<QPlainTextEdit*>("Memo")->setPlainText("Likes the plants.");
            memo.show();
            SaveScreenshot(&memo, "ui-info-fish-memo.png");
            memo.findChild<QAbstractButton*>("OK")->click();
        }
        QCOMPARE(ui::GetListText(0, kListFish, ui::FindListItem(ann_id, kListFish, kDetailId),
                                 kDetailMemo),
                 QString("Likes the plants."));
        fish->findChild<QLineEdit*>("txtFishName")->setText("Anna");
        fish->findChild<QAbstractButton*>("OK")->click();
        QCOMPARE(ui::GetListText(0, kListFish, ui::FindListItem(ann_id, kListFish, kDetailId),
                                 kDetailName),
                 QString("Anna"));

        // The clutch that has not hatched, and its parents.
        const int32_t pearl = ui::FindListItem("Pearl", kListEgg, kDetailName);
        QVERIFY(pearl >= 0);
        const QString egg_id = ui::GetListText(0, kListEgg, pearl, kDetailId);
        ui::ShowItemInfo(program.main_form(), false, egg_id, kListEgg);
        QWidget* egg = ui::LoadedForms().back()->widget();
        QCOMPARE(egg->objectName(), QString("frmEggPersonalInfo"));
        QCOMPARE(egg->findChild<QLabel*>("pnlInfo(1)")->text(), QString("Glass Danio"));
        SaveScreenshot(egg, "ui-info-egg.png");
        {
            ui::frmEggParentInfo parents(egg, egg_id);
            QVERIFY(parents.found());
            parents.show();
            QCOMPARE(parents.findChild<QLabel*>("lblMother")->text(), QString("Ann"));
            QCOMPARE(parents.findChild<QLabel*>("lblFather")->text(), QString("Bob"));
            SaveScreenshot(&parents, "ui-info-egg-parents.png");
        }

        program.main_form()->close();
        QVERIFY(told.isEmpty());
    }

  private:
    std::unique_ptr<QTemporaryDir> root_;
};

LUMARIND_QTEST_MAIN(InfoDialogsRealTest)
#include "info_dialogs_real_test.moc"
