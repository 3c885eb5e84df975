// The egg window and the parents window against a fake engine: what they show, refills by notice
// reaching only the window of the named egg, the name stored by ID, and every window of an egg
// closing once it has hatched.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <optional>

#include "platform/cp932.h"
#include "tests/ui/fake_engine.h"
#include "tests/ui/list_fixture.h"
#include "tests/ui/offscreen_main.h"
#include "ui/core/item_forms.h"
#include "ui/core/list_access.h"
#include "ui/core/loaded_forms.h"
#include "ui/dialogs/frmEggParentInfo.h"
#include "ui/dialogs/frmEggPersonalInfo.h"
#include "ui/dialogs/frmFishPersonalNote.h"
#include "ui/main/library_forms.h"

using namespace lumarind_api;
using fake_engine::Details;
using list_fixture::Put;

namespace {

// Expects UTF-8 bytes, so the Japanese literals below must stay UTF-8 in the source; the narrow
// text from CP932 needs plat::utf8_to_cp932 instead.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Puts one complete egg into the fake store at the given row. The father's fields are left unknown
// on purpose: two empty texts and the date "0", which the parents test depends on. A test that
// needs another value puts it over this one afterwards.
void PutEgg(int32_t index, const char* id, const char* name) {
    // The count only grows, so eggs may be put in any order: index 1 alone gives a count of 2, and
    // putting index 0 afterwards leaves it at 2.
    int32_t& count = fake_engine::Counts()[{0, kListEgg}];
    count = std::max(count, index + 1);
    Put(kListEgg, index, kDetailId, id);
    Put(kListEgg, index, kDetailName, name);
    Put(kListEgg, index, kDetailSpecies, "グッピー");
    Put(kListEgg, index, kDetailEggCount, "24");
    Put(kListEgg, index, kDetailAge, "3");
    Put(kListEgg, index, kDetailEggLaidDate, "2026/12/11");
    Put(kListEgg, index, kDetailBirthPlace, "水槽");
    Put(kListEgg, index, kDetailMotherName, "ハナ");
    Put(kListEgg, index, kDetailMotherBirthPlace, "東京");
    Put(kListEgg, index, kDetailMotherBirthDate, "2026/10/01");
    Put(kListEgg, index, kDetailFatherName, "");
    Put(kListEgg, index, kDetailFatherBirthPlace, "");
    Put(kListEgg, index, kDetailFatherBirthDate, "0");
}

// A missing label ends the whole run instead of returning an empty text, because the parents test
// expects empty texts and a misspelt name would otherwise pass there.
QString Text(QWidget* form, const char* name) {
    auto* label = form->findChild<QLabel*>(name);
    if (label == nullptr) qFatal("no label %s", name);
    return label->text();
}

// Gives null when the window has no such box; the callers use the result at once, without a check.
QLineEdit* NameBox(QWidget* form) {
    return form->findChild<QLineEdit*>("txtEggName");
}

}  // namespace

// Each test builds its eggs in the fake engine first and opens the windows afterwards, since the
// windows take their texts from that store.
class EggInfoTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { ui::RegisterLibraryForms(); }
    // QtTest calls this before every data row as well as every plain test, so no egg or lock state
    // is meant to carry over from one row to the next.
    void init() { session_.emplace(); }
    void cleanup() {
        // The forms go before the session, so that a window being destroyed still finds the engine
        // it was opened on.
        ui::UnloadFormsExcept(nullptr, nullptr);
        // Objects given to deleteLater wait for an event loop, and none runs between here and the
        // reset; sending the deferred deletes by hand destroys them now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        session_.reset();
    }

    // Only "count of one" changes the count. It also fixes a detail of the caption: "24 個 " and "3
    // 日 " end in a blank, while "1 個" does not.
    void shows_the_egg_data() {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shown");
        QTest::newRow("species") << "24"
                                 << "pnlInfo(1)" << U("グッピー");
        QTest::newRow("count") << "24"
                               << "pnlInfo(2)" << U("24 個 ");
        QTest::newRow("count of one") << "1"
                                      << "pnlInfo(2)" << U("1 個");
        QTest::newRow("age") << "24"
                             << "pnlInfo(3)" << U("3 日 ");
        QTest::newRow("laid") << "24"
                              << "pnlInfo(4)"
                              << "2026/12/11";
        QTest::newRow("birthplace") << "24"
                                    << "pnlInfo(5)" << U("水槽");
        QTest::newRow("count caption") << "24"
                                       << "lblName(2)" << U("個体数：");
    }
    void shows_the_egg() {
        QFETCH(QString, count);
        QFETCH(QString, control);
        QFETCH(QString, shown);
        PutEgg(0, "E1", "たまご");
        // Replaces the "24" from PutEgg before the window is built; in the row "count of one" the
        // window therefore reads "1".
        Put(kListEgg, 0, kDetailEggCount, count.toUtf8());
        ui::frmEggPersonalInfo form(nullptr, "E1");
        QVERIFY(form.found());
        QCOMPARE(form.windowTitle(), U("魚卵個体情報"));
        QCOMPARE(NameBox(&form)->text(), U("たまご"));
        QCOMPARE(Text(&form, control.toUtf8()), shown);
    }

    // Each button of the egg window tells in its balloon what it opens.
    void balloons_of_the_buttons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("balloon");
        QTest::newRow("type") << "Info" << U("種類情報");
        QTest::newRow("note") << "InfoNote" << U("メモ");
        QTest::newRow("parents") << "ParentInfo" << U("両親の情報");
    }
    void balloons_of_the_buttons() {
        QFETCH(QString, button);
        QFETCH(QString, balloon);
        PutEgg(0, "E1", "たまご");
        ui::frmEggPersonalInfo form(nullptr, "E1");
        QVERIFY(form.found());
        auto* control = form.findChild<QPushButton*>(button);
        QVERIFY(control != nullptr);
        QCOMPARE(control->property("balloonText").toString(), balloon);
    }

    // An unknown birth date ("0") shows "-"; empty texts stay empty.
    void parents() {
        PutEgg(0, "E1", "たまご");
        ui::frmEggParentInfo form(nullptr, "E1");
        QVERIFY(form.found());
        QCOMPARE(form.windowTitle(), U("両親の情報"));
        QCOMPARE(Text(&form, "lblMother"), U("ハナ"));
        QCOMPARE(Text(&form, "lblMotherBirthPlace"), U("東京"));
        QCOMPARE(Text(&form, "lblMotherBirthDate"), "2026/10/01");
        QCOMPARE(Text(&form, "lblFather"), QString());
        QCOMPARE(Text(&form, "lblFatherBirthPlace"), QString());
        QCOMPARE(Text(&form, "lblFatherBirthDate"), "-");
        // Only E1 was put, so an ID that matches no egg must leave found() false.
        QVERIFY(!ui::frmEggParentInfo(nullptr, "E9").found());
    }

    // Two egg windows: a notice for one egg's ID refills only the details it names, only there.
    void notice_reaches_its_egg_only() {
        PutEgg(0, "E1", "いち");
        PutEgg(1, "E2", "に");
        ui::ShowItemInfo(nullptr, false, "E1", kListEgg);
        ui::ShowItemInfo(nullptr, false, "E2", kListEgg);
        QCOMPARE(ui::LoadedForms().size(), size_t{2});
        // The loaded forms stand in the order they were opened: entry 0 is E1's window, entry 1 is
        // E2's.
        QWidget* first = ui::LoadedForms()[0]->widget();
        QWidget* second = ui::LoadedForms()[1]->widget();
        // These puts change the store alone. A window keeps its old text until it is refilled, so
        // an old text below proves that the notice passed it over.
        Put(kListEgg, 0, kDetailName, "いちばん");
        Put(kListEgg, 1, kDetailName, "にばん");
        Put(kListEgg, 1, kDetailEggCount, "20");
        Put(kListEgg, 1, kDetailAge, "4");
        // The egg's ID comes first, then detail numbers, parted by bars. E2's name and count are
        // refilled; its age is 4 in the store but was not named, so the window still shows 3.
        ui::RefreshDetail(2702, "E2|100|401");
        QCOMPARE(NameBox(first)->text(), U("いち"));
        QCOMPARE(NameBox(second)->text(), U("にばん"));
        QCOMPARE(Text(second, "pnlInfo(2)"), U("20 個 "));
        QCOMPARE(Text(second, "pnlInfo(3)"), U("3 日 "));
    }

    // OK stores the name by ID under the lock and closes; refused, the window stays.
    void store_name() {
        // E0 takes row 0 so that E1 sits at row 1. A name stored by position instead of by ID
        // would land on E0, which the last check would catch.
        PutEgg(0, "E0", "ゼロ");
        PutEgg(1, "E1", "たまご");
        ui::frmEggPersonalInfo form(nullptr, "E1");
        form.show();
        NameBox(&form)->setText(U("ひよこ"));
        fake_engine::LockGiven() = false;
        form.findChild<QPushButton*>("OK")->click();
        QVERIFY(form.isVisible());
        fake_engine::LockGiven() = true;
        // The Return key in the name box has to store and close just as the OK button does, now
        // that the lock is given.
        QTest::keyClick(NameBox(&form), Qt::Key_Return);
        QVERIFY(!form.isVisible());
        // The engine side holds CP932 bytes, so the expected name is converted before comparing.
        QCOMPARE(Details()[(fake_engine::Address{0, kListEgg, 1, kDetailName})],
                 plat::utf8_to_cp932("ひよこ").value());
        QCOMPARE(Details()[(fake_engine::Address{0, kListEgg, 0, kDetailName})],
                 plat::utf8_to_cp932("ゼロ").value());
    }

    // Once the egg has hatched and left the list, the next refill closes its window, its parents
    // window and a memo window on it.
    void hatched_egg_closes_its_windows() {
        PutEgg(0, "E1", "たまご");
        ui::ShowItemInfo(nullptr, false, "E1", kListEgg);
        // QPointer turns null when the widget is destroyed, so the check below proves deletion and
        // not mere hiding. The parents and memo windows are locals of this test, so for them only
        // closing is checked.
        QPointer<QWidget> egg = ui::LoadedForms().at(0)->widget();
        ui::frmEggParentInfo parents(nullptr, "E1");
        parents.show();
        ui::frmFishPersonalNote memo(nullptr, "E1");
        memo.show();
        // Emptying the count is enough to take the egg off the list; its details remain in the
        // store.
        fake_engine::Counts()[{0, kListEgg}] = 0;
        ui::RefreshForms(2702);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(egg.isNull());
        QVERIFY(!parents.isVisible());
        QVERIFY(!memo.isVisible());
    }

  private:
    // Optional, because one test object serves all tests while each of them needs a session of its
    // own.
    std::optional<list_fixture::ListSession> session_;
};

LUMARIND_QTEST_MAIN(EggInfoTest)
#include "egg_info_test.moc"
