/*
 * Shows the plants of one opened plant file with species, size and picture, and imports the chosen
 * one. The list holds a single kind, so a row number is directly the plant's index in the engine.
 * PopulateForm fills the list and passes row 0 to EntryChosen; ImportEntry imports and refreshes
 * other forms.
 */
#include "ui/dialogs/frmImportPlants.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>

#include "engine/lumarind_api.h"
#include "ui/core/list_access.h"
#include "ui/core/list_picture_view.h"
#include "ui/core/loaded_forms.h"

namespace ui {
namespace {

using namespace lumarind_api;

constexpr int kRefreshPlants = 2705;

}  // namespace

frmImportPlants::frmImportPlants(QWidget* owner, const QString& message)
    : ImportItemDialog(owner, "frmImportPlants", tr("水草の取り込み"), message,
                       "ImportPlantsList") {
    const QString captions[3] = {tr("ﾌｧｲﾙ名："), tr("種  類："), tr("サイズ：")};
    lblFileName = AddLabel("lblFileName", "");
    lblSpecies = AddLabel("lblSpecies", "");
    lblSize = AddLabel("lblSize", "");
    // Pairs each value label with the caption of the same index, so both arrays must keep one
    // order.
    QLabel* values[3] = {lblFileName, lblSpecies, lblSize};
    for (int i = 0; i < 3; ++i) {
        Grid()->addWidget(
            AddLabel(("lblCaption(" + QByteArray::number(i) + ")").constData(), captions[i]), i, 1);
        values[i]->setMinimumWidth(140);
        Grid()->addWidget(values[i], i, 2);
    }
    Finish();
}

void frmImportPlants::PopulateForm() {
    const int handle = ImportHandle();
    lblFileName->setText(FileName());
    QListWidget* list = List();
    // Keeps row changes from being reported while the list is half filled.
    list->blockSignals(true);
    list->clear();
    const int count = ListCount(handle, kListPlant);
    for (int i = 0; i < count; ++i) list->addItem(GetListText(handle, kListPlant, i, kDetailName));
    list->blockSignals(false);
    // The file name stays; species, size and picture are emptied, as they would otherwise show an
    // earlier entry.
    if (count <= 0) {
        lblSpecies->clear();
        lblSize->clear();
        ccPicture->setItem(handle, kListPlant, -1, kPictureDisplay);
        return;
    }
    list->setCurrentRow(0);
    EntryChosen(0);
}

void frmImportPlants::EntryChosen(int row) {
    const int handle = ImportHandle();
    lblSpecies->setText(GetListText(handle, kListPlant, row, kDetailSpecies));
    // Height comes first: 12 and 8 give "12 cm(h) x 8 cm(w) ". Both texts are passed in one arg
    // call, so a percent sign in the first is not taken for a placeholder.
    lblSize->setText(tr("%1 cm(h) x %2 cm(w) ")
                         .arg(GetListText(handle, kListPlant, row, kDetailTankHeightCm),
                              GetListText(handle, kListPlant, row, kDetailTankWidthCm)));
    ccPicture->setItem(handle, kListPlant, row, kPictureDisplay);
}

void frmImportPlants::ImportEntry(int row) {
    // The engine shows its own failures; the list is not rebuilt.
    CallEngine(&EngineApi::Import, ImportHandle(), kListPlant, row);
    RefreshForms(kRefreshPlants);
}

}  // namespace ui
