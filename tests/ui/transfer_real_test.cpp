// A fish given from one aquarium to another in the program with the real engine (Lumarind.so):
// the export dialog moves it from tank A into a new fish file, the import dialogs move it from
// that file into tank B, a copy of the file made before is refused, and the emptied file has no
// fish left to offer.
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "tests/host/stored_tank.h"
#include "tests/ui/installed_engine.h"
#include "tests/ui/modal_user.h"
#include "tests/ui/offscreen_main.h"
#include "toolbox/clock.h"
#include "ui/dialogs/frmExportFish.h"
#include "ui/dialogs/frmImportFilesDialog.h"
#include "ui/main/frmMain.h"
#include "ui/main/list_access.h"
#include "ui/main/program.h"
#include "ui/main/program_pictures.h"
#include "ui/main/program_settings.h"
#include "ui/widgets/picture_button.h"

namespace {

using namespace lumarind_api;

// The names of the open tank's fish.
QStringList FishNames() {
    QStringList names;
    const int count = ui::ListCount(0, kListFish);
    for (int i = 0; i < count; ++i) names << ui::GetListText(0, kListFish, i, kDetailName);
    names.sort();
    return names;
}

// Answers whatever the engine shows (its alerts, event pop-ups and questions) with OK.
ModalUser::Step AnswerOk() {
    return [](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            box->button(box->buttons().first() == box->button(QMessageBox::Ok) ? QMessageBox::Ok
                                                                               : QMessageBox::Yes)
                ->click();
            return;
        }
        QTest::keyClick(modal, Qt::Key_Return);
    };
}

QStringList Forms(const ModalUser& user) {
    QStringList forms;
    for (const SeenWindow& seen : user.seen()) forms << seen.form + ":" + seen.text;
    return forms;
}

}  // namespace

class TransferRealTest : public QObject {
    Q_OBJECT
  private slots:
    void a_fish_moves_from_tank_to_tank() {
        QTemporaryDir root;
        setenv("LUMARIND_SYSTEM_ROOT", root.path().toLocal8Bit().constData(), 1);
        ui::SetProgramPicturesFolder(LUMARIND_PICTURES_DIR);
        const auto engine = InstallEngine(root.path().toStdString());
        QVERIFY(!engine.empty());
        const QString host_engine = QString::fromStdString(engine / "Lumarind.so");
        const QString tank_a = root.filePath("a.lmn");
        const QString tank_b = root.filePath("b.lmn");
        for (const QString& tank : {tank_a, tank_b}) {
            QCOMPARE(QProcess::execute(LUMARIND_HOST_TOOL, {"--engine", host_engine, "--lang", "en",
                                                            "new", tank, "640", "480"}),
                     0);
        }
        using namespace host_test;
        const u32 adult = 30 * 1440;
        QCOMPARE(put_fish(tank_a.toStdString(),
                          {stored_fish("Bob", 'M', 1, adult), stored_fish("Ann", 'F', 2, adult)},
                          1000 * 1440),
                 std::string());
        QCOMPARE(set_clock_and_speed(tank_a.toStdString(), Get_Current_Seconds(), 1.0),
                 std::string());
        ui::WriteProgramSetting("ToolBar", "no");
        const QString given = root.filePath("given/ann.fsh");
        QDir(root.path()).mkdir("given");

        ui::Program program;
        QStringList told;
        program.tell_user = [&](const QString& text) { told << text; };
        QVERIFY(!program.Start(tank_a).has_value());
        ui::frmMain* main = program.main_form();
        QTRY_COMPARE(FishNames(), (QStringList{"Ann", "Bob"}));

        // Export: Ann leaves tank A for a new fish file.
        {
            ui::frmExportFish form(main, "frmExportFish");
            auto* list = form.findChild<QListWidget*>("AquariumFishList");
            list->setCurrentItem(list->findItems("Ann", Qt::MatchExactly).value(0));
            form.ask_file_name = [&](QWidget*) { return given; };
            ModalUser engine_says({AnswerOk(), AnswerOk(), AnswerOk()});
            form.ExportAction();
            QVERIFY2(QFile::exists(given), qPrintable(Forms(engine_says).join(" | ")));
        }
        QTRY_COMPARE(FishNames(), QStringList{"Bob"});
        QVERIFY(QFile::copy(given, root.filePath("given/copy.fsh")));

        QVERIFY(main->OpenAquarium(tank_b));
        QTRY_VERIFY(main->windowTitle().endsWith("B.LMN"));
        QCOMPARE(FishNames(), QStringList());
        {
            ui::frmImportFilesDialog files(main, QString());
            files.FolderChosen(root.filePath("given"));
            auto* file_list = files.findChild<QListWidget*>("lstFiles");
            QCOMPARE(file_list->count(), 2);
            // Chooses `name`, presses OK and, in the fish dialog, imports its first entry; the
            // entries before and after the import.
            const auto import_first = [&](const QString& name, QStringList& before,
                                          QStringList& after, QStringList& said) {
                file_list->setCurrentItem(file_list->findItems(name, Qt::MatchExactly).value(0));
                QVERIFY(files.ImportHandle() > 0);
                ModalUser user({[&](QWidget* modal) {
                    auto* fish = modal->findChild<QListWidget*>("ImportFishList");
                    if (fish == nullptr) return AnswerOk()(modal);
                    for (int i = 0; i < fish->count(); ++i) before << fish->item(i)->text();
                    {
                        ModalUser engine_says({AnswerOk(), AnswerOk()});
                        modal->findChild<ui::PictureButton*>("ccImport")->click();
                        said = Forms(engine_says);
                    }
                    for (int i = 0; i < fish->count(); ++i) after << fish->item(i)->text();
                    QTest::keyClick(modal, Qt::Key_Escape);
                }});
                files.OkAction();
                if (before.isEmpty()) said = Forms(user);
            };

            // Ann moves into tank B and leaves her file.
            QStringList before, after, said;
            import_first("ann.fsh", before, after, said);
            QCOMPARE(before, QStringList{"Ann"});
            QVERIFY2(after.isEmpty(), qPrintable(said.join(" | ")));
            QTRY_COMPARE(FishNames(), QStringList{"Ann"});

            // The copy made before is refused: Ann lives in tank B already.
            before.clear(), after.clear(), said.clear();
            import_first("copy.fsh", before, after, said);
            QCOMPARE(before, QStringList{"Ann"});
            QCOMPARE(after, QStringList{"Ann"});
            QVERIFY(!said.isEmpty());  // the engine said why
            QCOMPARE(FishNames(), QStringList{"Ann"});

            // The emptied file has nothing to offer.
            before.clear(), after.clear(), said.clear();
            import_first("ann.fsh", before, after, said);
            QCOMPARE(
                said,
                QStringList{QString::fromUtf8("QMessageBox:そのファイルに、魚は入っていません。")});
            files.reject();
        }

        // Both tanks as they were stored: Ann only in B.
        QVERIFY(main->OpenAquarium(tank_a));
        QTRY_COMPARE(FishNames(), QStringList{"Bob"});
        QVERIFY(main->OpenAquarium(tank_b));
        QTRY_COMPARE(FishNames(), QStringList{"Ann"});
        main->close();
        QVERIFY(told.isEmpty());
    }
};

LUMARIND_QTEST_MAIN(TransferRealTest)
#include "transfer_real_test.moc"
