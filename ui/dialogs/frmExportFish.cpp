/*
 * Lists the fish or the egg clutches of the tank, shows details and a picture of the chosen one
 * and exports it to a .fsh file. The message given to the constructor becomes the tag, and Kind
 * turns the tag into the engine list that the other methods read. PopulateForm fills the list and
 * EntryChosen the details beside it. ExportAction holds the engine's write lock from before the
 * file name is asked until the export is done, then releases it and refreshes this dialog and the
 * other forms.
 */
#include "ui/dialogs/frmExportFish.h"

#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <optional>
#include <vector>

#include "engine/lumarind_api.h"
#include "ui/core/engine_library.h"
#include "ui/core/form_text.h"
#include "ui/core/list_access.h"
#include "ui/core/loaded_forms.h"
#include "ui/core/save_file_name.h"
#include "ui/widgets/balloon_tip.h"
#include "ui/widgets/picture_button.h"

namespace ui {
namespace {

using namespace lumarind_api;

// Used for the image and for its label, so the picture is shown without scaling.
constexpr QSize kPreviewSize(160, 120);
// Codes for RefreshForms after an export: the fish or the egg code according to the kind, then the
// tank code in both cases.
constexpr int kRefreshFish = 2700;
constexpr int kRefreshEggs = 2702;
constexpr int kRefreshTank = 2712;

// Gives an empty text when the user cancels, which ExportAction relies on. Qt's own overwrite
// question is off, as the name is not final until CheckSaveFileName has gone over it.
QString AskFishFile(QWidget* owner) {
    return QFileDialog::getSaveFileName(
        owner, QString(), SaveDialogStart(QString()),
        frmExportFish::tr("魚ファイル (*.fsh);;All files (*)"), nullptr,
        QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
}

// The selected item's picture as the engine draws it for an export (white without an engine).
QPixmap Preview(int kind, int index) {
    QImage image(kPreviewSize, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before anything is drawn on it.
    image.fill(Qt::white);
    DrawListPicture(0, kind, index, kPictureExportPreview, image);
    return QPixmap::fromImage(image);
}

}  // namespace

frmExportFish::frmExportFish(QWidget* owner, const QString& message)
    : CareDialog(owner, "frmExportFish",
                 message == "frmExportEggs" ? tr("魚卵の書き出し") : tr("魚の書き出し")),
      ask_file_name(AskFishFile) {
    setTag(message);
    auto* grid = new QGridLayout(this);
    AquariumFishList = new QListWidget(this);
    AquariumFishList->setObjectName("AquariumFishList");
    grid->addWidget(AquariumFishList, 0, 0, 4, 1);
    const bool eggs = message == "frmExportEggs";
    const QString captions[3] = {tr("種  類："), tr("年  齢："),
                                 eggs ? tr("個体数：") : tr("性  別：")};
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i);
        grid->addWidget(AddLabel(("lblName(" + n + ")").toUtf8().constData(), captions[i]), i, 1);
        pnlInfo[static_cast<size_t>(i)] = AddLabel(("pnlInfo(" + n + ")").toUtf8().constData(), "");
        pnlInfo[static_cast<size_t>(i)]->setMinimumWidth(140);
        grid->addWidget(pnlInfo[static_cast<size_t>(i)], i, 2);
    }
    ccPicture = AddLabel("ccPicture", "");
    ccPicture->setFixedSize(kPreviewSize);
    grid->addWidget(ccPicture, 3, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(AddButton("ccExport", tr("書き出し"), tr("書き出し")));
    buttons->addWidget(AddButton("OK", "OK"));
    grid->addLayout(buttons, 4, 0, 1, 3);

    connect(AquariumFishList, &QListWidget::currentRowChanged, this, [this] { EntryChosen(); });
    connect(AquariumFishList, &QListWidget::itemDoubleClicked, this, [this] { ExportAction(); });
    connect(Button("ccExport"), &QPushButton::clicked, this, [this] { ExportAction(); });
    connect(Button("OK"), &QPushButton::clicked, this, &QDialog::accept);
    // The key function for OK runs the export, while a click on OK closes the dialog.
    SetKeys(
        Button("OK"), [this] { ExportAction(); }, [this] { reject(); });
    PopulateForm();
    // Fixed after PopulateForm, so that the size hint takes in the texts of the first entry.
    setFixedSize(sizeHint());
}

// The result 0 means a tag that is neither of the two: the list then stays empty and ExportAction
// exports nothing.
int frmExportFish::Kind() const {
    if (Tag() == "frmExportFish") return kListFish;
    if (Tag() == "frmExportEggs") return kListEgg;
    return 0;
}

void frmExportFish::PopulateForm() {
    // Keeps EntryChosen from running on a half-filled list.
    AquariumFishList->blockSignals(true);
    AquariumFishList->clear();
    const int kind = Kind();
    const int count = kind != 0 ? ListCount(0, kind) : 0;
    for (int i = 0; i < count; ++i) AquariumFishList->addItem(GetListText(0, kind, i, kDetailName));
    AquariumFishList->blockSignals(false);
    if (count <= 0) {
        for (QLabel* label : pnlInfo) label->clear();
        Button("ccExport")->setEnabled(false);
        ccPicture->setPixmap(Preview(kind, -1));
        return;
    }
    Button("ccExport")->setEnabled(true);
    AquariumFishList->setCurrentRow(0);
    // Called directly as well, because setCurrentRow sends no signal when row 0 is already the
    // current one.
    EntryChosen();
}

void frmExportFish::EntryChosen() {
    const int kind = Kind();
    const int index = AquariumFishList->currentRow();
    if (kind == 0 || index < 0) return;
    pnlInfo[0]->setText(GetListText(0, kind, index, kDetailSpecies));
    pnlInfo[1]->setText(AgeText(GetListText(0, kind, index, kDetailAge)));
    // The third field depends on the kind, as its caption does: sex for a fish, number of eggs for
    // a clutch.
    pnlInfo[2]->setText(kind == kListFish
                            ? GetListText(0, kind, index, kDetailSex)
                            : EggCountText(GetListText(0, kind, index, kDetailEggCount)));
    ccPicture->setPixmap(Preview(kind, index));
}

void frmExportFish::ExportAction() {
    BalloonTip::HideBalloon(picBalloon);
    ReleaseOk();
    const int kind = Kind();
    // The engine's write lock for the time the Save dialog is open: the tank stands still.
    std::optional<EngineWriteLock> lock;
    // Held in an optional so that it can be released before the refreshes below; the early returns
    // release it through the destructor.
    lock.emplace();
    if (!lock->held()) return;  // the engine waits for an answer of ours: the user may try again
    // The chosen item by its ID: the list may change while the Save dialog is open.
    const int chosen = AquariumFishList->currentRow();
    const QString id =
        kind != 0 && chosen >= 0 ? GetListText(0, kind, chosen, kDetailId) : QString();
    QString name;
    // An empty name from CheckSaveFileName opens the Save dialog again; an empty answer from the
    // dialog itself ends the export.
    while (name.isEmpty()) {
        const QString answer = ask_file_name(this);
        if (answer.isEmpty()) return;  // cancelled: the lock goes with `lock`
        name = CheckSaveFileName(this, answer, ".fsh", nullptr);
    }
    if (kind == 0 || id.isEmpty()) {
        AquariumFishList->setFocus();
        return;
    }
    // Found again and exported under the same lock, so that no change can shift the index in
    // between; the engine shows its own failures.
    const int index = FindListItem(id, kind, kDetailId);
    // A negative index means that the item has gone: no file is written, but the lists are still
    // refreshed.
    if (index >= 0) {
        // Kept in a variable because the engine gets a bare pointer into it, which has to stay
        // valid during the call.
        const QByteArray path = QFile::encodeName(name);
        CallEngine(&EngineApi::Export, 0, kind, index, path.constData());
    }
    // Released before the refreshes, which read the engine again and do not need the tank to stand
    // still.
    lock.reset();
    PopulateForm();
    // Kind 0 has returned above, so anything other than fish is eggs here.
    RefreshForms(kind == kListFish ? kRefreshFish : kRefreshEggs);
    RefreshForms(kRefreshTank);
    RefreshMainMenus();
    AquariumFishList->setFocus();
}

}  // namespace ui
