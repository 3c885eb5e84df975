// The fish window and the memo window against a fake engine: what each control shows, the bars'
// colours and fills, the state panels, refills by notice that find the fish by its ID (never by
// an index that has shifted), the name and memo stored under the lock, and the keys.
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <optional>

#include "platform/cp932.h"
#include "tests/ui/fake_engine.h"
#include "tests/ui/list_fixture.h"
#include "tests/ui/modal_user.h"
#include "tests/ui/offscreen_main.h"
#include "ui/core/item_forms.h"
#include "ui/core/list_access.h"
#include "ui/core/list_picture_view.h"
#include "ui/core/loaded_forms.h"
#include "ui/dialogs/frmFishPersonalInfo.h"
#include "ui/dialogs/frmFishPersonalNote.h"
#include "ui/main/library_forms.h"
#include "ui/widgets/value_bar.h"

using namespace lumarind_api;
using fake_engine::Address;
using fake_engine::Details;
using list_fixture::Put;

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

std::string Stored(int32_t kind, int32_t index, int32_t detail) {
    const auto found = Details().find({0, kind, index, detail});
    return found != Details().end() ? plat::cp932_to_utf8_lossy(found->second) : "<none>";
}

// A living, healthy fish at `index` with the ID `id`.
void PutFish(int32_t index, const char* id, const char* name) {
    int32_t& count = fake_engine::Counts()[{0, kListFish}];
    count = std::max(count, index + 1);
    Put(kListFish, index, kDetailId, id);
    Put(kListFish, index, kDetailName, name);
    Put(kListFish, index, kDetailSpecies, "ネオンテトラ");
    Put(kListFish, index, kDetailSex, "オス");
    Put(kListFish, index, kDetailAge, "12");
    Put(kListFish, index, kDetailBirthDate, "2026/12/01");
    Put(kListFish, index, kDetailBirthPlace, "東京");
    const char* signs[] = {"90", "50", "70", "30", "60"};
    for (int i = 0; i < 5; ++i) Put(kListFish, index, kDetailHealth + i, signs[i]);
    Put(kListFish, index, kDetailSicknessLevel, "0");
}

// Removes the fish at `index`; the ones after it move up by one, as the engine's list does.
void RemoveFish(int32_t index) {
    int32_t& count = fake_engine::Counts()[{0, kListFish}];
    std::map<Address, std::string> moved;
    for (const auto& [at, text] : Details()) {
        const auto [source, kind, i, detail] = at;
        if (kind != kListFish || i < index) {
            moved[at] = text;
        } else if (i > index) {
            moved[{source, kind, i - 1, detail}] = text;
        }
    }
    Details() = moved;
    --count;
}

template <class T>
T* Child(QWidget* form, const char* name) {
    T* child = form->findChild<T*>(name);
    if (child == nullptr) qFatal("no control %s", name);
    return child;
}

QString Text(QWidget* form, const char* name) {
    return Child<QLabel>(form, name)->text();
}

}  // namespace

class FishInfoTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { ui::RegisterLibraryForms(); }
    void init() { session_.emplace(); }
    void cleanup() {
        ui::UnloadFormsExcept(nullptr, nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        session_.reset();
    }

    // Each detail in its control; the age through the count format; the engine's numbers beside
    // the bars as it gives them.
    void shows_the_fish_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shown");
        QTest::newRow("species") << "pnlInfo(1)" << U("ネオンテトラ");
        QTest::newRow("sex") << "pnlInfo(2)" << U("オス");
        QTest::newRow("age") << "pnlInfo(3)" << U("12 日 ");
        QTest::newRow("birth date") << "pnlInfo(4)"
                                    << "2026/12/01";
        QTest::newRow("birthplace") << "pnlInfo(5)" << U("東京");
        QTest::newRow("health") << "lblGraphNum(0)"
                                << "90";
        QTest::newRow("power") << "lblGraphNum(4)"
                               << "60";
        QTest::newRow("caption") << "lblName(0)" << U("名  前：");
        QTest::newRow("sign caption") << "lblName(10)" << U("パワー：");
    }
    void shows_the_fish() {
        QFETCH(QString, control);
        QFETCH(QString, shown);
        PutFish(0, "F1", "ハナ");
        ui::frmFishPersonalInfo form(nullptr, "F1");
        QVERIFY(form.found());
        QCOMPARE(form.windowTitle(), U("魚個体情報"));
        QCOMPARE(Child<QLineEdit>(&form, "txtFishName")->text(), U("ハナ"));
        QCOMPARE(Text(&form, control.toUtf8()), shown);
    }

    // Each button of the fish window tells in its balloon what it opens.
    void balloons_of_the_buttons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("balloon");
        QTest::newRow("type") << "Info" << U("種類の情報");
        QTest::newRow("notes") << "Notes" << U("メモ");
        QTest::newRow("family") << "ParentInfo" << U("ファミリーツリー");
    }
    void balloons_of_the_buttons() {
        QFETCH(QString, button);
        QFETCH(QString, balloon);
        PutFish(0, "F1", "ハナ");
        ui::frmFishPersonalInfo form(nullptr, "F1");
        QCOMPARE(Child<QWidget>(&form, button.toUtf8())->property("balloonText").toString(),
                 balloon);
    }

    void age_of_one_day() {
        PutFish(0, "F1", "ハナ");
        Put(kListFish, 0, kDetailAge, "1");
        ui::frmFishPersonalInfo form(nullptr, "F1");
        QCOMPARE(Text(&form, "pnlInfo(3)"), U("1 日"));
    }

    // Colour bands include both ends, so a boundary takes the lower band; the sickness bar runs
    // the other way; vigour, courage and power are always blue; past 1 no band matches.
    void bar_colours_data() {
        QTest::addColumn<int>("bar");
        QTest::addColumn<float>("value");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("health 0") << 0 << 0.0f << QColor(238, 0, 0);
        QTest::newRow("health 0.2") << 0 << 0.2f << QColor(238, 0, 0);
        QTest::newRow("health 0.21") << 0 << 0.21f << QColor(255, 102, 0);
        QTest::newRow("fullness 0.4") << 1 << 0.4f << QColor(255, 102, 0);
        QTest::newRow("fullness 0.6") << 1 << 0.6f << QColor(255, 204, 51);
        QTest::newRow("health 0.8") << 0 << 0.8f << QColor(153, 255, 0);
        QTest::newRow("health 1") << 0 << 1.0f << QColor(0, 255, 153);
        QTest::newRow("health over") << 0 << 1.01f << QColor(Qt::black);
        QTest::newRow("sickness 0.2") << 5 << 0.2f << QColor(0, 255, 153);
        QTest::newRow("sickness 0.4") << 5 << 0.4f << QColor(153, 255, 0);
        QTest::newRow("sickness 0.7") << 5 << 0.7f << QColor(255, 102, 0);
        QTest::newRow("sickness 1") << 5 << 1.0f << QColor(238, 0, 0);
        QTest::newRow("vigour low") << 2 << 0.1f << QColor(51, 102, 204);
        QTest::newRow("power full") << 4 << 1.0f << QColor(51, 102, 204);
    }
    void bar_colours() {
        QFETCH(int, bar);
        QFETCH(float, value);
        QFETCH(QColor, colour);
        QCOMPARE(ui::frmFishPersonalInfo::BarColour(bar, value), colour);
    }

    // The engine's number / 100 is the bar's value, its boundary values exact in single
    // precision; a number above 100 paints the whole bar black, a negative one none of it.
    void bars_from_numbers_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QColor>("left");
        QTest::addColumn<QColor>("right");
        const QColor rest(230, 230, 230);
        QTest::newRow("20") << "20" << QColor(238, 0, 0) << rest;
        QTest::newRow("80") << "80" << QColor(153, 255, 0) << rest;
        QTest::newRow("100") << "100" << QColor(0, 255, 153) << QColor(0, 255, 153);
        QTest::newRow("150") << "150" << QColor(Qt::black) << QColor(Qt::black);
        QTest::newRow("-5") << "-5" << rest << rest;
        QTest::newRow("empty") << "" << rest << rest;
    }
    void bars_from_numbers() {
        QFETCH(QString, number);
        QFETCH(QColor, left);
        QFETCH(QColor, right);
        PutFish(0, "F1", "ハナ");
        Put(kListFish, 0, kDetailHealth, number.toUtf8());
        ui::frmFishPersonalInfo form(nullptr, "F1");
        const QImage bar = Child<ui::ValueBar>(&form, "ccGraph(0)")->grab().toImage();
        QCOMPARE(bar.pixelColor(0, bar.height() / 2), left);
        QCOMPARE(bar.pixelColor(bar.width() - 1, bar.height() / 2), right);
    }

    // The state panels: sickness with its disease, death in the sickness panel's place, the
    // pregnancy below the sickness panel or in its place.
    void state_panels_data() {
        QTest::addColumn<QString>("sickness");
        QTest::addColumn<QString>("pregnant");
        QTest::addColumn<QString>("death");
        QTest::addColumn<bool>("signs");
        QTest::addColumn<bool>("sick");
        QTest::addColumn<bool>("dead");
        QTest::addColumn<int>("pregnancy_top");  // -1: hidden
        QTest::newRow("healthy") << "0"
                                 << ""
                                 << "" << true << false << false << -1;
        QTest::newRow("sick") << "35"
                              << ""
                              << "" << true << true << false << -1;
        QTest::newRow("sick, pregnant") << "35"
                                        << "2026/12/10"
                                        << "" << true << true << false << 147;
        QTest::newRow("healthy, pregnant") << "0"
                                           << "2026/12/10"
                                           << "" << true << false << false << 110;
        QTest::newRow("dead") << "35"
                              << "2026/12/10"
                              << "2026/12/12" << false << false << true << -1;
    }
    void state_panels() {
        QFETCH(QString, sickness);
        QFETCH(QString, pregnant);
        QFETCH(QString, death);
        QFETCH(bool, signs);
        QFETCH(bool, sick);
        QFETCH(bool, dead);
        QFETCH(int, pregnancy_top);
        PutFish(0, "F1", "ハナ");
        Put(kListFish, 0, kDetailSicknessLevel, sickness.toUtf8());
        Put(kListFish, 0, kDetailDisease, "白点病");
        Put(kListFish, 0, kDetailPregnantDate, pregnant.toUtf8());
        Put(kListFish, 0, kDetailDeathDate, death.toUtf8());
        Put(kListFish, 0, kDetailDeathCause, "老衰");
        ui::frmFishPersonalInfo form(nullptr, "F1");
        QCOMPARE(!Child<QFrame>(&form, "pnlLifeSignsFishInfo")->isHidden(), signs);
        QCOMPARE(!Child<QFrame>(&form, "pnlSickFish")->isHidden(), sick);
        QCOMPARE(!Child<QFrame>(&form, "pnlDeathInfo")->isHidden(), dead);
        auto* pregnancy = Child<QFrame>(&form, "pnlPregnantFish");
        QCOMPARE(pregnancy->isHidden() ? -1 : pregnancy->y(), pregnancy_top);
        if (sick) QCOMPARE(Text(&form, "pnlInfo(6)"), U("白点病"));
        if (dead) {
            QCOMPARE(Text(&form, "lblDeathCause"), U("死　因"));
            QCOMPARE(Text(&form, "pnlInfo(8)"), U("老衰"));
        }
    }

    // A fish that dies while its window is open keeps its life signs shown.
    void dies_while_open() {
        PutFish(0, "F1", "ハナ");
        ui::frmFishPersonalInfo form(nullptr, "F1");
        Put(kListFish, 0, kDetailDeathDate, "2026/12/12");
        form.PopulateDetail("219");
        QVERIFY(!Child<QFrame>(&form, "pnlDeathInfo")->isHidden());
        QVERIFY(!Child<QFrame>(&form, "pnlLifeSignsFishInfo")->isHidden());
    }

    // A notice refills exactly the details it names; a notice for a fish that is gone changes
    // nothing and closes nothing.
    void notice_refills_named_details() {
        PutFish(0, "F1", "ハナ");
        ui::frmFishPersonalInfo form(nullptr, "F1");
        Put(kListFish, 0, kDetailName, "タロウ");
        Put(kListFish, 0, kDetailHealth, "10");
        Put(kListFish, 0, kDetailBirthPlace, "大阪");
        Put(kListFish, 0, kDetailAge, "13");
        form.PopulateDetail("210|205|999");
        QCOMPARE(Text(&form, "lblGraphNum(0)"), "10");
        QCOMPARE(Child<ui::ValueBar>(&form, "ccGraph(0)")->value(), 0.1f);
        QCOMPARE(Text(&form, "pnlInfo(3)"), U("13 日 "));
        QCOMPARE(Child<QLineEdit>(&form, "txtFishName")->text(), U("ハナ"));
        QCOMPARE(Text(&form, "pnlInfo(5)"), U("東京"));
        form.PopulateDetail("100");
        QCOMPARE(Child<QLineEdit>(&form, "txtFishName")->text(), U("タロウ"));
        RemoveFish(0);
        form.PopulateDetail("207");
        QCOMPARE(Text(&form, "pnlInfo(5)"), U("東京"));
    }

    // Windows find their fish by ID: when a fish before it goes, a window shows its own fish at
    // its new index, its picture included, and the window of the fish that went closes.
    void windows_follow_their_fish() {
        PutFish(0, "F1", "ハナ");
        PutFish(1, "F2", "タロウ");
        fake_engine::Pictures()[{0, kListFish, 1, kPictureDisplay}] = 0xFF112233u;
        ui::ShowItemInfo(nullptr, false, "F1", kListFish);
        ui::ShowItemInfo(nullptr, false, "F2", kListFish);
        ui::ShowItemInfo(nullptr, false, "F2", kListFish);
        QCOMPARE(ui::LoadedForms().size(), size_t{2});
        QPointer<QWidget> first = ui::LoadedForms()[0]->widget();
        QPointer<QWidget> second = ui::LoadedForms()[1]->widget();
        QCOMPARE(Child<ui::ListPictureView>(second, "ccPicture")->picture().pixel(0, 0),
                 0xFF112233u);

        RemoveFish(0);
        fake_engine::Pictures().clear();
        fake_engine::Pictures()[{0, kListFish, 0, kPictureDisplay}] = 0xFF445566u;
        ui::RefreshForms(2700);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
        QVERIFY(!second.isNull());
        QCOMPARE(Child<QLineEdit>(second, "txtFishName")->text(), U("タロウ"));
        QCOMPARE(Child<ui::ListPictureView>(second, "ccPicture")->picture().pixel(0, 0),
                 0xFF445566u);
        ui::RefreshDetail(2700, "F2|100");
        QCOMPARE(Child<QLineEdit>(second, "txtFishName")->text(), U("タロウ"));
    }

    // No window appears for a fish that is not there.
    void no_window_for_a_missing_fish() {
        PutFish(0, "F1", "ハナ");
        ui::ShowItemInfo(nullptr, false, "F9", kListFish);
        QVERIFY(ui::LoadedForms().empty());
    }

    // OK stores the name under the lock, by ID, and closes; the empty name is a write; a refused
    // write keeps the window open with OK released; a name CP932 cannot hold is refused with a
    // message and never sent.
    void store_name_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("lock");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("messages");
        QTest::newRow("renamed") << U("タロウ") << true << true << U("タロウ") << 0;
        QTest::newRow("empty") << QString() << true << true << QString() << 0;
        QTest::newRow("lock refused") << U("タロウ") << false << false << U("ハナ") << 0;
        QTest::newRow("not CP932") << U("タロウ😀") << true << false << U("ハナ") << 1;
    }
    void store_name() {
        QFETCH(QString, typed);
        QFETCH(bool, lock);
        QFETCH(bool, closed);
        QFETCH(QString, stored);
        QFETCH(int, messages);
        PutFish(0, "F0", "ポチ");
        PutFish(1, "F1", "ハナ");
        fake_engine::LockGiven() = lock;
        ui::ShowItemInfo(nullptr, false, "F1", kListFish);
        QPointer<QWidget> form = ui::LoadedForms().at(0)->widget();
        Child<QLineEdit>(form, "txtFishName")->setText(typed);
        ModalUser user({ModalUser::Press(QMessageBox::Ok)});
        Child<QPushButton>(form, "OK")->click();
        QCOMPARE(static_cast<int>(user.seen().size()), messages);
        QCOMPARE(QString::fromStdString(Stored(kListFish, 1, kDetailName)), stored);
        QCOMPARE(Stored(kListFish, 0, kDetailName), std::string("ポチ"));
        QCOMPARE(fake_engine::LockDepth(), 0);
        QCOMPARE(form.isNull() || !form->isVisible(), closed);
        if (!closed) QVERIFY(!Child<QPushButton>(form, "OK")->isDown());
    }

    // Enter stores and closes; Escape closes without writing.
    void keys() {
        PutFish(0, "F1", "ハナ");
        {
            ui::frmFishPersonalInfo form(nullptr, "F1");
            form.show();
            Child<QLineEdit>(&form, "txtFishName")->setText(U("タロウ"));
            QTest::keyClick(Child<QLineEdit>(&form, "txtFishName"), Qt::Key_Escape);
            QVERIFY(!form.isVisible());
        }
        QCOMPARE(Stored(kListFish, 0, kDetailName), std::string("ハナ"));
        ui::frmFishPersonalInfo form(nullptr, "F1");
        form.show();
        Child<QLineEdit>(&form, "txtFishName")->setText(U("タロウ"));
        QTest::keyClick(Child<QLineEdit>(&form, "txtFishName"), Qt::Key_Return);
        QVERIFY(!form.isVisible());
        QCOMPARE(Stored(kListFish, 0, kDetailName), std::string("タロウ"));
    }

    // The name box holds 31 CP932 bytes.
    void name_limit() {
        PutFish(0, "F1", "");
        ui::frmFishPersonalInfo form(nullptr, "F1");
        auto* name = Child<QLineEdit>(&form, "txtFishName");
        QInputMethodEvent typed;
        typed.setCommitString(QString(15, QChar(0x91D1)) + "ab");
        QApplication::sendEvent(name, &typed);
        QCOMPARE(name->text(), QString(15, QChar(0x91D1)) + "a");
    }

    // The species button opens the species window by the species' ID; nothing when no species
    // has the shown name.
    void species_button() {
        std::vector<QString> opened;
        ui::RegisterItemForm("frmFishType", [&opened](QWidget*, const QString& id) {
            opened.push_back(id);
            return nullptr;
        });
        PutFish(0, "F1", "ハナ");
        fake_engine::Counts()[{0, kListFishType}] = 2;
        Put(kListFishType, 0, kDetailName, "グッピー");
        Put(kListFishType, 1, kDetailName, "ネオンテトラ");
        Put(kListFishType, 1, kDetailId, "S7");
        ui::frmFishPersonalInfo form(nullptr, "F1");
        Child<QPushButton>(&form, "Info")->click();
        Put(kListFish, 0, kDetailSpecies, "メダカ");
        form.PopulateDetail("200");
        Child<QPushButton>(&form, "Info")->click();
        ui::UnregisterItemForm("frmFishType");
        QCOMPARE(opened, std::vector<QString>{"S7"});
    }

    // The memo of a fish, and of an egg through the second search, read and stored by ID; a
    // refused store keeps the window open; no window without fish or egg.
    void memo_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("lock");
        QTest::addColumn<bool>("stored");
        QTest::newRow("fish") << int(kListFish) << true << true;
        QTest::newRow("egg") << int(kListEgg) << true << true;
        QTest::newRow("lock refused") << int(kListFish) << false << false;
    }
    void memo() {
        QFETCH(int, kind);
        QFETCH(bool, lock);
        QFETCH(bool, stored);
        fake_engine::Counts()[{0, kind}] = 2;
        Put(kind, 0, kDetailId, "X0");
        Put(kind, 1, kDetailId, "X1");
        Put(kind, 1, kDetailMemo, "よく食べる");
        fake_engine::LockGiven() = lock;
        ui::frmFishPersonalNote note(nullptr, "X1");
        QVERIFY(note.found());
        QCOMPARE(note.windowTitle(), U("メモ"));
        auto* memo = Child<QPlainTextEdit>(&note, "Memo");
        QCOMPARE(memo->toPlainText(), U("よく食べる"));
        note.show();
        memo->setPlainText(U("よく食べる\n元気"));
        Child<QPushButton>(&note, "OK")->click();
        QCOMPARE(Stored(kind, 1, kDetailMemo),
                 std::string(stored ? "よく食べる\n元気" : "よく食べる"));
        QCOMPARE(note.isVisible(), !stored);
        QCOMPARE(fake_engine::LockDepth(), 0);
        QVERIFY(!ui::frmFishPersonalNote(nullptr, "X9").found());
    }

    // Enter in the memo box starts a line; Enter elsewhere stores and closes; Escape closes.
    void memo_keys() {
        fake_engine::Counts()[{0, kListFish}] = 1;
        Put(kListFish, 0, kDetailId, "F1");
        Put(kListFish, 0, kDetailMemo, "a");
        ui::frmFishPersonalNote note(nullptr, "F1");
        note.show();
        auto* memo = Child<QPlainTextEdit>(&note, "Memo");
        memo->moveCursor(QTextCursor::End);
        QTest::keyClick(memo, Qt::Key_Return);
        QCOMPARE(memo->toPlainText(), QString("a\n"));
        QVERIFY(note.isVisible());
        QTest::keyClick(Child<QPushButton>(&note, "OK"), Qt::Key_Return);
        QVERIFY(!note.isVisible());
        QCOMPARE(Stored(kListFish, 0, kDetailMemo), std::string("a\n"));
        ui::frmFishPersonalNote again(nullptr, "F1");
        again.show();
        Child<QPlainTextEdit>(&again, "Memo")->setPlainText("b");
        QTest::keyClick(Child<QPlainTextEdit>(&again, "Memo"), Qt::Key_Escape);
        QVERIFY(!again.isVisible());
        QCOMPARE(Stored(kListFish, 0, kDetailMemo), std::string("a\n"));
    }

    // The memo window closes when a refill finds neither fish nor egg.
    void memo_closes_when_its_item_goes() {
        PutFish(0, "F1", "ハナ");
        ui::frmFishPersonalNote note(nullptr, "F1");
        note.show();
        RemoveFish(0);
        ui::RefreshForms(2700);
        QVERIFY(!note.isVisible());
    }

  private:
    std::optional<list_fixture::ListSession> session_;
};

LUMARIND_QTEST_MAIN(FishInfoTest)
#include "fish_info_test.moc"
