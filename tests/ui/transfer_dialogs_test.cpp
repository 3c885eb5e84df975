// The export dialog against the fake engine: what it lists and shows for fish and for eggs, and
// that an export holds the engine still only while the Save dialog is open.
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include "tests/ui/fake_engine.h"
#include "tests/ui/list_fixture.h"
#include "tests/ui/offscreen_main.h"
#include "tests/ui/screenshot.h"
#include "tests/ui/temp_system_root.h"
#include "ui/dialogs/frmExportFish.h"
#include "ui/main/frmMain.h"
#include "ui/widgets/engine_window_host.h"
#include "ui/widgets/picture_button.h"

namespace {

using fake_engine::Commands;
using fake_engine::Counts;
using fake_engine::Details;
using namespace lumarind_api;
using list_fixture::Put;

QString Text(const QWidget* form, const char* label) {
    return form->findChild<QLabel*>(label)->text();
}

QStringList Entries(const QWidget* form) {
    QStringList names;
    const auto* list = form->findChild<QListWidget*>("AquariumFishList");
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
}

std::vector<std::string> Exports() {
    std::vector<std::string> exports;
    for (const std::string& c : Commands())
        if (c.rfind("Export ", 0) == 0) exports.push_back(c);
    return exports;
}

}  // namespace

class TransferDialogsTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        QVERIFY(UseTempSystemRoot(root_));
        session_ = fake_engine::Session();
        host_ = std::make_unique<ui::EngineWindowHost>();
        main_ = std::make_unique<ui::frmMain>(*host_);
        main_->set_session(session_.get());
        Counts()[{0, kListFish}] = 2;
        const char* fish[2][4] = {{"Ann", "グッピー", "30", "メス"},
                                  {"Bob", "ネオン", "1", "オス"}};
        for (int i = 0; i < 2; ++i) {
            Put(kListFish, i, kDetailName, fish[i][0]);
            Put(kListFish, i, kDetailSpecies, fish[i][1]);
            Put(kListFish, i, kDetailAge, fish[i][2]);
            Put(kListFish, i, kDetailSex, fish[i][3]);
            Put(kListFish, i, kDetailId, i == 0 ? "101" : "102");
        }
        Commands().clear();
    }
    void cleanup() {
        main_.reset();
        host_.reset();
        session_.reset();
    }

    // Fish: the tank's fish, the first chosen with its species, age and sex and its picture with
    // the export marker; the captions of the fish export.
    void fish_are_listed_with_their_details() {
        ui::frmExportFish form(nullptr, "frmExportFish");
        QCOMPARE(form.windowTitle(), QString::fromUtf8("魚の書き出し"));
        QCOMPARE(Entries(&form), (QStringList{"Ann", "Bob"}));
        QCOMPARE(Text(&form, "pnlInfo(0)"), QString::fromUtf8("グッピー"));
        QCOMPARE(Text(&form, "pnlInfo(1)"), QString::fromUtf8("30 日 "));
        QCOMPARE(Text(&form, "pnlInfo(2)"), QString::fromUtf8("メス"));
        QCOMPARE(Text(&form, "lblName(2)"), QString::fromUtf8("性  別："));
        QVERIFY(form.Button("ccExport")->isEnabled());
        QVERIFY(std::count(Commands().begin(), Commands().end(), "ListPicture 0 2 0 1103") > 0);
        form.show();
        SaveScreenshot(&form, "ui-export-fish-dialog.png");
    }

    // Eggs with none laid: an empty list, empty values and no export.
    void no_eggs_leave_nothing_to_export() {
        Put(kListEgg, 0, kDetailName, "stale");
        ui::frmExportFish form(nullptr, "frmExportEggs");
        QCOMPARE(form.windowTitle(), QString::fromUtf8("魚卵の書き出し"));
        QCOMPARE(Text(&form, "lblName(2)"), QString::fromUtf8("個体数："));
        QVERIFY(Entries(&form).isEmpty());
        for (const char* label : {"pnlInfo(0)", "pnlInfo(1)", "pnlInfo(2)"})
            QVERIFY(Text(&form, label).isEmpty());
        QVERIFY(!form.Button("ccExport")->isEnabled());
    }

    // An export: the name completed with ".fsh" (an existing fish file is taken without a
    // question), the fish found again by its ID and exported under the lock the Save dialog was
    // shown under, the lock released afterwards, the list refilled without the fish and its first
    // entry chosen.
    void export_moves_the_chosen_fish() {
        const QString existing = root_->path() + "/given.fsh";
        QFile(existing).open(QIODevice::WriteOnly);
        for (const auto& [chosen, written] :
             {std::pair{root_->path() + "/new", root_->path() + "/new.fsh"},
              std::pair{existing, existing}}) {
            Counts()[{0, kListFish}] = 2;
            Put(kListFish, 1, kDetailName, "Bob");
            Put(kListFish, 1, kDetailId, "102");
            ui::frmExportFish form(nullptr, "frmExportFish");
            form.findChild<QListWidget*>("AquariumFishList")->setCurrentRow(1);
            int asked = 0;
            int depth_while_asked = -1;
            form.ask_file_name = [&, chosen = chosen](QWidget*) {
                ++asked;
                depth_while_asked = fake_engine::LockDepth();
                return chosen;
            };
            Commands().clear();
            form.ExportAction();
            QCOMPARE(asked, 1);
            QCOMPARE(depth_while_asked, 1);  // the tank stands still while the user chooses
            QCOMPARE(Exports(),
                     (std::vector<std::string>{"Export 2 1 " + written.toStdString() + " 1"}));
            QCOMPARE(fake_engine::LockDepth(), 0);
            QCOMPARE(Entries(&form), (QStringList{"Ann"}));
            QCOMPARE(form.findChild<QListWidget*>("AquariumFishList")->currentRow(), 0);
        }
    }

    // The fish before the chosen one leaves the tank while the Save dialog is open: the chosen
    // fish is exported by its new index; a chosen fish that left exports nothing.
    void export_finds_the_fish_again_by_its_id() {
        for (int leaving : {0, 1}) {
            Counts()[{0, kListFish}] = 2;
            Put(kListFish, 0, kDetailId, "101");
            Put(kListFish, 1, kDetailId, "102");
            ui::frmExportFish form(nullptr, "frmExportFish");
            form.findChild<QListWidget*>("AquariumFishList")->setCurrentRow(1);
            form.ask_file_name = [&](QWidget*) {
                fake_engine::RemoveItem(0, 0, kListFish, leaving);
                return root_->path() + "/x.fsh";
            };
            Commands().clear();
            form.ExportAction();
            const std::vector<std::string> expected =
                leaving == 0
                    ? std::vector<std::string>{"Export 2 0 " +
                                               (root_->path() + "/x.fsh").toStdString() + " 1"}
                    : std::vector<std::string>{};
            QCOMPARE(Exports(), expected);
            QCOMPARE(fake_engine::LockDepth(), 0);
        }
    }

    // A cancelled Save dialog, or a lock the engine does not give, exports nothing and leaves the
    // engine unlocked.
    void cancel_or_busy_engine_exports_nothing() {
        for (bool lock_given : {true, false}) {
            fake_engine::LockGiven() = lock_given;
            ui::frmExportFish form(nullptr, "frmExportFish");
            int asked = 0;
            form.ask_file_name = [&](QWidget*) {
                ++asked;
                return QString();
            };
            form.ExportAction();
            QCOMPARE(asked, lock_given ? 1 : 0);
            QVERIFY(Exports().empty());
            QCOMPARE(fake_engine::LockDepth(), 0);
            QCOMPARE(Entries(&form).size(), 2);
        }
    }

    // A Tag that is neither leaves the form inert.
    void unknown_tag_is_inert() {
        ui::frmExportFish form(nullptr, "frmSomethingElse");
        QVERIFY(Entries(&form).isEmpty());
        form.ask_file_name = [&](QWidget*) { return root_->path() + "/x.fsh"; };
        form.ExportAction();
        QVERIFY(Exports().empty());
    }

  private:
    std::unique_ptr<QTemporaryDir> root_;
    std::unique_ptr<ui::EngineSession> session_;
    std::unique_ptr<ui::EngineWindowHost> host_;
    std::unique_ptr<ui::frmMain> main_;
};

LUMARIND_QTEST_MAIN(TransferDialogsTest)
#include "transfer_dialogs_test.moc"
