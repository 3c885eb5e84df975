// The windows for testers against a fake engine: the development menu (shown by the per-user
// setting, each item reaching its engine command or sample window, registration by hand), the
// list debug and edit windows, and the credits slide show.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <functional>

#include "platform/settings.h"
#include "tests/ui/fake_engine.h"
#include "tests/ui/list_fixture.h"
#include "tests/ui/modal_user.h"
#include "tests/ui/offscreen_main.h"
#include "tests/ui/queued_events.h"
#include "tests/ui/screenshot.h"
#include "tests/ui/temp_system_root.h"
#include "ui/core/item_forms.h"
#include "ui/core/list_access.h"
#include "ui/main/frmEvent.h"
#include "ui/main/frmListDebug.h"
#include "ui/main/frmMain.h"
#include "ui/main/frmTessoCredits.h"
#include "ui/main/library_forms.h"
#include "ui/widgets/engine_window_host.h"
#include "ui/widgets/program_pictures.h"

using namespace lumarind_api;
using fake_engine::Calls;
using fake_engine::Commands;
using list_fixture::Put;
using list_fixture::PutItems;

namespace {

void WriteTestMenuSetting(const char* value) {
    auto key =
        plat::SettingsKey::create(plat::SettingsHive::CurrentUser,
                                  "Software\\VB and VBA Program Settings\\Lumarind\\Test Menu");
    QVERIFY(key.has_value());
    QVERIFY(key->write_text("Test Menu Enabled", value));
}

// The captions of the visible entries of `menu`, separators as "-".
QStringList VisibleEntries(const QMenu* menu) {
    QStringList entries;
    for (const QAction* action : menu->actions()) {
        if (action->isVisible()) entries << (action->isSeparator() ? "-" : action->text());
    }
    return entries;
}

std::vector<std::string> TestCommands() {
    std::vector<std::string> found;
    for (const std::string& command : Commands()) {
        if (command.rfind("TestMenu ", 0) == 0) found.push_back(command);
    }
    return found;
}

QStringList Lines(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
}

void Choose(QComboBox* box, const QString& entry) {
    const int index = box->findText(entry);
    QVERIFY2(index >= 0, qPrintable(entry));
    box->setCurrentIndex(index);
}

// Notes each text looked up through it as "CONTEXT|TEXT" and translates none.
class LookUpLog : public QTranslator {
  public:
    QString translate(const char* context, const char* text, const char*, int) const override {
        asked << QString::fromUtf8(context) + "|" + QString::fromUtf8(text);
        return {};
    }
    bool isEmpty() const override { return false; }
    mutable QStringList asked;
};

}  // namespace

class DebugWindowsTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        QVERIFY(UseTempSystemRoot(root_));
        session_ = fake_engine::Session();
        ui::SetListSession(session_.get());
        pictures_before_ = ui::ProgramPicturesFolder();
    }
    void cleanup() {
        ui::SetProgramPicturesFolder(pictures_before_);
        main_.reset();
        host_.reset();
        ui::SetListSession(nullptr);
        session_.reset();
    }

    // The setting, in any case, decides once how much of the menu the main window shows.
    void menu_shown_by_the_setting_data() {
        QTest::addColumn<QString>("setting");  // "<none>": no setting at all
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("first");
        QTest::newRow("missing") << "<none>" << false << "";
        QTest::newRow("other") << "yes" << false << "";
        QTest::newRow("xev") << "xev" << true << "Register";
        QTest::newRow("XEV") << "XEV" << true << "Register";
        QTest::newRow("qiz") << "qiz" << true << "Fish Naming";
        QTest::newRow("QiZ") << "QiZ" << true << "Fish Naming";
    }
    void menu_shown_by_the_setting() {
        QFETCH(QString, setting);
        QFETCH(bool, shown);
        QFETCH(QString, first);
        if (setting != "<none>") WriteTestMenuSetting(setting.toUtf8().constData());
        MakeMain();
        QAction* test = main_->MenuItem("mnuTest");
        QVERIFY(test != nullptr);
        QCOMPARE(test->text(), QString("&Demonstrate"));
        QCOMPARE(test->isVisible(), shown);
        QVERIFY(main_->menuBar()->actions().contains(test));
        // Between the options and the help menu.
        const QList<QAction*> bar = main_->menuBar()->actions();
        QCOMPARE(bar.indexOf(test), bar.indexOf(main_->MenuItem("mnuOptions")) + 1);
        if (!shown) return;
        const QStringList entries = VisibleEntries(test->menu());
        QCOMPARE(entries.first(), first);
        QCOMPARE(entries.last(), QString("EggChange"));
        QVERIFY(test->isEnabled());
        QVERIFY(main_->MenuItem("mnuTestKillFish")->isEnabled());
    }

    // Each command item sends its code, with the aquarium handle, and only that.
    void items_send_their_test_commands_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("code");
        const std::pair<const char*, int> items[] = {{"mnuTestKillFish", 2400},
                                                     {"mnuTestStartCoupling", 2401},
                                                     {"mnuTestStartPregnant", 2402},
                                                     {"mnuTestStartEggOut", 2403},
                                                     {"mnuTestStartLayEgg", 2404},
                                                     {"mnuTestGiveBirth", 2405},
                                                     {"mnuTestGiveBirthPregnant", 2406},
                                                     {"mnuTestMakeFishSick", 2407},
                                                     {"mnuTestEggDead", 2408},
                                                     {"mnuTestFishMiscarriage", 2409},
                                                     {"mnuTestCureSick", 2410},
                                                     {"mnuThrowUpObject", 2411},
                                                     {"mnuEggChange", 2412},
                                                     {"mnuTestEventThrowUpObject", 2411},
                                                     {"mnuTestEventEggChange", 2412},
                                                     {"mnuP767_CHANGE_MITEM1", 2414},
                                                     {"mnuP767_CHANGE_MITEM6", 2419}};
        for (const auto& [item, code] : items) QTest::newRow(item) << item << code;
    }
    void items_send_their_test_commands() {
        QFETCH(QString, item);
        QFETCH(int, code);
        WriteTestMenuSetting("xev");
        MakeMain();
        QAction* action = main_->MenuItem(item);
        QVERIFY(action != nullptr);
        Commands().clear();
        action->trigger();
        QCOMPARE(TestCommands(), std::vector<std::string>{"TestMenu " + std::to_string(code)});
    }

    // The change items are "Change1" to "Change6" in order.
    void change_items_in_order() {
        WriteTestMenuSetting("xev");
        MakeMain();
        QCOMPARE(VisibleEntries(main_->MenuItem("mnuTestP767Changes")->menu()),
                 QStringList({"Change1", "Change2", "Change3", "Change4", "Change5", "Change6"}));
    }

    // Event items show the event window with the code's picture and the sample text.
    void event_items_show_the_event_window_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("picture");  // the first picture of the event code's animation
        QTest::addColumn<QString>("text");
        QTest::newRow("2401 food")
            << "mnuTestEventAddFood" << QString::fromUtf8("餌の投入") << 1 << "Adding food.";
        QTest::newRow("2403 water")
            << "mnuTestEventChangeWater" << QString::fromUtf8("水交換") << 9 << "Changing water.";
        QTest::newRow("2410 couple") << "mneTestEventCouple"
                                     << "Couple" << 37 << "Coupling.";
        QTest::newRow("2414 recover") << "mnuTestEventFishRecover"
                                      << "Fish Recover" << 49 << "Fish Recovering.";
        QTest::newRow("2415 mail 1") << "mnuTestEventSpecMail(1)"
                                     << "Spec Mail 1" << 53 << "Spec Mail 1.";
        QTest::newRow("2424 mail 10") << "mnuTestEventSpecMail(10)"
                                      << "Spec Mail 10" << 53 << "Spec Mail 10.";
    }
    void event_items_show_the_event_window() {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QFETCH(int, picture);
        QFETCH(QString, text);
        // Event pictures 1-60, each of a grey of its own, so that the one shown tells its index.
        QVERIFY(QDir(root_->path()).mkpath("pictures/events"));
        for (int i = 1; i <= 60; ++i) {
            QPixmap face(8, 8);
            face.fill(QColor(i * 4, i * 4, i * 4));
            QVERIFY(face.save(root_->path() +
                              QString("/pictures/events/event-%1.png").arg(i, 2, 10, QChar('0'))));
        }
        ui::SetProgramPicturesFolder(root_->filePath("pictures").toStdString());
        WriteTestMenuSetting("qiz");
        MakeMain();
        QAction* action = main_->MenuItem(item);
        QVERIFY(action != nullptr);
        QCOMPARE(action->text(), caption);
        int first_picture = -1;
        QColor shown;
        ModalUser user({[&](QWidget* modal) {
            if (auto* event = qobject_cast<ui::frmEvent*>(modal)) {
                first_picture = event->FirstPicture();
                if (auto* label = event->findChild<QLabel*>("ccEvent"))
                    shown = label->pixmap().toImage().pixelColor(4, 4);
            }
            modal->close();
        }});
        action->trigger();
        QCOMPARE(user.seen().size(), size_t{1});
        QCOMPARE(user.seen()[0].form, QString("frmEvent"));
        QCOMPARE(user.seen()[0].text, text);
        QCOMPARE(first_picture, picture);
        QCOMPARE(shown, QColor(picture * 4, picture * 4, picture * 4));
        QVERIFY(TestCommands().empty());
    }

    // "Fish Naming" goes through the tank picture's message handler to the naming dialog.
    void fish_naming_opens_the_naming_dialog() {
        WriteTestMenuSetting("qiz");
        MakeMain();
        ModalUser user({ModalUser::CloseBox()});
        main_->MenuItem("mnuTestFishName")->trigger();
        QCOMPARE(user.seen().size(), size_t{1});
        QCOMPARE(user.seen()[0].form, QString("frmFishName"));
    }

    // Register only while unregistered, Unregister only while registered; in between the engine's
    // calls get no handle.
    void register_and_unregister_by_hand() {
        WriteTestMenuSetting("xev");
        MakeMain();
        Calls().clear();
        main_->MenuItem("mnuFileRegister")->trigger();
        QVERIFY(Calls().empty());
        main_->MenuItem("mnuFileUnregister")->trigger();
        main_->MenuItem("mnuFileUnregister")->trigger();
        QCOMPARE(Calls(), std::vector<std::string>{"UnRegister 7"});
        QCOMPARE(session_->aquarium(), 0);
        Commands().clear();
        main_->MenuItem("mnuTestKillFish")->trigger();
        QVERIFY(TestCommands().empty());
        main_->MenuItem("mnuFileRegister")->trigger();
        main_->MenuItem("mnuFileRegister")->trigger();
        QCOMPARE(Calls(), (std::vector<std::string>{"UnRegister 7", "Register"}));
        QCOMPARE(session_->aquarium(), 7);
        main_->MenuItem("mnuTestKillFish")->trigger();
        QCOMPARE(TestCommands(), std::vector<std::string>{"TestMenu 2400"});
        // The session ends the new registration once, as any other.
        session_->end();
        QCOMPARE(Calls().back(), std::string("UnRegister 7"));
    }

    // The list debug window lists one detail of every item of the chosen kind.
    void list_debug_shows_a_detail_of_every_item() {
        PutItems(kListFish, {{"Ann", "11"}, {"Bob", "12"}, {"Kai", "13"}});
        Put(kListFish, 1, kDetailHealth, "80");
        ui::frmListDebug form(nullptr);
        auto* kinds = form.findChild<QComboBox*>("AquariumSubListType");
        auto* details = form.findChild<QComboBox*>("AquariumDetailType");
        auto* list = form.findChild<QListWidget*>("DetailList");
        QCOMPARE(kinds->count(), 17);
        QCOMPARE(details->count(), 64);
        QCOMPARE(kinds->currentText(), QString("Tank"));
        QCOMPARE(details->currentText(), QString("Name"));
        QCOMPARE(details->itemData(27).toInt(), 302);
        QCOMPARE(details->itemData(63).toInt(), 1000);
        QVERIFY(Lines(list).isEmpty());  // the engine counts no tank items

        Choose(kinds, "Fish individuals");
        QCOMPARE(Lines(list), QStringList({"Ann", "Bob", "Kai"}));
        Choose(details, "Health");
        QCOMPARE(Lines(list), QStringList({"", "80", ""}));  // one line per item, answered or not
        Choose(kinds, QString::fromUtf8("底砂"));
        QVERIFY(Lines(list).isEmpty());
        fake_engine::Counts()[{0, kListGravel}] = -1;
        Choose(kinds, QString::fromUtf8("背景"));
        Choose(kinds, QString::fromUtf8("底砂"));
        QVERIFY(Lines(list).isEmpty());
    }

    // A line opens the edit window: OK stays open until the engine takes the value, and the list
    // is read again when it closes; Remove asks the engine and closes whatever it answered.
    void edit_window_writes_or_removes() {
        PutItems(kListFish, {{"Ann", "11"}, {"Bob", "12"}});
        ui::frmListDebug form(nullptr);
        auto* list = form.findChild<QListWidget*>("DetailList");
        Choose(form.findChild<QComboBox*>("AquariumSubListType"), "Fish individuals");

        bool refused_left_open = false;
        QString shown_detail;
        QString shown_value;
        fake_engine::WritesTaken() = false;
        ModalUser user({[&](QWidget* edit) {
                            shown_detail = edit->findChild<QLabel*>("DetailType")->text();
                            shown_value = edit->findChild<QLabel*>("OldValue")->text();
                            edit->findChild<QLineEdit*>("NewValue")->setText("Bea");
                            edit->findChild<QPushButton*>("Command1")->click();
                            refused_left_open = edit->isVisible();
                            fake_engine::WritesTaken() = true;
                            edit->findChild<QPushButton*>("Command1")->click();
                        },
                        [](QWidget* edit) { edit->findChild<QPushButton*>("Command3")->click(); }});
        form.EditLine(1);
        QCOMPARE(shown_detail, QString("Name"));
        QCOMPARE(shown_value, QString("Bob"));
        QVERIFY(refused_left_open);
        QCOMPARE(fake_engine::Writes().size(), size_t{2});
        QCOMPARE(fake_engine::Writes()[1].first,
                 (fake_engine::Address{0, kListFish, 1, kDetailName}));
        QCOMPARE(Lines(list), QStringList({"Ann", "Bea"}));

        form.EditLine(0);
        QCOMPARE(Commands().back(), std::string("RemoveItem 0 2 0"));
        QCOMPARE(Lines(list), QStringList({"Bea"}));
        fake_engine::RemoveResult() = 0;
        ModalUser second({ModalUser::Click("Command3")});
        form.EditLine(0);
        QCOMPARE(Commands().back(), std::string("RemoveItem 0 2 0"));
        QCOMPARE(Lines(list), QStringList({"Bea"}));
    }

    // "&List Debug" of the menu opens the list debug window over the main window.
    void list_debug_item_opens_the_window() {
        WriteTestMenuSetting("xev");
        MakeMain();
        ModalUser user({ModalUser::Click("cmdOK")});
        main_->MenuItem("mnuListDebug")->trigger();
        QCOMPARE(user.seen().size(), size_t{1});
        QCOMPARE(user.seen()[0].form, QString("frmListDebug"));
        QVERIFY(!ui::IsFormLoaded("frmListDebug"));
    }

    // The slides advance every tick; the window closes on the tick after the tenth slide.
    void credits_run_through_ten_slides() {
        ui::RegisterLibraryForms();
        QPointer<QWidget> credits = ui::MakeNamedForm("frmTessoCredits", nullptr, {})->widget();
        auto* form = qobject_cast<ui::frmTessoCredits*>(credits.data());
        QVERIFY(form != nullptr);
        form->show();
        QCOMPARE(form->Slide(), 1);
        QVERIFY(form->SlidesRunning());
        QCOMPARE(form->SlideInterval(), 4000);
        SaveScreenshot(form, "ui-credits.png");
        for (int slide = 2; slide <= 10; ++slide) {
            form->Timer_Timer();
            QCOMPARE(form->Slide(), slide);
            QVERIFY(form->isVisible());
        }
        form->Timer_Timer();
        QTRY_VERIFY(credits.isNull());
    }

    // Every slide shows a line under its heading, the first the program's version.
    void credits_every_slide_has_its_line() {
        ThroughTheCredits([](int slide, QWidget* slides) {
            const QImage picture = slides->grab().toImage();
            // The band of the line: from just below the middle down a fifth of the height.
            const int top = picture.height() / 2 + 8, bottom = top + picture.height() / 5;
            bool written = false;
            for (int y = top; y < bottom && !written; ++y) {
                for (int x = 0; x < picture.width() && !written; ++x)
                    written = qGray(picture.pixel(x, y)) < 128;
            }
            QVERIFY2(written, qPrintable(QString("slide %1").arg(slide)));
        });
    }

    // The slides' headings and lines are the edition's: each is looked up among the credits' texts.
    void credits_texts_are_translated() {
        LookUpLog log;
        QCoreApplication::installTranslator(&log);
        ThroughTheCredits([](int, QWidget* slides) { slides->grab(); });
        QCoreApplication::removeTranslator(&log);
        for (const char* text : {"企画", "プログラム", "グラフィック", "サウンド", "魚類データ",
                                 "テスト", "Special Thanks", "すべてのアクアリストへ"}) {
            QVERIFY2(log.asked.contains("ui::frmTessoCredits|" + QString::fromUtf8(text)), text);
        }
    }

    // A click, Enter or Escape closes the slide show; other keys leave it running.
    void credits_close_on_click_enter_or_escape_data() {
        QTest::addColumn<int>("key");  // 0: a click on the picture
        QTest::addColumn<bool>("closes");
        QTest::newRow("click") << 0 << true;
        QTest::newRow("enter") << int(Qt::Key_Return) << true;
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("escape") << int(Qt::Key_Escape) << true;
        QTest::newRow("space") << int(Qt::Key_Space) << false;
        QTest::newRow("letter") << int(Qt::Key_A) << false;
    }
    void credits_close_on_click_enter_or_escape() {
        QFETCH(int, key);
        QFETCH(bool, closes);
        QPointer<ui::frmTessoCredits> form = new ui::frmTessoCredits(nullptr, {});
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        if (key == 0) {
            QTest::mouseClick(form->findChild<QWidget*>("ccCredits"), Qt::LeftButton);
        } else {
            QTest::keyClick(form, static_cast<Qt::Key>(key));
        }
        if (closes) {
            QTRY_VERIFY(form.isNull());
        } else {
            DeliverQueuedEvents();
            QVERIFY(!form.isNull());
            QVERIFY(form->isVisible());
            QVERIFY(form->SlidesRunning());
            delete form.data();
        }
    }

  private:
    // The credits shown from their first slide to their last: `each` with the slide's number and
    // the widget that paints the slides, at each.
    static void ThroughTheCredits(const std::function<void(int, QWidget*)>& each) {
        ui::frmTessoCredits form(nullptr, {});
        form.show();
        auto* slides = form.findChild<QWidget*>("ccCredits");
        QVERIFY(slides != nullptr);
        for (int slide = 1; slide <= 10; ++slide) {
            if (slide > 1) form.Timer_Timer();
            QCOMPARE(form.Slide(), slide);
            each(slide, slides);
        }
    }

    void MakeMain() {
        host_ = std::make_unique<ui::EngineWindowHost>();
        main_ = std::make_unique<ui::frmMain>(*host_);
        main_->set_session(session_.get());
    }

    std::unique_ptr<QTemporaryDir> root_;
    std::filesystem::path pictures_before_;
    std::unique_ptr<ui::EngineSession> session_;
    std::unique_ptr<ui::EngineWindowHost> host_;
    std::unique_ptr<ui::frmMain> main_;
};

LUMARIND_QTEST_MAIN(DebugWindowsTest)
#include "debug_windows_test.moc"
