// The program with the real engine on a full disk. Opening a tank whose save after the catch-up
// fails only says so (both answers of a question would open it). Closing it asks whether to go on
// without the save, and Cancel keeps the tank and the program, every time: at File > Exit, at the
// close box and at an Open over it; once there is room again the program ends and saves.
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "platform/file.h"
#include "tests/ui/installed_engine.h"
#include "tests/ui/modal_user.h"
#include "tests/ui/offscreen_main.h"
#include "tests/ui/queued_events.h"
#include "ui/core/engine_library.h"
#include "ui/core/loaded_forms.h"
#include "ui/main/frmMain.h"
#include "ui/main/frmToolBar.h"
#include "ui/main/program.h"
#include "ui/main/program_settings.h"

namespace {

// OK to a message box, Cancel to the engine's question.
void OkOrCancel(QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        box->button(QMessageBox::Ok)->click();
    } else {
        modal->findChild<QAbstractButton*>("Cancel")->click();
    }
}

// From now on the volume has 1000 bytes free: too little for any write-back of the tank.
void FillDisk() {
    plat::FileFaults full;
    full.free_space = 1000;
    plat::set_file_faults(full);
}

QStringList Forms(const std::vector<SeenWindow>& seen) {
    QStringList forms;
    for (const SeenWindow& window : seen) forms << window.form;
    return forms;
}

}  // namespace

class FullDiskRealTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { QVERIFY(UseTestSystemRoot(root_)); }
    void cleanup() { plat::clear_file_faults(); }

    void cancel_keeps_the_tank_and_the_program() {
        const auto engine = InstallEngine(root_->path().toStdString());
        QVERIFY(!engine.empty());
        const QString tank = root_->filePath("k.lmn");
        const QString other = root_->filePath("other.lmn");
        QCOMPARE(NewTank(engine, tank, 640, 480), 0);
        QCOMPARE(NewTank(engine, other, 640, 480), 0);
        QCOMPARE(StockTank(tank), std::string());
        ui::WriteProgramSetting("ToolBar", "yes");

        ui::Program program;
        program.tell_user = [](const QString&) {};
        QSignalSpy finished(&program, &ui::Program::finished);
        QVERIFY(!program.Start(QString()).has_value());
        QVERIFY2(QTest::qWaitFor([] { return ui::IsFormLoaded("frmStartup"); }, kEventLimitMs),
                 "the welcome window never came");
        ui::frmMain* main = program.main_form();
        main->show();

        // Opening: the save after the catch-up fails; the keeper is told, not asked.
        FillDisk();
        {
            ModalUser user({OkOrCancel, OkOrCancel, OkOrCancel, OkOrCancel});
            QVERIFY(main->OpenAquarium(tank));
            QCOMPARE(Forms(user.seen()), QStringList{"QMessageBox"});
        }
        QVERIFY(main->AquariumOpen());
        QCOMPARE(ui::ListCount(0, 2), 3);

        // Closing: asked, and Cancel keeps the tank, its toolbar and the program, every way out.
        const auto cancel_close = [&](const char* way, const std::function<void()>& close) {
            ModalUser user({OkOrCancel, OkOrCancel, OkOrCancel, OkOrCancel});
            close();
            QCOMPARE(Forms(user.seen()), QStringList{"frmError"});
            QVERIFY2(finished.isEmpty(), way);
            QVERIFY2(main->AquariumOpen(), way);
            QCOMPARE(main->windowTitle(), QString("LUMARIND - K.LMN"));
            QVERIFY2(program.session()->aquarium() != 0, way);
            QVERIFY2(main->findChild<ui::frmToolBar*>("frmToolBar") != nullptr, way);
            QCOMPARE(ui::ListCount(0, 2), 3);
        };
        cancel_close("File > Exit", [&] { main->MenuItem("mnuExit")->trigger(); });
        cancel_close("File > Exit again", [&] { main->MenuItem("mnuExit")->trigger(); });
        cancel_close("the close box", [&] { main->close(); });
        cancel_close("Open over the tank", [&] { QVERIFY(!main->OpenAquarium(other)); });

        // Room again: the program ends, the tank saved, nothing asked.
        plat::clear_file_faults();
        {
            ModalUser user({OkOrCancel});
            main->MenuItem("mnuExit")->trigger();
            QCOMPARE(Forms(user.seen()), QStringList{});
        }
        QCOMPARE(finished.size(), 1);
        QCOMPARE(program.session()->aquarium(), 0);
    }

  private:
    std::unique_ptr<QTemporaryDir> root_;
};

LUMARIND_QTEST_MAIN(FullDiskRealTest)
#include "full_disk_real_test.moc"
