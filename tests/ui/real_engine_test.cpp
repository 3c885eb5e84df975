// The program with the real engine (Lumarind.so) on a tank larger than its picture, holding three
// fish and foods in stock: the engine's window fills the picture and scrolls through the picture's
// scroll bars, a right click in the tank brings the pop-up menu, the full-screen form takes the
// tank while the menu bar is off, the names are shown through the menu and the toolbar feeds, the
// event pop-up showing the food's picture and playing its sound.
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <array>

#include "platform/module.h"
#include "sound/sound_commands.h"
#include "tests/ui/installed_engine.h"
#include "tests/ui/modal_user.h"
#include "tests/ui/offscreen_main.h"
#include "tests/ui/screenshot.h"
#include "ui/core/engine_library.h"
#include "ui/main/frmEvent.h"
#include "ui/main/frmMain.h"
#include "ui/main/frmToolBar.h"
#include "ui/main/program.h"
#include "ui/main/program_settings.h"
#include "ui/widgets/engine_window_widget.h"

using sound::kSoundPlay;

namespace {

// The engine's window that is shown inside a picture.
plat::Window ShownWindow(const ui::EngineWindowWidget* picture) {
    for (const plat::Window child : plat::children_of(picture->window())) {
        if (plat::is_visible(child)) return child;
    }
    return plat::kNoWindow;
}

}  // namespace

class RealEngineTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { QVERIFY(UseTestSystemRoot(root_)); }

    void tank_in_the_program() {
        const auto engine = InstallEngine(root_->path().toStdString());
        QVERIFY(!engine.empty());
        // The engine's sound library records what it is asked to play.
        std::filesystem::copy_file(FAKE_SOUND_LIBRARY, engine / "LMDSOUND.so");
        recorder_ = plat::Module::open(engine / "LMDSOUND.so");
        QVERIFY2(recorder_.is_open(), recorder_.error().c_str());
        const QString tank = root_->filePath("big.lmn");
        QCOMPARE(NewTank(engine, tank, 1200, 900), 0);
        QCOMPARE(StockTank(tank), std::string());
        ui::WriteProgramSetting("ToolBar", "yes");

        ui::Program program;
        QStringList told;
        program.tell_user = [&](const QString& text) { told << text; };
        QVERIFY(!program.Start(tank).has_value());
        ui::frmMain* main = program.main_form();
        QCOMPARE(main->windowTitle(), QString("LUMARIND - BIG.LMN"));

        // The tank window fills the picture inside its frame; the tank is larger, so the picture
        // scrolls it.
        ui::EngineWindowWidget* picture = main->picAquarium();
        const plat::Window window = ShownWindow(picture);
        QVERIFY(window != plat::kNoWindow);
        QTRY_COMPARE(plat::bounds_of(window)->width, picture->width() - 2);
        // Over the tank the engine's own cursor picture is shown, the tank's and not a busy frame.
        QTRY_COMPARE(picture->cursor().shape(), Qt::BitmapCursor);
        QTRY_COMPARE(QString::fromStdString(plat::cursor_of(window).value_or("")),
                     QString("CRSR500"));
        QScrollBar* horizontal = nullptr;
        for (QScrollBar* bar : picture->findChildren<QScrollBar*>()) {
            if (bar->orientation() == Qt::Horizontal) horizontal = bar;
        }
        QVERIFY(horizontal != nullptr);
        QTRY_VERIFY(horizontal->isVisible());
        QTRY_COMPARE(horizontal->maximum(), 1200 - (picture->width() - 2) + 16);
        horizontal->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(plat::scroll_bar_of(window, plat::ScrollAxis::Horizontal)->pos, 50);
        QCOMPARE(horizontal->value(), 50);
        SaveScreenshot(picture, "ui-real-engine-tank.png");

        // A right click in the tank: the engine asks for the pop-up menu.
        QTest::mousePress(picture, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
        QTRY_VERIFY(main->PopupMenu()->isVisible());
        main->PopupMenu()->close();

        // Names: the tank holds fish, so the item is offered and the engine shows them.
        QAction* names = main->MenuItem("mnuNames");
        QVERIFY(names->isEnabled());
        names->trigger();
        QVERIFY(names->isChecked());
        names->trigger();
        QVERIFY(!names->isChecked());

        // Feeding: the engine drops the food and announces it; the pop-up shows the food's
        // picture and has the engine play its sound.
        auto* toolbar = main->findChild<ui::frmToolBar*>("frmToolBar");
        QVERIFY(toolbar != nullptr);
        QPushButton* feed = toolbar->Button("CCFeedFish");
        // The engine's food list enables the button once it answers; the click is tested here.
        feed->setEnabled(true);
        TakeSoundPlays();
        {
            int first_picture = -1;
            bool pictured = false;
            ModalUser user({[&](QWidget* modal) {
                if (auto* popup = qobject_cast<ui::frmEvent*>(modal)) {
                    first_picture = popup->FirstPicture();
                    pictured = !popup->findChild<QLabel*>("ccEvent")->pixmap().isNull();
                    SaveScreenshot(popup, "ui-real-engine-event.png");
                }
            }});
            feed->click();
            QTRY_COMPARE(user.seen().size(), size_t{1});
            QCOMPARE(user.seen()[0].form, QString("frmEvent"));
            QCOMPARE(first_picture, 1);
            QVERIFY(pictured);
        }
        // Gathered: the check runs once more after it first holds.
        QList<uint32_t> plays;
        QTRY_VERIFY((plays += TakeSoundPlays()).contains(16016));

        // Full screen, menu bar off: the engine's full-screen window shows the tank.
        main->mnuDisplayFullscreen_Click();
        main->mnuMenuBar_Click();
        QTRY_VERIFY(ShownWindow(main->picFullScreen()) != plat::kNoWindow);
        QVERIFY(!plat::is_visible(window));
        main->mnuMenuBar_Click();
        QTRY_VERIFY(plat::is_visible(window));
        QVERIFY(ShownWindow(main->picFullScreen()) == plat::kNoWindow);

        main->close();
        QCOMPARE(program.session()->aquarium(), 0);
        QVERIFY(told.isEmpty());
    }

  private:
    // The sounds the engine's sound library was told to play since the last call.
    QList<uint32_t> TakeSoundPlays() {
        auto* take = recorder_.function<size_t(uint32_t*, size_t)>("Fake_Sound_Take_Calls");
        if (take == nullptr) return {};
        std::array<uint32_t, 600> values{};
        const size_t count = std::min(take(values.data(), values.size()), values.size());
        QList<uint32_t> plays;
        for (size_t i = 0; i + 2 < count; i += 3) {
            if (values[i] == kSoundPlay) plays << values[i + 1];
        }
        return plays;
    }

    std::unique_ptr<QTemporaryDir> root_;
    plat::Module recorder_;
};

LUMARIND_QTEST_MAIN(RealEngineTest)
#include "real_engine_test.moc"
