/*
 * Lets the user browse drives and folders, lists the importable files found there, opens the
 * chosen file in the engine for a preview and imports from it on OK. Folder changes from the
 * folder list, the drive box and the place buttons meet in FolderChosen, while a new kind goes
 * through KindChosen; both end in UpdateFileList. FileClicked opens the file and sets handle_ and
 * openFile_, and OkAction and the item dialogs then work on that handle. The last kind and folder
 * sit in function statics, so they outlast the single dialog.
 */
#include "ui/dialogs/frmImportFilesDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStorageInfo>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "engine/lumarind_api.h"
#include "platform/system_root.h"
#include "ui/core/list_access.h"
#include "ui/core/list_picture_view.h"
#include "ui/core/loaded_forms.h"
#include "ui/dialogs/frmImportFish.h"
#include "ui/dialogs/frmImportPlants.h"
#include "ui/main/program_settings.h"
#include "ui/widgets/balloon_tip.h"
#include "ui/widgets/picture_button.h"
#include "ui/widgets/program_pictures.h"

namespace ui {
namespace {

using namespace lumarind_api;

constexpr QSize kPreviewSize(160, 120);
// Codes handed to RefreshForms once OkAction has imported an accessory, food or medicine;
// backdrops and gravel send none from here.
constexpr int kRefreshAccessories = 2707;
constexpr int kRefreshFood = 2710;
constexpr int kRefreshDrugs = 2711;
// Shares its value with KindOfFile's answer for an unknown file, and Pattern gives no pattern for
// it, so UpdateFileList must expand it into the separate kinds itself.
constexpr int kAllKinds = 0;

struct KindEntry {
    const char* text;
    int code;
};
// The order matters: RememberedKind stores a position in this table, and the constructor falls
// back to the last entry, so the entry for all kinds must stay at the end. The texts are only
// marked here and are translated by tr() when the box is filled; the context given must match the
// class name for that lookup to work.
constexpr KindEntry kFullKinds[] = {
    {QT_TRANSLATE_NOOP("ui::frmImportFilesDialog", "魚/魚卵"), kListFishType},
    {QT_TRANSLATE_NOOP("ui::frmImportFilesDialog", "水草"), kListPlantType},
    {QT_TRANSLATE_NOOP("ui::frmImportFilesDialog", "アクセサリー"), kListAccessory},
    {QT_TRANSLATE_NOOP("ui::frmImportFilesDialog", "背景"), kListBackdrop},
    {QT_TRANSLATE_NOOP("ui::frmImportFilesDialog", "底砂"), kListGravel},
    {QT_TRANSLATE_NOOP("ui::frmImportFilesDialog", "全種類表示"), kAllKinds}};

// The file pattern of a kind code; empty for the code that lists all.
QString Pattern(int code) {
    switch (code) {
        case kListFishType:
            return "*.fsh";
        case kListPlantType:
            return "*.plt";
        case kListAccessory:
            return "*.acc";
        case kListBackdrop:
            return "*.bmp";
        case kListGravel:
            return "*.grv";
        case kListFood:
            return "*.fd";
        case kListDrug:
            return "*.med";
        default:
            return QString();
    }
}

// The kind a file is taken for, by the last three characters of its name in lower case; 0 for
// none.
int KindOfFile(const QString& name) {
    const QString tail = name.right(3).toLower();
    // The patterns serve as the table of endings, so a new kind needs only its case in Pattern and
    // its code here. "Neon.FSH" gives the tail "fsh", which equals the end of "*.fsh". For the
    // two-letter ending of food, the three characters compared include the dot: ".fd".
    for (const int code : {kListFishType, kListPlantType, kListAccessory, kListBackdrop,
                           kListGravel, kListFood, kListDrug}) {
        if (Pattern(code).right(3) == tail) return code;
    }
    return 0;
}

// The mounted volumes that can be read, by their root folder.
QStringList Drives() {
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady()) roots << volume.rootPath();
    }
    // The list is never empty, so the drive box has at least the root to offer.
    if (roots.isEmpty()) roots << QDir::rootPath();
    roots.sort();
    // A root path can be mounted more than once; sorting has put equal entries side by side and
    // one of them is kept.
    roots.removeDuplicates();
    return roots;
}

// The drive a folder is on: the longest root that holds it.
QString DriveOf(const QString& folder, const QStringList& drives) {
    QString best = QDir::rootPath();
    for (const QString& root : drives) {
        // The closing slash keeps a root from matching a sibling that merely begins with the same
        // letters. With the roots "/", "/media/usb" and "/media/usb2", the folder
        // "/media/usb2/fish" does not count as inside "/media/usb", and the longest match,
        // "/media/usb2", wins over "/".
        const QString prefix = root.endsWith('/') ? root : root + '/';
        if ((folder == root || folder.startsWith(prefix)) && root.size() > best.size()) best = root;
    }
    return best;
}

bool EnglishEdition() {
    return ReadProgramSetting(kEditionSettingName) == kEditionEnglish;
}

// `name` inside `folder` when both exist, else empty.
QString SubFolder(const QString& folder, const char* name) {
    // An empty path would make QDir look in the current directory, so a missing parent has to be
    // caught before the name is joined on.
    if (folder.isEmpty()) return QString();
    const QDir inside(QDir(folder).filePath(name));
    return inside.exists() ? inside.absolutePath() : QString();
}

// The user's stock of `english` or Japanese items (canonical); empty when it does not exist.
QString StockFolder(bool english) {
    const auto stock = plat::item_stock_folder(english);
    // No stock path at all and a path whose folder does not exist both come out as an empty
    // string, so callers have one case to test.
    if (!stock) return QString();
    const QDir items(QString::fromStdString(stock->string()));
    return items.exists() ? items.canonicalPath() : QString();
}

// The user's own stock of items of the edition the program runs in; empty when it is missing.
QString ImportStockFolder() {
    return StockFolder(EnglishEdition());
}

}  // namespace

QString FirstImportFolder(bool english) {
    const QString stock = StockFolder(english);
    return stock.isEmpty() ? QDir::currentPath() : stock;
}

QString& frmImportFilesDialog::KeptFolder() {
    // One value for the whole process, returned by reference so that FolderChosen can write
    // through it.
    static QString folder;
    return folder;
}

int& frmImportFilesDialog::RememberedKind() {
    static int kind = -1;
    return kind;
}

frmImportFilesDialog::frmImportFilesDialog(QWidget* owner, const QString& message)
    : CareDialog(owner, "frmImportFilesDialog", tr("ファイル取り込み")) {
    setTag(message);
    auto* grid = new QGridLayout(this);
    ImportItemNameList = new QComboBox(this);
    ImportItemNameList->setObjectName("ImportItemNameList");
    grid->addWidget(ImportItemNameList, 0, 0, 1, 2);
    grid->addWidget(AddLabel("lblChoose", tr("アイテムを選びOKをクリックして下さい")), 1, 0, 1, 3);
    drvImport = new QComboBox(this);
    drvImport->setObjectName("drvImport");
    grid->addWidget(drvImport, 2, 0);
    // Hidden folders are not listed, so the stock (in ~/.local/share) is reached through its
    // place.
    auto* places = new QHBoxLayout;
    AddPlace(places, "cmdPlaceStock", tr("マイアイテム"), ImportStockFolder());
    AddPlace(places, "cmdPlaceBackdrops", tr("背景"),
             QString::fromStdString(ProgramDataFolder("backdrops").string()), true);
    AddPlace(places, "cmdPlaceHome", tr("ホーム"), QDir::homePath());
    grid->addLayout(places, 3, 0);
    DirImport = new QListWidget(this);
    DirImport->setObjectName("DirImport");
    DirImport->setMinimumSize(200, 200);
    grid->addWidget(DirImport, 4, 0);
    lstFiles = new QListWidget(this);
    lstFiles->setObjectName("lstFiles");
    // The list does the sorting, because UpdateFileListType reads names unsorted and may be called
    // several times for one filling; the kinds then mix in a single alphabetical order.
    lstFiles->setSortingEnabled(true);
    lstFiles->setMinimumSize(200, 200);
    grid->addWidget(lstFiles, 2, 1, 3, 1);

    auto* preview = new QVBoxLayout;
    auto* switchRow = new QHBoxLayout;
    PictureButton* chk = AddSwitch("chkPicturePreview", "ON", "OFF");
    switchRow->addWidget(chk);
    QLabel* lblPreview = AddLabel("lblPreview", "  Preview");
    // A plain label has no click signal, so its mouse presses are caught in eventFilter.
    lblPreview->installEventFilter(this);
    switchRow->addWidget(lblPreview);
    switchRow->addStretch();
    preview->addLayout(switchRow);
    ccShadowBackground = new QFrame(this);
    ccShadowBackground->setObjectName("ccShadowBackground");
    ccShadowBackground->setFrameShape(QFrame::Box);
    auto* frame = new QVBoxLayout(ccShadowBackground);
    frame->setContentsMargins(2, 2, 2, 2);
    ccPicture = new ListPictureView(kPreviewSize, ccShadowBackground);
    ccPicture->setObjectName("ccPicture");
    frame->addWidget(ccPicture);
    preview->addWidget(ccShadowBackground);
    preview->addStretch();
    grid->addLayout(preview, 2, 2, 3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    PictureButton* ok = AddButton("cmdOK", "OK");
    ok->setEnabled(false);
    buttons->addWidget(ok);
    buttons->addWidget(AddButton("cmdCancel", tr("キャンセル")));
    grid->addLayout(buttons, 5, 0, 1, 3);

    // This signal also fires when code changes the index, which is why the places that set the
    // kind silently block it. The drive box below uses activated instead, which only the user
    // triggers, so FolderChosen can correct the shown drive without running DriveChosen again.
    connect(ImportItemNameList, &QComboBox::currentIndexChanged, this, [this] { KindChosen(); });
    connect(drvImport, &QComboBox::activated, this, [this](int index) { DriveChosen(index); });
    connect(DirImport, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { FolderChosen(item->data(Qt::UserRole).toString()); });
    connect(lstFiles, &QListWidget::currentRowChanged, this, [this] { FileClicked(); });
    connect(lstFiles, &QListWidget::itemDoubleClicked, this, [this] { OkAction(); });
    connect(ok, &QPushButton::clicked, this, [this] { OkAction(); });
    connect(Button("cmdCancel"), &QPushButton::clicked, this, &QDialog::reject);
    connect(chk, &QPushButton::toggled, this, [this](bool on) { ShowPreview(on); });
    SetKeys(
        ok, [this] { OkAction(); }, [this] { reject(); }, [ok] { return ok->isEnabled(); });

    // The kinds this opening offers, and the folder it opens on.
    ImportItemNameList->blockSignals(true);
    // The folder has to be settled before the lists are filled. A food or medicine opening starts
    // from the same value, then replaces it if its own subfolder of the stock exists.
    folder_ = !KeptFolder().isEmpty() ? KeptFolder() : FirstImportFolder(EnglishEdition());
    full_ = message != "Medication" && message != "Food";
    if (!full_) {
        const bool food = message == "Food";
        const QString own = SubFolder(ImportStockFolder(), food ? "foods" : "medicines");
        if (!own.isEmpty()) folder_ = own;
        setWindowTitle(food ? tr("餌の取り込み") : tr("薬品の取り込み"));
        ImportItemNameList->addItem(food ? tr("餌の設定") : tr("薬品"),
                                    food ? kListFood : kListDrug);
        ImportItemNameList->hide();
    } else {
        for (const KindEntry& entry : kFullKinds)
            ImportItemNameList->addItem(tr(entry.text), entry.code);
    }
    // A single-kind opening ignores the remembered index, which belongs to the full table, and
    // takes its only entry at 0. With the six full kinds, a remembered 2 selects entry 2, while
    // the initial -1 falls back to 5, the entry for all kinds.
    const int remembered = RememberedKind();
    const int count = ImportItemNameList->count();
    ImportItemNameList->setCurrentIndex(
        count > 1 && remembered >= 0 && remembered < count ? remembered : count - 1);
    // Adding the first entry already changes the current index, which would have run KindChosen
    // before the drive and folder lists were filled. It is called directly further down instead.
    ImportItemNameList->blockSignals(false);

    // The drives go in before FolderChosen runs, since that looks up the folder's drive in this
    // box.
    for (const QString& root : Drives()) drvImport->addItem(root, root);
    FolderChosen(Folder());
    KindChosen();
    ShowPreview(chk->isChecked());
    setFixedSize(sizeHint());
}

frmImportFilesDialog::~frmImportFilesDialog() {
    // A forced close (the aquarium closes) tries once more and then lets the source go.
    CloseOpenImport();
}

void frmImportFilesDialog::AddPlace(QHBoxLayout* row, const char* name, const QString& text,
                                    const QString& folder, bool backdrops) {
    PictureButton* place = AddButton(name, text, QDir::toNativeSeparators(folder));
    // The test for an empty path is needed on its own: QDir takes an empty path as the current
    // directory, which would leave the button enabled.
    place->setEnabled(!folder.isEmpty() && QDir(folder).exists());
    // The folder is captured by value because the click comes long after this call has returned.
    connect(place, &QPushButton::clicked, this,
            [this, folder, backdrops] { PlaceChosen(folder, backdrops); });
    row->addWidget(place);
}

// With a single-kind opening the backdrops place changes the folder alone, as the box then has no
// backdrop entry to select.
void frmImportFilesDialog::PlaceChosen(const QString& folder, bool backdrops) {
    BalloonTip::HideBalloon(picBalloon);
    if (backdrops && full_) {
        // The kind first, so that the file list is filled once, in the new folder.
        ImportItemNameList->blockSignals(true);
        ImportItemNameList->setCurrentIndex(ImportItemNameList->findData(kListBackdrop));
        ImportItemNameList->blockSignals(false);
    }
    FolderChosen(folder);
}

void frmImportFilesDialog::FolderChosen(const QString& folder) {
    // Stored first, because the folder list, the drive lookup and the file list below all read it
    // through Folder().
    folder_ = QDir(folder).absolutePath();
    if (full_) KeptFolder() = folder_;
    FillFolderList();
    const QString drive = DriveOf(Folder(), Drives());
    // The box was filled once in the constructor, so a drive mounted later is not found there; the
    // box then keeps its entry while the folder still changes.
    const int at = drvImport->findData(drive);
    if (at >= 0) drvImport->setCurrentIndex(at);
    UpdateFileList();
}

void frmImportFilesDialog::DriveChosen(int index) {
    const QString root = drvImport->itemData(index).toString();
    const QDir dir(root);
    // A drive listed at the opening may have been removed or emptied since. The shown folder has
    // not been touched yet, so the box can simply be set back to that folder's drive.
    if (root.isEmpty() || !dir.exists() || !dir.isReadable() || !QStorageInfo(root).isReady()) {
        const int at = drvImport->findData(DriveOf(Folder(), Drives()));
        if (at >= 0) drvImport->setCurrentIndex(at);
        return;
    }
    FolderChosen(root);
}

void frmImportFilesDialog::FillFolderList() {
    DirImport->clear();
    const QString folder = Folder();
    // The folders from the root down to the shown one, then the shown one's own folders.
    QStringList chain;
    // Climbs from the folder to the root, putting each parent in front. For "/home/fish" the chain
    // becomes "/", "/home", "/home/fish", shown with 0, 2 and 4 leading spaces; depth ends at 3,
    // so the subfolders get 6.
    for (QDir up(folder);;) {
        chain.prepend(up.absolutePath());
        if (up.isRoot() || !up.cdUp()) break;
    }
    int depth = 0;
    for (const QString& path : chain) {
        // The root has no directory name of its own, so its path is shown instead.
        const QString name = QDir(path).isRoot() ? path : QDir(path).dirName();
        auto* item = new QListWidgetItem(QString(depth * 2, ' ') + name, DirImport);
        // The label is indented and holds just the last part of the path, so the full path travels
        // with the item; activating the row passes it to FolderChosen.
        item->setData(Qt::UserRole, path);
        ++depth;
    }
    // Done before the subfolders are added, while the last row is still the shown folder itself.
    DirImport->setCurrentRow(DirImport->count() - 1);
    const QDir shown(folder);
    for (const QString& name :
         shown.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(QString(depth * 2, ' ') + name, DirImport);
        item->setData(Qt::UserRole, shown.filePath(name));
    }
}

void frmImportFilesDialog::ShowGravelFirst() {
    const int at = ImportItemNameList->findData(kListGravel);
    // The food and medicine openings have no gravel entry, and for them nothing changes.
    if (at < 0) return;
    const QString stock = ImportStockFolder();
    const QString gravel = SubFolder(stock.isEmpty() ? Folder() : stock, "gravel");
    if (!gravel.isEmpty()) FolderChosen(gravel);
    // Comes after the folder change; the index signal runs KindChosen, which refills the file list
    // for gravel. If the gravel folder is missing, the kind is still chosen in the folder already
    // shown.
    ImportItemNameList->setCurrentIndex(at);
}

void frmImportFilesDialog::KindChosen() {
    CloseOpenImport();
    Button("cmdOK")->setEnabled(false);
    UpdateFileList();
}

bool frmImportFilesDialog::CloseOpenImport() {
    if (handle_ == -1) return true;
    // The handle is dropped only when the engine reports 1. After a refusal it is kept, so that a
    // later call can try the same source again.
    if (CallEngine(&EngineApi::CloseImport, handle_) == 1) handle_ = -1;
    return handle_ == -1;
}

void frmImportFilesDialog::UpdateFileList() {
    CloseOpenImport();
    // Clearing and refilling move the current row; without the block each move would reach
    // FileClicked and could open a file nobody chose.
    lstFiles->blockSignals(true);
    lstFiles->clear();
    const int code = ImportItemNameList->currentData().toInt();
    if (code == kAllKinds) {
        for (const int each :
             {kListFishType, kListPlantType, kListAccessory, kListBackdrop, kListGravel})
            UpdateFileListType(each);
    } else {
        UpdateFileListType(code);
    }
    // Leaves no file chosen, so opening one always takes a fresh click by the user.
    lstFiles->setCurrentRow(-1);
    lstFiles->blockSignals(false);
    // Index -1 stands for no item, as in the item dialogs when their lists are empty.
    ccPicture->setItem(0, 0, -1);
}

void frmImportFilesDialog::UpdateFileListType(int code) {
    const QString pattern = Pattern(code);
    if (pattern.isEmpty()) return;
    // Name filters match regardless of case, as the names' kinds are told.
    for (const QString& name : QDir(Folder()).entryList({pattern}, QDir::Files, QDir::NoSort))
        lstFiles->addItem(name);
}

// Runs on each change of row: closes the previous source, takes the engine lock, opens the new
// file and only then records it. Rows set from inside are set with signals blocked, or this method
// would call itself.
void frmImportFilesDialog::FileClicked() {
    if (!CloseOpenImport()) {
        // The open file stays the chosen one, so that OK never takes another file's kind.
        const auto open = lstFiles->findItems(openFile_, Qt::MatchExactly);
        lstFiles->blockSignals(true);
        lstFiles->setCurrentItem(open.value(0));
        lstFiles->blockSignals(false);
        return;
    }
    const QListWidgetItem* item = lstFiles->currentItem();
    if (item == nullptr) return;
    // Opened under the lock taken here: a busy engine is told apart from a file it refuses.
    const EngineWriteLock lock;
    if (!lock.held()) {
        lstFiles->blockSignals(true);
        // Clearing the row also lets the user retry with the same file: the signal comes only on a
        // change of row, so a second click on a row still current would do nothing.
        lstFiles->setCurrentRow(-1);
        lstFiles->blockSignals(false);
        Button("cmdOK")->setEnabled(false);
        SayEngineBusy();
        return;
    }
    // The encoded path is held in a local variable because the engine call gets a bare pointer
    // into its bytes.
    const QByteArray path = QFile::encodeName(QDir(Folder()).filePath(item->text()));
    const int handle = CallEngine(&EngineApi::OpenImport, path.constData());
    if (handle < 1) return;  // the engine has said why
    handle_ = handle;
    openFile_ = item->text();
    ccPicture->setItem(handle_, KindOfFile(item->text()), 0, kPictureDisplay);
    Button("cmdOK")->setEnabled(true);
}

void frmImportFilesDialog::SayEngineBusy() {
    QMessageBox box(QMessageBox::Information, "LUMARIND",
                    tr("ただいま水槽の処理中です。もう一度お試し下さい。"), QMessageBox::Ok, this);
    box.exec();
}

void frmImportFilesDialog::OkAction() {
    const QListWidgetItem* item = lstFiles->currentItem();
    // A double-click on a file arrives here even while the button is disabled, so its state is
    // tested along with the row.
    if (item == nullptr || !Button("cmdOK")->isEnabled()) return;
    // The checks and the import read the file under one lock: a busy engine never passes for
    // a file without items.
    auto lock = std::make_unique<EngineWriteLock>();
    if (!lock->held()) {
        lock.reset();
        SayEngineBusy();
        return;
    }
    // The kind comes from the file's name and not from the kind box, which may stand on the entry
    // for all kinds and then says nothing about this file.
    switch (KindOfFile(item->text())) {
        case kListFishType:
            OpenItemDialog(true, std::move(lock));
            return;
        case kListPlantType:
            OpenItemDialog(false, std::move(lock));
            return;
        case kListAccessory:
            CallEngine(&EngineApi::Import, handle_, kListAccessory, 0);
            RefreshForms(kRefreshAccessories);
            return;
        case kListFood:
            CallEngine(&EngineApi::Import, handle_, kListFood, 0);
            RefreshForms(kRefreshFood);
            return;
        case kListDrug:
            CallEngine(&EngineApi::Import, handle_, kListDrug, 0);
            RefreshForms(kRefreshDrugs);
            return;
        case kListBackdrop:
        case kListGravel:
            CallEngine(&EngineApi::Import, handle_, KindOfFile(item->text()), 0);
            return;
        default:
            return;
    }
}

void frmImportFilesDialog::OpenItemDialog(bool fish, std::unique_ptr<EngineWriteLock> lock) {
    // The file kinds fish and plant differ from the lists inside such a file, hence kListFish and
    // kListPlant here. Any result but 1 ends the attempt, and leaving the function releases the
    // lock.
    if (CallEngine(&EngineApi::VersionCheck, handle_, fish ? kListFish : kListPlant) != 1) return;
    // The item dialogs expect the handle and the name joined by a comma: handle 7 and "neon.fsh"
    // give "7,neon.fsh".
    const QString message = QString::number(handle_) + "," + lstFiles->currentItem()->text();
    // Counted while the lock is still held. A file with eggs but no fish is not empty; plant files
    // are not counted, so their dialog opens even without entries.
    const bool empty = fish && ListCount(handle_, kListFish) + ListCount(handle_, kListEgg) < 1;
    // The item dialogs take the lock for each call themselves; the engine runs meanwhile.
    lock.reset();
    if (fish) {
        if (empty) {
            QMessageBox box(QMessageBox::Information, "LUMARIND",
                            tr("そのファイルに、魚は入っていません。"), QMessageBox::Ok, this);
            box.exec();
            return;
        }
        // The form works on this dialog's source and is destroyed at the end of the block; the
        // handle stays open and is closed here later.
        frmImportFish form(this, message);
        ShowChildForm(this, &form, true);
    } else {
        frmImportPlants form(this, message);
        ShowChildForm(this, &form, true);
    }
}

void frmImportFilesDialog::ShowPreview(bool on) {
    ccShadowBackground->setVisible(on);
    if (!on) return;
    ccShadowBackground->raise();
    // FileClicked sets the picture even while the frame is hidden, so it is drawn anew when the
    // frame appears.
    ccPicture->redraw();
}

bool frmImportFilesDialog::eventFilter(QObject* watched, QEvent* event) {
    // The label flips the switch as the switch itself does.
    if (watched->objectName() == "lblPreview" && event->type() == QEvent::MouseButtonPress) {
        Button("chkPicturePreview")->toggle();
        // Reports the press as handled, so the label does not process it as well.
        return true;
    }
    return CareDialog::eventFilter(watched, event);
}

void frmImportFilesDialog::done(int result) {
    // The dialog stays while its import source cannot be closed.
    if (!CloseOpenImport()) return;
    // Kept for the full list alone; the single index of a food or medicine opening would overwrite
    // the user's last choice with 0.
    if (ImportItemNameList->count() > 1) RememberedKind() = ImportItemNameList->currentIndex();
    QDialog::done(result);
}

}  // namespace ui
