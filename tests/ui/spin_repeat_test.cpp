// The spin buttons' auto-repeat: a step at once, the next after 500 ms, then every 50 ms; one
// release action when the button is let go; other mouse buttons and disabled buttons do nothing.
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "tests/ui/offscreen_main.h"
#include "ui/widgets/spin_repeat.h"

class SpinRepeatTest : public QObject {
    Q_OBJECT
  private slots:
    void held_button_repeats_then_releases_once() {
        QWidget form;
        auto* up = new QPushButton("up", &form);
        auto* down = new QPushButton("down", &form);
        form.show();
        ui::SpinRepeat spin(&form);
        int up_steps = 0, down_steps = 0, up_released = 0;
        // When each step of the up button ran: the test reads the delays from these, measured from
        // a reading taken before the press, so that a slow or busy machine only makes them longer
        // (the press starts the timer before its step is recorded, and the process may be preempted
        // in between).
        QElapsedTimer clock;
        clock.start();
        std::vector<qint64> up_at;
        spin.attach(
            up,
            [&] {
                ++up_steps;
                up_at.push_back(clock.elapsed());
            },
            [&] { ++up_released; });
        spin.attach(
            down, [&] { ++down_steps; }, [] {});

        const qint64 pressed_at = clock.elapsed();
        QTest::mousePress(up, Qt::LeftButton);
        QCOMPARE(up_steps, 1);
        QCOMPARE(spin.held(), up);
        QVERIFY(up->isDown());
        QCOMPARE(spin.timer().interval(), ui::SpinRepeat::kFirstRepeatMs);
        QVERIFY(spin.timer().isActive());
        // Nothing but the timer steps again.
        QCoreApplication::processEvents();
        QCOMPARE(up_steps, 1);
        QTRY_VERIFY(up_steps >= 2);
        QCOMPARE(spin.timer().interval(), ui::SpinRepeat::kRepeatMs);
        QTRY_VERIFY(up_steps >= 4);
        // Qt's timers may fire up to 5 % early, and the clock counts whole milliseconds (one more
        // for each of the two readings); a loaded machine only makes the delays longer.
        constexpr qint64 kReadingSlackMs = 2;
        constexpr qint64 kFirstDelayMs = ui::SpinRepeat::kFirstRepeatMs * 95 / 100;
        QVERIFY2(up_at[1] - pressed_at >= kFirstDelayMs - kReadingSlackMs,
                 qPrintable(QString::number(up_at[1] - pressed_at)));
        // Each repeat restarts the timer before its step is recorded: the steps after the first
        // delay take at least a repeat each.
        const qint64 repeats = static_cast<qint64>(up_at.size()) - 2;
        QVERIFY2(up_at.back() - pressed_at >=
                     kFirstDelayMs + repeats * ui::SpinRepeat::kRepeatMs * 95 / 100 -
                         kReadingSlackMs,
                 qPrintable(QString::number(up_at.back() - pressed_at)));
        QCOMPARE(up_released, 0);

        QTest::mouseRelease(up, Qt::LeftButton);
        QCOMPARE(up_released, 1);
        QVERIFY(!spin.timer().isActive());
        QVERIFY(spin.held() == nullptr);
        QVERIFY(!up->isDown());
        const int steps = up_steps;
        QCoreApplication::processEvents();
        QCOMPARE(up_steps, steps);
        QCOMPARE(down_steps, 0);

        // A second press starts again with the long first delay.
        QTest::mousePress(down, Qt::LeftButton);
        QCOMPARE(down_steps, 1);
        QCOMPARE(spin.timer().interval(), ui::SpinRepeat::kFirstRepeatMs);
        QTest::mouseRelease(down, Qt::LeftButton);
        QCOMPARE(up_released, 1);
    }

    void other_buttons_and_disabled_buttons_do_nothing() {
        QWidget form;
        auto* up = new QPushButton("up", &form);
        form.show();
        ui::SpinRepeat spin(&form);
        int steps = 0, released = 0;
        spin.attach(
            up, [&] { ++steps; }, [&] { ++released; });
        QTest::mousePress(up, Qt::RightButton);
        QTest::mouseRelease(up, Qt::RightButton);
        up->setEnabled(false);
        QTest::mousePress(up, Qt::LeftButton);
        QTest::mouseRelease(up, Qt::LeftButton);
        QCOMPARE(steps, 0);
        QCOMPARE(released, 0);
        QVERIFY(!spin.timer().isActive());
    }
};

LUMARIND_QTEST_MAIN(SpinRepeatTest)
#include "spin_repeat_test.moc"
