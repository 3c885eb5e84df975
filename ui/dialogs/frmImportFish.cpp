/*
 * Shows the fish and eggs of one opened fish file and imports the chosen one. Both share a single
 * list, fish first, so the row number alone tells which engine list an entry belongs to.
 * PopulateForm builds that list and chooses the first row, EntryChosen fills the details, and
 * ImportEntry imports and then runs PopulateForm again.
 */
#include "ui/dialogs/frmImportFish.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>

#include "engine/lumarind_api.h"
#include "ui/core/form_text.h"
#include "ui/core/list_access.h"
#include "ui/core/list_picture_view.h"
#include "ui/core/loaded_forms.h"
#include "ui/widgets/picture_button.h"

namespace ui {
namespace {

using namespace lumarind_api;

constexpr int kRefreshFish = 2701;
constexpr int kRefreshEggs = 2703;
constexpr int kRefreshTank = 2712;

}  // namespace

frmImportFish::frmImportFish(QWidget* owner, const QString& message)
    : ImportItemDialog(owner, "frmImportFish", tr("魚の取り込み"), message, "ImportFishList") {
    const QString captions[4] = {tr("ﾌｧｲﾙ名："), tr("種  類："), tr("年  齢："), tr("性  別：")};
    for (int i = 0; i < 4; ++i) {
        const QByteArray n = QByteArray::number(i);
        QLabel* caption = AddLabel(("lblName(" + n + ")").constData(), captions[i]);
        Grid()->addWidget(caption, i, 1);
        pnlInfo[static_cast<size_t>(i)] = AddLabel(("pnlInfo(" + n + ")").constData(), "");
        pnlInfo[static_cast<size_t>(i)]->setMinimumWidth(140);
        Grid()->addWidget(pnlInfo[static_cast<size_t>(i)], i, 2);
    }
    // The caption made last in the loop is kept, because its text switches between sex and egg
    // count with the chosen entry.
    sexOrCount_ = findChild<QLabel*>("lblName(3)");
    Finish();
}

void frmImportFish::PopulateForm() {
    const int handle = ImportHandle();
    pnlInfo[0]->setText(FileName());
    QListWidget* list = List();
    list->blockSignals(true);
    list->clear();
    for (const int kind : {kListFish, kListEgg}) {
        const int count = ListCount(handle, kind);
        for (int i = 0; i < count; ++i) list->addItem(GetListText(handle, kind, i, kDetailName));
    }
    list->blockSignals(false);
    Button("ccImport")->setEnabled(list->count() > 0);
    if (list->count() == 0) {
        // Starts at 1, as field 0 holds the file name, which stays true for an empty file.
        for (size_t i = 1; i < pnlInfo.size(); ++i) pnlInfo[i]->clear();
        sexOrCount_->setText(tr("性  別："));
        ccPicture->setItem(handle, kListFish, -1, kPictureExportPreview);
        return;
    }
    list->setCurrentRow(0);
    // Called directly so that the details are filled even if row 0 was already current and no
    // signal comes.
    EntryChosen(0);
}

void frmImportFish::EntryChosen(int row) {
    const int handle = ImportHandle();
    const int fish = ListCount(handle, kListFish);
    const int kind = row < fish ? kListFish : kListEgg;
    // With 3 fish and 2 eggs, row 2 is fish 2 and row 4 is egg 1.
    const int index = row < fish ? row : row - fish;
    pnlInfo[1]->setText(GetListText(handle, kind, index, kDetailSpecies));
    pnlInfo[2]->setText(AgeText(GetListText(handle, kind, index, kDetailAge)));
    if (kind == kListFish) {
        sexOrCount_->setText(tr("性  別："));
        pnlInfo[3]->setText(GetListText(handle, kind, index, kDetailSex));
    } else {
        sexOrCount_->setText(tr("個体数："));
        pnlInfo[3]->setText(EggCountText(GetListText(handle, kind, index, kDetailEggCount)));
    }
    ccPicture->setItem(handle, kind, index, kPictureExportPreview);
}

void frmImportFish::ImportEntry(int row) {
    const int handle = ImportHandle();
    const int fish = ListCount(handle, kListFish);
    // Settled before the import, since the counts may differ afterwards while the refresh below
    // still needs the kind.
    const bool is_fish = row < fish;
    // The engine shows its own failures; the file loses what it gave.
    CallEngine(&EngineApi::Import, handle, is_fish ? kListFish : kListEgg,
               is_fish ? row : row - fish);
    PopulateForm();
    RefreshForms(is_fish ? kRefreshFish : kRefreshEggs);
    RefreshForms(kRefreshTank);
    RefreshMainMenus();
}

}  // namespace ui
