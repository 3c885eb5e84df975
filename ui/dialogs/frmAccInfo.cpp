/*
 * Shows one accessory found by its ID. The constructor builds the controls, looks the accessory up
 * and fills them through PopulateForm, which looks it up again at every refill.
 */
#include "ui/dialogs/frmAccInfo.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

#include "ui/core/list_access.h"
#include "ui/core/list_picture_view.h"
#include "ui/core/twips.h"
#include "ui/dialogs/info_layout.h"

namespace ui {

frmAccInfo::frmAccInfo(QWidget* owner, const QString& id)
    : InfoDialog(owner, "frmAccInfo", tr("アクセサリー情報"), id) {
    auto* grid = new QGridLayout(this);
    ccPicture = new ListPictureView(QSize(TwipsToPixels(1245), TwipsToPixels(1245)), this);
    ccPicture->setObjectName("ccPicture");
    grid->addWidget(Framed(ccPicture), 0, 0, 1, 1, Qt::AlignTop);
    pnlAccName = AddValue(grid, 0, tr("名前："), "pnlAccName");
    pnlDescription = AddMemo(grid, 1, tr("概説"), "pnlDescription", 3);
    setFixedWidth(TwipsToPixels(5280));
    SetKeys(
        nullptr, [this] { close(); }, [this] { close(); });
    // Looked up before the fill, because PopulateForm closes the form on a miss; an unknown ID
    // just leaves found() false and the controls unfilled.
    index_ = FindListItem(Tag(), lumarind_api::kListAccessory, lumarind_api::kDetailId);
    if (found()) PopulateForm();
}

void frmAccInfo::PopulateForm() {
    using namespace lumarind_api;
    // Positions can shift when the list changes, so the ID is resolved afresh each time.
    index_ = FindListItem(Tag(), kListAccessory, kDetailId);
    if (index_ < 0) {
        // The accessory has left the tank.
        close();
        return;
    }
    pnlAccName->setText(GetListText(0, kListAccessory, index_, kDetailName));
    pnlDescription->setPlainText(ShownText(GetListText(0, kListAccessory, index_, kDetailMemo)));
    ccPicture->setItem(0, kListAccessory, index_);
}

}  // namespace ui
