// The pathogen reference (its pages and their turning), the water window (values, bars, the
// exact-value panels, refills of the named values) and the tank window (its texts, the speed box
// and slider feeding each other, the clamp at 100 and the single write on OK).
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <optional>

#include "tests/ui/fake_engine.h"
#include "tests/ui/grid_captions.h"
#include "tests/ui/list_fixture.h"
#include "tests/ui/modal_user.h"
#include "tests/ui/offscreen_main.h"
#include "ui/core/list_access.h"
#include "ui/core/list_picture_view.h"
#include "ui/dialogs/frmTankInfo.h"
#include "ui/dialogs/frmVirusInfo.h"
#include "ui/dialogs/frmWaterInfo.h"
#include "ui/widgets/value_bar.h"

using namespace lumarind_api;
using list_fixture::Put;
using list_fixture::PutItems;
using list_fixture::Stored;

namespace {

// Stores the text in the list data the engine serves. A window reads it while it is being built,
// so a Put made later shows only after a refresh notice.
void PutWater(int32_t detail, const QString& text) {
    Put(kListWater, kWaterTank, detail, text);
}

// Writes to item 0 of the tank list, the same item that Stored(kListTank, 0, ...) reads back after
// OK.
void PutTank(int32_t detail, const QString& text) {
    Put(kListTank, 0, detail, text);
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. The tests share nothing but session_. Each fills the list data first,
// then builds the window, then works its widgets directly. A failed QCOMPARE or QVERIFY returns
// from the slot at once.
class WaterTankInfoTest : public QObject {
    Q_OBJECT
  private slots:
    // Runs before every test function and every data row, so details put by one test are not there
    // for the next. no_pathogen relies on this: it puts nothing and expects an empty list.
    void init() { session_.emplace(); }
    // Qt Test calls this after a failed test too, so the session ends before the next init().
    void cleanup() { session_.reset(); }

    void headings_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("headings");
        // Empty text still gives one heading, an empty one, not an empty list.
        QTest::newRow("no pages") << "" << QStringList{""};
        QTest::newRow("one page") << "Cause" << QStringList{"Cause"};
        QTest::newRow("two pages") << "Cause|Cure" << QStringList{"Cause", "Cure"};
        // A trailing bar counts as the start of another page, whose heading is empty.
        QTest::newRow("empty last") << "Cause|" << QStringList{"Cause", ""};
        // Twelve parts go in and ten come out: "10" and "11" are dropped, not joined to the last
        // heading.
        QTest::newRow("ten kept") << "0|1|2|3|4|5|6|7|8|9|10|11"
                                  << QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    }
    void headings() {
        QFETCH(QString, text);
        QFETCH(QStringList, headings);
        QCOMPARE(ui::SplitHeadings(text, ui::frmVirusInfo::kMaxPages), headings);
    }

    // The requested pathogen, or the first; pages wrap both ways; another pathogen starts at its
    // first page; one page stays put.
    void pathogen_pages() {
        // The order sets the item indexes used below: Ich is 0 and Fungus is 1.
        PutItems(kListPathogen, {{"Ich", "800001"}, {"Fungus", "800002"}});
        Put(kListPathogen, 0, kDetailDescriptionHeadings, "Only");
        Put(kListPathogen, 1, kDetailScientificName, "Saprolegnia");
        Put(kListPathogen, 1, kDetailDescriptionHeadings, "Cause|Cure");
        Put(kListPathogen, 1, kDetailFirstPage, "page one");
        // The text of page n is at kDetailFirstPage + n, with n counted from zero like
        // CurrentPage().
        Put(kListPathogen, 1, kDetailFirstPage + 1, "page two");
        // No item has this name, so the window falls back to index 0.
        ui::frmVirusInfo unknown(nullptr, "Nothing");
        QCOMPARE(unknown.windowTitle(), QString::fromUtf8("病原体の情報"));
        QCOMPARE(unknown.VirusType->currentIndex(), 0);
        unknown.cmdForward->click();
        // With a single page, the next page after 0 is 0 again, and the same holds going back.
        QCOMPARE(unknown.CurrentPage(), 0);
        unknown.cmdBack->click();
        QCOMPARE(unknown.lblHeading->text(), QString("Only"));

        ui::frmVirusInfo form(nullptr, "Fungus");
        QCOMPARE(grid_captions::OfRows(&form, 2),
                 (QStringList{QString::fromUtf8("病原体名："), QString::fromUtf8("学名：")}));
        QCOMPARE(form.VirusType->currentIndex(), 1);
        QCOMPARE(form.lblScientific->text(), QString("Saprolegnia"));
        QCOMPARE(form.lblHeading->text(), QString("Cause"));
        QCOMPARE(form.txtDescription->toPlainText(), QString("page one"));
        QVERIFY(list_fixture::ShowsPicture(form.ccPicture, kListPathogen, 1));
        form.cmdForward->click();
        QCOMPARE(form.lblHeading->text(), QString("Cure"));
        QCOMPARE(form.txtDescription->toPlainText(), QString("page two"));
        // From page 1 of two, forward wraps to 0; the step back after it wraps from 0 to 1.
        form.cmdForward->click();
        QCOMPARE(form.CurrentPage(), 0);
        form.cmdBack->click();
        QCOMPARE(form.CurrentPage(), 1);
        // Another pathogen and back: its first page again.
        form.VirusType->setCurrentIndex(0);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the test emits it itself.
        emit form.VirusType->activated(0);
        QCOMPARE(form.lblHeading->text(), QString("Only"));
        form.VirusType->setCurrentIndex(1);
        emit form.VirusType->activated(1);
        // The window stood on page 1 before the switch, so 0 here means the page was reset and not
        // remembered.
        QCOMPARE(form.CurrentPage(), 0);
        QCOMPARE(form.txtDescription->toPlainText(), QString("page one"));
    }

    // With no pathogen the list stays empty and nothing is shown.
    void no_pathogen() {
        ui::frmVirusInfo form(nullptr, QString());
        QCOMPARE(form.VirusType->count(), 0);
        // Turning a page with no item selected must be harmless; the heading keeps its fixed text.
        form.cmdForward->click();
        QCOMPARE(form.lblHeading->text(), QString::fromUtf8("概説"));
    }

    // Bar 0 takes detail 601, and every later bar in these rows takes its index plus 602, for
    // example 3 and 605. Detail 602 is skipped because it is the Fahrenheit line in the panel of
    // bar 0. The last column is the filled fraction of the bar.
    void water_values_data() {
        QTest::addColumn<int>("bar");
        QTest::addColumn<int>("detail");
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("value");
        // The scale ends at 50 degrees: 26 / 50 = 0.52.
        QTest::newRow("26 degrees") << 0 << 601 << "26.0"
                                    << "26.0 ﾟC" << 0.52;
        // A value beyond the scale empties the bar instead of filling it, while the text still
        // shows the real value.
        QTest::newRow("60 degrees: above full") << 0 << 601 << "60.0"
                                                << "60.0 ﾟC" << 0.0;
        // The space that separates value and unit stays even when the unit is empty, hence "7.2 "
        // with a trailing blank.
        QTest::newRow("pH no unit") << 1 << 603 << "7.2"
                                    << "7.2 " << 7.2 / 14;
        QTest::newRow("pH above 14") << 1 << 603 << "14.5"
                                     << "14.5 " << 0.0;
        // The scale ends at 20: 10 / 20 = 0.5.
        QTest::newRow("GH no unit") << 2 << 604 << "10"
                                    << "10 " << 0.5;
        QTest::newRow("oxygen") << 3 << 605 << "5.000"
                                << "5.000 mg/l" << 0.5;
        QTest::newRow("negative") << 4 << 606 << "-3"
                                  << "-3 mg/l" << 0.0;
        // The scale ends at 300 here, against 10 for oxygen and 100 for vitamins.
        QTest::newRow("magnesium") << 8 << 610 << "150"
                                   << "150 mg/l" << 0.5;
        QTest::newRow("vitamins") << 13 << 615 << "25"
                                  << "25 mg/l" << 0.25;
        // Empty text counts as zero for the bar, and the panel shows the unit alone after its
        // space.
        QTest::newRow("nothing from the engine") << 7 << 609 << ""
                                                 << " mg/l" << 0.0;
    }
    // Each value's panel text and bar, from the engine's text.
    void water_values() {
        QFETCH(int, bar);
        QFETCH(int, detail);
        QFETCH(QString, engine);
        QFETCH(QString, shown);
        QFETCH(double, value);
        // This has to come before the window is built, since no notice is sent here to make it
        // read again.
        PutWater(detail, engine);
        ui::frmWaterInfo form(nullptr);
        // The panel of bar 0 holds two lines, Celsius in pnlPopUpMsg[1] and Fahrenheit in
        // pnlPopUpMsg[2], so its label is named outright. For the other bars the label found in
        // the panel is enough.
        const QLabel* text =
            bar == 0 ? form.pnlPopUpMsg[1] : form.pnlPopUp[bar]->findChild<QLabel*>();
        QCOMPARE(text->text(), shown);
        // QCOMPARE needs the same type on both sides, and the cast also gives 7.2 / 14 the same
        // float rounding as the bar.
        QCOMPARE(form.ccGraph[bar]->value(), static_cast<float>(value));
    }

    void water_window() {
        PutWater(kDetailId, "1500001");
        // The volume is rounded to one decimal, so 123.456 shows as 123.5.
        PutWater(600, "123.456");
        PutWater(602, "78.8");
        ui::frmWaterInfo form(nullptr);
        QCOMPARE(form.windowTitle(), QString::fromUtf8("水質情報"));
        QCOMPARE(form.Tag(), QString("1500001"));
        QCOMPARE(form.lblWaterVolume->text(), QString("123.5  litres"));
        QCOMPARE(form.pnlPopUpMsg[2]->text(), QString::fromUtf8("78.8 ﾟF"));
        QCOMPARE(form.ccGraph[5]->fillColour(), QColor(102, 102, 204));
        // Each bar has its caption above it.
        const QStringList captions{QString::fromUtf8("Temp (ﾟC)"),
                                   "pH",
                                   "GH",
                                   "O2",
                                   "CO2",
                                   "HNO3",
                                   "NH3",
                                   "Cl",
                                   "Mg",
                                   "Ca",
                                   "Protein",
                                   "Carbohydrate",
                                   "Fat",
                                   "Vitamin"};
        const auto* rows = form.findChild<QGridLayout*>();
        QVERIFY(rows != nullptr);
        // Each bar takes two grid rows: the caption at row 2i in column 0, the bar at row 2i + 1
        // in column 1. Bar 3 is thus on row 7 with its caption on row 6.
        for (int i = 0; i < ui::frmWaterInfo::kBars; ++i) {
            QCOMPARE(rows->itemAtPosition(2 * i + 1, 1)->widget(), form.ccGraph[i]);
            QLayoutItem* above = rows->itemAtPosition(2 * i, 0);
            const auto* caption =
                above != nullptr ? qobject_cast<QLabel*>(above->widget()) : nullptr;
            // Stops before a null caption is dereferenced and names the bar whose caption was not
            // found.
            QVERIFY2(caption != nullptr, qPrintable(captions[i]));
            QCOMPARE(caption->text(), captions[i]);
        }
    }

    // A notice naming 602 changes only the Fahrenheit line; 601 the Celsius line and bar 0 but
    // not the Fahrenheit line; 600 the volume; a bar code its panel and bar alone.
    void water_notice() {
        // The window keeps this id and compares it with the one at the head of each notice.
        PutWater(kDetailId, "1500001");
        PutWater(601, "20.0");
        PutWater(602, "68.0");
        PutWater(605, "1");
        ui::frmWaterInfo form(nullptr);
        // From here on the engine's values differ from those on screen, so each check below shows
        // whether a value was read again. Detail 600 had no text when the window was built, so the
        // volume reads 0.0 until a notice names it.
        PutWater(600, "10");
        PutWater(601, "25.0");
        PutWater(602, "77.0");
        PutWater(605, "5");
        PutWater(606, "50");
        // The notice text is the item's id followed by the codes that changed, separated by bars.
        ui::RefreshDetail(2708, "1500001|602");
        QCOMPARE(form.pnlPopUpMsg[2]->text(), QString::fromUtf8("77.0 ﾟF"));
        // The engine already holds 25.0, but 601 was not named, so the old 20.0 stays.
        QCOMPARE(form.pnlPopUpMsg[1]->text(), QString::fromUtf8("20.0 ﾟC"));
        // Changed once more so that an unwanted read of 602 during the next notice would show up
        // as 99.0.
        PutWater(602, "99.0");
        ui::RefreshDetail(2708, "1500001|601|605");
        QCOMPARE(form.pnlPopUpMsg[1]->text(), QString::fromUtf8("25.0 ﾟC"));
        // 25 on the scale of 50 is 0.5; for 605 below, 5 on a scale of 10 gives the same.
        QCOMPARE(form.ccGraph[0]->value(), 0.5f);
        QCOMPARE(form.pnlPopUpMsg[2]->text(), QString::fromUtf8("77.0 ﾟF"));
        QCOMPARE(form.ccGraph[3]->value(), 0.5f);
        // The engine has 50 for 606, but no notice has named that code yet.
        QCOMPARE(form.ccGraph[4]->value(), 0.0f);
        QCOMPARE(form.lblWaterVolume->text(), QString("0.0  litres"));
        // Another item's notice is not this window's.
        ui::RefreshDetail(2708, "1500002|600");
        QCOMPARE(form.lblWaterVolume->text(), QString("0.0  litres"));
        ui::RefreshDetail(2708, "1500001|600");
        QCOMPARE(form.lblWaterVolume->text(), QString("10.0  litres"));
        // This call names no codes, so the window reads everything again, and bar 4 finally shows
        // 50 / 100.
        ui::RefreshForms(2708);
        QCOMPARE(form.ccGraph[4]->value(), 0.5f);
    }

    // Holding the left button on a bar shows its panel; releasing hides every panel.
    void water_popup() {
        PutWater(605, "5");
        ui::frmWaterInfo form(nullptr);
        // isVisible() is true only when the parents are visible too, so the window must really be
        // shown.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // mousePress leaves the button down until the matching mouseRelease, which is the state
        // the panel depends on.
        QTest::mousePress(form.ccGraph[3], Qt::LeftButton);
        QVERIFY(form.pnlPopUp[3]->isVisible());
        // A child's geometry is relative to its parent, so it is compared with rect() and not with
        // the window's place on the screen.
        QVERIFY(form.rect().contains(form.pnlPopUp[3]->geometry()));
        QTest::mouseRelease(form.ccGraph[3], Qt::LeftButton);
        QVERIFY(!form.pnlPopUp[3]->isVisible());
        QTest::mousePress(form.ccGraph[0], Qt::LeftButton);
        QVERIFY(form.pnlPopUp[0]->isVisible());
        QVERIFY(form.pnlPopUpMsg[2]->isVisible());
        // The release goes to the window itself this time, not to the bar, and must hide the panel
        // all the same.
        QTest::mouseRelease(&form, Qt::LeftButton);
        QVERIFY(!form.pnlPopUp[0]->isVisible());
    }

    void tank_window() {
        PutTank(kDetailName, QString::fromUtf8("わたしの水槽"));
        PutTank(kDetailTankCreated, "2026/12/01");
        PutTank(kDetailTankHeightCm, "10.6");
        PutTank(kDetailTankWidthCm, "21.2");
        PutTank(kDetailTankHeightPixels, "300");
        PutTank(kDetailTankWidthPixels, "600");
        // The box shows one decimal and the slider counts tenths: 12.345 gives "12.3" and 123.
        PutTank(kDetailSpeed, "12.345");
        ui::frmTankInfo form(nullptr);
        QCOMPARE(form.windowTitle(), QString::fromUtf8("水槽情報"));
        QCOMPARE(form.lblTankName->text(), QString::fromUtf8("わたしの水槽"));
        QCOMPARE(form.lblCreationDate->text(), QString("2026/12/01"));
        // The window is never shown in this test, so isVisible() would be false for every label;
        // isHidden() tells whether the label itself was hidden.
        QVERIFY(!form.lblCreationDate->isHidden());
        QCOMPARE(form.Sizecm->text(), QString("10.6 cm(h) x 21.2 cm(w)"));
        QCOMPARE(form.Sizepixels->text(), QString("300 pixels(h) x 600 pixels(w)"));
        QCOMPARE(form.SimulationSpeed->text(), QString("12.3"));
        QCOMPARE(form.SimulationSpeedSlider->value(), 123);
        // In tenths, 1000 stands for 100.0 and a page step of 10 for 1.0.
        QCOMPARE(form.SimulationSpeedSlider->maximum(), 1000);
        QCOMPARE(form.SimulationSpeedSlider->pageStep(), 10);
        // The captions down the left, and the speed's unit after its box.
        QCOMPARE(grid_captions::OfRows(&form, 6, 0),
                 (QStringList{QString::fromUtf8("名  前："), QString::fromUtf8("作成日："),
                              QString::fromUtf8("サイズ："), QString(),
                              QString::fromUtf8("シミュレーション速度設定"),
                              QString::fromUtf8("現在速度")}));
        QCOMPARE(grid_captions::OfRows(&form, 6, 2).last(), QString::fromUtf8("倍"));
        // Without a creation date there is no date line.
        PutTank(kDetailTankCreated, "");
        // A second window is needed because the date is read while the window is built.
        ui::frmTankInfo undated(nullptr);
        QVERIFY(undated.lblCreationDate->isHidden());
        QVERIFY(undated.lblCreationTitle->isHidden());
    }

    // The slider writes the text; text checked on leaving the box moves the slider (halves to
    // even) and keeps the text as typed.
    void speed_box_and_slider() {
        PutTank(kDetailSpeed, "1.0");
        ui::frmTankInfo form(nullptr);
        form.SimulationSpeedSlider->setValue(375);
        QCOMPARE(form.SimulationSpeed->text(), QString("37.5"));
        form.SimulationSpeed->setText("2.25");
        // setText() alone does not run the check, so it is called here as leaving the box would
        // do.
        QVERIFY(form.ValidateInfo());
        // 2.25 is 22.5 tenths, which goes to the even 22; rounding halves up would give 23.
        QCOMPARE(form.SimulationSpeedSlider->value(), 22);
        // Moving the slider normally writes the text. During the check it must not, or the typed
        // 2.25 would be replaced by the slider's 2.2.
        QCOMPARE(form.SimulationSpeed->text(), QString("2.25"));
    }

    // Typing: digits and "." only, at most four characters unless some are selected.
    void speed_keys() {
        PutTank(kDetailSpeed, "1.0");
        ui::frmTankInfo form(nullptr);
        form.show();
        form.SimulationSpeed->setFocus();
        // With "1.0" selected, the first key replaces it instead of adding to it.
        form.SimulationSpeed->selectAll();
        // The "1" replaces the selection, "a" and "-" are dropped, "2", "." and "5" follow, and
        // the last "5" is refused because the text already has four characters.
        QTest::keyClicks(form.SimulationSpeed, "1a-2.55");
        QCOMPARE(form.SimulationSpeed->text(), QString("12.5"));
        // Backspace has to work on a full box, so the limit applies to typed characters only.
        QTest::keyClick(form.SimulationSpeed, Qt::Key_Backspace);
        QCOMPARE(form.SimulationSpeed->text(), QString("12."));
        // A text the program set may be longer: typing then goes on.
        form.SimulationSpeed->setText("100.0");
        form.SimulationSpeed->setCursorPosition(5);
        // The text already has five characters, so a filter that refused at four or more would
        // block this key.
        QTest::keyClicks(form.SimulationSpeed, "5");
        QCOMPARE(form.SimulationSpeed->text(), QString("100.05"));
    }

    // 150 and Enter: the text becomes 100.0, the slider 1000, nothing stored; Enter again stores
    // 100.0 and closes.
    void speed_clamp_and_store() {
        PutTank(kDetailSpeed, "1.0");
        // The window deletes itself after closing, so it lives on the heap, and the QPointer turns
        // null when it is gone.
        QPointer<ui::frmTankInfo> form = new ui::frmTankInfo(nullptr);
        form->show();
        form->SimulationSpeed->setText("150");
        QTest::keyClick(form->SimulationSpeed, Qt::Key_Return);
        QCOMPARE(form->SimulationSpeed->text(), QString("100.0"));
        QCOMPARE(form->SimulationSpeedSlider->value(), 1000);
        QCOMPARE(Stored(kListTank, 0, kDetailSpeed), QString("1.0"));
        QVERIFY(form->isVisible());
        QTest::keyClick(form->SimulationSpeed, Qt::Key_Return);
        QCOMPARE(Stored(kListTank, 0, kDetailSpeed), QString("100.0"));
        // The deletion comes later through the event loop, which QTRY_VERIFY keeps running while
        // it waits.
        QTRY_VERIFY(form.isNull());
    }

    // A write the engine refuses leaves the window open with the text as typed; Cancel and
    // Escape store nothing.
    void speed_refused_and_cancel() {
        PutTank(kDetailSpeed, "1.0");
        QPointer<ui::frmTankInfo> form = new ui::frmTankInfo(nullptr);
        form->show();
        form->SimulationSpeed->setText("5.5");
        // WritesTaken() returns a reference to the fake engine's switch; false makes it refuse
        // writes.
        fake_engine::WritesTaken() = false;
        form->OK->click();
        QVERIFY(form->isVisible());
        QCOMPARE(form->SimulationSpeed->text(), QString("5.5"));
        // Writes are accepted again before Escape, so the unchanged 1.0 at the end proves that
        // nothing was written and not that a write was refused.
        fake_engine::WritesTaken() = true;
        QTest::keyClick(form, Qt::Key_Escape);
        QTRY_VERIFY(form.isNull());
        QCOMPARE(Stored(kListTank, 0, kDetailSpeed), QString("1.0"));
    }

    // What the key filter lets through but is no number is refused with a message before the
    // engine is asked (it would read 0.0 and stop the simulation); numbers in range are stored.
    void speed_not_a_number_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("stored");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("point") << "." << false;
        QTest::newRow("two points") << "1.2." << false;
        QTest::newRow("points only") << ".." << false;
        // Both ends of the range, 0 and 100, are accepted.
        QTest::newRow("zero") << "0" << true;
        QTest::newRow("trailing point") << "2." << true;
        // The text is stored as typed, not tidied into "0.5".
        QTest::newRow("leading point") << ".5" << true;
        QTest::newRow("hundred") << "100" << true;
    }
    void speed_not_a_number() {
        QFETCH(QString, typed);
        QFETCH(bool, stored);
        PutTank(kDetailSpeed, "1.0");
        QPointer<ui::frmTankInfo> form = new ui::frmTankInfo(nullptr);
        form->show();
        // setText() does not pass through the key filter, so any text can be tried here.
        form->SimulationSpeed->setText(typed);
        // The message box is modal, so click() does not return until it is answered; the helper
        // that presses Ok must exist before the click.
        ModalUser user({ModalUser::Press(QMessageBox::Ok)});
        form->OK->click();
        if (stored) {
            QCOMPARE(Stored(kListTank, 0, kDetailSpeed), typed);
            QTRY_VERIFY(form.isNull());
            // A stored value must not have raised any message on the way.
            QVERIFY(user.seen().empty());
            return;
        }
        QCOMPARE(user.seen().size(), size_t{1});
        QCOMPARE(user.seen()[0].text,
                 QString::fromUtf8("シミュレーション速度は 0.0 から 100.0 の間で入力して下さい"));
        QCOMPARE(Stored(kListTank, 0, kDetailSpeed), QString("1.0"));
        QVERIFY(form->isVisible());
        QCOMPARE(form->SimulationSpeed->text(), typed);
        // A refused window stays open and will not delete itself, so the test does it.
        delete form.data();
    }

  private:
    // An optional lets init() and cleanup() build and destroy the session around each test, while
    // the test object itself lives through the whole run.
    std::optional<list_fixture::ListSession> session_;
};

// Supplies main() for this class. The .moc include after it is needed because a class with
// Q_OBJECT is defined in a source file.
LUMARIND_QTEST_MAIN(WaterTankInfoTest)
#include "water_tank_info_test.moc"
