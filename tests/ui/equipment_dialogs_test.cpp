// The equipment dialogs against the fake engine: the automatic feeder's timer, the light and its
// timer, the heater and the filter. What each shows, what its buttons and keys do, what it writes
// and when it refuses to.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "platform/cp932.h"
#include "tests/ui/fake_engine.h"
#include "tests/ui/modal_user.h"
#include "tests/ui/offscreen_main.h"
#include "tests/ui/screenshot.h"
#include "tests/ui/temp_system_root.h"
#include "ui/dialogs/frmFilterSetup.h"
#include "ui/dialogs/frmFoodTimer.h"
#include "ui/dialogs/frmHeaterSetup.h"
#include "ui/dialogs/frmLightSetup.h"
#include "ui/dialogs/frmLightTimer.h"
#include "ui/main/frmMain.h"
#include "ui/main/frmToolBar.h"
#include "ui/main/library_forms.h"
#include "ui/main/program_settings.h"
#include "ui/widgets/engine_window_host.h"
#include "ui/widgets/picture_button.h"

namespace {

using fake_engine::Commands;
using fake_engine::Details;
using Strings = std::vector<std::string>;
using namespace lumarind_api;

// Writes straight into the fake engine's detail table, in the code page the engine's texts use, so
// it takes effect even while WritesTaken() is false. The first number of the key is 0 throughout
// these tests, and a second call with the same kind, index and detail replaces the first text.
void Set(int32_t kind, int32_t detail, const char* utf8, int32_t index = 0) {
    Details()[{0, kind, index, detail}] = plat::utf8_to_cp932_lossy(utf8);
}

// The detail as the dialog wrote it; "-" when it was never written.
std::string Written(int32_t kind, int32_t detail, int32_t index = 0) {
    // Looks the key up with find, because operator[] would create an empty entry and make a detail
    // nobody wrote look written. An entry that exists but is empty comes back as "", which is a
    // different answer from "-". The text is still in code page 932; the callers compare it with
    // plain ASCII, which reads the same in UTF-8.
    const auto found = Details().find({0, kind, index, detail});
    return found != Details().end() ? found->second : "-";
}

// The sounds the dialogs asked the engine for, in order.
Strings Sounds() {
    Strings sounds;
    for (const std::string& command : Commands()) {
        // With the start position 0, rfind compares the beginning of the command and does not
        // search further, so this is a prefix test. Other commands, such as "CleanFilter", are
        // left out of the list.
        if (command.rfind("Sound ", 0) == 0) sounds.push_back(command);
    }
    return sounds;
}

// The name must be the object name of a QLabel somewhere below the form, since the result of
// findChild is used directly. Names with brackets, such as "lblC(0)", are ordinary object names
// here.
QString Text(const QWidget* form, const char* label) {
    return form->findChild<QLabel*>(label)->text();
}

// Decodes the UTF-8 literals one by one and keeps their order, which captions() relies on when it
// pairs names[i] with texts[i].
QStringList U(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* text : texts) out << QString::fromUtf8(text);
    return out;
}

// The box belongs to the form, so the pointer is good only as long as the form lives. setText on
// it counts as a change of the text but bypasses validators and the keyboard, which is how the
// tests bring in texts like "1x" that stand for a paste.
QLineEdit* Box(const QWidget* form, const char* name) {
    return form->findChild<QLineEdit*>(name);
}

// click() runs the button's whole action before it returns. When that action opens a modal dialog,
// the call comes back only after the dialog has closed, so a ModalUser that closes it must be
// created before this is called.
void Click(const ui::CareDialog& form, const char* button) {
    form.Button(button)->click();
}

// A spin button pressed and let go at once: one step.
void Spin(const ui::CareDialog& form, const char* button) {
    // Press and release are sent as separate mouse events because the spin tests check both
    // halves: the step in the box, and the refresh of the form that follows letting go. Without a
    // position QTest aims at the middle of the button.
    QTest::mousePress(form.Button(button), Qt::LeftButton);
    QTest::mouseRelease(form.Button(button), Qt::LeftButton);
}

}  // namespace

// Qt Test runs initTestCase once, then init and cleanup around each test function and around each
// row of its _data function. A test sets up the fake engine's details, creates a dialog that reads
// them, acts as the user, and then compares the widgets, the stored details and the recorded
// commands. The details, commands and the WritesTaken and LockGiven switches are shared with the
// fake engine and not members here, so tests set what they depend on themselves.
class EquipmentDialogsTest : public QObject {
    Q_OBJECT
  private slots:
    // The description window opens through the forms' registry, as in the program.
    void initTestCase() { ui::RegisterLibraryForms(); }
    // The order matters: the temporary system root is in place before the main window is made, and
    // the host exists before frmMain, which takes it by reference. If the QVERIFY fails, the rest
    // of init is skipped and Qt Test does not run the test function.
    void init() {
        QVERIFY(UseTempSystemRoot(root_));
        session_ = fake_engine::Session();
        host_ = std::make_unique<ui::EngineWindowHost>();
        main_ = std::make_unique<ui::frmMain>(*host_);
        main_->set_session(session_.get());
        // Comes last, so that commands sent while the session and main window were being set up
        // are not counted. filter_shows_and_cleans compares the complete command list and would
        // fail on a leftover.
        Commands().clear();
    }
    // Runs in the reverse order of init: the main window was given the host and a raw pointer to
    // the session, so it has to go before both. Qt Test calls this after a failed comparison as
    // well, so tests need no clean-up of their own for these members.
    void cleanup() {
        main_.reset();
        host_.reset();
        session_.reset();
    }

    // The first fill copies the engine's settings; later fills keep what the user typed and only
    // show the next feeding time again, from the boxes as they stand.
    void feeder_fills_once() {
        SetFeeder("ON", "3", "30", "12");
        ui::frmFoodTimer form(nullptr);
        QCOMPARE(form.Tag(), QString("1300001"));
        QVERIFY(form.Button("TimerOnOff")->isChecked());
        QCOMPARE(Box(&form, "AddInHours")->text(), QString("3"));
        QCOMPARE(Box(&form, "AddInMinutes")->text(), QString("30"));
        QCOMPARE(Box(&form, "Interval")->text(), QString("12"));
        // The minutes stand before the hours in this text, the other way round from the arguments
        // of SetFeeder: 3 hours and 30 minutes give "next 30|3".
        QCOMPARE(Text(&form, "SetTime"), QString("next 30|3"));
        QCOMPARE(Text(&form, "lblAddIn"), QString::fromUtf8("次回作動時間"));
        QCOMPARE(Text(&form, "Label3"), QString::fromUtf8("分後"));

        Box(&form, "AddInHours")->setText("5");
        // All four engine settings change, so a second copy from the engine would show in the
        // switch or in a box. The next feeding time then reads "next 30|5": 30 from the untouched
        // minutes box and 5 as typed, where the engine's own values would give "next 1|1".
        SetFeeder("OFF", "1", "1", "1");
        form.PopulateForm();
        QVERIFY(form.Button("TimerOnOff")->isChecked());
        QCOMPARE(Box(&form, "AddInHours")->text(), QString("5"));
        QCOMPARE(Box(&form, "Interval")->text(), QString("12"));
        QCOMPARE(Text(&form, "SetTime"), QString("next 30|5"));
        // SetFeeder never fills this combined detail, so "-" proves that neither fill wrote
        // anything.
        QCOMPARE(Written(kListAutoFeeder, kDetailFeederSettings), std::string("-"));
        form.show();
        SaveScreenshot(&form, "ui-feeder-timer-dialog.png");
    }

    void feeder_spins_data() { SpinData(); }
    void feeder_spins() {
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(QString, before);
        QFETCH(QString, after);
        SetFeeder("OFF", "3", "30", "12");
        // The form is created before the start value is typed, because its first fill would
        // overwrite the box. The two boxes a row does not name keep 3, 30 or 12 from the engine.
        ui::frmFoodTimer form(nullptr);
        Box(&form, box.toUtf8().constData())->setText(before);
        Spin(form, button.toUtf8().constData());
        QCOMPARE(Box(&form, box.toUtf8().constData())->text(), after);
        // Letting go shows the next feeding time again and writes nothing.
        QCOMPARE(Text(&form, "SetTime"), "next " + Box(&form, "AddInMinutes")->text() + "|" +
                                             Box(&form, "AddInHours")->text());
        // The label checked just before shows that letting go used the boxes: in the row "minutes
        // down" 30 becomes 29 and the label reads "next 29|3", while the engine's settings still
        // say 30 minutes.
        QCOMPARE(Written(kListAutoFeeder, kDetailFeederSettings), std::string("-"));
    }

    // OK writes the four settings in one detail as the boxes stand (the engine bounds them and
    // reads an empty box as 0); only a pasted text that is no number is refused.
    void feeder_ok_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<bool>("taken");
        // The expected text is switch, minutes, hours and interval, separated by bars. Hours 3,
        // minutes 30 and interval 12 with the switch on are therefore "ON|30|3|12".
        QTest::addColumn<QString>("written");  // "-": nothing
        QTest::addColumn<bool>("refused");     // the user is told why
        QTest::newRow("stored") << true << "3"
                                << "30"
                                << "12" << true << "ON|30|3|12" << false;
        QTest::newRow("off, zeros") << false << "0"
                                    << "0"
                                    << "0" << true << "OFF|0|0|0" << false;
        // Nothing is stored and no message is expected either: a refusal by the engine just leaves
        // the dialog open. That sets it apart from "pasted letters", where the dialog itself
        // refuses and tells the user.
        QTest::newRow("engine refuses") << true << "3"
                                        << "30"
                                        << "12" << false << "-" << false;
        QTest::newRow("the largest: 99 hours, 59 minutes, 99 hours")
            << true << "99"
            << "59"
            << "99" << true << "ON|59|99|99" << false;
        // The spin button stops at 59 minutes, but OK does not apply that limit: a typed 60 is
        // sent unchanged.
        QTest::newRow("60 minutes") << true << "3"
                                    << "60"
                                    << "12" << true << "ON|60|3|12" << false;
        QTest::newRow("100 hours") << true << "100"
                                   << "30"
                                   << "12" << true << "ON|30|100|12" << false;
        QTest::newRow("interval of 100 hours") << true << "3"
                                               << "30"
                                               << "100" << true << "ON|30|3|100" << false;
        QTest::newRow("75 minutes") << true << "3"
                                    << "75"
                                    << "12" << true << "ON|75|3|12" << false;
        // An empty box is sent as an empty field, giving two bars in a row, and is not turned into
        // 0 by the dialog.
        QTest::newRow("no hours") << true << ""
                                  << "30"
                                  << "12" << true << "ON|30||12" << false;
        // The engine would take the write here, so the missing detail shows that the dialog
        // stopped "1x" before asking it.
        QTest::newRow("pasted letters") << true << "3"
                                        << "30"
                                        << "1x" << true << "-" << true;
    }
    void feeder_ok() {
        QFETCH(bool, on);
        QFETCH(QString, hours);
        QFETCH(QString, minutes);
        QFETCH(QString, interval);
        QFETCH(bool, taken);
        QFETCH(QString, written);
        QFETCH(bool, refused);
        SetFeeder("OFF", "1", "1", "1");
        ui::frmFoodTimer form(nullptr);
        form.show();
        // setChecked changes the switch without a click, so the switch's own sound is not played
        // and the list of sounds below can be compared exactly. light_timer_ok does click its
        // switch and has to clear the commands afterwards.
        form.Button("TimerOnOff")->setChecked(on);
        Box(&form, "AddInHours")->setText(hours);
        Box(&form, "AddInMinutes")->setText(minutes);
        Box(&form, "Interval")->setText(interval);
        // Removes whatever an earlier row stored, since "-" can only mean "not written in this
        // row" if the entry is missing beforehand.
        Details().erase({0, kListAutoFeeder, 0, kDetailFeederSettings});
        fake_engine::WritesTaken() = taken;
        // Has to exist before the key press: the refused row opens a message box, and someone must
        // press its OK button. In the other rows no box comes and the list of dialogs seen stays
        // empty.
        ModalUser user({ModalUser::Press(QMessageBox::Ok)});
        // Enter shows OK pressed and runs the OK action.
        QTest::keyClick(&form, Qt::Key_Return);
        QCOMPARE(QString::fromStdString(Written(kListAutoFeeder, kDetailFeederSettings)), written);
        const bool stored = written != "-";
        QCOMPARE(form.isVisible(), !stored);
        // A dialog that stays open shows OK released again.
        if (!stored) QCOMPARE(form.Button("OK")->isDown(), false);
        // The sound goes with a successful write; both kinds of refusal stay silent.
        QCOMPARE(Sounds(), stored ? Strings{"Sound 29727"} : Strings{});
        // Waits a while for the message in the refused row. Where 0 is expected, the comparison is
        // met at the first look.
        QTRY_COMPARE(user.seen().size(), size_t(refused ? 1 : 0));
    }

    // The switch plays its sound when the sound item is ticked and writes nothing; Cancel and
    // Escape keep the engine's settings.
    void feeder_switch_and_cancel() {
        // The first form lives in its own block so that it is gone before the second is made and
        // filled from the engine. Three clicks starting from OFF leave its switch on, so Escape
        // has a real change to drop.
        SetFeeder("OFF", "1", "1", "1");
        {
            ui::frmFoodTimer form(nullptr);
            form.show();
            Click(form, "TimerOnOff");
            QVERIFY(form.Button("TimerOnOff")->isChecked());
            main_->MenuItem("mnuSound")->setChecked(false);
            Click(form, "TimerOnOff");
            Click(form, "TimerOnOff");
            // One sound for three clicks: the first came while the sound item was ticked, the
            // other two after it was unticked.
            QCOMPARE(Sounds(), Strings{"Sound 7650"});
            QTest::keyClick(&form, Qt::Key_Escape);
            QVERIFY(!form.isVisible());
        }
        ui::frmFoodTimer form(nullptr);
        form.show();
        Click(form, "TimerOnOff");
        Click(form, "Cancel");
        QVERIFY(!form.isVisible());
        QCOMPARE(Written(kListAutoFeeder, kDetailFeederSettings), std::string("-"));
        // Both forms were closed with the switch on, so an unchanged OFF shows that neither Escape
        // nor Cancel passed it to the engine.
        QCOMPARE(Written(kListAutoFeeder, kDetailFeederOn), std::string("OFF"));
    }

    // The switch switches the lamp at once; a refused write puts the switch back while the lamp
    // picture keeps the new state until the next fill.
    void light_switch_data() {
        QTest::addColumn<bool>("lit");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("switch_after");
        QTest::addColumn<QString>("lamp_after");
        QTest::newRow("on to off") << true << true << "OFF" << false << "消灯";
        QTest::newRow("off to on") << false << true << "ON" << true << "点灯";
        // The lamp is on and the engine refuses to switch it off. The stored detail stays ON and
        // the switch goes back to checked, but the picture already says 消灯 and keeps saying so
        // until PopulateForm below reads ON again and shows 点灯.
        QTest::newRow("refused off") << true << false << "ON" << true << "消灯";
        QTest::newRow("refused on") << false << false << "OFF" << false << "点灯";
    }
    void light_switch() {
        QFETCH(bool, lit);
        QFETCH(bool, taken);
        QFETCH(QString, written);
        QFETCH(bool, switch_after);
        QFETCH(QString, lamp_after);
        Set(kListLight, kDetailLamp, lit ? "ON" : "OFF");
        // Made before the click, so that the check further down tests how an open toolbar follows
        // the lamp and not how a new one fills itself. In the refused rows its button has to match
        // the engine's lamp, not the attempted state.
        ui::frmToolBar toolbar(main_.get());
        ui::frmLightSetup form(nullptr);
        QCOMPARE(form.Button("LightSwitch")->isChecked(), lit);
        QCOMPARE(form.Button("LightPicture")->text(), QString::fromUtf8(lit ? "点灯" : "消灯"));
        // Set after the form has been made, so just the write caused by the click below is taken
        // or refused.
        fake_engine::WritesTaken() = taken;
        Click(form, "LightSwitch");
        QCOMPARE(QString::fromStdString(Written(kListLight, kDetailLamp)), written);
        QCOMPARE(form.Button("LightSwitch")->isChecked(), switch_after);
        QCOMPARE(form.Button("LightPicture")->text(), lamp_after);
        // The toolbar's light button follows the lamp.
        QCOMPARE(toolbar.Button("ccLightOnOff")->isChecked(), written == "ON");
        form.PopulateForm();
        QCOMPARE(form.Button("LightPicture")->text(),
                 QString::fromUtf8(written == "ON" ? "点灯" : "消灯"));
    }

    // The timer button opens the light timer over the light dialog; OK and Enter close it.
    void light_opens_timer() {
        SetLightTimer("OFF", "12", "12");
        ui::frmLightSetup form(nullptr);
        form.show();
        SaveScreenshot(&form, "ui-light-dialog.png");
        {
            // Stands ready before the click, because Click returns only once the timer dialog is
            // closed; that is also why seen() can be compared at once, without waiting. Escape
            // closes the timer, and the last check of this test finds the timer setting unchanged.
            ModalUser user({ModalUser::Key(Qt::Key_Escape)});
            Click(form, "LightTimer");
            QCOMPARE(user.seen().size(), size_t{1});
            QCOMPARE(user.seen()[0].form, QString("frmLightTimer"));
        }
        QVERIFY(form.isVisible());
        QTest::keyClick(&form, Qt::Key_Return);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(Written(kListLight, kDetailLightTimer), std::string("OFF"));
    }

    // The timer's settings are copied once; the speed line and the next switch follow every fill.
    void light_timer_fills_data() {
        QTest::addColumn<QString>("timer");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("shown_date");
        QTest::addColumn<bool>("arrow");
        QTest::newRow("on") << "ON"
                            << "OFF"
                            << "2026/12/14"
                            << "10:00"
                            << "2026/12/14 10:00" << true;
        // The shown text is the date, one space and the time. With both empty a single space is
        // left, and the arrow is hidden.
        QTest::newRow("off") << "OFF"
                             << ""
                             << ""
                             << ""
                             << " " << false;
    }
    void light_timer_fills() {
        QFETCH(QString, timer);
        QFETCH(QString, next);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QString, shown_date);
        QFETCH(bool, arrow);
        SetLightTimer(timer.toUtf8().constData(), "12", "8");
        Set(kListLight, kDetailTimerNextAction, next.toUtf8().constData());
        Set(kListLight, kDetailTimerNextDate, date.toUtf8().constData());
        Set(kListLight, kDetailTimerNextTime, time.toUtf8().constData());
        ui::frmLightTimer form(nullptr);
        // The form must be shown before the arrow is checked: a child widget does not count as
        // visible while its window is hidden.
        form.show();
        QCOMPARE(form.Tag(), QString("1400001"));
        QCOMPARE(form.Button("LightTimerOnOff")->isChecked(), timer == "ON");
        QCOMPARE(Box(&form, "DurationOn")->text(), QString("12"));
        QCOMPARE(Box(&form, "DurationOff")->text(), QString("8"));
        QCOMPARE(Text(&form, "Label2"), QString::fromUtf8("タイマー作動中"));
        QCOMPARE(Text(&form, "lblSimulationSpeed"), QString::fromUtf8("1.0 倍"));
        QCOMPARE(Text(&form, "lblNextActivationDate"), shown_date);
        QCOMPARE(Text(&form, "lblNextActivationState"), next);
        QCOMPARE(form.findChild<QLabel*>("ccArrow")->isVisible(), arrow);
        if (arrow) SaveScreenshot(&form, "ui-light-timer-dialog.png");

        // A refresh keeps the typed hours and shows the new speed.
        Box(&form, "DurationOn")->setText("3");
        // The engine's lit hours become 20 while the box holds a typed 3. After the refresh the
        // box must still say 3, whereas the speed line, which is read again at each fill, changes
        // from 1.0 to 2.5.
        Set(kListLight, kDetailLitHours, "20");
        Set(kListLight, kDetailSpeed, "2.5");
        // The test does not call PopulateForm itself; the open dialog has to be reached through
        // the general refresh, as it is when a change is announced.
        ui::RefreshForms(2709);
        QCOMPARE(Box(&form, "DurationOn")->text(), QString("3"));
        QCOMPARE(Text(&form, "lblSimulationSpeed"), QString::fromUtf8("2.5 倍"));
    }

    void light_timer_spins_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("on up") << "ccOnUp"
                               << "DurationOn"
                               << "12"
                               << "13";
        QTest::newRow("on up at 98") << "ccOnUp"
                                     << "DurationOn"
                                     << "98"
                                     << "99";
        QTest::newRow("on up stops at 99") << "ccOnUp"
                                           << "DurationOn"
                                           << "99"
                                           << "99";
        QTest::newRow("on down stops at 0") << "ccOnDown"
                                            << "DurationOn"
                                            << "0"
                                            << "0";
        QTest::newRow("on down from 1") << "ccOnDown"
                                        << "DurationOn"
                                        << "1"
                                        << "0";
        // An empty box counts as 0 for the step, so one step up gives 1.
        QTest::newRow("off up") << "ccOffUp"
                                << "DurationOff"
                                << ""
                                << "1";
        QTest::newRow("off down") << "ccOffDown"
                                  << "DurationOff"
                                  << "40"
                                  << "39";
    }
    void light_timer_spins() {
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(QString, before);
        QFETCH(QString, after);
        SetLightTimer("ON", "12", "12");
        ui::frmLightTimer form(nullptr);
        Box(&form, box.toUtf8().constData())->setText(before);
        // Changed after the form was filled with speed 1.0. The label can show 3.0 only if the
        // form was filled again, so this is how the test sees the refresh on letting go.
        Set(kListLight, kDetailSpeed, "3.0");
        Spin(form, button.toUtf8().constData());
        QCOMPARE(Box(&form, box.toUtf8().constData())->text(), after);
        // Letting go refreshes the form and writes nothing.
        QCOMPARE(Text(&form, "lblSimulationSpeed"), QString::fromUtf8("3.0 倍"));
        // The row "on up" leaves 13 in the box while the engine still holds 12: steps stay in the
        // dialog until OK.
        QCOMPARE(Written(kListLight, kDetailLitHours), std::string("12"));
    }

    // OK takes the write lock around the three writes; without the lock nothing is written and
    // the dialog stays open; the hours go as they stand (the engine bounds them), only a pasted
    // text that is no number is refused before the engine hears it.
    void light_timer_ok_data() {
        QTest::addColumn<QString>("on_hours");
        QTest::addColumn<bool>("lock");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("refused");
        QTest::newRow("stored") << "5" << true << true << false;
        QTest::newRow("zero hours are the engine's to judge") << "0" << true << true << false;
        QTest::newRow("99 hours, the largest") << "99" << true << true << false;
        QTest::newRow("100 hours") << "100" << true << true << false;
        // Without the lock nothing is stored, yet no message is expected: the dialog simply stays
        // open with OK released, so the user can press it again.
        QTest::newRow("lock busy") << "5" << false << false << false;
        QTest::newRow("empty") << "" << true << true << false;
        // The lock is available in this row, so it is the dialog's own check of the text that
        // prevents the three writes. The dark hours and the switch must stay unchanged too,
        // although their values are fine.
        QTest::newRow("pasted letters") << "5h" << true << false << true;
    }
    void light_timer_ok() {
        QFETCH(QString, on_hours);
        QFETCH(bool, lock);
        QFETCH(bool, stored);
        QFETCH(bool, refused);
        SetLightTimer("OFF", "12", "12");
        ui::frmLightTimer form(nullptr);
        form.show();
        Box(&form, "DurationOn")->setText(on_hours);
        Box(&form, "DurationOff")->setText("7");
        Click(form, "LightTimerOnOff");
        // The click on the switch above is not part of what OK does; clearing here leaves just
        // OK's commands for the check of the sounds.
        Commands().clear();
        fake_engine::LockGiven() = lock;
        ModalUser user({ModalUser::Press(QMessageBox::Ok)});
        Click(form, "OK");
        QCOMPARE(form.isVisible(), !stored);
        QCOMPARE(form.Button("OK")->isDown(), false);
        // Every lock taken must have been given back by now, after a write as well as after a
        // refusal. In the busy row the depth must not have been lowered for a lock that was never
        // given.
        QCOMPARE(fake_engine::LockDepth(), 0);
        // When stored, the text arrives exactly as typed, so the row "empty" expects an empty
        // detail. Otherwise the 12 from SetLightTimer must still be there, and likewise for the
        // dark hours and the switch.
        QCOMPARE(Written(kListLight, kDetailLitHours),
                 stored ? on_hours.toStdString() : std::string("12"));
        QCOMPARE(Written(kListLight, kDetailDarkHours), std::string(stored ? "7" : "12"));
        QCOMPARE(Written(kListLight, kDetailLightTimer), std::string(stored ? "ON" : "OFF"));
        QCOMPARE(Sounds(), stored ? Strings{"Sound 29727"} : Strings{});
        QTRY_COMPARE(user.seen().size(), size_t(refused ? 1 : 0));
    }

    // Box, slider and Fahrenheit label follow each other; the water line shows the water.
    void heater_fills() {
        SetHeater("25.0", "77.0");
        Set(kListWater, kDetailWaterCelsius, "24.5");
        Set(kListWater, kDetailWaterFahrenheit, "76.1");
        ui::frmHeaterSetup form(nullptr);
        form.show();
        QCOMPARE(form.Tag(), QString("1100001"));
        QCOMPARE(Box(&form, "HeaterTempC")->text(), QString("25.0"));
        // The slider counts tenths of a degree down from 36.0: (36.0 - 25.0) * 10 = 110. Its value
        // 0 is therefore the warmest setting and 200 the coldest, 16.0.
        QCOMPARE(Slider(form)->value(), 110);
        QCOMPARE(Text(&form, "HeaterTempF"), QString("77.0"));
        QCOMPARE(Text(&form, "WaterTemperature"), QString::fromUtf8("24.5 ｰC / 76.1 ｰF"));
        QCOMPARE(Text(&form, "lblC(0)"), QString::fromUtf8("ﾟC"));
        SaveScreenshot(&form, "ui-heater-dialog.png");

        // A change notice shows the new water and keeps the typed setting.
        Box(&form, "HeaterTempC")->setText("30");
        Set(kListWater, kDetailWaterCelsius, "26.0");
        Set(kListWater, kDetailWaterFahrenheit, "78.8");
        ui::RefreshForms(2708);
        QCOMPARE(Text(&form, "WaterTemperature"), QString::fromUtf8("26.0 ｰC / 78.8 ｰF"));
        QCOMPARE(Box(&form, "HeaterTempC")->text(), QString("30"));
    }

    void heater_follows_data() {
        QTest::addColumn<QString>("typed");  // empty: the slider moves instead
        QTest::addColumn<int>("slider");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("fahrenheit");
        QTest::newRow("typed 30") << "30" << 60 << "30"
                                  << "86.0";
        // While typing, the slider and the Fahrenheit label use the bounded value, 16.0 degrees or
        // 60.8 Fahrenheit, but the box keeps "9". Correcting the box at this point would get in
        // the way of someone about to type more digits.
        QTest::newRow("typed 9, bounded") << "9" << 200 << "9"
                                          << "60.8";
        QTest::newRow("typed 40, bounded") << "40" << 0 << "40"
                                           << "96.8";
        // 36.0 - 37 / 10 = 32.3 degrees, and 32.3 * 9 / 5 + 32 = 90.14, shown as 90.1.
        QTest::newRow("slider 37") << "" << 37 << "32.3"
                                   << "90.1";
        QTest::newRow("slider top") << "" << 0 << "36.0"
                                    << "96.8";
        QTest::newRow("slider bottom") << "" << 200 << "16.0"
                                       << "60.8";
    }
    void heater_follows() {
        QFETCH(QString, typed);
        QFETCH(int, slider);
        QFETCH(QString, box);
        QFETCH(QString, fahrenheit);
        SetHeater("25.0", "77.0");
        ui::frmHeaterSetup form(nullptr);
        // Each row drives one side and checks all three widgets. The slider column is the value to
        // set when nothing is typed, and the value expected from the typed text otherwise.
        if (typed.isEmpty()) {
            Slider(form)->setValue(slider);
        } else {
            Box(&form, "HeaterTempC")->setText(typed);
        }
        QCOMPARE(Slider(form)->value(), slider);
        QCOMPARE(Box(&form, "HeaterTempC")->text(), box);
        QCOMPARE(Text(&form, "HeaterTempF"), fahrenheit);
    }

    // A setting out of range is bounded, shown and told, and nothing is written; confirming the
    // bounded value writes it.
    void heater_bounds_before_writing() {
        SetHeater("25.0", "77.0");
        ui::frmHeaterSetup form(nullptr);
        form.show();
        QLineEdit* box = Box(&form, "HeaterTempC");
        box->setText("40");
        {
            // Kept to this block because just the first Return brings up a message. By then 40 has
            // been bounded to 36.0 in the box, so the second Return finds a value in range, writes
            // it and closes the dialog without asking.
            ModalUser user({ModalUser::Press(QMessageBox::Ok)});
            QTest::keyClick(&form, Qt::Key_Return);
            QTRY_COMPARE(user.seen().size(), size_t{1});
        }
        QCOMPARE(box->text(), QString("36.0"));
        QCOMPARE(Slider(form)->value(), 0);
        QVERIFY(form.isVisible());
        QCOMPARE(Written(kListHeater, kDetailHeaterCelsius), std::string("25.0"));
        QTest::keyClick(&form, Qt::Key_Return);
        QCOMPARE(Written(kListHeater, kDetailHeaterCelsius), std::string("36.0"));
        QVERIFY(!form.isVisible());
    }

    void heater_ok_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("written");  // "-": nothing
        QTest::addColumn<QString>("box_after");
        QTest::newRow("stored") << "28.5" << true << "28.5"
                                << "28.5";
        // A value in range is written as typed, without adding a decimal: "16" stays "16", in the
        // box and in the engine.
        QTest::newRow("lowest") << "16" << true << "16"
                                << "16";
        QTest::newRow("engine refuses") << "28.5" << false << "-"
                                        << "28.5";
        QTest::newRow("below") << "9" << true << "-"
                               << "16.0";
        // The text is read as 25 and the box is corrected to "25.0". Although that value is in
        // range, the correction alone is enough to hold back the write until the user confirms it.
        QTest::newRow("two points") << "25.." << true << "-"
                                    << "25.0";
        // An empty box reads as a value below the range and is therefore raised to the lowest
        // setting, 16.0.
        QTest::newRow("empty") << "" << true << "-"
                               << "16.0";
    }
    void heater_ok() {
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        QFETCH(QString, written);
        QFETCH(QString, box_after);
        SetHeater("25.0", "77.0");
        // Erased before the form is made, so the form fills from a missing setting; the row's text
        // replaces that at once. From here on, "-" means that OK wrote nothing.
        Details().erase({0, kListHeater, 0, kDetailHeaterCelsius});
        ui::frmHeaterSetup form(nullptr);
        form.show();
        Box(&form, "HeaterTempC")->setText(typed);
        fake_engine::WritesTaken() = taken;
        ModalUser user({ModalUser::Press(QMessageBox::Ok)});
        Click(form, "OK");
        QCOMPARE(QString::fromStdString(Written(kListHeater, kDetailHeaterCelsius)), written);
        QCOMPARE(form.isVisible(), written == "-");
        QCOMPARE(form.Button("OK")->isDown(), false);
        QCOMPARE(Box(&form, "HeaterTempC")->text(), box_after);
        // The message is expected exactly when the dialog changed the text in the box. A refusal
        // by the engine leaves the box alone and shows none.
        QTRY_COMPARE(user.seen().size(), size_t(box_after != typed ? 1 : 0));
    }

    // The captions of the feeder's timer, the light timer and the heater, each in its place.
    void captions_data() {
        // Each row carries a function that makes its dialog instead of a finished dialog, because
        // the rows are built before the engine's details are set. The test body calls it after
        // SetFeeder, SetLightTimer and SetHeater, when the dialog can fill itself.
        QTest::addColumn<std::function<ui::CareDialog*()>>("make");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("feeder's timer")
            << std::function<ui::CareDialog*()>([] { return new ui::frmFoodTimer(nullptr); })
            << QStringList{"lblAddIn", "Label2", "Label3", "lblInterval", "Label4", "lblSetTime"}
            << U({"次回作動時間", "時間", "分後", "作動間隔", "時間", "次回作動時刻"});
        // (Label2, the speed's caption, shows the timer's state once filled.)
        QTest::newRow("light timer")
            << std::function<ui::CareDialog*()>([] { return new ui::frmLightTimer(nullptr); })
            << QStringList{"Label4", "Label5", "Label3", "Label6", "Label8"}
            << U({"ON作動時間", "時間", "OFF作動時間", "時間", "次回作動日時"});
        QTest::newRow("heater") << std::function<ui::CareDialog*()>([] {
            return new ui::frmHeaterSetup(nullptr);
        }) << QStringList{"Label1", "lblC(0)", "ssPanel3", "lblWaterTemp"}
                                << U({"設定温度", "ﾟC", "ﾟF", "現在の水温"});
    }
    void captions() {
        QFETCH(std::function<ui::CareDialog*()>, make);
        QFETCH(QStringList, names);
        QFETCH(QStringList, texts);
        SetFeeder("OFF", "1", "1", "1");
        SetLightTimer("OFF", "12", "12");
        SetHeater("25.0", "77.0");
        const std::unique_ptr<ui::CareDialog> form(make());
        for (int i = 0; i < names.size(); ++i) {
            const auto* label = form->findChild<QLabel*>(names[i]);
            // Names the missing label in the failure and leaves the test before the pointer is
            // used.
            QVERIFY2(label != nullptr, qPrintable(names[i]));
            QCOMPARE(label->text(), texts[i]);
        }
    }

    // Cancel closes the heater and the light timer without writing what was typed.
    void cancel_keeps_the_settings_data() {
        QTest::addColumn<std::function<ui::CareDialog*()>>("make");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("detail");
        QTest::addColumn<QString>("kept");
        QTest::newRow("heater") << std::function<ui::CareDialog*()>(
                                       [] { return new ui::frmHeaterSetup(nullptr); })
                                << "HeaterTempC" << kListHeater << kDetailHeaterCelsius << "25.0";
        QTest::newRow("light timer")
            << std::function<ui::CareDialog*()>([] { return new ui::frmLightTimer(nullptr); })
            << "DurationOn" << kListLight << kDetailLitHours << "12";
    }
    void cancel_keeps_the_settings() {
        QFETCH(std::function<ui::CareDialog*()>, make);
        QFETCH(QString, box);
        QFETCH(int, kind);
        QFETCH(int, detail);
        QFETCH(QString, kept);
        SetHeater("25.0", "77.0");
        SetLightTimer("OFF", "12", "12");
        const std::unique_ptr<ui::CareDialog> form(make());
        form->show();
        // 30 differs from both kept values, 25.0 for the heater and 12 for the light timer, so a
        // write on Cancel would be noticed in either row.
        Box(form.get(), box.toUtf8().constData())->setText("30");
        QPushButton* cancel = form->Button("Cancel");
        QVERIFY(cancel != nullptr);
        cancel->click();
        QVERIFY(!form->isVisible());
        QCOMPARE(QString::fromStdString(Written(kind, detail)), kept);
    }

    // Leaving the box for the slider bounds the setting; the slider follows.
    void heater_leaving_the_box_bounds() {
        SetHeater("25.0", "77.0");
        ui::frmHeaterSetup form(nullptr);
        form.show();
        // A widget gets the keyboard focus only in the active window. Without this the box might
        // never have it, and there would be no leaving of the box to test.
        QApplication::setActiveWindow(&form);
        QLineEdit* box = Box(&form, "HeaterTempC");
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        box->setText("9");
        // Created before the focus moves, as leaving the box with 9 in it brings up the message
        // about the bounded value.
        ModalUser user({ModalUser::Press(QMessageBox::Ok)});
        Slider(form)->setFocus();
        QTRY_COMPARE(user.seen().size(), size_t{1});
        QCOMPARE(box->text(), QString("16.0"));
        QCOMPARE(Slider(form)->value(), 200);
        QCOMPARE(Text(&form, "HeaterTempF"), QString("60.8"));
    }

    void filter_grey_data() {
        QTest::addColumn<double>("dirt");
        QTest::addColumn<int>("grey");
        // The grey falls evenly from 255 at no dirt to 0 at 100 %. 25 % gives 255 * 0.75 = 191.25,
        // so 191; 50 % gives 127.5, which goes to 128; 130 % would be negative and is held at 0.
        QTest::newRow("clean") << 0.0 << 255;
        QTest::newRow("25 %") << 25.0 << 191;
        QTest::newRow("half, halves to even") << 50.0 << 128;
        QTest::newRow("full") << 100.0 << 0;
        QTest::newRow("beyond full") << 130.0 << 0;
    }
    void filter_grey() {
        QFETCH(double, dirt);
        QFETCH(int, grey);
        QCOMPARE(ui::frmFilterSetup::DirtGrey(dirt), grey);
    }

    // The label and the patch show the engine's dirt; Clean asks the engine and shows the dirt it
    // holds afterwards.
    void filter_shows_and_cleans() {
        Set(kListFilter, kDetailId, "1200001");
        Set(kListFilter, kDetailFilterDirtiness, "25.0");
        ui::frmFilterSetup form(nullptr);
        form.show();
        QCOMPARE(form.Tag(), QString("1200001"));
        QCOMPARE(Text(&form, "pnlInfo(1)"), QString("25.0 %"));
        QCOMPARE(Text(&form, "lblName(1)"), QString::fromUtf8("汚染度："));
        QWidget* patch = form.findChild<QWidget*>("ccFilterDirtiness");
        QCOMPARE(patch->grab().toImage().pixelColor(5, 5), QColor(191, 191, 191));
        SaveScreenshot(&form, "ui-filter-dialog.png");

        // The test plays the engine's part by storing the cleaned value before the click. The form
        // still shows 25.0 % at this moment, so a label of 0.0 % afterwards proves that Clean made
        // it read the detail again.
        Set(kListFilter, kDetailFilterDirtiness, "0.0");  // what the engine holds after cleaning
        Click(form, "Clean");
        // Compares all commands, not just the sounds: Clean sends this one request and plays
        // nothing.
        QCOMPARE(Commands(), Strings{"CleanFilter"});
        QCOMPARE(Text(&form, "pnlInfo(1)"), QString("0.0 %"));
        QCOMPARE(patch->grab().toImage().pixelColor(5, 5), QColor(Qt::white));
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
    }

    // The information button plays its sound and shows the device's description under its
    // caption.
    void info_shows_description_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::newRow("feeder") << "frmFoodTimer" << int(kListAutoFeeder) << "タイマーの設定";
        QTest::newRow("light timer") << "frmLightTimer" << int(kListLight) << "ライトタイマー";
        QTest::newRow("heater") << "frmHeaterSetup" << int(kListHeater) << "ヒーター設定";
        QTest::newRow("filter") << "frmFilterSetup" << int(kListFilter) << "フィルター設定";
    }
    void info_shows_description() {
        QFETCH(QString, form);
        QFETCH(int, kind);
        QFETCH(QString, caption);
        SetFeeder("OFF", "1", "1", "1");
        SetLightTimer("OFF", "12", "12");
        SetHeater("25.0", "77.0");
        Set(kListFilter, kDetailId, "1200001");
        // Just the device under test gets a description, so showing this text also proves that the
        // window asked for the right kind of device.
        Set(kind, kDetailMemo, "説明の本文");
        // The counts are kept apart from the details, so Set does not touch them. All four kinds
        // get one item, whichever dialog the row opens.
        for (const int32_t each : {kListAutoFeeder, kListLight, kListHeater, kListFilter}) {
            fake_engine::Counts()[{0, each}] = 1;
        }
        std::unique_ptr<ui::CareDialog> dialog;
        if (form == "frmFoodTimer") dialog = std::make_unique<ui::frmFoodTimer>(nullptr);
        if (form == "frmLightTimer") dialog = std::make_unique<ui::frmLightTimer>(nullptr);
        if (form == "frmHeaterSetup") dialog = std::make_unique<ui::frmHeaterSetup>(nullptr);
        if (form == "frmFilterSetup") dialog = std::make_unique<ui::frmFilterSetup>(nullptr);
        dialog->show();
        QString shown_caption, shown_text;
        // The caption and text are copied while the description window is open, since it may no
        // longer exist once Click returns. Escape then ends the modal window; without it Click
        // would not come back.
        ModalUser user({[&](QWidget* info) {
            shown_caption = info->windowTitle();
            shown_text = info->findChild<QPlainTextEdit*>("Memo")->toPlainText();
            QTest::keyClick(info, Qt::Key_Escape);
        }});
        Click(*dialog, "Info");
        QCOMPARE(user.seen().size(), size_t{1});
        QCOMPARE(user.seen()[0].form, QString("frmGenericInfo"));
        QCOMPARE(shown_caption, caption);
        QCOMPARE(shown_text, QString::fromUtf8("説明の本文"));
        QCOMPARE(Sounds(), Strings{"Sound 13606"});
        QVERIFY(dialog->isVisible());
    }

    // The care menu's items open their dialogs while an aquarium is open.
    void menu_opens_dialogs_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("form");
        QTest::newRow("heater") << "mnuHeater"
                                << "frmHeaterSetup";
        QTest::newRow("filter") << "mnuFilter"
                                << "frmFilterSetup";
        QTest::newRow("light") << "mnuLight"
                               << "frmLightSetup";
    }
    void menu_opens_dialogs() {
        QFETCH(QString, item);
        QFETCH(QString, form);
        QAction* action = main_->MenuItem(item);
        // Checked before an aquarium is opened, so that the same check after OpenAquarium shows
        // that opening it is what enables the care menu.
        QVERIFY(!main_->MenuItem("mnuAttend")->isEnabled());
        ui::WriteProgramSetting("ToolBar", "no");
        QVERIFY(main_->OpenAquarium("/tanks/reef.lmn"));
        QVERIFY(main_->MenuItem("mnuAttend")->isEnabled());
        QVERIFY(action->isEnabled());
        ModalUser user({ModalUser::Key(Qt::Key_Escape)});
        // Like Click, trigger() returns only after the dialog it opened has been closed, here by
        // the Escape key prepared above. The last check then makes sure that the closed dialog
        // does not stay loaded.
        action->trigger();
        QCOMPARE(user.seen().size(), size_t{1});
        QCOMPARE(user.seen()[0].form, form);
        QVERIFY(!ui::IsFormLoaded(form));
    }

  private:
    // Fills the separate details the dialog reads. The combined detail that OK writes is
    // deliberately not among them, so the tests can tell by "-" whether the dialog has written.
    static void SetFeeder(const char* on, const char* hours, const char* minutes,
                          const char* interval) {
        Set(kListAutoFeeder, kDetailId, "1300001");
        Set(kListAutoFeeder, kDetailFeederOn, on);
        Set(kListAutoFeeder, kDetailFeederHours, hours);
        Set(kListAutoFeeder, kDetailFeederMinutes, minutes);
        Set(kListAutoFeeder, kDetailFeederInterval, interval);
    }
    // The arguments on and off are the lit and dark hours; the switch is the first argument. Speed
    // and state text get fixed values, so a test that needs others must call Set after this.
    static void SetLightTimer(const char* timer, const char* on, const char* off) {
        Set(kListLight, kDetailId, "1400001");
        Set(kListLight, kDetailLightTimer, timer);
        Set(kListLight, kDetailLitHours, on);
        Set(kListLight, kDetailDarkHours, off);
        Set(kListLight, kDetailSpeed, "1.0");
        Set(kListLight, kDetailTimerState, "タイマー作動中");
    }
    // The two temperatures are stored as given and not converted, so the caller has to pass a
    // matching pair, such as 25.0 and 77.0.
    static void SetHeater(const char* celsius, const char* fahrenheit) {
        Set(kListHeater, kDetailId, "1100001");
        Set(kListHeater, kDetailHeaterCelsius, celsius);
        Set(kListHeater, kDetailHeaterFahrenheit, fahrenheit);
    }
    static QScrollBar* Slider(const QWidget& form) {
        return form.findChild<QScrollBar*>("HeaterTempSlider");
    }
    // Called from feeder_spins_data, because Qt Test accepts columns and rows only while a _data
    // function runs. Hours and interval step between 0 and 99, minutes up to 59.
    static void SpinData() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("hours up") << "ccAddInHourUp"
                                  << "AddInHours"
                                  << "3"
                                  << "4";
        QTest::newRow("hours up stops at 99") << "ccAddInHourUp"
                                              << "AddInHours"
                                              << "99"
                                              << "99";
        QTest::newRow("hours down from 1") << "ccAddInHourDown"
                                           << "AddInHours"
                                           << "1"
                                           << "0";
        QTest::newRow("hours down stops at 0") << "ccAddInHourDown"
                                               << "AddInHours"
                                               << "0"
                                               << "0";
        QTest::newRow("minutes up stops at 59") << "ccAddInMinUp"
                                                << "AddInMinutes"
                                                << "59"
                                                << "59";
        // A typed value above the limit is not stepped to 76 but brought down to the limit, so a
        // step up can lower the number.
        QTest::newRow("minutes up from 75") << "ccAddInMinUp"
                                            << "AddInMinutes"
                                            << "75"
                                            << "59";
        QTest::newRow("minutes down") << "ccAddInMinDown"
                                      << "AddInMinutes"
                                      << "30"
                                      << "29";
        QTest::newRow("interval up") << "ccAddIntervalUp"
                                     << "Interval"
                                     << "12"
                                     << "13";
        QTest::newRow("interval down to 0") << "ccAddIntervalDown"
                                            << "Interval"
                                            << "1"
                                            << "0";
    }

    // Declared in the order they are set up. Should they be destroyed together with the test
    // object, C++ goes backwards: main window, host, session and, last, the temporary folder.
    // cleanup leaves this folder alone.
    std::unique_ptr<QTemporaryDir> root_;
    std::unique_ptr<ui::EngineSession> session_;
    std::unique_ptr<ui::EngineWindowHost> host_;
    std::unique_ptr<ui::frmMain> main_;
};

// The test class is declared in a source file, so the moc file included below must stay: it holds
// the meta-object through which Qt Test finds the private slots, and the program does not link
// without it.
LUMARIND_QTEST_MAIN(EquipmentDialogsTest)
#include "equipment_dialogs_test.moc"
