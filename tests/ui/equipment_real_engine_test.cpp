// The equipment dialogs in the program with the real engine (Lumarind.so): the heater setting,
// the filter cleaned, the lamp switched and its timer armed, and the automatic feeder set, each
// read back from the engine; a picture of each dialog as the user sees it.
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "tests/host/stored_tank.h"
#include "tests/ui/installed_engine.h"
#include "tests/ui/modal_user.h"
#include "tests/ui/offscreen_main.h"
#include "tests/ui/screenshot.h"
#include "toolbox/clock.h"
#include "ui/core/list_access.h"
#include "ui/dialogs/frmFoodTimer.h"
#include "ui/dialogs/frmLightTimer.h"
#include "ui/main/frmMain.h"
#include "ui/main/program.h"
#include "ui/main/program_settings.h"
#include "ui/widgets/picture_button.h"

using toolbox::Get_Current_Seconds;

namespace {

using namespace lumarind_api;

// Both zeros are fixed, so this reads the first item of a list with source 0. It asks the engine
// rather than a dialog, so a match shows that the value left the form.
QString Engine(int32_t kind, int32_t detail) {
    return ui::GetListText(0, kind, 0, detail);
}

// The name must belong to a PictureButton inside the form, because the result of findChild is used
// without a null check.
void Click(QWidget* form, const char* button) {
    form->findChild<ui::PictureButton*>(button)->click();
}

// setText replaces the whole text and emits textChanged but not textEdited, so the dialog sees a
// change made by code, not keystrokes.
void Type(QWidget* form, const char* box, const char* text) {
    form->findChild<QLineEdit*>(box)->setText(text);
}

QString Text(QWidget* form, const char* label) {
    return form->findChild<QLabel*>(label)->text();
}

}  // namespace

// One long scenario: the dialogs share one running program and one tank, so a later step starts
// from the state that the earlier ones left.
class EquipmentRealEngineTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { QVERIFY(UseTestSystemRoot(root_)); }

    void equipment_in_the_program() {
        const auto engine = InstallEngine(root_->path().toStdString());
        QVERIFY(!engine.empty());
        const QString tank = root_->filePath("care.lmn");
        // The tank file must exist before the next two calls change it, and both changes come
        // before the program opens it. An empty string from them means success.
        QCOMPARE(NewTank(engine, tank, 640, 480), 0);
        QCOMPARE(host_test::set_filter_dirtiness(tank.toStdString(), 25.0), std::string());
        QCOMPARE(host_test::set_clock_and_speed(tank.toStdString(), Get_Current_Seconds(), 1.0),
                 std::string());
        ui::WriteProgramSetting("ToolBar", "no");

        ui::Program program;
        QStringList told;
        // Set before Start, so that messages from the opening are collected too; the list must
        // still be empty after the main window closes.
        program.tell_user = [&](const QString& text) { told << text; };
        QVERIFY(!program.Start(tank).has_value());
        ui::frmMain* main = program.main_form();

        // The heater: 28.0 degrees stored, read back in both scales.
        {
            // The scripted steps are set up before the trigger, which returns only once the dialog
            // has closed.
            ModalUser user({[](QWidget* heater) {
                Type(heater, "HeaterTempC", "28");
                // 28 * 9 / 5 + 32 = 82.4, and the label must follow the typed text before OK is
                // clicked.
                QCOMPARE(Text(heater, "HeaterTempF"), QString("82.4"));
                SaveScreenshot(heater, "ui-real-heater-dialog.png");
                Click(heater, "OK");
            }});
            main->MenuItem("mnuHeater")->trigger();
            // Exactly one window: an extra message box would make the count 2.
            QCOMPARE(user.seen().size(), size_t{1});
        }
        QCOMPARE(Engine(kListHeater, kDetailHeaterCelsius), QString("28.0"));
        QCOMPARE(Engine(kListHeater, kDetailHeaterFahrenheit), QString("82.4"));

        // The filter: five cleanings take 25 % of dirt off, and the patch turns white.
        {
            ModalUser user({[](QWidget* filter) {
                QCOMPARE(Text(filter, "pnlInfo(1)"), QString("25.0 %"));
                SaveScreenshot(filter, "ui-real-filter-dialog.png");
                for (int i = 0; i < 5; ++i) Click(filter, "Clean");
                // Read while the dialog is still open, so the cleanings must take effect at once
                // and not wait for OK.
                QCOMPARE(Text(filter, "pnlInfo(1)"), QString("0.0 %"));
                const QImage patch =
                    filter->findChild<QWidget*>("ccFilterDirtiness")->grab().toImage();
                // The pixel lies three in from the corner, clear of the outermost edge.
                QCOMPARE(patch.pixelColor(3, 3), QColor(Qt::white));
                Click(filter, "OK");
            }});
            main->MenuItem("mnuFilter")->trigger();
            QCOMPARE(user.seen().size(), size_t{1});
        }
        QCOMPARE(Engine(kListFilter, kDetailFilterDirtiness), QString("0.0"));

        // The light: the switch flips the lamp; the timer, armed for 12 hours each way, names the
        // next switch.
        const bool lit = Engine(kListLight, kDetailLamp) == "ON";
        {
            // Three steps for two dialogs: when the timer dialog closes, the light dialog is met
            // again as the third window, and Return closes it.
            ModalUser user({[](QWidget* light) {
                                Click(light, "LightSwitch");
                                SaveScreenshot(light, "ui-real-light-dialog.png");
                                // Later, so that the scripted user sees the timer dialog too.
                                QTimer::singleShot(0, light,
                                                   [light] { Click(light, "LightTimer"); });
                            },
                            [](QWidget* timer) {
                                QCOMPARE(timer->objectName(), QString("frmLightTimer"));
                                Type(timer, "DurationOn", "12");
                                Type(timer, "DurationOff", "12");
                                Click(timer, "LightTimerOnOff");
                                Click(timer, "OK");
                            },
                            ModalUser::Key(Qt::Key_Return)});
            main->MenuItem("mnuLight")->trigger();
            QCOMPARE(user.seen().size(), size_t{3});
            QCOMPARE(user.seen()[2].form, QString("frmLightSetup"));
        }
        // A lamp lit at the start must now be OFF with ON as its next action; one that was dark
        // must be ON with OFF next.
        QCOMPARE(Engine(kListLight, kDetailLamp), QString(lit ? "OFF" : "ON"));
        QCOMPARE(Engine(kListLight, kDetailLightTimer), QString("ON"));
        QCOMPARE(Engine(kListLight, kDetailLitHours), QString("12"));
        QCOMPARE(Engine(kListLight, kDetailTimerNextAction), QString(lit ? "ON" : "OFF"));
        // The date depends on when the test runs, so only its presence is checked.
        QVERIFY(!Engine(kListLight, kDetailTimerNextDate).isEmpty());
        {
            // The armed timer as the dialog shows it.
            ModalUser user({[](QWidget* timer) {
                QVERIFY(timer->findChild<QLabel*>("ccArrow")->isVisible());
                // A single character, such as a blank, does not count as a date.
                QVERIFY(Text(timer, "lblNextActivationDate").size() > 1);
                SaveScreenshot(timer, "ui-real-light-timer-dialog.png");
                // Escape leaves the dialog without OK, since this pass only looks at the timer.
                QTest::keyClick(timer, Qt::Key_Escape);
            }});
            ui::frmLightTimer timer(main);
            ui::ShowChildForm(main, &timer, true);
            QCOMPARE(user.seen().size(), size_t{1});
        }

        // The automatic feeder: on, first in 3 hours 30 minutes, then every 12 hours.
        {
            ModalUser user({[](QWidget* feeder) {
                Type(feeder, "AddInHours", "3");
                Type(feeder, "AddInMinutes", "30");
                Type(feeder, "Interval", "12");
                // The click toggles the button, so clicking one that is already checked would turn
                // the feeder off.
                if (!feeder->findChild<QAbstractButton*>("TimerOnOff")->isChecked())
                    Click(feeder, "TimerOnOff");
                // The cast relies on the only window of this step being the frmFoodTimer opened
                // below. The refill comes after the typing and the switch, before SetTime is read.
                static_cast<ui::frmFoodTimer*>(feeder)->PopulateForm();
                QVERIFY(!Text(feeder, "SetTime").isEmpty());
                SaveScreenshot(feeder, "ui-real-feeder-timer-dialog.png");
                Click(feeder, "OK");
            }});
            ui::frmFoodTimer feeder(main);
            ui::ShowChildForm(main, &feeder, true);
            QCOMPARE(user.seen().size(), size_t{1});
        }
        QCOMPARE(Engine(kListAutoFeeder, kDetailFeederOn), QString("ON"));
        QCOMPARE(Engine(kListAutoFeeder, kDetailFeederInterval), QString("12"));
        const int hours = Engine(kListAutoFeeder, kDetailFeederHours).toInt();
        const int minutes = Engine(kListAutoFeeder, kDetailFeederMinutes).toInt();
        // The time left may have run down since OK, so 208 to 210 minutes pass. Adding the hours
        // in lets 3 hours 29 minutes count as 209.
        QVERIFY(hours * 60 + minutes >= 3 * 60 + 28 && hours * 60 + minutes <= 3 * 60 + 30);

        // Closed before the last check, so that a message given while closing fails the test too.
        main->close();
        QVERIFY(told.isEmpty());
    }

  private:
    // Holds the directory with the tank file, which is deleted along with this object; init fills
    // it before each test function.
    std::unique_ptr<QTemporaryDir> root_;
};

LUMARIND_QTEST_MAIN(EquipmentRealEngineTest)
#include "equipment_real_engine_test.moc"
