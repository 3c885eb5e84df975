// The new-aquarium dialog: the size list, the size boxes' limits and the answer it hands back.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "tests/ui/grid_captions.h"
#include "tests/ui/modal_user.h"
#include "tests/ui/offscreen_main.h"
#include "tests/ui/screenshot.h"
#include "ui/main/frmNewAquarium.h"

namespace {

const QString kWidthMessage =
    QString::fromUtf8("タンクの横幅を 250 pixel以上 2000 pixel以下に設定して下さい");
const QString kHeightMessage =
    QString::fromUtf8("タンクの縦幅を 250 pixel以上 2000 pixel以下に設定して下さい");

}  // namespace

class NewAquariumTest : public QObject {
    Q_OBJECT
  private:
    QComboBox* List(ui::frmNewAquarium& form) {
        return form.findChild<QComboBox*>("cmbAquariumSize");
    }
    QLineEdit* Box(ui::frmNewAquarium& form, const char* name) {
        return form.findChild<QLineEdit*>(name);
    }

  private slots:
    // A size that fits the screen first (the main window's own test sizes a window around it),
    // each row with its caption; a list entry fills both boxes; typing switches to "カスタム",
    // which starts at the same size as the first; the buttons speak the edition's language.
    void sizes() {
        ui::frmNewAquarium form(nullptr);
        form.show();
        const QSize area = form.screen()->availableGeometry().size();
        QCOMPARE(List(form)->currentText(), QString::fromUtf8("現在のモニター"));
        const QSize first(Box(form, "txtWidth")->text().toInt(),
                          Box(form, "txtHeight")->text().toInt());
        QVERIFY(first.width() + 2 <= area.width() && first.height() + 2 <= area.height());
        QVERIFY(first.width() > area.width() / 2 && first.height() > area.height() / 2);
        QCOMPARE(form.findChild<QPushButton*>("Cancel")->text(), QString::fromUtf8("キャンセル"));
        QCOMPARE(List(form)->count(), 9);
        QCOMPARE(grid_captions::OfRows(&form, 3, 0),
                 (QStringList{QString::fromUtf8("水槽サイズ"), QString::fromUtf8("縦"),
                              QString::fromUtf8("横")}));
        SaveScreenshot(&form, "ui-new-aquarium.png");
        List(form)->setCurrentIndex(7);
        emit List(form)->activated(7);
        QCOMPARE(Box(form, "txtWidth")->text(), QString("1920"));
        QCOMPARE(Box(form, "txtHeight")->text(), QString("1035"));
        QCOMPARE(List(form)->currentText(), QString("HDTV"));
        QLineEdit* width = Box(form, "txtWidth");
        width->setFocus();
        width->selectAll();
        QTest::keyClicks(width, "8a0x0");
        QCOMPARE(width->text(), QString("800"));
        QCOMPARE(List(form)->currentText(), QString::fromUtf8("カスタム"));
        QTest::keyClick(width, Qt::Key_1);
        QTest::keyClick(width, Qt::Key_2);  // a fifth digit is not taken
        QCOMPARE(width->text(), QString("8001"));
        QTest::keyClick(width, Qt::Key_Backspace);
        QCOMPARE(width->text(), QString("800"));
        List(form)->setCurrentIndex(3);
        emit List(form)->activated(3);
        QCOMPARE(width->text(), QString("640"));
        List(form)->setCurrentIndex(8);
        emit List(form)->activated(8);
        QCOMPARE(QSize(width->text().toInt(), Box(form, "txtHeight")->text().toInt()), first);
    }

    // Sides out of range are put back to the nearest limit with their messages (the height's
    // first) and no save dialog opens, on Enter as on OK: a side never left in its box does not
    // reach the engine.
    void out_of_range_sides_data() {
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("width_after");
        QTest::addColumn<QString>("height_after");
        QTest::newRow("Enter, both")
            << true << "100"
            << "2001" << QStringList{kHeightMessage, kWidthMessage} << "250"
            << "2000";
        QTest::newRow("OK, width") << false << "9999"
                                   << "480" << QStringList{kWidthMessage} << "2000"
                                   << "480";
        QTest::newRow("OK, empty height") << false << "640"
                                          << "" << QStringList{kHeightMessage} << "640"
                                          << "250";
    }
    void out_of_range_sides() {
        QFETCH(bool, enter);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QStringList, messages);
        QFETCH(QString, width_after);
        QFETCH(QString, height_after);
        ui::frmNewAquarium form(nullptr);
        bool asked = false;
        form.ask_file_name = [&](QWidget*) {
            asked = true;
            return QString();
        };
        form.show();
        Box(form, "txtWidth")->setText(width);
        Box(form, "txtHeight")->setText(height);
        ModalUser user({ModalUser::Press(QMessageBox::Ok), ModalUser::Press(QMessageBox::Ok)});
        if (enter) {
            QTest::keyClick(&form, Qt::Key_Return);
        } else {
            form.findChild<QPushButton*>("OK")->click();
        }
        QStringList seen;
        for (const SeenWindow& window : user.seen()) seen << window.text;
        QCOMPARE(seen, messages);
        QCOMPARE(Box(form, "txtWidth")->text(), width_after);
        QCOMPARE(Box(form, "txtHeight")->text(), height_after);
        QVERIFY(!asked);
        QVERIFY(form.isVisible());
    }

    // A cancelled save dialog keeps the dialog open; a chosen name completes the answer.
    void ok_answers_file_and_sides() {
        QTemporaryDir dir;
        ui::frmNewAquarium form(nullptr);
        std::vector<QString> answers = {QString(), dir.path() + "/reef"};
        size_t asked = 0;
        form.ask_file_name = [&](QWidget*) { return answers.at(asked++); };
        form.show();
        Box(form, "txtWidth")->setText("640");
        Box(form, "txtHeight")->setText("480");
        form.findChild<QPushButton*>("OK")->click();
        QCOMPARE(asked, size_t{1});
        QVERIFY(form.isVisible());
        QCOMPARE(form.ChildResult(), QString());
        form.findChild<QPushButton*>("OK")->click();
        QCOMPARE(form.ChildResult(), dir.path() + "/reef.lmn|640|480");
        QCOMPARE(form.result(), int(QDialog::Accepted));
    }

    void escape_cancels() {
        ui::frmNewAquarium form(nullptr);
        form.show();
        QTest::keyClick(&form, Qt::Key_Escape);
        QCOMPARE(form.ChildResult(), QString());
        QVERIFY(!form.isVisible());
    }
};

LUMARIND_QTEST_MAIN(NewAquariumTest)
#include "new_aquarium_test.moc"
