// The number boxes' key filter, as a table of box text, selection, key and the filter's answer.
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "tests/ui/offscreen_main.h"
#include "ui/widgets/key_filter.h"

class KeyFilterTest : public QObject {
    Q_OBJECT
  private slots:
    void table() {
        struct Case {
            const char* text;
            bool select_all;
            Qt::Key key;
            const char* typed;
            bool decimal_point;
            bool dropped;
        };
        const Case cases[] = {
            {"12", false, Qt::Key_3, "3", true, false},
            {"12", false, Qt::Key_Period, ".", true, false},
            {"12", false, Qt::Key_Period, ".", false, true},
            {"12", false, Qt::Key_A, "a", true, true},
            {"12", false, Qt::Key_Minus, "-", true, true},
            {"12", false, Qt::Key_Space, " ", true, true},
            // Full: nothing more is typed unless part of the text is selected.
            {"12.5", false, Qt::Key_1, "1", true, true},
            {"12.5", true, Qt::Key_1, "1", true, false},
            {"123", false, Qt::Key_1, "1", false, false},
            // Longer than full (put there by the form): typing goes on.
            {"110.7", false, Qt::Key_1, "1", true, false},
            // Backspace always; keys of the form or of the caret are not the filter's.
            {"12.5", false, Qt::Key_Backspace, "\b", true, false},
            {"12.5", false, Qt::Key_Return, "\r", true, false},
            {"12.5", false, Qt::Key_Escape, "\x1b", true, false},
            {"12.5", false, Qt::Key_Left, "", true, false},
            {"12.5", false, Qt::Key_Delete, "\x7f", true, false},
        };
        for (const Case& c : cases) {
            QLineEdit box(c.text);
            if (c.select_all) box.selectAll();
            const QKeyEvent key(QEvent::KeyPress, c.key, Qt::NoModifier, c.typed);
            QVERIFY2(ui::DropTypedKey(box, key, 4, c.decimal_point) == c.dropped,
                     qPrintable(QString("%1 + %2").arg(c.text, c.typed)));
        }
    }
};

LUMARIND_QTEST_MAIN(KeyFilterTest)
#include "key_filter_test.moc"
