/*
 * Shows the details of the plant type chosen in the drop-down list. TypeInfoForm supplies the list
 * and the picture, and ShowType fills in the rest for a given position.
 */
#include "ui/dialogs/frmPlantType.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

#include "ui/core/list_access.h"
#include "ui/core/list_picture_view.h"
#include "ui/core/twips.h"
#include "ui/dialogs/info_layout.h"

namespace ui {

frmPlantType::frmPlantType(QWidget* owner, const QString& id)
    : TypeInfoForm(owner, "frmPlantType", tr("水草種類の情報"), id, lumarind_api::kListPlantType,
                   "PlantType") {
    auto* grid = new QGridLayout(this);
    grid->addWidget(Framed(ccPicture), 0, 0, 3, 1, Qt::AlignTop);
    const char* const captions[] = {QT_TR_NOOP("種類："), QT_TR_NOOP("学名：")};
    AddCaption(grid, 0, tr(captions[0]));
    grid->addWidget(types_, 0, 2);
    lblScientific = AddValue(grid, 1, tr(captions[1]), "lblScientific");
    Memo = AddMemo(grid, 3, tr("概説"), "Memo", 3);
    // The same caption array feeds the labels and the width, so longer translated captions widen
    // the window.
    setFixedWidth(TwipsToPixels(5265) + CaptionGrowth(this, captions));
    PopulateForm();
}

void frmPlantType::ShowType(int32_t index) {
    using namespace lumarind_api;
    // The item's data becomes the Tag, while its position serves as the engine's list index, so
    // both lists must keep the same order.
    setTag(QString::number(types_->itemData(index).toInt()));
    lblScientific->setText(GetListText(0, kListPlantType, index, kDetailScientificName));
    Memo->setPlainText(ShownText(GetListText(0, kListPlantType, index, kDetailMemo)));
}

}  // namespace ui
