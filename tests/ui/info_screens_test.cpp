// The information windows in the program with the real engine (Lumarind.so) on a stocked tank:
// each is opened the way the user opens it, shows what the engine holds, and is saved as a
// screenshot into the build folder (ui-info-<form>.png).
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include "tests/ui/installed_engine.h"
#include "tests/ui/modal_user.h"
#include "tests/ui/offscreen_main.h"
#include "tests/ui/screenshot.h"
#include "ui/core/list_access.h"
#include "ui/core/list_picture_view.h"
#include "ui/core/loaded_forms.h"
#include "ui/dialogs/frmFishPersonalList.h"
#include "ui/dialogs/frmFishType.h"
#include "ui/dialogs/frmGenericInfo.h"
#include "ui/dialogs/frmTankInfo.h"
#include "ui/dialogs/frmWaterInfo.h"
#include "ui/main/frmMain.h"
#include "ui/main/program.h"
#include "ui/widgets/value_bar.h"

namespace {

// Walks the loaded forms in order and returns the widget of the first whose name matches, or null
// when none does. Callers pass the result through qobject_cast, which keeps a null as null, so one
// QVERIFY catches both a window that did not open and one of the wrong class.
QWidget* Loaded(const QString& name) {
    for (ui::LoadedForm* form : ui::LoadedForms()) {
        if (form->name() == name) return form->widget();
    }
    return nullptr;
}

}  // namespace

class InfoScreensTest : public QObject {
    Q_OBJECT
  private slots:
    // QtTest runs this before each test slot, so root_ is set by the time every_window() reads its
    // path.
    void init() { QVERIFY(UseTestSystemRoot(root_)); }

    void every_window() {
        const auto engine = InstallEngine(root_->path().toStdString());
        QVERIFY(!engine.empty());
        const QString tank = root_->filePath("info.lmn");
        QCOMPARE(NewTank(engine, tank, 640, 480), 0);
        // An empty string means success here; on failure QCOMPARE prints the text that came back.
        QCOMPARE(StockTank(tank), std::string());

        ui::Program program;
        QStringList told;
        // Set before Start() so that messages told while the tank opens are collected too; the
        // list must still be empty at the end.
        program.tell_user = [&](const QString& text) { told << text; };
        QVERIFY(!program.Start(tank).has_value());
        ui::frmMain* main = program.main_form();
        // The small engine resource file of the test holds no species or plant pictures: the
        // engine says so in its alert when a window draws one, and the user closes the alert.
        auto alerts = std::make_unique<ModalUser>(
            std::vector<ModalUser::Step>(64, ModalUser::Key(Qt::Key_Return)));
        // Triggering a disabled action does nothing, so the enabled check comes first and names
        // the menu item on failure. QVERIFY2 returns from this lambda only; the checks after each
        // call are what end the test.
        const auto choose = [main](const char* item) {
            QAction* action = main->MenuItem(item);
            QVERIFY2(action->isEnabled(), item);
            action->trigger();
        };
        using namespace lumarind_api;

        choose("mnuFishPersonal");
        auto* fish = qobject_cast<ui::frmFishPersonalList*>(Loaded("frmFishPersonalList"));
        QVERIFY(fish != nullptr);
        QCOMPARE(fish->windowTitle(), QString::fromUtf8("魚リスト"));
        QCOMPARE(fish->List()->count(), 3);
        SaveScreenshot(fish, "ui-info-frmFishPersonalList.png");
        fish->close();

        choose("mnuFishType");
        auto* species = qobject_cast<ui::frmFishType*>(Loaded("frmFishType"));
        QVERIFY(species != nullptr);
        QVERIFY(species->Types()->count() >= 1);
        // The box must open on the first species, row 0 of the engine's list.
        QCOMPARE(species->Types()->currentText(),
                 ui::GetListText(0, kListFishType, 0, kDetailName));
        SaveScreenshot(species, "ui-info-frmFishType.png");
        species->close();

        for (const char* item :
             {"mnuFishEgg", "mnuPlantType", "mnuPlantPersonal", "mnuAccesories", "mnuPathogens"}) {
            // Counted afresh in each round: exactly one more form proves that back() is the window
            // just opened and not an earlier one.
            const auto before = ui::LoadedForms().size();
            choose(item);
            QCOMPARE(ui::LoadedForms().size(), before + 1);
            QWidget* form = ui::LoadedForms().back()->widget();
            QVERIFY(form->isVisible());
            // A form with this object name was already saved above as the fish list; the other
            // file name keeps that screenshot from being overwritten.
            const QString name = form->objectName() == "frmFishPersonalList"
                                     ? QString("frmEggPersonalList")
                                     : form->objectName();
            SaveScreenshot(form, "ui-info-" + name + ".png");
            form->close();
        }

        choose("mnuWater");
        auto* water = qobject_cast<ui::frmWaterInfo*>(Loaded("frmWaterInfo"));
        QVERIFY(water != nullptr);
        QVERIFY(water->lblWaterVolume->text().endsWith("  litres"));
        QCOMPARE(water->Tag(), ui::GetListText(0, kListWater, kWaterTank, kDetailId));
        // The mouse button stays down on the first graph while the picture is taken, and is
        // released before the window closes.
        QTest::mousePress(water->ccGraph[0], Qt::LeftButton);
        SaveScreenshot(water, "ui-info-frmWaterInfo.png");
        QTest::mouseRelease(water->ccGraph[0], Qt::LeftButton);
        water->close();

        // The food's description, as a care dialog's information button shows it.
        const QString food = ui::GetListText(0, kListFood, 0, kDetailId);
        QVERIFY(!food.isEmpty());
        auto* generic = new ui::frmGenericInfo(main, food);
        generic->show();
        QCOMPARE(generic->windowTitle(), QString::fromUtf8("餌の設定"));
        SaveScreenshot(generic, "ui-info-frmGenericInfo.png");
        generic->close();

        for (const SeenWindow& alert : alerts->seen()) qInfo() << alert.form << alert.text;
        // Ends the user that answers with Return before the tank window opens, so that only the
        // step below acts on that window.
        alerts.reset();

        // The tank window is modal: the user looks at it and cancels.
        {
            QString name;
            // Runs while choose() is still blocked in the modal window, so the name is read before
            // Cancel closes it. Any other modal window leaves the name empty.
            ModalUser user({[&](QWidget* modal) {
                auto* form = qobject_cast<ui::frmTankInfo*>(modal);
                if (form == nullptr) return;
                name = form->lblTankName->text();
                SaveScreenshot(form, "ui-info-frmTankInfo.png");
                form->Cancel->click();
            }});
            choose("mnuAquariumInfo");
            QCOMPARE(user.seen().size(), size_t{1});
            QCOMPARE(user.seen()[0].form, QString("frmTankInfo"));
            QCOMPARE(name, ui::GetListText(0, kListTank, 0, kDetailName));
        }

        // Closed before the last check, so that a message told during closing fails the test as
        // well.
        main->close();
        QVERIFY2(told.isEmpty(), qPrintable(told.join("\n")));
    }

  private:
    std::unique_ptr<QTemporaryDir> root_;
};

LUMARIND_QTEST_MAIN(InfoScreensTest)
#include "info_screens_test.moc"
