// New Aquarium over an existing file, through the real save dialog and the real engine: the keeper
// is told the file's name and how many fish and clutches it holds (a closed tank's and the open
// tank's alike), No is the default and keeps the file; Yes gives the name to make the tank at. A
// file the engine cannot read as a tank is asked about in general words, without an engine alert.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "tests/host/stored_tank.h"
#include "tests/ui/installed_engine.h"
#include "tests/ui/modal_user.h"
#include "tests/ui/offscreen_main.h"
#include "tests/ui/queued_events.h"
#include "tests/ui/screenshot.h"
#include "toolbox/clock.h"
#include "ui/core/loaded_forms.h"
#include "ui/main/frmMain.h"
#include "ui/main/frmNewAquarium.h"
#include "ui/main/program.h"

namespace {

// The save dialog given `path`, as a keeper types it and presses Save.
ModalUser::Step Choose(const QString& path) {
    return [path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY2(dialog != nullptr, qPrintable("not the save dialog: " + modal->objectName()));
        // Typed into the name box (selectFile leaves the box alone while it has the focus), then
        // saved once this step has returned: a question the saving raises is answered by the next
        // step.
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(path);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    };
}

void CancelSaveDialog(QWidget* modal) {
    QVERIFY(qobject_cast<QFileDialog*>(modal) != nullptr);
    static_cast<QDialog*>(modal)->reject();
}

// The replace question: its default button pressed (Enter); `default_no` tells whether that was
// No, `title` is the box's title. The question is saved as the picture `picture`.
ModalUser::Step EnterOnQuestion(bool& default_no, QString& title, const QString& picture) {
    return [&default_no, &title, picture](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        default_no = box != nullptr && box->defaultButton() == box->button(QMessageBox::No);
        title = modal->windowTitle();
        SaveScreenshot(modal, picture);
        QTest::keyClick(modal, Qt::Key_Return);
    };
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
}

}  // namespace

class ReplaceTankRealTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { QVERIFY(UseTestSystemRoot(root_)); }

    void new_over_an_existing_file() {
        const auto engine = InstallEngine(root_->path().toStdString());
        QVERIFY(!engine.empty());
        const QString open = root_->filePath("open.lmn");
        const QString kept = root_->filePath("k.lmn");
        const QString notes = root_->filePath("notes.lmn");
        QCOMPARE(NewTank(engine, open, 640, 480), 0);
        QCOMPARE(NewTank(engine, kept, 640, 480), 0);
        QCOMPARE(StockTank(open), std::string());
        QCOMPARE(StockTank(kept), std::string());
        // Two clutches in the open tank, one in the closed: each count is the tank's own.
        const u32 now = toolbox::Get_Current_Seconds();
        using host_test::kStoredSpecies;
        using host_test::stored_clutch;
        QCOMPARE(host_test::put_clutches(open.toStdString(),
                                         {stored_clutch(kStoredSpecies, now, 10, 40),
                                          stored_clutch(kStoredSpecies, now, 10, 41)}),
                 std::string());
        QCOMPARE(host_test::put_clutches(kept.toStdString(),
                                         {stored_clutch(kStoredSpecies, now, 10, 42)}),
                 std::string());
        std::ofstream(notes.toStdString()) << "not a tank";

        ui::Program program;
        program.tell_user = [](const QString&) {};
        QVERIFY(!program.Start(open).has_value());
        ui::frmMain* main = program.main_form();
        QVERIFY(main->AquariumOpen());
        const QByteArray before = Contents(kept);

        struct Case {
            const char* name;
            QString file;
            bool yes;
            QString said;  // what the question says after the file's name
        };
        const QString kept_holds = QString::fromUtf8("には魚 3 匹と卵 1 組がいます。");
        const Case cases[] = {
            {"closed tank, No", kept, false, kept_holds},
            {"open tank, No", open, false, QString::fromUtf8("には魚 3 匹と卵 2 組がいます。")},
            {"not a tank, No", notes, false, QString::fromUtf8("は既にあります。")},
            {"closed tank, Yes", kept, true, kept_holds},
        };
        for (const Case& c : cases) {
            ui::frmNewAquarium form(main);
            form.show();
            form.findChild<QLineEdit*>("txtWidth")->setText("640");
            form.findChild<QLineEdit*>("txtHeight")->setText("480");
            bool default_no = false;
            QString title;
            std::vector<ModalUser::Step> steps = {
                Choose(c.file),
                c.yes ? ModalUser::Press(QMessageBox::Yes)
                      : EnterOnQuestion(default_no, title,
                                        "ui-replace-" + QFileInfo(c.file).baseName() + ".png")};
            // No: the save dialog comes again; cancelled, the size dialog stays.
            if (!c.yes) steps.push_back(CancelSaveDialog);
            ModalUser user(steps);
            form.findChild<QPushButton*>("OK")->click();
            QVERIFY2(user.seen().size() >= 2,
                     qPrintable(QString(c.name) + ": " + form.ChildResult()));
            QCOMPARE(user.seen()[1].form, QString("QMessageBox"));
            const QString name = QFileInfo(c.file).fileName();
            QVERIFY2(user.seen()[1].text.startsWith(QString::fromUtf8("「") + name +
                                                    QString::fromUtf8("」") + c.said),
                     qPrintable(QString(c.name) + ": " + user.seen()[1].text));
            QCOMPARE(user.seen().size(), size_t(c.yes ? 2 : 3));
            if (c.yes) {
                QCOMPARE(form.ChildResult(), c.file + "|640|480");
            } else {
                QVERIFY2(default_no, c.name);
                QCOMPARE(title, QString::fromUtf8("水槽名をつけてください"));
                QVERIFY2(form.isVisible(), c.name);
                QCOMPARE(form.ChildResult(), QString());
            }
        }
        QCOMPARE(Contents(kept), before);
        QVERIFY(main->AquariumOpen());
        program.Quit();
    }

  private:
    std::unique_ptr<QTemporaryDir> root_;
};

LUMARIND_QTEST_MAIN(ReplaceTankRealTest)
#include "replace_tank_real_test.moc"
