// The main window's side of opening, creating and closing aquariums, full screen and the menu
// bar, the toolbar, and ending the program, against a fake engine.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <QMenu>
#include "platform/settings.h"
#include "tests/ui/fake_engine.h"
#include "tests/ui/modal_user.h"
#include "tests/ui/offscreen_main.h"
#include "tests/ui/queued_events.h"
#include "tests/ui/screenshot.h"
#include "tests/ui/temp_system_root.h"
#include "ui/core/item_forms.h"
#include "ui/core/list_access.h"
#include "ui/core/loaded_forms.h"
#include "ui/core/twips.h"
#include "ui/dialogs/frmExportFish.h"
#include "ui/dialogs/frmImportFilesDialog.h"
#include "ui/main/frmAbout.h"
#include "ui/main/frmMain.h"
#include "ui/main/frmMaxMain.h"
#include "ui/main/frmNewAquarium.h"
#include "ui/main/frmStartup.h"
#include "ui/main/frmToolBar.h"
#include "ui/main/program_settings.h"
#include "ui/widgets/balloon_tip.h"
#include "ui/widgets/engine_window_host.h"
#include "ui/widgets/engine_window_widget.h"
#include "ui/widgets/program_pictures.h"

namespace {

using fake_engine::Calls;
using fake_engine::Commands;
using fake_engine::Counts;
using fake_engine::Details;
using Strings = std::vector<std::string>;
using namespace lumarind_api;

// The last command of the fake engine's log that starts with `name`.
std::string LastCommand(const std::string& name) {
    for (auto it = Commands().rbegin(); it != Commands().rend(); ++it) {
        if (it->rfind(name, 0) == 0) return *it;
    }
    return {};
}

// A dialog that refuses to close, as one whose save failed does.
class StubbornForm : public QDialog, public ui::LoadedForm {
  public:
    StubbornForm() : LoadedForm(this) { setObjectName("frmStubborn"); }
    int refusals = 0;

  protected:
    void closeEvent(QCloseEvent* event) override {
        ++refusals;
        event->ignore();
    }
};

// A stand-in for the fish information window: a fixed size, its Tag the fish's ID.
class FishWindow : public QDialog, public ui::LoadedForm {
  public:
    FishWindow(QWidget* owner, QSize size) : QDialog(owner), LoadedForm(this) {
        setObjectName("frmFishPersonalInfo");
        setAttribute(Qt::WA_DeleteOnClose);
        setFixedSize(size);
    }
};

std::vector<ui::LoadedForm*> FishWindows() {
    std::vector<ui::LoadedForm*> found;
    for (ui::LoadedForm* form : ui::LoadedForms()) {
        if (form->name() == "frmFishPersonalInfo") found.push_back(form);
    }
    return found;
}

// `count` fish named "Fish k" with the IDs "Fk".
void PutFish(int count) {
    Counts()[{0, kListFish}] = count;
    for (int k = 0; k < count; ++k) {
        Details()[{0, kListFish, k, kDetailName}] = "Fish " + std::to_string(k);
        Details()[{0, kListFish, k, kDetailId}] = "F" + std::to_string(k);
    }
}

// The button is drawn as the toolbar picture `face` (toolbar/<face>.png), pixel for pixel.
bool Shows(QPushButton* button, const char* face) {
    const QImage file(QString(LUMARIND_PICTURES_DIR) + "/toolbar/" + face + ".png");
    QImage expected(button->size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    QPainter(&expected).drawImage(expected.rect(), file);
    QImage shown(button->size(), QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::transparent);
    button->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
    return !file.isNull() && shown == expected;
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        QVERIFY(UseTempSystemRoot(root_));
        session_ = fake_engine::Session();
        host_ = std::make_unique<ui::EngineWindowHost>();
        main_ = std::make_unique<ui::frmMain>(*host_);
        main_->set_session(session_.get());
        ui::SetProgramPicturesFolder(LUMARIND_PICTURES_DIR);
    }
    void cleanup() {
        ui::UnregisterItemForm("frmFishPersonalInfo");
        main_.reset();
        host_.reset();
        session_.reset();
    }

    // The caption names the file in capitals; the menus follow; a failed open leaves none open.
    void open_sets_caption_and_menus() {
        ui::WriteProgramSetting("ToolBar", "no");
        fake_engine::OpenResult() = 0;
        QVERIFY(!main_->OpenAquarium("/tanks/reef.lmn"));
        QCOMPARE(main_->windowTitle(), QString("LUMARIND"));
        fake_engine::OpenResult() = 1;
        QVERIFY(main_->OpenAquarium("/tanks/reef.lmn"));
        QCOMPARE(main_->windowTitle(), QString("LUMARIND - REEF.LMN"));
        QVERIFY(main_->MenuItem("mnuOptions")->isEnabled());
        QVERIFY(main_->isVisible());
        QCOMPARE(Calls(), (Strings{"Open /tanks/reef.lmn", "Open /tanks/reef.lmn"}));
        QVERIFY(!main_->MenuItem("mnuToolBar")->isChecked());
        SaveScreenshot(main_.get(), "ui-main-window.png");
    }

    // The save dialogs (a new aquarium's file, an exported fish's file) start in the folder of
    // the aquarium opened last, with their proposed name.
    void save_dialogs_start_in_the_aquariums_folder() {
        ui::WriteProgramSetting("ToolBar", "no");
        const QString folder = root_->filePath("tanks");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(main_->OpenAquarium(folder + "/reef.lmn"));
        std::vector<QString> shown;
        const ModalUser::Step look = [&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog != nullptr);
            shown.push_back(dialog->directory().absolutePath() + "|" +
                            dialog->findChild<QLineEdit*>("fileNameEdit")->text());
            dialog->reject();
        };
        ModalUser user({look, look});
        ui::frmNewAquarium aquarium(main_.get());
        QCOMPARE(aquarium.ask_file_name(&aquarium), QString());
        ui::frmExportFish fish(main_.get(), "frmExportFish");
        QCOMPARE(fish.ask_file_name(&fish), QString());
        QCOMPARE(shown, (std::vector<QString>{folder + "|" + QString::fromUtf8("名称未設定.lmn"),
                                              folder + "|"}));
    }

    // "Current screen" is the largest tank that the main window shows whole: a new tank of that
    // size keeps the window inside the screen's available area and the tank picture whole, with
    // no scroll bars at once.
    void a_current_screen_tank_fits_the_screen() {
        ui::WriteProgramSetting("ToolBar", "no");
        main_->show();
        main_->SizeMainWindow();
        ui::frmNewAquarium form(main_.get());
        QCOMPARE(form.findChild<QComboBox*>("cmbAquariumSize")->currentIndex(), 0);
        const int width = form.findChild<QLineEdit*>("txtWidth")->text().toInt();
        const int height = form.findChild<QLineEdit*>("txtHeight")->text().toInt();
        Details()[{0, kListTank, 0, ui::kDetailTankWidthPixels}] = std::to_string(width);
        Details()[{0, kListTank, 0, ui::kDetailTankHeightPixels}] = std::to_string(height);
        QVERIFY(main_->OpenAquarium("/tanks/big.lmn"));
        QVERIFY(main_->screen()->availableGeometry().contains(main_->frameGeometry()));
        QCOMPARE(main_->findChild<QWidget*>("picAquarium")->size(), QSize(width + 2, height + 2));
    }

    // Opening another file closes the open one first; the toolbar comes back with the new one.
    void open_while_open_keeps_toolbar() {
        QVERIFY(main_->OpenAquarium("/tanks/a.lmn"));  // no "ToolBar" setting: shown
        QVERIFY(main_->MenuItem("mnuToolBar")->isChecked());
        QVERIFY(ui::IsFormLoaded("frmToolBar"));
        QVERIFY(main_->OpenAquarium("/tanks/b.lmn"));
        QTRY_COMPARE(
            static_cast<int>(std::count_if(ui::LoadedForms().begin(), ui::LoadedForms().end(),
                                           [](auto* f) { return f->name() == "frmToolBar"; })),
            1);
        QVERIFY(main_->MenuItem("mnuToolBar")->isChecked());
        QCOMPARE(Calls(), (Strings{"Open /tanks/a.lmn", "Close", "Open /tanks/b.lmn"}));
        QCOMPARE(main_->windowTitle(), QString("LUMARIND - B.LMN"));
    }

    // "file|width|height" reaches New; an empty name creates nothing. The new tank asks whether
    // to import items, gravel first (a plant is refused until gravel is in): only OK opens the
    // import dialog, on the gravel kind and the stock's gravel folder, whatever folder the
    // dialog showed last.
    void new_aquarium() {
        ui::WriteProgramSetting("ToolBar", "NO");
        main_->NewAquarium("|640|480");
        QVERIFY(Calls().empty());
        const QString items = root_->filePath("items");
        QVERIFY(QDir().mkpath(items + "/gravel"));
        QFile gravel(items + "/gravel/sand.grv");
        QVERIFY(gravel.open(QIODevice::WriteOnly));
        gravel.close();
        QVERIFY(QDir().mkpath(items + "/accessories"));
        ui::frmImportFilesDialog::KeptFolder() = items + "/accessories";
        const QString question = QString::fromUtf8(
            "魚、底砂、水草、アクセサリーなどのアイテムを取り込みますか？\n"
            "水草を植えるには、先に底砂を取り込んでください。");
        QString import_shown;
        const ModalUser::Step look_and_cancel = [&](QWidget* form) {
            const auto* kinds = form->findChild<QComboBox*>("ImportItemNameList");
            const auto* files = form->findChild<QListWidget*>("lstFiles");
            import_shown = kinds->currentText() + "|" +
                           static_cast<ui::frmImportFilesDialog*>(form)->Folder() + "|" +
                           (files->count() > 0 ? files->item(0)->text() : QString());
            form->findChild<QAbstractButton*>("cmdCancel")->click();
        };
        struct Case {
            ModalUser::Step answer;
            QStringList seen;
        };
        const Case cases[] = {{ModalUser::Click("Cancel"), {"frmError"}},
                              {ModalUser::CloseBox(), {"frmError"}},
                              {ModalUser::Click("OK"), {"frmError", "frmImportFilesDialog"}}};
        for (const Case& c : cases) {
            Calls().clear();
            import_shown.clear();
            ModalUser user({c.answer, look_and_cancel});
            main_->NewAquarium("/tanks/new.lmn|640|480");
            QCOMPARE(Calls(), (Strings{"New /tanks/new.lmn 640x480"}));
            QCOMPARE(main_->windowTitle(), QString("LUMARIND - NEW.LMN"));
            QVERIFY(!ui::IsFormLoaded("frmToolBar"));
            QStringList seen;
            for (const SeenWindow& window : user.seen()) seen << window.form;
            QCOMPARE(seen, c.seen);
            QCOMPARE(user.seen()[0].text, question);
            QCOMPARE(import_shown, c.seen.size() == 2
                                       ? QString::fromUtf8("底砂|") + QDir(items).canonicalPath() +
                                             "/gravel|sand.grv"
                                       : QString());
            main_->CloseAquariumSub();
        }
    }

    // A refused Close keeps the aquarium (and its caption); every dialog is closed either way,
    // also one that refuses to close.
    void close_aquarium() {
        ui::WriteProgramSetting("ToolBar", "no");
        QVERIFY(main_->OpenAquarium("/tanks/reef.lmn"));
        auto* stubborn = new StubbornForm;
        stubborn->show();
        fake_engine::CloseResult() = 0;
        main_->CloseAquariumSub();
        QVERIFY(!ui::IsFormLoaded("frmStubborn"));
        QCOMPARE(main_->windowTitle(), QString("LUMARIND - REEF.LMN"));
        fake_engine::CloseResult() = 1;
        main_->CloseAquariumSub();
        QCOMPARE(main_->windowTitle(), QString("LUMARIND"));
        QVERIFY(!main_->MenuItem("mnuOptions")->isEnabled());
        QCOMPARE(Calls(), (Strings{"Open /tanks/reef.lmn", "Close", "Close"}));
    }

    // Ending the program: "ToolBar" stored while an aquarium is open, then Close and UnRegister.
    void exit_closes_and_unregisters() {
        ui::WriteProgramSetting("ToolBar", "yes");
        QVERIFY(main_->OpenAquarium("/tanks/reef.lmn"));
        main_->mnuToolbar_Click();  // hide the toolbar
        QVERIFY(!main_->MenuItem("mnuToolBar")->isChecked());
        bool unloaded = false;
        main_->on_unload = [&] { unloaded = true; };
        main_->close();
        QVERIFY(unloaded);
        QCOMPARE(ui::ReadProgramSetting("ToolBar").value_or(""), std::string("no"));
        QCOMPARE(Calls(), (Strings{"Open /tanks/reef.lmn", "Close", "UnRegister 7"}));
        // Ending again (a signal after the close box) does nothing more.
        session_->end();
        QCOMPARE(Calls().size(), size_t{3});
    }

    // With no aquarium the setting is left alone and Close is not called.
    void exit_without_aquarium() {
        main_->close();
        QVERIFY(!ui::ReadProgramSetting("ToolBar"));
        QCOMPARE(Calls(), (Strings{"UnRegister 7"}));
    }

    // Full screen, then the menu bar off: the full-screen form takes over; any key there brings
    // the main window back; leaving full screen restores the menu bar.
    void full_screen_and_menu_bar() {
        ui::WriteProgramSetting("ToolBar", "no");
        QVERIFY(main_->OpenAquarium("/tanks/reef.lmn"));
        QVERIFY(!main_->MenuItem("mnuMenuBar")->isEnabled());
        main_->mnuDisplayFullscreen_Click();
        QVERIFY(main_->MenuItem("mnuDisplayFullscreen")->isChecked());
        QVERIFY(main_->MenuItem("mnuMenuBar")->isEnabled());
        main_->mnuMenuBar_Click();
        QVERIFY(!main_->isVisible());
        QVERIFY(main_->MaxMain()->isVisible());
        QVERIFY(!main_->MenuItem("mnuMenuBar")->isChecked());
        QVERIFY(!main_->MenuItem("mnuPopupMenuBar")->isChecked());
        QCOMPARE(main_->MaxMain()->windowTitle(), QString("LUMARIND - REEF.LMN"));
        const QSize tank = main_->TankSize() + QSize(2, 2);
        QTRY_COMPARE(main_->picFullScreen()->size(), tank.boundedTo(main_->MaxMain()->size()));
        QTest::keyClick(main_->MaxMain(), Qt::Key_A);
        QVERIFY(main_->isVisible());
        QVERIFY(!main_->MaxMain()->isVisible());
        QVERIFY(main_->MenuItem("mnuMenuBar")->isChecked());
        main_->mnuMenuBar_Click();
        main_->mnuDisplayFullscreen_Click();
        QVERIFY(!main_->MenuItem("mnuDisplayFullscreen")->isChecked());
        QVERIFY(main_->isVisible());
        QVERIFY(main_->MenuItem("mnuMenuBar")->isChecked());
        QVERIFY(!main_->MenuItem("mnuMenuBar")->isEnabled());
    }

    // The tank picture is centred in the client area, or fills it where the tank is larger.
    void tank_picture_layout() {
        main_->show();
        main_->SizeMainWindow();
        const QRect picture = main_->picAquarium()->geometry();
        const QSize client = main_->centralWidget()->size();
        const QSize tank = main_->TankSize() + QSize(2, 2);
        QCOMPARE(picture.size(), tank.boundedTo(client));
        if (tank.width() < client.width()) {
            QCOMPARE(picture.left(), (client.width() - tank.width()) / 2);
        }
        main_->resize(200, 200);
        QTRY_COMPARE(main_->picAquarium()->geometry(),
                     QRect(QPoint(0, 0), main_->centralWidget()->size()));
    }

    // The toolbar follows the menus, toggles full screen and keeps its place (in twips).
    void toolbar() {
        ui::WriteProgramSetting("ToolBar", "no");
        QVERIFY(main_->OpenAquarium("/tanks/reef.lmn"));
        const QSize screen = main_->screen()->size();
        ui::WriteProgramSetting("ToolBarXPos", std::to_string((screen.width() + 50) * 15));
        ui::WriteProgramSetting("ToolBarYPos", "-150");
        main_->mnuToolbar_Click();
        auto* bar = main_->findChild<ui::frmToolBar*>("frmToolBar");
        QVERIFY(bar != nullptr);
        QTRY_VERIFY(bar->isVisible());
        QCOMPARE(bar->frameGeometry().left(), screen.width() - bar->frameGeometry().width());
        QCOMPARE(bar->frameGeometry().top(), -10);
        QVERIFY(!bar->Button("ccMenuBarOnOff")->isEnabled());
        QVERIFY(!bar->Button("ccFullScreenOnOff")->isChecked());
        SaveScreenshot(bar, "ui-toolbar.png");
        QVERIFY(Shows(bar->Button("ccFullScreenOnOff"), "full-screen-up"));
        QVERIFY(Shows(bar->Button("ccMenuBarOnOff"), "menu-bar-disabled"));
        bar->Button("CCFeedFish")->setEnabled(true);
        bar->Button("CCFeedFish")->setDown(true);
        QVERIFY(Shows(bar->Button("CCFeedFish"), "feed-down"));
        bar->Button("CCFeedFish")->setDown(false);
        bar->Button("ccFullScreenOnOff")->click();
        QVERIFY(Shows(bar->Button("ccFullScreenOnOff"), "full-screen-down"));
        QVERIFY(main_->MenuItem("mnuDisplayFullscreen")->isChecked());
        QVERIFY(bar->Button("ccFullScreenOnOff")->isChecked());
        QVERIFY(bar->Button("ccMenuBarOnOff")->isEnabled());
        bar->move(30, 45);
        main_->mnuToolbar_Click();
        QTRY_VERIFY(!ui::IsFormLoaded("frmToolBar"));
        QVERIFY(!main_->MenuItem("mnuToolBar")->isChecked());
        QCOMPARE(ui::ReadProgramSetting("ToolBarXPos").value_or(""), std::string("450"));
        QCOMPARE(ui::ReadProgramSetting("ToolBarYPos").value_or(""), std::string("675"));
    }

    // Resting on a button shows its balloon after two seconds; leaving before shows nothing.
    void balloon_tips() {
        ui::WriteProgramSetting("ToolBar", "yes");
        QVERIFY(main_->OpenAquarium("/tanks/reef.lmn"));
        auto* bar = main_->findChild<ui::frmToolBar*>("frmToolBar");
        QVERIFY(bar != nullptr);
        auto* balloon = bar->findChild<ui::BalloonTip*>("picBalloon");
        QVERIFY(balloon != nullptr);
        QPushButton* full_screen = bar->Button("ccFullScreenOnOff");
        QEvent enter(QEvent::Enter);
        QEvent leave(QEvent::Leave);
        // Resting starts the delay; leaving before it ends stops it and shows nothing.
        QApplication::sendEvent(full_screen, &enter);
        QVERIFY(ui::BalloonTip::Pending(balloon));
        QVERIFY(!balloon->isVisible());
        QApplication::sendEvent(full_screen, &leave);
        QVERIFY(!ui::BalloonTip::Pending(balloon));
        QCoreApplication::processEvents();
        QVERIFY(!balloon->isVisible());
        // Resting again starts the delay afresh; the balloon comes when it ends, not before (a
        // coarse timer may end up to 5 % early; a slow machine only makes it later).
        QElapsedTimer rested;
        rested.start();
        QApplication::sendEvent(full_screen, &enter);
        QVERIFY(ui::BalloonTip::Pending(balloon));
        QVERIFY(!balloon->isVisible());
        QVERIFY2(QTest::qWaitFor([&] { return balloon->isVisible(); }, kEventLimitMs),
                 "the balloon never came");
        QVERIFY(rested.elapsed() >= ui::BalloonTip::kDelayMs * 95 / 100);
        QVERIFY(!ui::BalloonTip::Pending(balloon));
        QCOMPARE(balloon->text(), QString::fromUtf8("フルスクリーン"));
        // Above the button, right edges aligned.
        const QRect button(full_screen->mapToGlobal(QPoint(0, 0)), full_screen->size());
        QCOMPARE(balloon->geometry().right(), button.right());
        QCOMPARE(balloon->geometry().bottom(), button.top() - 1);
        SaveScreenshot(balloon, "ui-toolbar-balloon.png");
        QApplication::sendEvent(full_screen, &leave);
        QVERIFY(!balloon->isVisible());
        // A window that becomes active meanwhile (a pop-up of the engine) hides a balloon whose
        // control will not hear the mouse leave; so does the toolbar going away.
        QApplication::sendEvent(full_screen, &enter);
        QVERIFY2(QTest::qWaitFor([&] { return balloon->isVisible(); }, kEventLimitMs),
                 "the balloon never came");
        QWidget popup;
        popup.show();
        popup.activateWindow();
        QTRY_VERIFY(!balloon->isVisible());
        popup.hide();
        QApplication::sendEvent(full_screen, &enter);
        QVERIFY(ui::BalloonTip::Pending(balloon));
        bar->hide();
        QVERIFY(!ui::BalloonTip::Pending(balloon));
        // Had the delay gone on, it would have ended by now.
        QVERIFY(DeliverTimersDueWithin(ui::BalloonTip::kDelayMs * 11 / 10));
        QVERIFY(!balloon->isVisible());
    }

    // The welcome window: a cancelled choice keeps it; an opened file hands over to the main
    // window.
    void welcome_window() {
        ui::WriteProgramSetting("ToolBar", "no");
        bool quit = false;
        auto* welcome = new ui::frmStartup(main_.get(), [&] { quit = true; });
        welcome->show();
        QCOMPARE(welcome->windowTitle(), QString("Welcome to LUMARIND"));
        {
            ModalUser user({ModalUser::Key(Qt::Key_Escape)});
            welcome->findChild<QPushButton*>("ccNew")->click();
            QCOMPARE(user.seen().at(0).form, QString("frmNewAquarium"));
        }
        QVERIFY(welcome->isVisible());
        QString chosen;
        main_->ask_open_aquarium = [&](QWidget*) { return chosen; };
        welcome->findChild<QPushButton*>("ccOpen")->click();
        QVERIFY(welcome->isVisible());
        QVERIFY(Calls().empty());
        chosen = "/tanks/reef.lmn";
        QTest::keyClick(welcome, Qt::Key_Return);
        QTRY_VERIFY(!ui::IsFormLoaded("frmStartup"));
        QVERIFY(main_->isVisible());
        QCOMPARE(Calls(), (Strings{"Open /tanks/reef.lmn"}));
        QVERIFY(!quit);
        // Closed by the window manager: the program ends.
        auto* second = new ui::frmStartup(main_.get(), [&] { quit = true; });
        second->show();
        second->close();
        QVERIFY(quit);
    }

    // The About window: the credits, no timer; Escape closes it.
    void about_window() {
        main_->make_about = [](QWidget* owner) { return new ui::frmAbout(owner, false); };
        main_->show();
        ModalUser user({[](QWidget* about) {
            QVERIFY(static_cast<ui::frmAbout*>(about)->CreditsShown());
            SaveScreenshot(about, "ui-about.png");
            QTest::keyClick(about, Qt::Key_Escape);
        }});
        main_->MenuItem("mnuAboutLumarind")->trigger();
        QCOMPARE(user.seen().size(), size_t{1});
        QCOMPARE(user.seen()[0].form, QString("frmAbout"));
        QTRY_VERIFY(!ui::IsFormLoaded("frmAbout"));
    }

    // The About window plays 9001 and a new aquarium's set-up 8074, each only while the sound
    // item is checked; the set-up of an opened aquarium plays nothing.
    void about_and_new_aquarium_sounds() {
        main_->make_about = [](QWidget* owner) { return new ui::frmAbout(owner, false); };
        const plat::Window picture = main_->picAquarium()->window();
        const auto set_up = [&] {
            plat::send(picture, HOST_MSG_PROGRESS, 2300, 0);
            plat::send(picture, HOST_MSG_PROGRESS, 2311, 0);
            QTRY_VERIFY(!ui::IsFormLoaded("frmSetupTank"));
        };
        Details()[{0, kListTank, 0, ui::kDetailSound}] = "ON";
        for (const bool sound : {true, false}) {
            Commands().clear();
            main_->MenuItem("mnuSound")->setChecked(sound);
            ModalUser user({[](QWidget* about) { QTest::keyClick(about, Qt::Key_Escape); }});
            main_->MenuItem("mnuAboutLumarind")->trigger();
            QCOMPARE(LastCommand("Sound"), std::string(sound ? "Sound 9001" : ""));

            Commands().clear();
            {
                ModalUser no_import({ModalUser::Click("Cancel")});
                main_->NewAquarium("/tanks/new.lmn|640|480");
            }
            main_->MenuItem("mnuSound")->setChecked(sound);
            set_up();
            QCOMPARE(LastCommand("Sound"), std::string(sound ? "Sound 8074" : ""));

            Commands().clear();
            main_->ask_open_aquarium = [](QWidget*) { return QString("/tanks/reef.lmn"); };
            main_->MenuItem("mnuOpenAquarium")->trigger();
            set_up();
            QCOMPARE(LastCommand("Sound"), std::string());
            main_->CloseAquariumSub();
        }
    }

    // The splash and the welcome window paint their installed picture (its pixels away from the
    // texts and buttons); without the pictures they open with their own drawing.
    void program_pictures_as_backgrounds() {
        const auto pixel = [](QWidget* form, const char* picture) {
            const QImage shown = form->grab().toImage();
            const QImage file(QString(LUMARIND_PICTURES_DIR) + "/" + picture);
            const QPoint spot(24, 20);
            return std::pair{shown.pixelColor(spot).rgb(),
                             file.isNull() ? 0u : file.pixelColor(spot).rgb()};
        };
        for (const bool installed : {true, false}) {
            if (!installed) ui::SetProgramPicturesFolder(root_->filePath("none").toStdString());
            auto about = std::make_unique<ui::frmAbout>(nullptr, true);
            QCOMPARE(about->PictureShown(), installed);
            auto welcome = std::make_unique<ui::frmStartup>(main_.get(), [] {});
            QCOMPARE(welcome->PictureShown(), installed);
            if (!installed) continue;
            const auto [about_shown, splash] = pixel(about.get(), "splash.png");
            QCOMPARE(about_shown, splash);
            const auto [welcome_shown, welcome_file] = pixel(welcome.get(), "welcome.png");
            QCOMPARE(welcome_shown, welcome_file);
        }
    }

    // A child of another dialog sits 500 twips right of and below its corner, pushed back inside
    // the screen; a child of the main window is centred over it.
    void child_form_placement() {
        main_->show();
        main_->SizeMainWindow();
        QDialog owner;
        owner.resize(200, 100);
        owner.move(40, 50);
        owner.show();
        QDialog child(&owner);
        child.resize(120, 80);
        ui::ShowChildForm(&owner, &child, false);
        QCOMPARE(child.pos(), owner.frameGeometry().topLeft() + QPoint(33, 33));
        const QRect screen = main_->screen()->geometry();
        owner.move(screen.right() - 50, screen.bottom() - 50);
        ui::ShowChildForm(&owner, &child, false);
        QCOMPARE(child.frameGeometry().right(), screen.right());
        QCOMPARE(child.frameGeometry().bottom(), screen.bottom());
        QDialog centred;
        centred.resize(100, 60);
        ui::ShowChildForm(main_.get(), &centred, false);
        QVERIFY((centred.geometry().center() - main_->geometry().center()).manhattanLength() <= 2);
    }

    // A change notice of the toolbar's code refills it; others do not.
    void refresh_routes_to_forms() {
        ui::WriteProgramSetting("ToolBar", "yes");
        QVERIFY(main_->OpenAquarium("/tanks/reef.lmn"));
        auto* bar = main_->findChild<ui::frmToolBar*>("frmToolBar");
        QVERIFY(bar != nullptr);
        main_->MenuItem("mnuDisplayFullscreen")->setChecked(true);
        const plat::Window picture = main_->picAquarium()->window();
        main_->SubClassAquarium_WndMessage(HOST_MSG_REFRESH, 2711, 0);
        QVERIFY(!bar->Button("ccFullScreenOnOff")->isChecked());
        QVERIFY(plat::post(picture, HOST_MSG_REFRESH, 2712, 0));
        QTRY_VERIFY(bar->Button("ccFullScreenOnOff")->isChecked());
        main_->MenuItem("mnuDisplayFullscreen")->setChecked(false);
    }

    // The tank's own size lays the picture out; the engine hears the window state before it is
    // asked to show the tank in the picture, and the full-screen picture takes the tank while the
    // menu bar is off.
    void engine_follows_the_window() {
        ui::WriteProgramSetting("ToolBar", "no");
        Details()[{0, kListTank, 0, ui::kDetailTankWidthPixels}] = "500";
        Details()[{0, kListTank, 0, ui::kDetailTankHeightPixels}] = "300";
        QVERIFY(main_->OpenAquarium("/tanks/reef.lmn"));
        QCOMPARE(main_->TankSize(), QSize(500, 300));
        QCOMPARE(main_->picAquarium()->size(), QSize(502, 302));
        const auto full_screen = std::find(Commands().begin(), Commands().end(), "FullScreen 3001");
        const auto show = std::find(Commands().begin(), Commands().end(), "ShowNormalTank 1");
        QVERIFY(full_screen < show && show != Commands().end());
        main_->mnuDisplayFullscreen_Click();
        QCOMPARE(LastCommand("FullScreen"), std::string("FullScreen 3000"));
        main_->mnuMenuBar_Click();
        QCOMPARE(LastCommand("ShowNormalTank"), std::string("ShowNormalTank 0"));
        QTRY_COMPARE(main_->picFullScreen()->size(), QSize(502, 302));
        main_->mnuMenuBar_Click();
        QCOMPARE(LastCommand("ShowNormalTank"), std::string("ShowNormalTank 1"));
        main_->mnuDisplayFullscreen_Click();
        QCOMPARE(LastCommand("FullScreen"), std::string("FullScreen 3001"));
    }

    // Sound needs the engine's sound library; names need a fish or an egg. A command the engine
    // refuses leaves the check as it was.
    void sound_and_names() {
        ui::WriteProgramSetting("ToolBar", "no");
        QVERIFY(main_->OpenAquarium("/tanks/reef.lmn"));
        QAction* sound = main_->MenuItem("mnuSound");
        QAction* names = main_->MenuItem("mnuNames");
        QVERIFY(!sound->isEnabled() && !sound->isChecked());
        QVERIFY(!names->isEnabled());
        Details()[{0, kListTank, 0, ui::kDetailSound}] = "ON";
        Counts()[{0, kListEgg}] = 1;
        main_->SetMenuBar();
        QVERIFY(sound->isEnabled() && names->isEnabled());
        sound->trigger();
        QCOMPARE(LastCommand("Sound"), std::string("Sound 1"));
        QVERIFY(sound->isChecked());
        sound->trigger();
        QCOMPARE(LastCommand("Sound"), std::string("Sound 0"));
        QVERIFY(!sound->isChecked());
        names->trigger();
        QCOMPARE(LastCommand("ShowNames"), std::string("ShowNames 2500"));
        QVERIFY(names->isChecked());
        fake_engine::CommandResult() = 0;
        names->trigger();
        QCOMPARE(LastCommand("ShowNames"), std::string("ShowNames 2501"));
        QVERIFY(names->isChecked());
        sound->trigger();
        QVERIFY(!sound->isChecked());
    }

    // The toolbar's engine buttons: feeding needs an amount to add, the lamp button follows the
    // lamp and springs back when the engine refuses, sound and names follow the menu items.
    void toolbar_engine_buttons() {
        ui::WriteProgramSetting("ToolBar", "yes");
        Counts()[{0, kListFood}] = 2;
        Details()[{0, kListLight, 0, ui::kDetailLamp}] = "ON";
        QVERIFY(main_->OpenAquarium("/tanks/reef.lmn"));
        auto* bar = main_->findChild<ui::frmToolBar*>("frmToolBar");
        QVERIFY(bar != nullptr);
        const struct {
            const char* first;
            const char* second;
            bool feed;
        } amounts[] = {{nullptr, nullptr, false}, {"0", "0", false},  {"0", "2", true},
                       {"0.4", "0", false},       {"-1", "1", false}, {"0.6", "0", true}};
        for (const auto& a : amounts) {
            Details().erase({0, kListFood, 0, ui::kDetailAddAmount});
            Details().erase({0, kListFood, 1, ui::kDetailAddAmount});
            if (a.first) Details()[{0, kListFood, 0, ui::kDetailAddAmount}] = a.first;
            if (a.second) Details()[{0, kListFood, 1, ui::kDetailAddAmount}] = a.second;
            bar->PopulateForm();
            QCOMPARE(bar->Button("CCFeedFish")->isEnabled(), a.feed);
        }
        bar->Button("CCFeedFish")->click();
        QCOMPARE(Commands().back(), std::string("AddFood"));
        QPushButton* lamp = bar->Button("ccLightOnOff");
        QVERIFY(lamp->isChecked());
        lamp->click();
        QCOMPARE(Details()[(fake_engine::Address{0, kListLight, 0, ui::kDetailLamp})],
                 std::string("OFF"));
        QVERIFY(!lamp->isChecked());
        fake_engine::WritesTaken() = false;
        lamp->click();
        QVERIFY(!lamp->isChecked());
        QVERIFY(!bar->Button("ccSoundOnOff")->isEnabled());
        QVERIFY(!bar->Button("ccNameOnOff")->isEnabled());
        Details()[{0, kListTank, 0, ui::kDetailSound}] = "ON";
        Counts()[{0, kListFish}] = 2;
        main_->SetMenuBar();
        bar->PopulateForm();
        QVERIFY(bar->Button("ccSoundOnOff")->isEnabled());
        QVERIFY(!bar->Button("ccSoundOnOff")->isChecked());
        bar->Button("ccSoundOnOff")->click();
        QVERIFY(main_->MenuItem("mnuSound")->isChecked());
        QVERIFY(bar->Button("ccSoundOnOff")->isChecked());
        bar->Button("ccNameOnOff")->click();
        QCOMPARE(LastCommand("ShowNames"), std::string("ShowNames 2500"));
        QVERIFY(bar->Button("ccNameOnOff")->isChecked());
    }

    // The fish list: offered only with fish and a fish window to open; names, then "open all"
    // while a fish has no window and "close all" while one has; a fish's window opens once.
    void fish_popup() {
        ui::WriteProgramSetting("ToolBar", "yes");
        PutFish(3);
        QVERIFY(main_->OpenAquarium("/tanks/reef.lmn"));
        auto* bar = main_->findChild<ui::frmToolBar*>("frmToolBar");
        QVERIFY(bar != nullptr);
        ui::UnregisterItemForm("frmFishPersonalInfo");
        bar->PopulateForm();
        QVERIFY(!bar->Button("ccFishInfo")->isEnabled());
        ui::RegisterItemForm("frmFishPersonalInfo", [](QWidget* owner, const QString&) {
            return new FishWindow(owner, QSize(200, 100));
        });
        bar->PopulateForm();
        QVERIFY(bar->Button("ccFishInfo")->isEnabled());
        QVERIFY(bar->FillFishPopup());
        const auto items = [&] { return bar->FishPopup()->actions(); };
        QCOMPARE(items().size(), 6);
        QCOMPARE(items()[1]->text(), QString("Fish 1"));
        QVERIFY(items()[3]->isSeparator());
        QCOMPARE(items()[4]->text(), QString::fromUtf8("全て開く"));
        QVERIFY(items()[4]->isEnabled() && !items()[5]->isEnabled());
        items()[1]->trigger();
        items()[1]->trigger();
        QCOMPARE(FishWindows().size(), size_t{1});
        QCOMPARE(FishWindows()[0]->Tag(), QString("F1"));
        items()[2]->trigger();
        QCOMPARE(FishWindows().size(), size_t{2});
        bar->FillFishPopup();
        QVERIFY(items()[4]->isEnabled() && items()[5]->isEnabled());
        items()[4]->trigger();
        QCOMPARE(FishWindows().size(), size_t{3});
        bar->FillFishPopup();
        QVERIFY(!items()[4]->isEnabled() && items()[5]->isEnabled());
        items()[5]->trigger();
        QTRY_VERIFY(FishWindows().empty());
        Counts()[{0, kListFish}] = 0;
        QVERIFY(!bar->FillFishPopup());
    }

    // "Open all" with 10 fish where two columns and two rows fit: four slots at 65 % of the
    // window's width and 85 % of its height, then the same slots 200 twips further, three times.
    void open_all_fish_tiles() {
        ui::WriteProgramSetting("ToolBar", "yes");
        PutFish(10);
        QVERIFY(main_->OpenAquarium("/tanks/reef.lmn"));
        const QSize screen = main_->screen()->size();
        const QSize window(screen.width() / 1.9, screen.height() / 2.3);
        ui::RegisterItemForm("frmFishPersonalInfo", [window](QWidget* owner, const QString&) {
            return new FishWindow(owner, window);
        });
        auto* bar = main_->findChild<ui::frmToolBar*>("frmToolBar");
        bar->OpenAllFish();
        const auto windows = FishWindows();
        QCOMPARE(windows.size(), size_t{10});
        const QSize frame = windows[0]->widget()->frameGeometry().size();
        for (int k = 0; k < 10; ++k) {
            const int slot = k % 4;
            const int layer = ui::TwipsToPixels(200) * (k / 4);
            const QPoint expected(qRound(frame.width() * (slot % 2) * 0.65) + layer,
                                  qRound(frame.height() * (slot / 2) * 0.85) + layer);
            QCOMPARE(windows[k]->Tag(), QString("F%1").arg(k));
            QCOMPARE(windows[k]->widget()->frameGeometry().topLeft(), expected);
        }
    }

  private:
    std::unique_ptr<QTemporaryDir> root_;
    std::unique_ptr<ui::EngineSession> session_;
    std::unique_ptr<ui::EngineWindowHost> host_;
    std::unique_ptr<ui::frmMain> main_;
};

LUMARIND_QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
