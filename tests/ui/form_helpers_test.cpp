// The helpers every form uses: the re-entrancy guard, text helpers, the save-name check and the
// dialogs' Enter and Escape keys.
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "tests/ui/modal_user.h"
#include "tests/ui/offscreen_main.h"
#include "ui/core/event_guard.h"
#include "ui/core/form_dialog.h"
#include "ui/core/form_numbers.h"
#include "ui/core/form_text.h"
#include "ui/core/save_file_name.h"

namespace {

// A dialog with an OK button, its keys set by the test.
class KeyedDialog : public ui::FormDialog {
  public:
    KeyedDialog() : FormDialog(nullptr, "frmKeyed", "Keyed", Qt::Dialog) {
        OK = new QPushButton("OK", this);
    }
    using FormDialog::SetKeys;
    QPushButton* OK;
};

}  // namespace

class FormHelpersTest : public QObject {
    Q_OBJECT
  private slots:
    // Handlers fired by guarded work find the guard taken; an extra leave keeps the depth at 0.
    void event_guard() {
        QCOMPARE(ui::EventGuardDepth(), 0);
        QVERIFY(ui::EventGuard(1));
        QVERIFY(!ui::EventGuard(1));
        QCOMPARE(ui::EventGuardDepth(), 2);
        QVERIFY(!ui::EventGuard(2));
        QVERIFY(!ui::EventGuard(2));
        QCOMPARE(ui::EventGuardDepth(), 0);
        QVERIFY(ui::EventGuard(2));
        QCOMPARE(ui::EventGuardDepth(), 0);
        {
            ui::EventGuardScope outer;
            QVERIFY(outer.entered());
            ui::EventGuardScope inner;
            QVERIFY(!inner.entered());
        }
        QCOMPARE(ui::EventGuardDepth(), 0);
    }

    void split_head_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("rest");
        QTest::newRow("three") << "red|green|blue"
                               << "red"
                               << "green|blue";
        QTest::newRow("one") << "red"
                             << "red"
                             << "";
        QTest::newRow("empty head") << "|x"
                                    << ""
                                    << "x";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void split_head() {
        QFETCH(QString, text);
        QFETCH(QString, head);
        QFETCH(QString, rest);
        QCOMPARE(ui::SplitHead(text, '|'), head);
        QCOMPARE(text, rest);
    }

    void text_helpers() {
        QCOMPARE(ui::FormatCount("1", QString::fromUtf8("個")), QString::fromUtf8("1 個"));
        QCOMPARE(ui::FormatCount("3", QString::fromUtf8("個")), QString::fromUtf8("3 個 "));
        QCOMPARE(ui::FileTitle("/home/a/reef.lmn"), QString("reef.lmn"));
        QCOMPARE(ui::FileTitle("C:\\tanks\\reef.lmn"), QString("reef.lmn"));
        QCOMPARE(ui::FileTitle("C:reef.lmn"), QString("reef.lmn"));
        QCOMPARE(ui::FileTitle("reef.lmn"), QString("reef.lmn"));
        QCOMPARE(ui::ClampUnit(1.5), 0.0);
        QCOMPARE(ui::ClampUnit(-0.1), 0.0);
        QCOMPARE(ui::ClampUnit(0.25), 0.25);
        QCOMPARE(ui::LeadingNumber("640"), 640.0);
        QCOMPARE(ui::LeadingNumber("12px"), 12.0);
        QCOMPARE(ui::LeadingNumber(""), 0.0);
        QCOMPARE(ui::LeadingNumber("x1"), 0.0);
        QCOMPARE(ui::LeadingNumber("25.."), 25.0);
        QCOMPARE(ui::LeadingNumber("1.5.2"), 1.5);
        QCOMPARE(ui::RoundHalfEven(2.5), 2);
        QCOMPARE(ui::RoundHalfEven(3.5), 4);
        QCOMPARE(ui::RoundHalfEven(-0.5), 0);
        const std::string full(511, 'a');
        QCOMPARE(ui::TrimNul(full + '\0', 512), full);
        QCOMPARE(ui::TrimNul(std::string("ab\0cd", 5), 512), std::string("ab"));
        QCOMPARE(ui::TrimNul("abcd", 2), std::string("ab"));
    }

    // The open and save dialogs offer the aquarium files first, then every file.
    void aquarium_file_filter() {
        QCOMPARE(ui::AquariumFileFilter().split(";;"),
                 QStringList({QString::fromUtf8("水槽ファイル (*.lmn)"), "All Files (*)"}));
    }

    // The extension is added to a name without one; an existing file is the caller's to accept or
    // refuse, asked by its full name; a missing folder is refused with its message.
    void check_save_file_name() {
        QTemporaryDir dir;
        const QString base = dir.path() + "/tank";
        QStringList asked;
        const auto answer = [&asked](bool yes) {
            return [&asked, yes](const QString& file) {
                asked << file;
                return yes;
            };
        };
        QCOMPARE(ui::CheckSaveFileName(nullptr, base, ".lmn", answer(false)), base + ".lmn");
        QCOMPARE(asked, QStringList());
        std::ofstream((base + ".lmn").toStdString()) << "x";
        QCOMPARE(ui::CheckSaveFileName(nullptr, base, ".lmn", answer(false)), QString());
        QCOMPARE(ui::CheckSaveFileName(nullptr, base + ".lmn", ".lmn", answer(true)),
                 base + ".lmn");
        QCOMPARE(asked, QStringList({base + ".lmn", base + ".lmn"}));
        QCOMPARE(ui::CheckSaveFileName(nullptr, base, ".lmn", nullptr), base + ".lmn");
        // A dot in a folder's name is not an extension.
        QVERIFY(QDir(dir.path()).mkdir("a.b"));
        QCOMPARE(ui::CheckSaveFileName(nullptr, dir.path() + "/a.b/tank", ".lmn", nullptr),
                 dir.path() + "/a.b/tank.lmn");
        ModalUser user({ModalUser::Press(QMessageBox::Ok)});
        QCOMPARE(ui::CheckSaveFileName(nullptr, dir.path() + "/gone/tank", ".lmn", nullptr),
                 QString());
        QVERIFY(user.seen().at(0).text.endsWith(QString::fromUtf8("このパスは正しくありません")));
    }

    // Enter runs OK with its button held down while it runs and lets it go when the dialog stays
    // open; nothing runs while OK may not; Escape runs Cancel.
    void dialog_keys() {
        struct Case {
            Qt::Key key;
            bool may_ok;
            bool ok_closes;
            const char* ran;
        };
        const Case cases[] = {{Qt::Key_Return, true, false, "ok held"},
                              {Qt::Key_Enter, true, true, "ok held"},
                              {Qt::Key_Return, false, false, ""},
                              {Qt::Key_Escape, true, false, "cancel"}};
        for (const Case& c : cases) {
            KeyedDialog form;
            QString ran;
            form.SetKeys(
                form.OK,
                [&] {
                    ran = form.OK->isDown() ? "ok held" : "ok";
                    if (c.ok_closes) form.accept();
                },
                [&] { ran = "cancel"; }, [&] { return c.may_ok; });
            form.show();
            QTest::keyClick(&form, c.key);
            QCOMPARE(ran, QString(c.ran));
            QCOMPARE(form.isVisible(), !c.ok_closes);
            if (!c.ok_closes) QVERIFY(!form.OK->isDown());
        }
    }
};

LUMARIND_QTEST_MAIN(FormHelpersTest)
#include "form_helpers_test.moc"
