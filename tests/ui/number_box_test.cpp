// The number boxes of the dialogs: which keys a box takes.
#include <QLineEdit>
#include <QTest>

#include "tests/ui/offscreen_main.h"
#include "ui/widgets/number_keys.h"

class NumberBoxTest : public QObject {
    Q_OBJECT
  private slots:
    void keys_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("point");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("after");
        QTest::newRow("digit") << "1" << false << false << int(Qt::Key_2) << "12";
        QTest::newRow("letter") << "1" << false << false << int(Qt::Key_A) << "1";
        // The boxes in this table hold at most two characters, so a third digit is dropped.
        QTest::newRow("full box") << "12" << false << false << int(Qt::Key_3) << "12";
        // Typing replaces the selection, so the limit must not refuse a key that leaves the text
        // shorter.
        QTest::newRow("full box, selected") << "12" << true << false << int(Qt::Key_3) << "3";
        QTest::newRow("full box, backspace")
            << "12" << false << false << int(Qt::Key_Backspace) << "1";
        QTest::newRow("point refused") << "2" << false << false << int(Qt::Key_Period) << "2";
        // The point counts as a character: "2." just fills the box.
        QTest::newRow("point allowed") << "2" << false << true << int(Qt::Key_Period) << "2.";
        // A minus is refused even where a point is allowed.
        QTest::newRow("minus") << "2" << false << true << int(Qt::Key_Minus) << "2";
    }
    void keys() {
        QFETCH(QString, before);
        QFETCH(bool, selected);
        QFETCH(bool, point);
        QFETCH(int, key);
        QFETCH(QString, after);
        QLineEdit box;
        ui::FilterNumberKeys(&box, 2, point);
        box.setText(before);
        // Puts the cursor behind the text with nothing selected, so that "1" and the key 2 give
        // "12" rather than "21".
        box.end(false);
        if (selected) box.selectAll();
        // The key travels through the table as an int and is cast back here.
        QTest::keyClick(&box, static_cast<Qt::Key>(key), Qt::NoModifier);
        QCOMPARE(box.text(), after);
    }
};

LUMARIND_QTEST_MAIN(NumberBoxTest)
#include "number_box_test.moc"
