// The main window's answers to the engine's messages, sent by a fake engine thread as the worker
// sends them: the window serves them from Qt's loop, modal dialogs included.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <functional>
#include <thread>

#include <cstring>
#include "engine/lumarind_api.h"
#include "platform/cp932.h"
#include "tests/ui/fake_engine.h"
#include "tests/ui/modal_user.h"
#include "tests/ui/offscreen_main.h"
#include "tests/ui/queued_events.h"
#include "ui/core/loaded_forms.h"
#include "ui/core/quiet_alerts.h"
#include "ui/main/frmEvent.h"
#include "ui/main/frmMain.h"
#include "ui/main/frmSetupTank.h"
#include "ui/main/frmToolBar.h"
#include "ui/widgets/engine_window_host.h"
#include "ui/widgets/engine_window_widget.h"
#include "ui/widgets/program_pictures.h"

using lumarind_api::HOST_MSG_CLOSE_AQUARIUM;
using lumarind_api::HOST_MSG_EVENT;
using lumarind_api::HOST_MSG_OPEN_JOURNAL;
using lumarind_api::HOST_MSG_PROGRESS;
using lumarind_api::HOST_MSG_REFRESH;
using lumarind_api::HOST_MSG_SAVE_JOURNAL;

namespace {

// Carried through the data table as int and cast back in answers(), which spares registering the
// enum with Qt's meta types.
enum class Act { None, Ok, Escape, Enter, CloseBox };

// The scripted user's step for an act: OK is the message box's button or the form's "OK".
ModalUser::Step StepFor(Act act) {
    // Each act becomes a step that ModalUser runs on the modal window; None leaves the window
    // alone and serves the rows that expect no window.
    switch (act) {
        case Act::None:
            return ModalUser::Leave();
        case Act::Ok:
            return [](QWidget* modal) {
                if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    box->button(QMessageBox::Ok)->click();
                } else {
                    modal->findChild<QPushButton*>("OK")->click();
                }
            };
        case Act::Escape:
            return ModalUser::Key(Qt::Key_Escape);
        case Act::Enter:
            return ModalUser::Key(Qt::Key_Return);
        case Act::CloseBox:
            return ModalUser::CloseBox();
    }
    // Reached only by a value outside the enum, which the cast from int in answers() would allow.
    return ModalUser::Leave();
}

}  // namespace

// Every test builds a frmMain and sends messages to its picture window through SendFromEngine or
// SendRaw, both of which block the test until the answer is there. Anything that must act on a
// dialog, such as a ModalUser, therefore has to be set up before the send.
class EngineMessagesTest : public QObject {
    Q_OBJECT
  private:
    // Sends the message from another thread, as the worker does, and waits for the answer while
    // Qt's loop runs.
    intptr_t SendFromEngine(ui::frmMain& form, uint32_t msg, uintptr_t wp, const QString& text) {
        // The bytes live in this local string. The pointer stays valid because SendRaw returns
        // only after the sending thread has ended. A null QString is sent as 0, while an empty but
        // non-null one is sent as a pointer to an empty text.
        const std::string cp932 = plat::utf8_to_cp932(text.toStdString()).value_or("");
        const intptr_t lp = text.isNull() ? 0 : reinterpret_cast<intptr_t>(cp932.c_str());
        return SendRaw(form, msg, wp, lp);
    }

    // The sending thread blocks until the window has answered, and the window is served by this
    // thread. So this thread must keep Qt's loop running instead of waiting in join, or neither
    // side would move.
    intptr_t SendRaw(ui::frmMain& form, uint32_t msg, uintptr_t wp, intptr_t lp) {
        std::atomic<bool> answered{false};
        std::atomic<intptr_t> answer{0};
        // Taken before the thread starts, so the other thread touches only the handle and no Qt
        // object.
        const plat::Window picture = form.picAquarium()->window();
        std::thread engine([&] {
            // The answer is stored before the flag is raised, so whoever sees the flag also finds
            // the answer.
            answer = plat::send(picture, msg, wp, lp);
            answered = true;
        });
        const bool in_time = QTest::qWaitFor([&] { return answered.load(); }, 60000);
        // Joined before returning, on a timeout too, because the thread writes to locals of this
        // function.
        engine.join();
        if (!in_time) QTest::qFail("no answer", __FILE__, __LINE__);
        return answer.load();
    }

  private slots:
    // The answers follow how the window was left: 1 for OK or Enter, 2 for Escape, -1 for the
    // close box or an event that closes itself, and 0 where nothing is shown. An empty form name
    // means that no window may appear.
    void answers_data() {
        QTest::addColumn<uint>("msg");
        QTest::addColumn<uint>("wp");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("act");
        QTest::addColumn<qlonglong>("answer");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("shown");
        const QString fish = QString::fromUtf8("ハナが死にました。");
        QTest::newRow("event with OK")
            << 1025u << 2405u << fish << int(Act::Ok) << 1LL << "frmEvent" << fish;
        QTest::newRow("event, Enter")
            << 1025u << 2406u << fish << int(Act::Enter) << 1LL << "frmEvent" << fish;
        // Enter is pressed here as well, yet the answer stays -1: a care event does not take the
        // key as an OK.
        QTest::newRow("care event closes itself")
            << 1025u << 2401u << QString::fromUtf8("餌をあげました") << int(Act::Enter) << -1LL
            << "frmEvent" << QString::fromUtf8("餌をあげました");
        QTest::newRow("stop box") << 1027u << 2200u << QString("stop") << int(Act::Ok) << 1LL
                                  << "QMessageBox"
                                  << "stop";
        QTest::newRow("note box") << 1027u << 2202u << QString("note") << int(Act::Ok) << 1LL
                                  << "QMessageBox"
                                  << "note";
        QTest::newRow("question OK")
            << 1027u << 2203u << QString("go on?") << int(Act::Ok) << 1LL << "frmError"
            << "go on?";
        QTest::newRow("question Escape")
            << 1027u << 2204u << QString("go on?") << int(Act::Escape) << 2LL << "frmError"
            << "go on?";
        QTest::newRow("question Enter")
            << 1027u << 2204u << QString("go on?") << int(Act::Enter) << 1LL << "frmError"
            << "go on?";
        QTest::newRow("question close box")
            << 1027u << 2203u << QString("go on?") << int(Act::CloseBox) << -1LL << "frmError"
            << "go on?";
        // The null QString arrives as a zero pointer; the question must still appear, with an
        // empty text.
        QTest::newRow("question without text")
            << 1027u << 2203u << QString() << int(Act::Ok) << 1LL << "frmError"
            << "";
        QTest::newRow("unknown alert code")
            << 1027u << 2299u << QString("x") << int(Act::None) << 0LL << ""
            << "";
        QTest::newRow("progress never started")
            << 1026u << 2305u << QString() << int(Act::None) << 0LL << ""
            << "";
    }

    void answers() {
        QFETCH(uint, msg);
        QFETCH(uint, wp);
        QFETCH(QString, text);
        QFETCH(int, act);
        QFETCH(qlonglong, answer);
        QFETCH(QString, form);
        QFETCH(QString, shown);
        ui::EngineWindowHost host;
        ui::frmMain main(host);
        // Made before the send, since its step has to run inside the dialog's own loop while the
        // send is still waiting for the answer.
        ModalUser user({StepFor(static_cast<Act>(act))});
        QCOMPARE(static_cast<qlonglong>(SendFromEngine(main, msg, wp, text)), answer);
        // With no window seen, an empty SeenWindow stands in, which matches the empty form and
        // text of the rows that expect nothing.
        const SeenWindow seen = user.seen().empty() ? SeenWindow{} : user.seen().front();
        QCOMPARE(seen.form, form);
        QCOMPARE(seen.text, shown);
    }

    // While the program probes a file with the engine's alerts kept quiet, nothing is shown: stop
    // alerts and notes are answered as read, both kinds of question Cancel.
    void quiet_answers_data() {
        QTest::addColumn<uint>("wp");
        QTest::addColumn<qlonglong>("answer");
        QTest::newRow("stop") << 2200u << qlonglong(lumarind_api::kHostAnswerGoOn);
        QTest::newRow("note") << 2202u << qlonglong(lumarind_api::kHostAnswerGoOn);
        QTest::newRow("question to go on") << 2203u << qlonglong(lumarind_api::kHostAnswerCancel);
        QTest::newRow("question") << 2204u << qlonglong(lumarind_api::kHostAnswerCancel);
    }

    void quiet_answers() {
        QFETCH(uint, wp);
        QFETCH(qlonglong, answer);
        ui::EngineWindowHost host;
        ui::frmMain main(host);
        // Its step would do nothing; the object is here to record a window, so that an unwanted
        // dialog is noticed.
        ModalUser user({ModalUser::Leave()});
        // Alerts are quiet only while this object lives, so it must be in scope during the send.
        const ui::QuietEngineAlerts quiet;
        QCOMPARE(static_cast<qlonglong>(SendFromEngine(main, 1027u, wp, "not shown")), answer);
        QVERIFY(user.seen().empty());
    }

    // Each event shows its picture animation, four frames from its first picture, and asks the
    // engine for its sound once while the sound item is ticked; other codes show neither.
    void event_pictures_and_sounds_data() {
        // The first pictures lie on a grid of four frames: 1, 5, 9 and so on. Codes may share a
        // set, as 2405 and 2425 do with 17. Zero in both columns stands for a code without picture
        // and sound.
        QTest::addColumn<uint>("code");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("sound");
        QTest::newRow("food") << 2401u << 1 << 16016;
        QTest::newRow("medicine") << 2402u << 5 << 16016;
        QTest::newRow("water") << 2403u << 9 << 7462;
        QTest::newRow("filter") << 2404u << 13 << 8074;
        QTest::newRow("fish dead") << 2405u << 17 << 32080;
        QTest::newRow("sick") << 2408u << 29 << 21371;
        QTest::newRow("pregnant") << 2409u << 33 << 16517;
        QTest::newRow("miscarriage") << 2413u << 41 << 32080;
        QTest::newRow("recovering") << 2414u << 49 << 27034;
        QTest::newRow("first letter") << 2415u << 53 << 29264;
        QTest::newRow("last letter") << 2424u << 53 << 29264;
        QTest::newRow("fish taken out") << 2425u << 17 << 32080;
        QTest::newRow("egg taken out") << 2426u << 57 << 28916;
        QTest::newRow("unknown") << 2427u << 0 << 0;
    }
    void event_pictures_and_sounds() {
        QFETCH(uint, code);
        QFETCH(int, first);
        QFETCH(int, sound);
        // The folder has to be known before a pop-up loads its picture, or the check for a
        // non-empty pixmap would fail.
        ui::SetProgramPicturesFolder(LUMARIND_PICTURES_DIR);
        const auto session = fake_engine::Session();
        ui::EngineWindowHost host;
        ui::frmMain main(host);
        main.set_session(session.get());
        // The second round, with the sound item unticked, expects the same pictures and answer but
        // no sound.
        for (const bool ticked : {true, false}) {
            main.MenuItem("mnuSound")->setChecked(ticked);
            // Cleared after the item is changed, so that only commands caused by this round's
            // event are counted.
            fake_engine::Commands().clear();
            std::vector<int> pictures;
            bool shown = false;
            int ticks_to_close = 0;
            // Runs inside the pop-up's modal loop, during the send below. A failed check in here
            // leaves only this step, not the whole test, so the results are handed out through the
            // captured locals and checked again after the send.
            ModalUser user({[&](QWidget* modal) {
                auto* popup = qobject_cast<ui::frmEvent*>(modal);
                QVERIFY(popup != nullptr);
                QCOMPARE(popup->FirstPicture(), first);
                shown = !popup->findChild<QLabel*>("ccEvent")->pixmap().isNull();
                // The test gives the beats itself: the pop-up's own timer cannot run while this
                // step does.
                pictures.push_back(popup->Picture());
                // Four beats make five recorded pictures with the one before them. For a first
                // picture of 17 they are 17, 18, 19, 20 and 17 again, which proves that the
                // animation wraps.
                for (int i = 0; i < 4; ++i) {
                    popup->Tick();
                    pictures.push_back(popup->Picture());
                }
                // Events with a button wait for the user. They are closed here and leave
                // ticks_to_close at 0, the value expected for them below.
                if (popup->HasOkButton()) {
                    popup->findChild<QPushButton*>("OK")->click();
                    return;
                }
                // A care event closes itself after 20 beats (about 1.7 s).
                ticks_to_close = 4;
                // The four beats given above already count, so 16 more bring the total to 20. The
                // limit of 1000 ends the loop if the pop-up never closes.
                while (popup->isVisible() && ticks_to_close < 1000) {
                    popup->Tick();
                    ++ticks_to_close;
                }
            }});
            const intptr_t answer = SendFromEngine(main, HOST_MSG_EVENT, code, "text");
            // Keeps Qt's loop running until the window is recorded, instead of relying on the
            // record being there when the answer arrives.
            QTRY_COMPARE(user.seen().size(), size_t{1});
            QCOMPARE(shown, first > 0);
            if (first > 0) {
                QCOMPARE(pictures, (std::vector<int>{first, first + 1, first + 2, first + 3, first}));
            }
            // Codes 2401 to 2404 close themselves and answer -1; the others, the unknown 2427
            // included, are closed with OK and answer 1.
            const bool care = code >= 2401 && code <= 2404;
            QCOMPARE(ticks_to_close, care ? 20 : 0);
            QCOMPARE(answer, intptr_t{care ? -1 : 1});
            // With the item ticked, code 2401 expects exactly one "Sound 16016"; unticked, or with
            // sound 0, the list must be empty.
            const std::vector<std::string> played =
                ticked && sound != 0 ? std::vector<std::string>{"Sound " + std::to_string(sound)}
                                     : std::vector<std::string>{};
            std::vector<std::string> sounds;
            for (const std::string& c : fake_engine::Commands()) {
                // Tests for a prefix, so that other commands sent during the event do not disturb
                // the comparison.
                if (c.rfind("Sound", 0) == 0) sounds.push_back(c);
            }
            QCOMPARE(sounds, played);
        }
        // The main window holds a plain pointer, so it lets go of it while the session is still
        // alive.
        main.set_session(nullptr);
    }

    // The set-up progress form says what it waits for, follows the steps from 2300 and closes
    // itself after 2311.
    void setup_progress() {
        ui::EngineWindowHost host;
        ui::frmMain main(host);
        // The answer comes back while the form stays up, so unlike the alerts this form does not
        // hold up the engine until it is closed.
        QCOMPARE(SendFromEngine(main, HOST_MSG_PROGRESS, 2300, QString()), intptr_t{1});
        auto* setup = main.findChild<ui::frmSetupTank*>("frmSetupTank");
        QVERIFY(setup != nullptr && setup->isVisible());
        // It says what is happening.
        QStringList said;
        for (const QLabel* label : setup->findChildren<QLabel*>()) said << label->text();
        for (const char* text :
             {"ただいま水槽を準備しています。", "少々お待ちください。", "読み込み中："})
            QVERIFY2(said.contains(QString::fromUtf8(text)), text);
        QCOMPARE(SendFromEngine(main, HOST_MSG_PROGRESS, 2301, QString()), intptr_t{1});
        QCOMPARE(setup->findChild<QLabel*>("lblLoading")->text(),
                 QString::fromUtf8("アクセサリー"));
        // Step 2300 opened the form, and 2301 moves it on to picture 2.
        QCOMPARE(setup->StepPicture(), 2);
        // A code beyond the known steps is still answered with 1 because the form is up, but it
        // must not move the picture.
        QCOMPARE(SendFromEngine(main, HOST_MSG_PROGRESS, 2399, QString()), intptr_t{1});
        QCOMPARE(setup->StepPicture(), 2);
        QCOMPARE(SendFromEngine(main, HOST_MSG_PROGRESS, 2311, QString()), intptr_t{1});
        // The form goes away only as the loop runs on, hence the polling. The pointer setup must
        // not be used from here on.
        QTRY_VERIFY(main.findChild<ui::frmSetupTank*>("frmSetupTank") == nullptr);
        // Gone: a later step alone shows nothing.
        QCOMPARE(SendFromEngine(main, HOST_MSG_PROGRESS, 2305, QString()), intptr_t{0});
    }

    // The ledger-file dialogs fill the engine's 256-byte buffer: 1 chosen, 2 cancelled or a
    // path that does not fit (never cut).
    void ledger_file_dialogs() {
        ui::EngineWindowHost host;
        ui::frmMain main(host);
        QString answer = "/tanks/fish.ljn";
        std::vector<bool> asked;
        // Takes the place of the file dialog. It captures answer by reference, so changing that
        // string between sends changes what the next dialog "chooses"; save tells the two messages
        // apart.
        main.ask_ledger_file = [&](QWidget*, bool save) {
            asked.push_back(save);
            return answer;
        };
        char buffer[256];
        // Filled with non-zero bytes, so that reading the path back as a string proves that the
        // window wrote the terminator itself.
        std::memset(buffer, 'x', sizeof buffer);
        const auto lp = reinterpret_cast<intptr_t>(buffer);
        QCOMPARE(SendRaw(main, HOST_MSG_OPEN_JOURNAL, 0, lp), intptr_t{1});
        QCOMPARE(QString(buffer), answer);
        QCOMPARE(SendRaw(main, HOST_MSG_SAVE_JOURNAL, 0, lp), intptr_t{1});
        // An empty path stands for a cancelled dialog. The buffer still holds the path from
        // before, so the zero first byte shows that it was emptied.
        answer.clear();
        QCOMPARE(SendRaw(main, HOST_MSG_SAVE_JOURNAL, 0, lp), intptr_t{2});
        QCOMPARE(buffer[0], '\0');
        // The slash and 255 letters make 256 characters; with the terminator that is 257 bytes,
        // one more than the buffer holds.
        answer = "/" + QString(255, 'a');
        // The path that does not fit brings up a message box, which would hold the send until
        // somebody presses OK.
        ModalUser user({StepFor(Act::Ok)});
        QCOMPARE(SendRaw(main, HOST_MSG_OPEN_JOURNAL, 0, lp), intptr_t{2});
        QCOMPARE(buffer[0], '\0');
        QCOMPARE(user.seen().at(0).form, QString("QMessageBox"));
        // One entry for each send, in order: open, save, save, open. The cancelled and the refused
        // request asked as well.
        QCOMPARE(asked, (std::vector<bool>{false, true, true, false}));
    }

    // Change notices are dropped while the set-up progress form is up.
    void notices_dropped_during_setup() {
        ui::EngineWindowHost host;
        ui::frmMain main(host);
        // Ticked before the tool bar is built, so that its button starts out pressed.
        main.MenuItem("mnuDisplayFullscreen")->setChecked(true);
        ui::frmToolBar bar(&main);
        QVERIFY(bar.Button("ccFullScreenOnOff")->isChecked());
        // Unticking the menu item does not reach the button by itself; only a change notice does.
        // The button thus shows whether a notice was served.
        main.MenuItem("mnuDisplayFullscreen")->setChecked(false);
        QCOMPARE(SendFromEngine(main, HOST_MSG_PROGRESS, 2300, QString()), intptr_t{1});
        const plat::Window picture = main.picAquarium()->window();
        // Posted, not sent: nobody waits for an answer, so the queue must be delivered before the
        // button can be checked.
        QVERIFY(plat::post(picture, HOST_MSG_REFRESH, 2712, 0));
        DeliverQueuedEvents();
        QVERIFY(bar.Button("ccFullScreenOnOff")->isChecked());
        QCOMPARE(SendFromEngine(main, HOST_MSG_PROGRESS, 2311, QString()), intptr_t{1});
        // The second notice must wait until the form has really gone, or it would be dropped like
        // the first.
        QTRY_VERIFY(!ui::IsFormLoaded("frmSetupTank"));
        QVERIFY(plat::post(picture, HOST_MSG_REFRESH, 2712, 0));
        // The same notice now takes effect, so the unchanged button above was due to the set-up
        // form and not to the notice itself.
        QTRY_VERIFY(!bar.Button("ccFullScreenOnOff")->isChecked());
    }

    // The engine's close request closes the aquarium: caption and menus follow.
    void close_request() {
        // Declared before the main window and so destroyed after it, which keeps the plain pointer
        // valid throughout.
        const auto session = fake_engine::Session();
        ui::EngineWindowHost host;
        ui::frmMain main(host);
        main.set_session(session.get());
        QVERIFY(main.OpenAquarium("/tanks/tank.lmn"));
        // Shows that the menu was enabled while the aquarium was open, without which the check
        // after the close would prove nothing.
        QVERIFY(main.MenuItem("mnuLibrary")->isEnabled());
        QCOMPARE(SendFromEngine(main, HOST_MSG_CLOSE_AQUARIUM, 0, QString()), intptr_t{0});
        QCOMPARE(main.windowTitle(), QString("LUMARIND"));
        QVERIFY(!main.MenuItem("mnuLibrary")->isEnabled());
        // The window must also pass the close on to the engine, as its last call, and not merely
        // reset its own caption and menus.
        QCOMPARE(fake_engine::Calls().back(), std::string("Close"));
    }
};

LUMARIND_QTEST_MAIN(EngineMessagesTest)
#include "engine_messages_test.moc"
