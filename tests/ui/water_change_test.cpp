// The water-change dialog against the fake engine: the bounds of the two inputs, what is written
// and when, the three columns and the bars with their headings and names, change notices, and the
// engine's water change begun, committed and ended (a forced close never blocked by a refused end).
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <optional>

#include "tests/ui/fake_engine.h"
#include "tests/ui/list_fixture.h"
#include "tests/ui/modal_user.h"
#include "tests/ui/offscreen_main.h"
#include "tests/ui/queued_events.h"
#include "ui/core/list_access.h"
#include "ui/core/loaded_forms.h"
#include "ui/dialogs/frmChangeWater.h"

namespace {

using fake_engine::Commands;
using fake_engine::Details;

void SetWater(int32_t item, int32_t detail, const std::string& text) {
    Details()[{0, 15, item, detail}] = text;
}

// A tank of `volume` litres at 25 degrees, new water 2 l at 20 degrees, the result between.
void StockWater(double volume) {
    for (int32_t item = 0; item < 3; ++item) SetWater(item, 102, "1500000");
    SetWater(0, 600, std::to_string(volume));
    SetWater(0, 601, "25.0");
    SetWater(0, 602, "77.0");
    SetWater(1, 600, "2.0");
    SetWater(1, 601, "20.0");
    SetWater(2, 600, std::to_string(volume));
    SetWater(2, 601, "24.9");
    SetWater(2, 602, "76.8");
}

int CountOf(const std::string& command) {
    return static_cast<int>(std::count(Commands().begin(), Commands().end(), command));
}

QString Text(const QWidget& form, const char* name) {
    if (auto* box = form.findChild<QLineEdit*>(name)) return box->text();
    return form.findChild<QLabel*>(name)->text();
}

}  // namespace

class WaterChangeTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        session_.emplace();
        StockWater(200);
    }
    void cleanup() { session_.reset(); }

    // The new water's volume lies within 1 % (rounded up to a tenth) and 90 % (rounded down) of
    // the tank; its temperature within 16 and 36 degrees.
    void bounds() {
        struct Case {
            double tank;
            bool volume;
            double asked;
            const char* shown;
        };
        const Case cases[] = {
            {200, true, 1, "2.0"},       {200, true, 999, "180.0"},   {200, true, 2, "2.0"},
            {200, true, 55.55, "55.5"},  {123, true, 0, "1.3"},       {123, true, 1.3, "1.3"},
            {123, true, 500, "110.7"},   {123, true, 110.7, "110.7"}, {7, true, 0, "0.1"},
            {123.3, true, 500, "110.9"},  // 110.97: cut down to a tenth, not rounded to 111.0
            {200, false, 40, "36.0"},    {200, false, 9, "16.0"},     {200, false, 25, "25.0"},
            {200, false, 36, "36.0"},    {200, false, 16, "16.0"},
        };
        for (const Case& c : cases) {
            SetWater(0, 600, std::to_string(c.tank));
            ui::frmChangeWater form(nullptr);
            if (c.volume) {
                form.CheckAndUpdateVolume(c.asked);
            } else {
                form.CheckAndUpdateTemp(c.asked);
            }
            QCOMPARE(Text(form, c.volume ? "AddVolume" : "AddTemperature"), QString(c.shown));
        }
    }

    // The three columns, the new water held by the engine outside 1..90 % shown as the minimum,
    // and the bars' fractions (a value beyond full scale is an empty bar).
    void columns_and_bars() {
        SetWater(1, 600, "190");
        SetWater(0, 603, "7");
        SetWater(1, 610, "150");
        SetWater(2, 610, "301");
        ui::frmChangeWater form(nullptr);
        QCOMPARE(Text(form, "pnlCurrVolume"), QString("200.0"));
        QCOMPARE(Text(form, "AddVolume"), QString("2.0"));
        QCOMPARE(Text(form, "pnlResultVolume"), QString("200.0"));
        QCOMPARE(Text(form, "pnlCurrTemperature"), QString("25.0 / 77.0"));
        QCOMPARE(Text(form, "AddTemperature"), QString("20.0"));
        QCOMPARE(Text(form, "pnlResultTemperature"), QString("24.9 / 76.8"));
        QCOMPARE(form.Fraction(0, 0), 0.5f);
        QCOMPARE(form.Fraction(1, 7), 0.5f);
        QCOMPARE(form.Fraction(2, 7), 0.0f);
        QCOMPARE(form.Tag(), QString("1500000"));
        // Nothing is written while the dialog fills itself.
        QCOMPARE(QString::fromStdString(Details()[{0, 15, 1, 600}]), QString("190"));
    }

    // The columns' headings above them, and the thirteen bars in two columns, each with its name
    // to its left: the first seven in the left column, the rest in the right one.
    void headings_and_bar_names() {
        ui::frmChangeWater form(nullptr);
        // The widget at a cell of a grid, null for an empty cell.
        const auto widget_at = [](QGridLayout* grid, int row, int column) -> QWidget* {
            QLayoutItem* item = grid->itemAtPosition(row, column);
            return item != nullptr ? item->widget() : nullptr;
        };
        auto* grid = qobject_cast<QGridLayout*>(form.layout());
        const char* const headings[] = {"現在", "追加", "結果"};
        for (int column = 1; column <= 3; ++column) {
            auto* heading = qobject_cast<QPushButton*>(widget_at(grid, 0, column));
            QVERIFY2(heading != nullptr, headings[column - 1]);
            QCOMPARE(heading->text(), QString::fromUtf8(headings[column - 1]));
        }
        auto* bars = qobject_cast<QGridLayout*>(grid->itemAtPosition(3, 0)->layout());
        QVERIFY(bars != nullptr);
        const char* const names[] = {
            "pH",           "GH",         "酸素",       "二酸化炭素", "硝酸", "アンモニア", "塩素",
            "マグネシウム", "カルシウム", "タンパク質", "炭水化物",   "脂肪", "ビタミン"};
        for (int bar = 0; bar < ui::frmChangeWater::kBars; ++bar) {
            const int row = bar % 7;
            const int column = bar < 7 ? 0 : 2;
            auto* name = qobject_cast<QLabel*>(widget_at(bars, row, column));
            QVERIFY2(name != nullptr, names[bar]);
            QCOMPARE(name->text(), QString::fromUtf8(names[bar]));
            QWidget* graph = widget_at(bars, row, column + 1);
            QVERIFY(graph != nullptr);
            QCOMPARE(graph->objectName(), QString("ccBarGraph(%1)").arg(bar));
        }
    }

    // A bar: three stripes, each filled to its fraction with its row's colour, the rest grey;
    // the pop-up shows the three values while the mouse is held on the bar.
    void bar_picture_and_pop_up() {
        SetWater(0, 610, "150");
        SetWater(1, 610, "300");
        SetWater(2, 610, "75");
        ui::frmChangeWater form(nullptr);
        form.show();
        QWidget* bar = form.findChild<QWidget*>("ccBarGraph(7)");
        const QImage picture = bar->grab().toImage();
        const int w = picture.width();
        const int h = picture.height();
        const auto at = [&](double x, int row) {
            return picture.pixelColor(static_cast<int>(x * w), h * (2 * row + 1) / 6);
        };
        QCOMPARE(at(0.25, 0), QColor(102, 102, 204));
        QCOMPARE(at(0.75, 0), QColor(192, 192, 192));
        QCOMPARE(at(0.95, 1), QColor(255, 102, 153));
        QCOMPARE(at(0.2, 2), QColor(0, 204, 153));
        QCOMPARE(at(0.3, 2), QColor(192, 192, 192));

        QWidget* popup = form.findChild<QWidget*>("pnlPopUp");
        QTest::mousePress(bar, Qt::LeftButton);
        QVERIFY(popup->isVisible());
        QCOMPARE(Text(form, "pnlPopUpMsg(0)"), QString("150.000 "));
        QCOMPARE(Text(form, "pnlPopUpMsg(1)"), QString("300.000 "));
        QCOMPARE(Text(form, "pnlPopUpMsg(2)"), QString("75.000 mg/l"));
        QTest::mouseRelease(bar, Qt::LeftButton);
        QVERIFY(!popup->isVisible());
        // pH has no unit.
        QTest::mousePress(form.findChild<QWidget*>("ccBarGraph(0)"), Qt::LeftButton);
        QCOMPARE(Text(form, "pnlPopUpMsg(2)"), QString("0.000 "));
    }

    // A change notice names the rows to refill; only those follow the engine.
    void change_notice_refills_the_named_rows() {
        ui::frmChangeWater form(nullptr);
        SetWater(0, 600, "150");
        SetWater(0, 601, "30.0");
        SetWater(0, 607, "50");
        SetWater(0, 608, "5");
        ui::RefreshDetail(2708, "1500000|600|607|999");
        QCOMPARE(Text(form, "pnlCurrVolume"), QString("150.0"));
        QCOMPARE(Text(form, "pnlCurrTemperature"), QString("25.0 / 77.0"));
        QCOMPARE(form.Fraction(0, 4), 0.5f);
        QCOMPARE(form.Fraction(0, 5), 0.0f);
        // Another item's notice leaves the dialog alone; code 2708 without an ID refills all.
        SetWater(0, 600, "120");
        ui::RefreshDetail(2708, "1500001|600");
        QCOMPARE(Text(form, "pnlCurrVolume"), QString("150.0"));
        ui::RefreshForms(2708);
        QCOMPARE(Text(form, "pnlCurrVolume"), QString("120.0"));
        QCOMPARE(Text(form, "pnlCurrTemperature"), QString("30.0 / 77.0"));
        QCOMPARE(form.Fraction(0, 5), 0.5f);
    }

    // Leaving a box bounds its leading number and writes it; input outside the range (a text that
    // is no number reads as 0) is told to the user and only the nearest limit reaches the engine.
    void leaving_a_box_writes_it() {
        struct Case {
            const char* box;
            const char* typed;
            const char* written;
            bool told;
        };
        const Case cases[] = {
            {"AddVolume", "50", "50.0", false},     {"AddVolume", "1", "2.0", true},
            {"AddVolume", "999", "180.0", true},    {"AddVolume", "", "2.0", true},
            {"AddVolume", "1.2.3", "2.0", true},    {"AddVolume", "50.5.1", "50.5", false},
            {"AddVolume", "abc", "2.0", true},      {"AddTemperature", "25.5", "25.5", false},
            {"AddTemperature", "40", "36.0", true}, {"AddTemperature", ".", "16.0", true},
        };
        for (const Case& c : cases) {
            StockWater(200);
            ui::frmChangeWater form(nullptr);
            form.show();
            QVERIFY(QTest::qWaitForWindowActive(&form));
            auto* box = form.findChild<QLineEdit*>(c.box);
            box->setFocus();
            // The box the focus came from is written (and the form refilled) first.
            DeliverQueuedEvents();
            box->setText(c.typed);
            ModalUser user({ModalUser::Press(QMessageBox::Ok)});
            form.findChild<QPushButton*>("OK")->setFocus(Qt::TabFocusReason);
            const int32_t detail = QString(c.box) == "AddVolume" ? 600 : 601;
            QTRY_COMPARE(QString::fromStdString(Details()[{0, 15, 1, detail}]), QString(c.written));
            QTRY_COMPARE(user.seen().size(), size_t{c.told ? 1u : 0u});
            // The range told is the box's own: litres for the volume, degrees for the heat.
            if (c.told) {
                QVERIFY2(user.seen()[0].text.contains(detail == 600 ? "リットル" : "℃"),
                         qPrintable(user.seen()[0].text));
            }
            QCOMPARE(box->text(), QString(c.written));
            form.hide();
        }
    }

    // A spin button steps at once and repeats while held; the engine hears one write, on release.
    void spin_writes_once_on_release() {
        ui::frmChangeWater form(nullptr);
        form.show();
        auto* up = form.findChild<QPushButton*>("ccVolumeUp");
        QTest::mousePress(up, Qt::LeftButton);
        QCOMPARE(Text(form, "AddVolume"), QString("2.1"));
        // Two repeats at least (a loaded machine may run more than one between two looks).
        QVERIFY2(QTest::qWaitFor([&] { return Text(form, "AddVolume").toDouble() >= 2.3; },
                                 kEventLimitMs),
                 "the held button did not repeat");
        QCOMPARE(QString::fromStdString(Details()[{0, 15, 1, 600}]), QString("2.0"));
        QTest::mouseRelease(up, Qt::LeftButton);
        const QString held = Text(form, "AddVolume");
        QCOMPARE(QString::fromStdString(Details()[{0, 15, 1, 600}]), held);
        // Down below the minimum stays at it; the temperature spins the same way.
        auto* down = form.findChild<QPushButton*>("ccVolumeDown");
        SetWater(1, 600, "2.0");
        ui::RefreshForms(2708);
        QTest::mousePress(down, Qt::LeftButton);
        QTest::mouseRelease(down, Qt::LeftButton);
        QCOMPARE(Text(form, "AddVolume"), QString("2.0"));
        auto* hotter = form.findChild<QPushButton*>("ccTempUp");
        QTest::mousePress(hotter, Qt::LeftButton);
        QTest::mouseRelease(hotter, Qt::LeftButton);
        QCOMPARE(QString::fromStdString(Details()[{0, 15, 1, 601}]), QString("20.1"));
    }

    // Begin, commit and end: each answer of the engine and what the dialog does with it.
    void water_change_lifecycle() {
        struct Case {
            const char* action;  // "OK", "Cancel", "Escape", "Enter", "Close"
            int32_t commit;
            int32_t end;
            bool closes;
            int commits;
            int ends;
        };
        const Case cases[] = {
            {"OK", 1, 1, true, 1, 1},     {"OK", 0, 1, false, 1, 0},
            {"Enter", 1, 1, true, 1, 1},  {"Enter", 0, 1, false, 1, 0},
            {"Cancel", 1, 1, true, 0, 1}, {"Cancel", 1, 0, false, 0, 1},
            {"Escape", 1, 1, true, 0, 1}, {"Close", 1, 0, false, 0, 1},
            {"OK", 1, 0, false, 1, 1},
        };
        for (const Case& c : cases) {
            session_.emplace();
            StockWater(200);
            fake_engine::WaterChangeResults()[2101] = c.commit;
            fake_engine::WaterChangeResults()[2102] = c.end;
            const QPointer<ui::frmChangeWater> form = new ui::frmChangeWater(nullptr);
            QVERIFY(form->started());
            form->show();
            const QString action = c.action;
            if (action == "OK" || action == "Cancel") {
                form->findChild<QPushButton*>(c.action)->click();
            } else if (action == "Close") {
                form->close();
            } else {
                QTest::keyClick(form, action == "Enter" ? Qt::Key_Return : Qt::Key_Escape);
            }
            QVERIFY2(form->isVisible() != c.closes, c.action);
            QCOMPARE(CountOf("ChangeWater 2101"), c.commits);
            QCOMPARE(CountOf("ChangeWater 2102"), c.ends);
            delete form.data();
        }
    }

    // A refused begin: the dialog is never shown. A refused end does not hold up closing the
    // aquarium: the forced close tries again and closes, and the end is asked for until the
    // engine takes it; the next dialog begins a change of its own.
    void refused_begin_and_forced_close() {
        fake_engine::WaterChangeResults()[2100] = 0;
        {
            ModalUser user({});
            ui::frmChangeWater::Open(nullptr);
            QCOMPARE(user.seen().size(), size_t{0});
        }
        QCOMPARE(Commands(), std::vector<std::string>{"ChangeWater 2100"});
        QVERIFY(!ui::IsFormLoaded("frmChangeWater"));

        fake_engine::WaterChangeResults()[2100] = 1;
        fake_engine::WaterChangeResults()[2102] = 0;
        Commands().clear();
        ModalUser user({[](QWidget*) { ui::UnloadFormsExcept(nullptr, nullptr); }});
        ui::frmChangeWater::Open(nullptr);
        QCOMPARE(user.seen().size(), size_t{1});
        QCOMPARE(user.seen()[0].form, QString("frmChangeWater"));
        QVERIFY(!ui::IsFormLoaded("frmChangeWater"));
        // Asked at the close, again as the form goes, then again until taken.
        QCOMPARE(
            std::vector<std::string>(Commands().begin(), Commands().begin() + 3),
            (std::vector<std::string>{"ChangeWater 2100", "ChangeWater 2102", "ChangeWater 2102"}));
        fake_engine::WaterChangeResults()[2102] = 1;
        const int refused = CountOf("ChangeWater 2102");
        QTRY_COMPARE(CountOf("ChangeWater 2102"), refused + 1);
        // Taken: not asked again, though the next asking would have been due twice over.
        QVERIFY(DeliverTimersDueWithin(3 * ui::frmChangeWater::kEndRetryMs));
        QCOMPARE(CountOf("ChangeWater 2102"), refused + 1);

        Commands().clear();
        ModalUser next({ModalUser::Click("Cancel")});
        ui::frmChangeWater::Open(nullptr);
        QCOMPARE(next.seen().size(), size_t{1});
        QCOMPARE(Commands(), (std::vector<std::string>{"ChangeWater 2100", "ChangeWater 2102"}));
    }

    // Enter commits the new water as the engine last held it: a typed box is written only when
    // it loses the focus.
    void enter_commits_without_writing_the_typed_box() {
        ui::frmChangeWater form(nullptr);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* box = form.findChild<QLineEdit*>("AddVolume");
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "50");
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!form.isVisible());
        QCOMPARE(CountOf("ChangeWater 2101"), 1);
        DeliverQueuedEvents();
        QCOMPARE(QString::fromStdString(Details()[{0, 15, 1, 600}]), QString("2.0"));
    }

  private:
    std::optional<list_fixture::ListSession> session_;
};

LUMARIND_QTEST_MAIN(WaterChangeTest)
#include "water_change_test.moc"
