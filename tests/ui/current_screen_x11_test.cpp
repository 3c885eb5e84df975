// "Current screen" on an X server without a window manager (run by xvfb-run alone): the main
// window shows but nothing frames it, as on a desktop before the manager has framed it. The tank
// then leaves room for the title bar and borders of the style's frame that a manager would add.
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include "tests/ui/offscreen_main.h"
#include "tests/ui/temp_system_root.h"
#include "ui/main/frmMain.h"
#include "ui/main/frmNewAquarium.h"
#include "ui/widgets/engine_window_host.h"

class CurrentScreenTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        QVERIFY(UseTempSystemRoot(root_));
    }

    void an_unframed_main_window_leaves_room_for_a_frame() {
        ui::EngineWindowHost host;
        ui::frmMain main(host);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        if (main.frameGeometry() != main.geometry())
            QSKIP("a window manager frames the windows here");
        ui::frmNewAquarium form(&main);
        QCOMPARE(form.findChild<QComboBox*>("cmbAquariumSize")->currentIndex(), 0);
        const int width = form.findChild<QLineEdit*>("txtWidth")->text().toInt();
        const int height = form.findChild<QLineEdit*>("txtHeight")->text().toInt();
        const QStyle* style = form.style();
        const int border = style->pixelMetric(QStyle::PM_DefaultFrameWidth);
        const int title = style->pixelMetric(QStyle::PM_TitleBarHeight);
        QVERIFY(border > 0 && title > 0);
        // The tank picture has a border of a pixel on each side, under the menu bar.
        const QRect area = main.screen()->availableGeometry();
        QVERIFY2(width + 2 + 2 * border <= area.width(), qPrintable(QString::number(width)));
        QVERIFY2(height + 2 + main.menuBar()->sizeHint().height() + title + 2 * border <=
                     area.height(),
                 qPrintable(QString::number(height)));
    }

  private:
    std::unique_ptr<QTemporaryDir> root_;
};

LUMARIND_QTEST_MAIN(CurrentScreenTest)
#include "current_screen_x11_test.moc"
