// A fish given from one aquarium to another in the program with the real engine (Lumarind.so):
// the export dialog moves a fish of the sample aquarium (tank A) into a new fish file, the import
// dialogs move it from that file into tank B, and a copy of the file made before is refused. The
// file is "出力 ü.fsh" in a folder "Müller": the dialogs' paths reach the engine as the file
// system names them.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "tests/ui/installed_engine.h"
#include "tests/ui/modal_user.h"
#include "tests/ui/offscreen_main.h"
#include "ui/core/list_access.h"
#include "ui/dialogs/frmExportFish.h"
#include "ui/dialogs/frmImportFilesDialog.h"
#include "ui/main/frmMain.h"
#include "ui/main/program.h"
#include "ui/main/program_settings.h"
#include "ui/widgets/picture_button.h"
#include "ui/widgets/program_pictures.h"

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
        // The engine's full resources, gene pools and growth-stage frames, as installed.
        const QString folder = QString::fromStdString(engine.string());
        QStringList sources = {QString(LUMARIND_DATA_DIR) + "/en/lumarind.rez",
                               QString(LUMARIND_BIN_DIR) + "/kf.rez"};
        for (const QString& pool : QDir(LUMARIND_BIN_DIR).entryList({"GP*.rez", "aw*.rez"}, QDir::Files))
            sources << QString(LUMARIND_BIN_DIR) + "/" + pool;
        for (const QString& source : sources) {
            const QString target = folder + "/" + QFileInfo(source).fileName();
            QFile::remove(target);
            QVERIFY(QFile::copy(source, target));
        }
        const QString host_engine = QString::fromStdString(engine / "Lumarind.so");
        const QString tank_a = root.filePath("a.lmn");
        const QString tank_b = root.filePath("b.lmn");
        for (const QString& tank : {tank_a, tank_b}) {
            QCOMPARE(QProcess::execute(LUMARIND_HOST_TOOL, {"--engine", host_engine, "--lang", "en",
                                                            "new", tank, "640", "480"}),
                     0);
        }
        // Tank A: the sample aquarium's fish, plants and accessories.
        QCOMPARE(QProcess::execute(LUMARIND_SAMPLE_TOOL,
                                   {tank_a, LUMARIND_SAMPLE_RECIPE, LUMARIND_DATA_DIR}),
                 0);
        ui::WriteProgramSetting("ToolBar", "no");
        const QString folder_given = root.filePath(QString::fromUtf8("Müller"));
        const QString given_name = QString::fromUtf8("出力 ü.fsh");
        const QString given = folder_given + "/" + given_name;
        QVERIFY(QDir(root.path()).mkdir(folder_given));

        ui::Program program;
        QStringList told;
        program.tell_user = [&](const QString& text) { told << text; };
        QVERIFY(!program.Start(tank_a).has_value());
        ui::frmMain* main = program.main_form();
        QTRY_VERIFY(FishNames().size() >= 2);
        const QStringList fish_of_a = FishNames();

        // Export: the first fish leaves tank A for a new fish file.
        QString gift;
        {
            ModalUser engine_says(std::vector<ModalUser::Step>(8, AnswerOk()));
            ui::frmExportFish form(main, "frmExportFish");
            auto* list = form.findChild<QListWidget*>("AquariumFishList");
            list->setCurrentRow(0);
            gift = list->item(0)->text();
            form.ask_file_name = [&](QWidget*) { return given; };
            form.ExportAction();
            QVERIFY2(QFile::exists(given), qPrintable(Forms(engine_says).join(" | ")));
        }
        QStringList rest_of_a = fish_of_a;
        rest_of_a.removeOne(gift);
        QTRY_COMPARE(FishNames(), rest_of_a);
        QVERIFY(QFile::copy(given, folder_given + "/copy.fsh"));

        QVERIFY(main->OpenAquarium(tank_b));
        QTRY_VERIFY(main->windowTitle().endsWith("B.LMN"));
        QCOMPARE(FishNames(), QStringList());
        {
            ui::frmImportFilesDialog files(main, QString());
            files.FolderChosen(folder_given);
            auto* file_list = files.findChild<QListWidget*>("lstFiles");
            QCOMPARE(file_list->count(), 2);
            // Chooses `name`, presses OK and, in the fish dialog, imports its first entry; the
            // entries before and after the import.
            const auto import_first = [&](const QString& name, QStringList& before,
                                          QStringList& after, QStringList& said) {
                // The running tank may hold the engine for a moment: the user clicks again.
                const auto chosen = [&] {
                    return files.ImportHandle() > 0 && file_list->currentItem() != nullptr &&
                           file_list->currentItem()->text() == name;
                };
                QVERIFY(QTest::qWaitFor(
                    [&] {
                        if (!chosen()) {
                            file_list->setCurrentRow(-1);
                            file_list->setCurrentItem(
                                file_list->findItems(name, Qt::MatchExactly).value(0));
                        }
                        return chosen();
                    },
                    60000));
                const ModalUser::Step step = [&](QWidget* modal) {
                    auto* fish = modal->findChild<QListWidget*>("ImportFishList");
                    if (fish == nullptr) return AnswerOk()(modal);
                    for (int i = 0; i < fish->count(); ++i) before << fish->item(i)->text();
                    {
                        ModalUser engine_says(std::vector<ModalUser::Step>(4, AnswerOk()));
                        modal->findChild<ui::PictureButton*>("ccImport")->click();
                        said = Forms(engine_says);
                    }
                    for (int i = 0; i < fish->count(); ++i) after << fish->item(i)->text();
                    QTest::keyClick(modal, Qt::Key_Escape);
                };
                ModalUser user(std::vector<ModalUser::Step>(6, step));
                files.OkAction();
                if (before.isEmpty()) said = Forms(user);
            };

            // The fish moves into tank B and leaves its file.
            QStringList before, after, said;
            import_first(given_name, before, after, said);
            QCOMPARE(before, QStringList{gift});
            QVERIFY2(after.isEmpty(), qPrintable(said.join(" | ")));
            QTRY_COMPARE(FishNames(), QStringList{gift});

            // The copy made before is refused: the fish lives in tank B already.
            before.clear(), after.clear(), said.clear();
            import_first("copy.fsh", before, after, said);
            QCOMPARE(before, QStringList{gift});
            QCOMPARE(after, QStringList{gift});
            QVERIFY(!said.isEmpty());  // the engine said why
            QCOMPARE(FishNames(), QStringList{gift});

            files.reject();
        }

        // Both tanks as they were stored: the fish only in B.
        QVERIFY(main->OpenAquarium(tank_a));
        QTRY_COMPARE(FishNames(), rest_of_a);
        QVERIFY(main->OpenAquarium(tank_b));
        QTRY_COMPARE(FishNames(), QStringList{gift});
        main->close();
        QVERIFY(told.isEmpty());
    }
};

LUMARIND_QTEST_MAIN(TransferRealTest)
#include "transfer_real_test.moc"
