/*
 * Shows the details of one species. The constructor lays out the labels, the memo and the
 * drop-down list inherited from the base class; ShowType then fills the labels and the memo from
 * the engine's species list by index.
 */
#include "ui/dialogs/frmFishType.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

#include "ui/core/list_access.h"
#include "ui/core/list_picture_view.h"
#include "ui/core/twips.h"
#include "ui/dialogs/info_layout.h"

namespace ui {

frmFishType::frmFishType(QWidget* owner, const QString& id)
    : TypeInfoForm(owner, "frmFishType", tr("魚種類の情報"), id, lumarind_api::kListFishType,
                   "FishType") {
    auto* grid = new QGridLayout(this);
    grid->addWidget(Framed(ccPicture), 0, 0, 4, 1, Qt::AlignTop);
    // Marked for translation here and translated at each use, so the same array can also go to
    // CaptionGrowth, on which the window's width depends.
    const char* const captions[] = {QT_TR_NOOP("名前："), QT_TR_NOOP("学名："),
                                    QT_TR_NOOP("ジャンル："), QT_TR_NOOP("生息地域：")};
    AddCaption(grid, 0, tr(captions[0]));
    grid->addWidget(types_, 0, 2);
    lblScientific = AddValue(grid, 1, tr(captions[1]), "lblScientific");
    lblGenre = AddValue(grid, 2, tr(captions[2]), "lblGenre");
    lblHabitat = AddValue(grid, 3, tr(captions[3]), "lblHabitat");
    Memo = AddMemo(grid, 4, tr("概説"), "Memo", 3);
    // Wide enough for a species name of 31 bytes in the list beside the captions.
    setFixedWidth(TwipsToPixels(5400) + CaptionGrowth(this, captions));
    // Runs once the widgets exist. In this constructor's body a virtual call already reaches this
    // class's ShowType, which it would not from the base constructor.
    PopulateForm();
}

void frmFishType::ShowType(int32_t index) {
    using namespace lumarind_api;
    lblScientific->setText(GetListText(0, kListFishType, index, kDetailScientificName));
    lblGenre->setText(GetListText(0, kListFishType, index, kDetailGenre));
    lblHabitat->setText(GetListText(0, kListFishType, index, kDetailHabitat));
    Memo->setPlainText(ShownText(GetListText(0, kListFishType, index, kDetailMemo)));
}

}  // namespace ui
