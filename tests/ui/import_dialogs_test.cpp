// The import dialogs against the fake engine: which files the file dialog lists for each kind,
// what choosing a file and OK ask of the engine, the one import source it keeps open, and the
// fish and plant dialogs that pick the items of a file.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include "platform/cp932.h"
#include "tests/ui/fake_engine.h"
#include "tests/ui/modal_user.h"
#include "tests/ui/offscreen_main.h"
#include "tests/ui/temp_system_root.h"
#include "ui/core/list_picture_view.h"
#include "ui/core/loaded_forms.h"
#include "ui/dialogs/frmDrugSetup.h"
#include "ui/dialogs/frmFoodSetup.h"
#include "ui/dialogs/frmImportFilesDialog.h"
#include "ui/dialogs/frmImportFish.h"
#include "ui/dialogs/frmImportPlants.h"
#include "ui/main/frmMain.h"
#include "ui/main/program_settings.h"
#include "ui/widgets/balloon_tip.h"
#include "ui/widgets/engine_window_host.h"
#include "ui/widgets/picture_button.h"
#include "ui/widgets/program_pictures.h"

namespace {

using fake_engine::Commands;
using fake_engine::Counts;
using fake_engine::Details;
using namespace lumarind_api;
using Strings = std::vector<std::string>;

constexpr int kHandle = 5;

void Set(int32_t kind, int32_t index, int32_t detail, const char* utf8) {
    Details()[{kHandle, kind, index, detail}] = plat::utf8_to_cp932_lossy(utf8);
}

QStringList Entries(const QWidget* form, const char* list) {
    QStringList names;
    const auto* widget = form->findChild<QListWidget*>(list);
    for (int i = 0; i < widget->count(); ++i) names << widget->item(i)->text();
    return names;
}

QString Text(const QWidget* form, const char* label) {
    return form->findChild<QLabel*>(label)->text();
}

// The engine calls of the import since the last clear, without the pictures.
Strings ImportCalls() {
    Strings calls;
    for (const std::string& c : Commands()) {
        if (c.rfind("ListPicture", 0) != 0) calls.push_back(c);
    }
    return calls;
}

bool ButtonEnabled(const QWidget* form, const char* name) {
    return form->findChild<ui::PictureButton*>(name)->isEnabled();
}

void ChooseFile(QWidget* form, const QString& name) {
    auto* files = form->findChild<QListWidget*>("lstFiles");
    const auto found = files->findItems(name, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    files->setCurrentItem(found.first());
}

}  // namespace

class ImportDialogsTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        // One of each kind, one in capitals, a file of no kind and a folder.
        for (const char* name :
             {"a.fsh", "B.FSH", "c.plt", "d.acc", "e.bmp", "f.grv", "g.fd", "h.med", "notes.txt"}) {
            QFile(folder_.filePath(name)).open(QIODevice::WriteOnly);
        }
        QDir(folder_.path()).mkdir("sub");
    }
    void init() {
        QVERIFY(UseTempSystemRoot(root_));
        session_ = fake_engine::Session();
        host_ = std::make_unique<ui::EngineWindowHost>();
        main_ = std::make_unique<ui::frmMain>(*host_);
        main_->set_session(session_.get());
        ui::frmImportFilesDialog::RememberedKind() = -1;
        // The folder is the program's: every opening after this one shows it.
        ui::frmImportFilesDialog(nullptr, QString()).FolderChosen(folder_.path());
        Commands().clear();
    }
    void cleanup() {
        main_.reset();
        host_.reset();
        session_.reset();
    }

    // Each kind lists its own files (any case); the full list's last entry lists the five item
    // kinds but no food or medicine; the food and medication openings offer only their kind.
    void kinds_list_their_files() {
        ui::frmImportFilesDialog full(nullptr, QString());
        QCOMPARE(full.windowTitle(), QString::fromUtf8("ファイル取り込み"));
        const auto* choose = full.findChild<QLabel*>("lblChoose");
        QVERIFY(choose != nullptr);
        QCOMPARE(choose->text(), QString::fromUtf8("アイテムを選びOKをクリックして下さい"));
        auto* kinds = full.findChild<QComboBox*>("ImportItemNameList");
        QCOMPARE(kinds->count(), 6);
        QCOMPARE(kinds->currentText(), QString::fromUtf8("全種類表示"));
        QCOMPARE(Entries(&full, "lstFiles"),
                 (QStringList{"B.FSH", "a.fsh", "c.plt", "d.acc", "e.bmp", "f.grv"}));
        const QStringList by_kind[] = {
            {"B.FSH", "a.fsh"}, {"c.plt"}, {"d.acc"}, {"e.bmp"}, {"f.grv"}};
        const char* const kind_names[] = {"魚/魚卵", "水草", "アクセサリー", "背景", "底砂"};
        for (int i = 0; i < 5; ++i) {
            kinds->setCurrentIndex(i);
            QCOMPARE(kinds->currentText(), QString::fromUtf8(kind_names[i]));
            QCOMPARE(Entries(&full, "lstFiles"), by_kind[i]);
        }
        QVERIFY(
            full.findChild<QListWidget*>("DirImport")->findItems("sub", Qt::MatchEndsWith).size() ==
            1);

        struct Case {
            const char* message;
            const char* caption;
            const char* kind;
            const char* file;
        };
        for (const Case& c : {Case{"Food", "餌の取り込み", "餌の設定", "g.fd"},
                              Case{"Medication", "薬品の取り込み", "薬品", "h.med"}}) {
            ui::frmImportFilesDialog form(nullptr, c.message);
            form.show();
            auto* only = form.findChild<QComboBox*>("ImportItemNameList");
            QCOMPARE(form.windowTitle(), QString::fromUtf8(c.caption));
            QVERIFY(!only->isVisible());
            QCOMPARE(only->count(), 1);
            QCOMPARE(only->currentText(), QString::fromUtf8(c.kind));
            QCOMPARE(Entries(&form, "lstFiles"), QStringList{c.file});
        }
    }

    // The kind chosen last in the full list comes back at the next full opening; the food and
    // medication openings leave it as it was.
    void the_last_kind_is_remembered() {
        {
            ui::frmImportFilesDialog form(nullptr, QString());
            form.findChild<QComboBox*>("ImportItemNameList")->setCurrentIndex(1);
            form.reject();
        }
        for (const char* message : {"Food", "Medication"}) {
            ui::frmImportFilesDialog form(nullptr, message);
            form.reject();
        }
        QCOMPARE(ui::frmImportFilesDialog::RememberedKind(), 1);
        ui::frmImportFilesDialog again(nullptr, QString());
        QCOMPARE(again.findChild<QComboBox*>("ImportItemNameList")->currentText(),
                 QString::fromUtf8("水草"));
        QCOMPARE(Entries(&again, "lstFiles"), QStringList{"c.plt"});
    }

    // The first opening shows the user's own stock of the shipped items of the edition the
    // program runs in (the current folder without one), never the installed items; every later
    // opening shows the folder the keeper chose last.
    void the_first_opening_shows_the_users_stock() {
        QCOMPARE(ui::FirstImportFolder(false), QDir::currentPath());
        const QString japanese = root_->filePath("items");
        const QString english = root_->filePath("en/items");
        QVERIFY(QDir().mkpath(japanese));
        QVERIFY(QDir().mkpath(english));
        const struct {
            const char* edition;
            QString shown;
        } editions[] = {{"en", english}, {"ja", japanese}};
        for (const auto& edition : editions) {
            QVERIFY(ui::WriteProgramSetting(kEditionSettingName, edition.edition));
            ui::frmImportFilesDialog::KeptFolder().clear();
            ui::frmImportFilesDialog first(nullptr, "Food");
            QCOMPARE(first.Folder(), QDir(edition.shown).canonicalPath());
        }
        {
            ui::frmImportFilesDialog first(nullptr, QString());
            first.FolderChosen(folder_.filePath("sub"));
        }
        ui::frmImportFilesDialog later(nullptr, QString());
        QCOMPARE(later.Folder(), folder_.filePath("sub"));
    }

    // Beside the drive list the keeper's stock (of their edition, in a hidden folder that the
    // folder list does not show), the shipped backdrops and the home folder are one click away;
    // the backdrops place also chooses their kind. The food and medication openings show the
    // stock's foods and medicines whatever the full list showed last, and leave its folder kept.
    // A place whose folder is missing is disabled.
    void places_and_the_care_dialogs_own_folders() {
        const QString root = root_->filePath(".local/share/lumarind");
        setenv("LUMARIND_SYSTEM_ROOT", root.toLocal8Bit().constData(), 1);
        QVERIFY(ui::WriteProgramSetting(kEditionSettingName, "en"));
        const QString stock = root + "/en/items";
        for (const char* file : {"foods/x.fd", "medicines/y.med"}) {
            QVERIFY(QDir().mkpath(QFileInfo(stock + "/" + file).path()));
            QVERIFY(QFile(stock + "/" + file).open(QIODevice::WriteOnly));
        }
        const QString kept = folder_.path();
        {
            ui::frmImportFilesDialog form(nullptr, QString());
            QCOMPARE(form.Folder(), kept);
            const auto click = [&](const char* place) {
                auto* button = form.findChild<ui::PictureButton*>(place);
                QVERIFY(button->isEnabled());
                button->click();
            };
            form.show();
            // The places lie in a row of their own, under the drive list, over the folders.
            const QRect drives = form.findChild<QWidget*>("drvImport")->geometry();
            const QRect folders = form.findChild<QWidget*>("DirImport")->geometry();
            QVERIFY(drives.bottom() < folders.top());
            int left = -1;
            for (const char* place : {"cmdPlaceStock", "cmdPlaceBackdrops", "cmdPlaceHome"}) {
                const QRect at = form.findChild<QWidget*>(place)->geometry();
                QVERIFY2(at.top() > drives.bottom() && at.bottom() < folders.top(), place);
                QVERIFY2(at.left() > left, place);
                left = at.right();
            }
            click("cmdPlaceStock");
            QCOMPARE(form.Folder(), QDir(stock).canonicalPath());
            form.grab().save(QString(LUMARIND_SCREENSHOT_DIR) + "/ui-import-places.png");
            QVERIFY(!form.findChild<QListWidget*>("DirImport")
                         ->findItems("foods", Qt::MatchEndsWith)
                         .isEmpty());
            // Choosing a place puts away the balloon its resting mouse started.
            auto* balloon = form.findChild<ui::BalloonTip*>("picBalloon");
            QVERIFY(balloon != nullptr);
            QEvent enter(QEvent::Enter);
            QApplication::sendEvent(form.findChild<QWidget*>("cmdPlaceHome"), &enter);
            QVERIFY(ui::BalloonTip::Pending(balloon));
            click("cmdPlaceHome");
            QVERIFY(!ui::BalloonTip::Pending(balloon));
            QCOMPARE(form.Folder(), QDir::homePath());
            const QString shipped =
                QString::fromStdString(ui::ProgramDataFolder("backdrops").string());
            QCOMPARE(form.findChild<ui::PictureButton*>("cmdPlaceBackdrops")->isEnabled(),
                     QDir(shipped).exists());
            auto* kinds = form.findChild<QComboBox*>("ImportItemNameList");
            kinds->setCurrentIndex(0);
            form.PlaceChosen(kept, true);
            QCOMPARE(kinds->currentText(), QString::fromUtf8("背景"));
            QCOMPARE(Entries(&form, "lstFiles"), QStringList{"e.bmp"});
        }
        struct Case {
            const char* message;
            const char* folder;
            const char* file;
        };
        for (const Case& c :
             {Case{"Food", "foods", "x.fd"}, Case{"Medication", "medicines", "y.med"}}) {
            ui::frmImportFilesDialog own(nullptr, c.message);
            QCOMPARE(own.Folder(), QDir(stock).canonicalPath() + "/" + c.folder);
            QCOMPARE(Entries(&own, "lstFiles"), QStringList{c.file});
            own.FolderChosen(folder_.filePath("sub"));
        }
        QCOMPARE(ui::frmImportFilesDialog::KeptFolder(), kept);
        QVERIFY(QDir(stock).removeRecursively());
        ui::frmImportFilesDialog without(nullptr, "Food");
        QVERIFY(!without.findChild<ui::PictureButton*>("cmdPlaceStock")->isEnabled());
        QCOMPARE(without.Folder(), kept);
    }

    // Choosing a file opens it as the one import source (the one before closed first) and
    // enables OK; OK imports the file's single item of its kind at once. The kind is told by the
    // name's end in any case.
    void ok_imports_single_items_by_the_file_kind() {
        struct Case {
            const char* file;
            Strings on_ok;
        };
        const Case cases[] = {{"d.acc", {"Import 5 7 0"}},     {"e.bmp", {"Import 5 17 0"}},
                              {"f.grv", {"Import 5 16 0"}},    {"a.fsh", {"VersionCheck 5 2"}},
                              {"B.FSH", {"VersionCheck 5 2"}}, {"c.plt", {"VersionCheck 5 5"}}};
        fake_engine::VersionResult() = 0;  // the fish and plant dialogs stay shut
        ui::frmImportFilesDialog form(nullptr, QString());
        QVERIFY(!ButtonEnabled(&form, "cmdOK"));
        bool first = true;
        for (const Case& c : cases) {
            Commands().clear();
            ChooseFile(&form, c.file);
            const std::string path = QDir(folder_.path()).filePath(c.file).toStdString();
            Strings opened = {"OpenImport " + path};
            if (!first) opened.insert(opened.begin(), "CloseImport 5");
            first = false;
            QCOMPARE(ImportCalls(), opened);
            QCOMPARE(form.ImportHandle(), kHandle);
            QVERIFY(ButtonEnabled(&form, "cmdOK"));
            Commands().clear();
            form.findChild<ui::PictureButton*>("cmdOK")->click();
            QCOMPARE(ImportCalls(), c.on_ok);
        }
        for (const auto& [message, file, on_ok] :
             {std::tuple{"Food", "g.fd", "Import 5 9 0"},
              std::tuple{"Medication", "h.med", "Import 5 10 0"}}) {
            ui::frmImportFilesDialog stock(nullptr, message);
            ChooseFile(&stock, file);
            Commands().clear();
            QTest::keyClick(&stock, Qt::Key_Return);
            QCOMPARE(ImportCalls(), Strings{on_ok});
        }
    }

    // The preview shows the chosen file's first item while the switch (or its label) is on.
    void preview_follows_the_switch() {
        ui::frmImportFilesDialog form(nullptr, QString());
        form.show();
        auto* frame = form.findChild<QFrame*>("ccShadowBackground");
        QVERIFY(!frame->isVisible());
        ChooseFile(&form, "a.fsh");
        QTest::mouseClick(form.findChild<QLabel*>("lblPreview"), Qt::LeftButton);
        QVERIFY(frame->isVisible());
        Commands().clear();
        form.findChild<ui::ListPictureView*>("ccPicture")->picture();
        QCOMPARE(Commands(), Strings{"ListPicture 5 3 0 1100"});
        form.findChild<ui::PictureButton*>("chkPicturePreview")->click();
        QVERIFY(!frame->isVisible());
    }

    // A file the engine refuses leaves no source and OK as it was; a source that cannot be
    // closed keeps the dialog open and its file chosen, another file unopened, until it closes; a
    // forced close (the aquarium closing) ends the dialog all the same.
    void sources_that_fail_to_open_or_close() {
        {
            ui::frmImportFilesDialog form(nullptr, QString());
            fake_engine::OpenImportResult() = -1;
            ChooseFile(&form, "d.acc");
            QCOMPARE(form.ImportHandle(), -1);
            QVERIFY(!ButtonEnabled(&form, "cmdOK"));
            fake_engine::OpenImportResult() = kHandle;
            ChooseFile(&form, "e.bmp");
            QCOMPARE(form.ImportHandle(), kHandle);

            fake_engine::CloseImportResult() = 0;
            Commands().clear();
            ChooseFile(&form, "f.grv");
            QCOMPARE(ImportCalls(), Strings{"CloseImport 5"});
            QCOMPARE(form.ImportHandle(), kHandle);
            // The open file stays the chosen one: OK takes its kind, not the clicked file's.
            QCOMPARE(form.findChild<QListWidget*>("lstFiles")->currentItem()->text(),
                     QString("e.bmp"));
            Commands().clear();
            form.OkAction();
            QCOMPARE(ImportCalls(), Strings{"Import 5 17 0"});
            form.show();
            form.reject();
            QVERIFY(form.isVisible());

            fake_engine::CloseImportResult() = 1;
            form.reject();
            QVERIFY(!form.isVisible());
            QCOMPARE(form.ImportHandle(), -1);
        }
        fake_engine::CloseImportResult() = 0;
        auto* stubborn = new ui::frmImportFilesDialog(main_.get(), QString());
        ChooseFile(stubborn, "d.acc");
        const QPointer<QWidget> watched = stubborn;
        ModalUser user({[&](QWidget*) { ui::UnloadFormsExcept(main_.get(), nullptr); }});
        ui::ShowChildForm(main_.get(), stubborn, true);
        QVERIFY(watched.isNull());
        fake_engine::CloseImportResult() = 1;
    }

    // A drive that cannot be read puts the drive list back to the shown folder's drive.
    void an_unreadable_drive_is_refused() {
        ui::frmImportFilesDialog form(nullptr, QString());
        auto* drives = form.findChild<QComboBox*>("drvImport");
        const QString before = drives->currentText();
        drives->addItem("/no-such-drive", "/no-such-drive");
        drives->setCurrentIndex(drives->count() - 1);
        form.DriveChosen(drives->count() - 1);
        QCOMPARE(drives->currentText(), before);
        QCOMPARE(form.Folder(), folder_.path());
    }

    // OK on a fish file: a refused version check opens nothing; a file without fish or eggs
    // says so; otherwise the fish dialog lists the file's fish and eggs.
    void ok_on_a_fish_file() {
        struct Case {
            int version;
            int fish;
            QString seen;
        };
        for (const Case& c : {Case{0, 1, QString()},
                              Case{1, 0, QString::fromUtf8("そのファイルに、魚は入っていません。")},
                              Case{1, 1, "frmImportFish"}}) {
            fake_engine::VersionResult() = c.version;
            Counts()[{kHandle, kListFish}] = c.fish;
            Set(kListFish, 0, kDetailName, "Ann");
            ui::frmImportFilesDialog form(nullptr, QString());
            ChooseFile(&form, "a.fsh");
            QStringList listed;
            ModalUser user({[&](QWidget* modal) {
                if (modal->findChild<QListWidget*>("ImportFishList"))
                    listed = Entries(modal, "ImportFishList");
                if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    QCOMPARE(box->windowTitle(), QString("LUMARIND"));
                    box->button(QMessageBox::Ok)->click();
                } else {
                    QTest::keyClick(modal, Qt::Key_Escape);
                }
            }});
            form.OkAction();
            const QString seen = user.seen().empty()                    ? QString()
                                 : user.seen()[0].form == "QMessageBox" ? user.seen()[0].text
                                                                        : user.seen()[0].form;
            QCOMPARE(seen, c.seen);
            if (c.seen == "frmImportFish") QCOMPARE(listed, QStringList{"Ann"});
        }
    }

    // While the engine keeps its lock (it waits for an answer of ours), choosing a file opens
    // nothing and says the engine is busy, and OK on an opened fish file neither counts its fish
    // nor calls it empty; once the lock is free both work.
    void a_busy_engine_is_said_to_be_busy() {
        const QString busy = QString::fromUtf8("ただいま水槽の処理中です。もう一度お試し下さい。");
        Counts()[{kHandle, kListFish}] = 1;
        ui::frmImportFilesDialog form(nullptr, QString());
        {
            fake_engine::LockGiven() = false;
            ModalUser user({ModalUser::Press(QMessageBox::Ok)});
            ChooseFile(&form, "a.fsh");
            QCOMPARE(ImportCalls(), Strings{});
            QCOMPARE(user.seen().size(), size_t{1});
            QCOMPARE(user.seen()[0].text, busy);
            QCOMPARE(form.ImportHandle(), -1);
            QVERIFY(!ButtonEnabled(&form, "cmdOK"));
            QCOMPARE(form.findChild<QListWidget*>("lstFiles")->currentItem(), nullptr);
        }
        fake_engine::LockGiven() = true;
        ChooseFile(&form, "a.fsh");
        QCOMPARE(form.ImportHandle(), kHandle);
        {
            fake_engine::LockGiven() = false;
            Commands().clear();
            ModalUser user({ModalUser::Press(QMessageBox::Ok)});
            form.OkAction();
            QCOMPARE(ImportCalls(), Strings{});
            QCOMPARE(user.seen().size(), size_t{1});
            QCOMPARE(user.seen()[0].text, busy);
        }
        fake_engine::LockGiven() = true;
        ModalUser user({ModalUser::Key(Qt::Key_Escape)});
        form.OkAction();
        QCOMPARE(user.seen().size(), size_t{1});
        QCOMPARE(user.seen()[0].form, QString("frmImportFish"));
        QCOMPARE(fake_engine::LockDepth(), 0);
    }

    // The fish dialog: fish first, then eggs with their count; importing moves the chosen one
    // out of the file's list; the last one gone leaves empty details, no picture and no import.
    void fish_dialog_imports_one_at_a_time() {
        Counts()[{kHandle, kListFish}] = 1;
        Counts()[{kHandle, kListEgg}] = 1;
        const char* fish[] = {"Ann", "グッピー", "30", "メス"};
        const int details[] = {kDetailName, kDetailSpecies, kDetailAge, kDetailSex};
        for (int i = 0; i < 4; ++i) Set(kListFish, 0, details[i], fish[i]);
        Set(kListEgg, 0, kDetailName, "卵1");
        Set(kListEgg, 0, kDetailSpecies, "ネオン");
        Set(kListEgg, 0, kDetailAge, "1");
        Set(kListEgg, 0, kDetailEggCount, "12");
        ui::frmImportFish form(nullptr, "5,guppy.fsh");
        QCOMPARE(form.windowTitle(), QString::fromUtf8("魚の取り込み"));
        QCOMPARE(Entries(&form, "ImportFishList"), (QStringList{"Ann", "卵1"}));
        QCOMPARE(Text(&form, "pnlInfo(0)"), QString("guppy.fsh"));
        QCOMPARE(Text(&form, "pnlInfo(1)"), QString::fromUtf8("グッピー"));
        QCOMPARE(Text(&form, "pnlInfo(2)"), QString::fromUtf8("30 日 "));
        QCOMPARE(Text(&form, "lblName(3)"), QString::fromUtf8("性  別："));
        QCOMPARE(Text(&form, "pnlInfo(3)"), QString::fromUtf8("メス"));
        auto* list = form.findChild<QListWidget*>("ImportFishList");
        list->setCurrentRow(1);
        QCOMPARE(Text(&form, "lblName(3)"), QString::fromUtf8("個体数："));
        QCOMPARE(Text(&form, "pnlInfo(3)"), QString::fromUtf8("12 個 "));
        QCOMPARE(Text(&form, "pnlInfo(2)"), QString::fromUtf8("1 日"));

        form.show();
        list->setCurrentRow(0);
        QCOMPARE(Text(&form, "lblName(3)"), QString::fromUtf8("性  別："));
        Commands().clear();
        QTest::keyClick(&form, Qt::Key_Return);  // the fish
        QCOMPARE(ImportCalls(), Strings{"Import 5 2 0"});
        QCOMPARE(Entries(&form, "ImportFishList"), QStringList{QString::fromUtf8("卵1")});
        QCOMPARE(Text(&form, "lblName(3)"), QString::fromUtf8("個体数："));
        QVERIFY(!form.findChild<ui::PictureButton*>("ccImport")->isDown());
        Commands().clear();
        form.findChild<ui::PictureButton*>("ccImport")->click();  // the egg
        QCOMPARE(ImportCalls(), Strings{"Import 5 4 0"});
        QVERIFY(Entries(&form, "ImportFishList").isEmpty());
        for (const char* label : {"pnlInfo(1)", "pnlInfo(2)", "pnlInfo(3)"})
            QVERIFY(Text(&form, label).isEmpty());
        QCOMPARE(Text(&form, "lblName(3)"), QString::fromUtf8("性  別："));
        QVERIFY(!ButtonEnabled(&form, "ccImport"));
        // Nor a picture: none is asked of the engine, the preview is blank.
        Commands().clear();
        const QImage& preview = form.findChild<ui::ListPictureView*>("ccPicture")->picture();
        QVERIFY(Commands().empty());
        QCOMPARE(preview.pixel(1, 1), QColor(Qt::white).rgb());
        Commands().clear();
        form.ImportAction();
        QVERIFY(ImportCalls().empty());
        QCOMPARE(Text(&form, "pnlInfo(0)"), QString("guppy.fsh"));
    }

    // The plant dialog: the plants with species and size; an import does not rebuild the list.
    void plant_dialog_imports_the_chosen_plant() {
        Counts()[{kHandle, kListPlant}] = 2;
        for (int i = 0; i < 2; ++i) {
            Set(kListPlant, i, kDetailName, i == 0 ? "P1" : "P2");
            Set(kListPlant, i, kDetailSpecies, i == 0 ? "アヌビアス" : "カボンバ");
            Set(kListPlant, i, kDetailTankHeightCm, i == 0 ? "12" : "30");
            Set(kListPlant, i, kDetailTankWidthCm, i == 0 ? "8" : "5");
        }
        ui::frmImportPlants form(nullptr, "5,reef.plt");
        QCOMPARE(form.windowTitle(), QString::fromUtf8("水草の取り込み"));
        QCOMPARE(Text(&form, "lblFileName"), QString("reef.plt"));
        QCOMPARE(Entries(&form, "ImportPlantsList"), (QStringList{"P1", "P2"}));
        form.findChild<QListWidget*>("ImportPlantsList")->setCurrentRow(1);
        QCOMPARE(Text(&form, "lblSpecies"), QString::fromUtf8("カボンバ"));
        QCOMPARE(Text(&form, "lblSize"), QString("30 cm(h) x 5 cm(w) "));
        Commands().clear();
        form.ImportAction();
        QCOMPARE(ImportCalls(), Strings{"Import 5 5 1"});
        QCOMPARE(form.findChild<QListWidget*>("ImportPlantsList")->count(), 2);
        form.show();
        form.grab().save(QString(LUMARIND_SCREENSHOT_DIR) + "/ui-import-plants-dialog.png");
    }

    // What opens the file dialog: the file menu's item (while an aquarium is open) with every
    // kind, and the food and medicine dialogs' import buttons with theirs.
    void openers() {
        QVERIFY(main_->OpenAquarium("/tanks/reef.lmn"));
        main_->CloseAquariumSub();
        QVERIFY(!main_->MenuItem("mnuImportFile")->isEnabled());
        QVERIFY(main_->OpenAquarium("/tanks/reef.lmn"));
        QVERIFY(main_->MenuItem("mnuImportFile")->isEnabled());
        QVERIFY(main_->MenuItem("mnuPopupImport")->isEnabled());
        QString caption;
        const auto look = [&](QWidget* modal) {
            caption = modal->windowTitle();
            if (caption == QString::fromUtf8("ファイル取り込み")) {
                modal->grab().save(QString(LUMARIND_SCREENSHOT_DIR) +
                                   "/ui-import-files-dialog.png");
            }
            modal->findChild<QAbstractButton*>("cmdCancel")->click();
        };
        {
            ModalUser user({look});
            main_->MenuItem("mnuImportFile")->trigger();
            QCOMPARE(caption, QString::fromUtf8("ファイル取り込み"));
        }
        for (const auto& [food, expected] :
             {std::pair{true, "餌の取り込み"}, std::pair{false, "薬品の取り込み"}}) {
            caption.clear();
            ModalUser user({look});
            if (food) {
                ui::frmFoodSetup form(main_.get());
                form.findChild<QAbstractButton*>("Import")->click();
            } else {
                ui::frmDrugSetup form(main_.get());
                form.findChild<QAbstractButton*>("DrugNew")->click();
            }
            QCOMPARE(caption, QString::fromUtf8(expected));
        }
        main_->CloseAquariumSub();
    }

  private:
    QTemporaryDir folder_;
    std::unique_ptr<QTemporaryDir> root_;
    std::unique_ptr<ui::EngineSession> session_;
    std::unique_ptr<ui::EngineWindowHost> host_;
    std::unique_ptr<ui::frmMain> main_;
};

LUMARIND_QTEST_MAIN(ImportDialogsTest)
#include "import_dialogs_test.moc"
