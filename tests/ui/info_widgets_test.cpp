// The pieces the information windows are drawn with: bars whose fill ends at the value's share of
// the width, item pictures drawn by the engine only when asked, text boxes limited in code page
// 932 bytes, and captions that make room for a translation longer than their designed place.
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <algorithm>
#include <functional>
#include <optional>

#include "tests/ui/cut_texts.h"
#include "tests/ui/fake_engine.h"
#include "tests/ui/list_fixture.h"
#include "tests/ui/longer_captions.h"
#include "tests/ui/modal_user.h"
#include "tests/ui/offscreen_main.h"
#include "ui/core/list_access.h"
#include "ui/core/list_picture_view.h"
#include "ui/dialogs/frmEggParentInfo.h"
#include "ui/dialogs/frmEggPersonalInfo.h"
#include "ui/dialogs/frmFishName.h"
#include "ui/dialogs/frmFishPersonalInfo.h"
#include "ui/dialogs/info_layout.h"
#include "ui/widgets/cp932_text_limit.h"
#include "ui/widgets/value_bar.h"

using namespace lumarind_api;

// Marks the time a widget spends in its paint event.
class PaintWatch : public QObject {
  public:
    bool painting = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || painting) return false;
        painting = true;
        QCoreApplication::sendEvent(watched, event);
        painting = false;
        return true;
    }
};

using FormMaker = std::function<QWidget*()>;
Q_DECLARE_METATYPE(FormMaker)

// The fish "200001", healthy unless `sickness`, `death` or `pregnancy` say otherwise, in its
// information window.
FormMaker FishWindow(const char* sickness, const char* death, const char* pregnancy) {
    return [=] {
        fake_engine::Counts()[{0, kListFish}] = 1;
        list_fixture::Put(kListFish, 0, kDetailId, "200001");
        list_fixture::Put(kListFish, 0, kDetailSicknessLevel, sickness);
        list_fixture::Put(kListFish, 0, kDetailDeathDate, death);
        list_fixture::Put(kListFish, 0, kDetailPregnantDate, pregnancy);
        return new ui::frmFishPersonalInfo(nullptr, "200001");
    };
}

class InfoWidgetsTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { session_.emplace(); }
    void cleanup() { session_.reset(); }

    void fill_point_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("fill");
        QTest::newRow("empty") << 100 << 0.0f << 0;
        QTest::newRow("full") << 100 << 1.0f << 100;
        QTest::newRow("half down") << 10 << 0.25f << 2;  // 2.5 goes to the even 2
        QTest::newRow("half up") << 14 << 0.25f << 4;    // 3.5 goes to the even 4
        QTest::newRow("over") << 100 << 1.5f << 150;
        QTest::newRow("negative") << 100 << -0.5f << -50;
    }
    void fill_point() {
        QFETCH(int, width);
        QFETCH(float, value);
        QFETCH(int, fill);
        QCOMPARE(ui::ValueBar::FillPoint(width, value), fill);
    }

    // The painted bar: the fill colour up to the fill point, the remainder after it; a value past
    // either end leaves only one of them.
    void bar_paint_data() {
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("filled");
        QTest::newRow("part") << 0.3f << 30;
        QTest::newRow("none") << 0.0f << 0;
        QTest::newRow("over") << 2.0f << 100;
        QTest::newRow("negative") << -1.0f << 0;
    }
    void bar_paint() {
        QFETCH(float, value);
        QFETCH(int, filled);
        ui::ValueBar bar(QSize(100, 9), nullptr);
        bar.setFillColour(QColor(238, 0, 0));
        bar.setValue(value);
        const QImage image = bar.grab().toImage();
        for (int x = 0; x < 100; ++x) {
            const QColor expected = x < filled ? QColor(238, 0, 0) : QColor(230, 230, 230);
            QCOMPARE(image.pixelColor(x, 4), expected);
        }
    }

    // The engine draws the picture once per change of item or redraw, not at every paint; no
    // item, or no engine, leaves white.
    void list_picture() {
        fake_engine::Pictures()[{0, kListFish, 1, kPictureDisplay}] = 0xFF336699u;
        ui::ListPictureView view(QSize(20, 10), nullptr);
        QCOMPARE(view.picture().pixel(5, 5), 0xFFFFFFFFu);
        QCOMPARE(fake_engine::PicturesDrawn(), 0);
        view.setItem(0, kListFish, 1);
        QCOMPARE(view.picture().pixel(19, 9), 0xFF336699u);
        view.grab();
        view.grab();
        QCOMPARE(fake_engine::PicturesDrawn(), 1);
        fake_engine::Pictures()[{0, kListFish, 1, kPictureDisplay}] = 0xFF000000u;
        view.redraw();
        QCOMPARE(view.picture().pixel(5, 5), 0xFF000000u);
        QCOMPARE(fake_engine::PicturesDrawn(), 2);
        view.setItem(0, kListFish, -1);
        QCOMPARE(view.picture().pixel(0, 0), 0xFFFFFFFFu);
        QCOMPARE(fake_engine::PicturesDrawn(), 2);
    }

    // The engine is never asked for the picture while the box paints: a picture that fails to
    // load answers with an alert, and its modal box opened inside a paint crashed the program.
    void list_picture_outside_paint() {
        ui::ListPictureView view(QSize(20, 10), nullptr);
        PaintWatch watch;
        view.installEventFilter(&watch);
        int asked_in_paint = 0;
        view.setItem(0, kListFish, [&] {
            if (watch.painting) ++asked_in_paint;
            return 1;
        });
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.repaint();
        QTRY_COMPARE(fake_engine::PicturesDrawn(), 1);
        view.redraw();
        view.repaint();
        QTRY_COMPARE(fake_engine::PicturesDrawn(), 2);
        view.repaint();
        QCOMPARE(asked_in_paint, 0);
        QCOMPARE(view.grab().toImage().pixel(5, 5), fake_engine::PictureColour());
    }

    // Lengths count CP932 bytes: two for a kanji or kana, one for ASCII and half-width kana.
    void cp932_length() {
        QCOMPARE(ui::Cp932Length("abc"), 3);
        QCOMPARE(ui::Cp932Length(QString::fromUtf8("金魚")), 4);
        QCOMPARE(ui::Cp932Length(QString::fromUtf8("ｷﾝｷﾞｮ")), 5);
        QCOMPARE(ui::FirstCharacterOutsideCp932(QString::fromUtf8("金😀魚")),
                 QString::fromUtf8("😀"));
        QCOMPARE(ui::FirstCharacterOutsideCp932(QString::fromUtf8("金魚")), QString());
    }

    // An edit that passes the limit keeps what fits of the inserted part, whole characters only,
    // wherever it was inserted; text already too long is cut at its end.
    void fit_edit_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("fitted");
        QTest::addColumn<int>("cursor");
        const auto u = [](const char* s) { return QString::fromUtf8(s); };
        QTest::newRow("fits") << "ab"
                              << "abc" << 3 << "abc" << -1;
        QTest::newRow("ascii over") << "ab"
                                    << "abcd" << 3 << "abc" << 3;
        QTest::newRow("kanji split") << "ab" << u("ab金") << 3 << "ab" << 2;
        QTest::newRow("paste in middle") << "ad" << u("a金魚bcd") << 5 << u("a金d") << 2;
        QTest::newRow("replacing selection") << "abcd" << u("a金魚d") << 5 << u("a金d") << 2;
        QTest::newRow("already too long") << "abcdef"
                                          << "abcdefg" << 4 << "abcd" << 4;
    }
    void fit_edit() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, limit);
        QFETCH(QString, fitted);
        QFETCH(int, cursor);
        int at = -1;
        QCOMPARE(ui::FitEdit(before, after, limit, at), fitted);
        QCOMPARE(at, cursor);
    }

    // Captions that fit stay as designed; one too long for its place widens every caption alike
    // and moves the values right by as much, keeping their right edges (a bar keeps a fixed
    // width, at its new width); a caption without a value is passed as null.
    // `room`: the captions' width, 0 for one pixel less than the longest text needs.
    void captions_fit_their_texts_data() {
        QTest::addColumn<QString>("longest");
        QTest::addColumn<int>("room");
        QTest::newRow("fits") << "Age:" << 60;
        QTest::newRow("too long") << "The age of this fish in days:" << 60;
        QTest::newRow("one pixel short") << "The age of this fish in days:" << 0;
    }
    void captions_fit_their_texts() {
        QFETCH(QString, longest);
        QFETCH(int, room);
        QWidget form;
        auto* first = new QLabel("Sex:", &form);
        auto* second = new QLabel(longest, &form);
        const int needed = second->fontMetrics().horizontalAdvance(longest + ' ');
        if (room == 0) room = needed - 1;
        first->setGeometry(10, 10, room, 20);
        second->setGeometry(10, 40, room, 20);
        auto* value = new QLabel("F", &form);
        value->setGeometry(10 + room, 10, 200, 20);
        auto* bar = new QWidget(&form);
        bar->setGeometry(10 + room, 40, 200, 20);
        bar->setFixedWidth(200);
        const int excess = std::max(0, needed - room);
        ui::FitCaptions({first, second}, {value, nullptr, bar});
        QCOMPARE(first->width(), room + excess);
        QCOMPARE(second->width(), room + excess);
        QCOMPARE(value->geometry(), QRect(10 + room + excess, 10, 200 - excess, 20));
        QCOMPARE(bar->geometry(), QRect(10 + room + excess, 40, 200 - excess, 20));
        QCOMPARE(bar->minimumWidth(), bar->maximumWidth());
    }

    // The information windows whose captions sit at designed places: a translation longer than
    // a caption's place widens the captions beside it, so that no caption or value is cut.
    // `tail`: what the translation adds, enough to take a caption past its place and little
    // enough to leave the values their room.
    void longer_captions_stay_whole_data() {
        QTest::addColumn<FormMaker>("make");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("tail");
        const auto list = [](std::initializer_list<const char*> texts) {
            QStringList out;
            for (const char* text : texts) out << QString::fromUtf8(text);
            return out;
        };
        QTest::newRow("fish, sick")
            << FishWindow("40", "", "")
            << list({"名  前：", "種  類：", "性  別：", "年  齢：", "出生日：", "出生地：",
                     "健康度：", "満腹度：", "元気度：", "勇敢度：", "パワー：", "病　名",
                     "病気度"})
            << "++";
        QTest::newRow("fish, dead")
            << FishWindow("0", "2026/12/17", "") << list({"死亡日"}) << "++";
        QTest::newRow("fish, pregnant")
            << FishWindow("0", "", "2026/12/17") << list({"抱卵日"}) << "++";
        QTest::newRow("egg") << FormMaker([] {
            fake_engine::Counts()[{0, kListEgg}] = 1;
            list_fixture::Put(kListEgg, 0, kDetailId, "400001");
            return new ui::frmEggPersonalInfo(nullptr, "400001");
        }) << list({"名  前：", "種  類：", "個体数：", "産卵日：", "出生地：", "年  齢："})
                             << "++++";
        QTest::newRow("egg's parents") << FormMaker([] {
            fake_engine::Counts()[{0, kListEgg}] = 1;
            list_fixture::Put(kListEgg, 0, kDetailId, "400001");
            return new ui::frmEggParentInfo(nullptr, "400001");
        }) << list({"母親の名前 ：", "出生地：", "出生日：", "父親の名前 ："})
                                       << "++++++";
        QTest::newRow("naming") << FormMaker([] { return new ui::frmFishName(nullptr); })
                                << list({"種  類：", "性  別：", "母親の名前 ：", "父親の名前 ：",
                                         "卵 の 名前：", "新しい名前："})
                                << "++++";
    }
    void longer_captions_stay_whole() {
        QFETCH(FormMaker, make);
        QFETCH(QStringList, captions);
        QFETCH(QString, tail);
        LongerCaptions translator(captions, tail);
        QCoreApplication::installTranslator(&translator);
        const std::unique_ptr<QWidget> form(make());
        QCoreApplication::removeTranslator(&translator);
        // Each caption shows its longer translation.
        const auto shown = [&form](const QString& text) {
            const auto labels = form->findChildren<QLabel*>();
            return std::any_of(labels.begin(), labels.end(), [&](const QLabel* label) {
                return label->isVisibleTo(form.get()) && label->text() == text;
            });
        };
        for (const QString& caption : captions)
            QVERIFY2(shown(caption + tail), qPrintable(caption));
        const QStringList cut = cut_texts::CutTexts(form.get());
        QVERIFY2(cut.isEmpty(), qPrintable("cut off:\n" + cut.join("\n")));
    }

    // Typing (through the input method, as Japanese arrives) stops at the byte limit; a paste
    // keeps what fits; a line break in a memo is one byte.
    void boxes_keep_the_limit() {
        QLineEdit name;
        ui::LimitCp932Bytes(&name, 4);
        for (const char* typed : {"金", "a", "魚", "b"}) Commit(&name, typed);
        QCOMPARE(name.text(), QString::fromUtf8("金ab"));
        QPlainTextEdit memo;
        ui::LimitCp932Bytes(&memo, 5);
        Commit(&memo, "金");
        QTest::keyClick(&memo, Qt::Key_Return);
        Commit(&memo, "x魚y");
        QCOMPARE(memo.toPlainText(), QString::fromUtf8("金\nx"));
        memo.setPlainText("abcde");
        QCOMPARE(memo.toPlainText(), QString("abcde"));
    }

    // Text CP932 cannot hold is refused with a message naming the character.
    void refusal_message() {
        QVERIFY(ui::CheckCp932(nullptr, QString::fromUtf8("金魚")));
        ModalUser user({ModalUser::Press(QMessageBox::Ok)});
        QVERIFY(!ui::CheckCp932(nullptr, QString::fromUtf8("金😀")));
        QCOMPARE(user.seen().size(), size_t{1});
        QVERIFY(user.seen()[0].text.contains(QString::fromUtf8("😀")));
    }

  private:
    static void Commit(QWidget* box, const char* text) {
        QInputMethodEvent event;
        event.setCommitString(QString::fromUtf8(text));
        QApplication::sendEvent(box, &event);
    }

    std::optional<list_fixture::ListSession> session_;
};

LUMARIND_QTEST_MAIN(InfoWidgetsTest)
#include "info_widgets_test.moc"
