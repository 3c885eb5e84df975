// The care dialogs in the program with the real engine (Lumarind.so): 30 % of the water changed
// for colder water moves the tank's water, a medicine dosed leaves less in stock (a dose above the
// stock empties it), a portion set and fed leaves less food. Each dialog's picture is saved into
// the build folder.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "tests/host/stored_tank.h"
#include "tests/ui/installed_engine.h"
#include "tests/ui/modal_user.h"
#include "tests/ui/offscreen_main.h"
#include "tests/ui/queued_events.h"
#include "tests/ui/screenshot.h"
#include "toolbox/clock.h"
#include "ui/core/form_numbers.h"
#include "ui/core/list_access.h"
#include "ui/main/frmMain.h"
#include "ui/main/program.h"
#include "ui/main/program_settings.h"

using toolbox::Get_Current_Seconds;

namespace {

using namespace lumarind_api;

// Drives the care dialogs of the running program and checks their effect in the engine's own
// lists, which this helper reads as numbers. A tank is created and its stored foods and clock set
// before the program opens it; then water change, medication and feeding follow in turn on the
// same tank. A modal dialog blocks the menu call that opens it, so a ModalUser holding the steps
// to take inside is set up before each such call.
double Number(int32_t kind, int32_t index, int32_t detail) {
    return ui::LeadingNumber(ui::GetListText(0, kind, index, detail));
}

}  // namespace

class CareDialogsRealTest : public QObject {
    Q_OBJECT
  private slots:
    // Must come first: the engine, the tank and the settings of the test are set up after the
    // test's own system root is in place.
    void init() { QVERIFY(UseTestSystemRoot(root_)); }

    void care_in_the_program() {
        const auto engine = InstallEngine(root_->path().toStdString());
        QVERIFY(!engine.empty());
        // The engine's full resources, so that the dialogs' pictures of foods and medicines exist.
        std::filesystem::copy_file(LUMARIND_DATA_REZ, engine / "lumarind.rez",
                                   std::filesystem::copy_options::overwrite_existing);
        const QString tank = root_->filePath("care.lmn");
        QCOMPARE(NewTank(engine, tank, 800, 600), 0);
        QCOMPARE(host_test::set_foods(tank.toStdString(), 1, 1000, 40, 4), std::string());
        QCOMPARE(host_test::set_clock_and_speed(tank.toStdString(), Get_Current_Seconds(), 1.0),
                 std::string());
        ui::WriteProgramSetting("ToolBar", "no");
        ui::Program program;
        QStringList told;
        // Set before Start, so that a message from start-up is collected too; the list must still
        // be empty at the end.
        program.tell_user = [&](const QString& text) { told << text; };
        QVERIFY(!program.Start(tank).has_value());
        ui::frmMain* main = program.main_form();

        // Water change: 30 % of the tank's volume of water at 20 degrees.
        const double volume = Number(kListWater, kWaterTank, kDetailWaterVolume);
        const double warm = Number(kListWater, kWaterTank, kDetailWaterCelsius);
        QVERIFY(volume > 0);
        // Water at 20 degrees can lower the temperature noticeably only in a tank that is clearly
        // warmer.
        QVERIFY(warm > 22);
        {
            ModalUser user({[&](QWidget* form) {
                // Fills a box as a user would: focus it, change the text, then move the focus to
                // another control so that the box is left, and let the queued events run. The
                // engine's values are read after that.
                const auto put = [&](const char* name, double value) {
                    auto* box = form->findChild<QLineEdit*>(name);
                    box->setFocus();
                    box->setText(QString::number(value, 'f', 1));
                    form->findChild<QPushButton*>("apbInfo")->setFocus(Qt::TabFocusReason);
                    DeliverQueuedEvents();
                };
                // Focus changes take effect only in an active window; without this wait the boxes
                // might not be left properly.
                QVERIFY(QTest::qWaitForWindowActive(form));
                put("AddVolume", volume * 0.3);
                put("AddTemperature", 20);
                // The box was given one decimal, so the expected value is rounded the same way: a
                // volume of 42.7 gives 12.81, typed and compared as 12.8.
                QTRY_COMPARE(Number(kListWater, kWaterNew, kDetailWaterVolume),
                             QString::number(volume * 0.3, 'f', 1).toDouble());
                QTRY_COMPARE(Number(kListWater, kWaterNew, kDetailWaterCelsius), 20.0);
                SaveScreenshot(form, "ui-care-water-change.png");
                // Ends the dialog, which lets the menu call below return.
                form->findChild<QPushButton*>("OK")->click();
            }});
            main->MenuItem("mnuChangeWater")->trigger();
            QCOMPARE(user.seen().size(), size_t{1});
            QCOMPARE(user.seen()[0].form, QString("frmChangeWater"));
        }
        QVERIFY(!ui::IsFormLoaded("frmChangeWater"));
        const double cooled = Number(kListWater, kWaterTank, kDetailWaterCelsius);
        // Mixing 30 % of water at 20 degrees into a tank at 25 gives 0.7 * 25 + 0.3 * 20 = 23.5, a
        // fall of 1.5 degrees.
        QVERIFY2(cooled < warm - 1, qPrintable(QString("%1 -> %2").arg(warm).arg(cooled)));

        // Medication: one millilitre of the first medicine.
        QVERIFY(ui::ListCount(0, kListDrug) > 0);
        const double stock = Number(kListDrug, 0, kDetailStock);
        // With less than one in stock the dose would empty it and the exact difference checked
        // below would not hold.
        QVERIFY(stock >= 1);
        {
            ModalUser user({[&](QWidget* form) {
                form->findChild<QLineEdit*>("AddAmount")->setText("1");
                SaveScreenshot(form, "ui-care-medication.png");
                form->findChild<QPushButton*>("OK")->click();
            }});
            main->MenuItem("mnuMedication")->trigger();
            QCOMPARE(user.seen().size(), size_t{1});
        }
        QVERIFY(!ui::IsFormLoaded("frmDrugSetup"));
        QCOMPARE(Number(kListDrug, 0, kDetailStock), stock - 1);
        // More than is left, with Enter before the box is left: the engine doses what is left.
        {
            ModalUser user({[&](QWidget* form) {
                auto* box = form->findChild<QLineEdit*>("AddAmount");
                box->setFocus();
                // stock is still the amount before the first dose. If it was 100, 99 are left and
                // 150 are asked for, and the stock must end at 0, not below.
                box->setText(QString::number(stock + 50));
                QTest::keyClick(box, Qt::Key_Return);
            }});
            main->MenuItem("mnuMedication")->trigger();
            QCOMPARE(user.seen().size(), size_t{1});
        }
        QVERIFY(!ui::IsFormLoaded("frmDrugSetup"));
        QCOMPARE(Number(kListDrug, 0, kDetailStock), 0.0);

        // Food: a portion of 2 spoonfuls of the first food, then feeding (the engine announces it).
        main->MenuItem("mnuFood")->trigger();
        QWidget* food = nullptr;
        // This window is not modal: the menu call returns with it open, so it is looked up among
        // the top-level windows instead of through a ModalUser.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == "frmFoodSetup" && top->isVisible()) food = top;
        }
        QVERIFY(food != nullptr);
        auto* amount = food->findChild<QLineEdit*>("AmountToAdd");
        amount->setText("2");
        QCOMPARE(amount->text(), QString("2"));
        // Read straight after the text is set, with the focus unmoved: the portion reaches the
        // engine on the change itself, not when the box is left.
        QCOMPARE(Number(kListFood, 0, kDetailAddAmount), 2.0);
        auto* feed = food->findChild<QPushButton*>("Feed");
        QVERIFY(feed->isEnabled());
        const double food_stock = Number(kListFood, 0, kDetailStock);
        SaveScreenshot(food, "ui-care-food.png");
        {
            // Feeding brings up an event window, which Escape closes. It may appear after click()
            // has returned, so the user object stays alive while the test waits for it.
            ModalUser user({ModalUser::Key(Qt::Key_Escape)});
            feed->click();
            QTRY_COMPARE(user.seen().size(), size_t{1});
            QCOMPARE(user.seen()[0].form, QString("frmEvent"));
        }
        QVERIFY(Number(kListFood, 0, kDetailStock) < food_stock);
        const QString remaining = food->findChild<QLabel*>("pnlInfo(1)")->text();
        // The label must follow the engine's stock after feeding, not keep the amount shown when
        // the window opened.
        QCOMPARE(remaining, ui::GetListText(0, kListFood, 0, kDetailStock) + " mg");

        main->close();
        // Closing the main window must take the still open food window with it; that may need a
        // turn of the event loop, hence the wait.
        QTRY_VERIFY(!ui::IsFormLoaded("frmFoodSetup"));
        QVERIFY2(told.isEmpty(), qPrintable(told.join("\n")));
    }

  private:
    // Owns the temporary folder that holds the engine and the tank; it has to outlive the program
    // that uses them.
    std::unique_ptr<QTemporaryDir> root_;
};

LUMARIND_QTEST_MAIN(CareDialogsRealTest)
#include "care_dialogs_real_test.moc"
