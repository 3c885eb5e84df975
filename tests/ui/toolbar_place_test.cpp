// The toolbar's place under a window manager (run by with_window_manager.sh on Xvfb): its first
// showing puts its frame 12 pixels inside the main window's client corner, below the menu bar,
// and the place saved when it closes brings it back to the same spot at every later showing.
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include "tests/ui/offscreen_main.h"
#include "tests/ui/temp_system_root.h"
#include "ui/main/frmMain.h"
#include "ui/main/frmToolBar.h"
#include "ui/main/program_settings.h"
#include "ui/widgets/engine_window_host.h"

namespace {

// Whether the window manager has framed the window (its frame is known to Qt).
bool Framed(const QWidget* window) {
    return window->frameGeometry().size() != window->geometry().size();
}

}  // namespace

class ToolBarPlaceTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        QVERIFY(UseTempSystemRoot(root_));
    }

    void place_kept_from_start_to_start() {
        ui::EngineWindowHost host;
        ui::frmMain main(host);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        if (!QTest::qWaitFor([&] { return Framed(&main); }, 5000))
            QSKIP("no window manager frames the windows here (install openbox)");
        const QPoint client = main.mapToGlobal(QPoint(0, 0));
        const int menu = main.menuBar()->height();
        std::vector<QPoint> places;
        for (int start = 0; start < 4; ++start) {
            main.mnuToolbar_Click();
            auto* bar = main.findChild<ui::frmToolBar*>("frmToolBar");
            QVERIFY(bar != nullptr);
            QVERIFY(QTest::qWaitForWindowExposed(bar));
            QTRY_VERIFY(Framed(bar));
            places.push_back(bar->frameGeometry().topLeft());
            main.mnuToolbar_Click();  // closes it, and its place is saved
            QTRY_VERIFY(main.findChild<ui::frmToolBar*>("frmToolBar") == nullptr);
        }
        // The first showing: no place saved yet.
        QCOMPARE(places[0], client + QPoint(12, menu + 12));
        for (size_t i = 1; i < places.size(); ++i) QCOMPARE(places[i], places[0]);
        QCOMPARE(ui::ReadProgramSetting("ToolBarYPos").value_or(""),
                 std::to_string(places[0].y() * 15));
    }

  private:
    std::unique_ptr<QTemporaryDir> root_;
};

LUMARIND_QTEST_MAIN(ToolBarPlaceTest)
#include "toolbar_place_test.moc"
