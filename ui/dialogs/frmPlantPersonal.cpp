/*
 * Shows one plant and lets the user rename it and edit its memo. The plant's ID is kept in the
 * Tag, and PopulateForm turns it into a list index on each fill before it reads the texts and the
 * picture. OkAction checks both texts, writes them under the engine's lock, has the open forms
 * refreshed and closes. InfoAction leads on to the window of the plant's type.
 */
#include "ui/dialogs/frmPlantPersonal.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/core/dialog_parts.h"
#include "ui/core/item_forms.h"
#include "ui/core/list_access.h"
#include "ui/core/list_picture_view.h"
#include "ui/core/twips.h"
#include "ui/dialogs/info_layout.h"
#include "ui/widgets/balloon_tip.h"
#include "ui/widgets/cp932_text_limit.h"

namespace ui {

frmPlantPersonal::frmPlantPersonal(QWidget* owner, const QString& id)
    : InfoDialog(owner, "frmPlantPersonal", tr("水草個体情報"), id) {
    auto* grid = new QGridLayout(this);
    ccPicture = new ListPictureView(QSize(TwipsToPixels(1245), TwipsToPixels(1245)), this);
    ccPicture->setObjectName("ccPicture");
    grid->addWidget(Framed(ccPicture), 0, 0, 2, 1, Qt::AlignTop);
    AddCaption(grid, 0, tr("名前："));
    txtPlantName = new QLineEdit(this);
    txtPlantName->setObjectName("txtPlantName");
    // The limit counts CP932 bytes, not characters: 31 bytes hold 15 two-byte characters and one
    // single-byte character.
    LimitCp932Bytes(txtPlantName, kNameBytes);
    grid->addWidget(txtPlantName, 0, 2);
    lblSpecies = AddValue(grid, 1, tr("種類："), "lblSpecies");
    Memo = AddMemo(grid, 2, tr("メモ"), "Memo", 3);
    Memo->setReadOnly(false);
    LimitCp932Bytes(Memo, kMemoBytes);
    auto* buttons = new QHBoxLayout;
    Info = AddButton(this, "Info", tr("種類"));
    OK = AddButton(this, "OK", "OK");
    Cancel = AddButton(this, "Cancel", tr("Cancel"));
    buttons->addWidget(Info);
    buttons->addStretch();
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    grid->addLayout(buttons, 4, 0, 1, 3);
    picBalloon = new BalloonTip(this);
    picBalloon->attach(Info, tr("種類の情報"));
    connect(OK, &QPushButton::clicked, this, &frmPlantPersonal::OkAction);
    connect(Cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(Info, &QPushButton::clicked, this, &frmPlantPersonal::InfoAction);
    // Inside the memo Enter starts a new line.
    SetKeys(
        OK, [this] { OkAction(); }, [this] { close(); }, [this] { return focusWidget() != Memo; });
    setFixedWidth(TwipsToPixels(5265));
    // The search runs before the fill so that an unknown ID leaves index_ negative and found()
    // false. PopulateForm is then skipped, as it would try to close a window that is still being
    // built.
    index_ = FindListItem(Tag(), lumarind_api::kListPlant, lumarind_api::kDetailId);
    if (found()) PopulateForm();
}

void frmPlantPersonal::PopulateForm() {
    using namespace lumarind_api;
    // The index is searched again on every fill, because plants may have come or gone since the
    // last one while the ID stays the same.
    index_ = FindListItem(Tag(), kListPlant, kDetailId);
    if (index_ < 0) {
        // The plant has left the tank.
        close();
        return;
    }
    txtPlantName->setText(GetListText(0, kListPlant, index_, kDetailName));
    lblSpecies->setText(GetListText(0, kListPlant, index_, kDetailSpecies));
    Memo->setPlainText(ShownText(GetListText(0, kListPlant, index_, kDetailMemo)));
    ccPicture->setItem(0, kListPlant, index_);
}

void frmPlantPersonal::OkAction() {
    using namespace lumarind_api;
    const QString name = txtPlantName->text();
    const QString memo = Memo->toPlainText();
    // Both texts are checked before the lock is taken, so a bad memo cannot leave a new name
    // stored on its own.
    if (!CheckCp932(this, name) || !CheckCp932(this, memo)) return;
    {
        // Name and memo change together: no engine turn runs between the two writes.
        const EngineWriteLock lock;
        if (!lock.held()) {
            OK->setDown(false);
            return;
        }
        // The writes name the plant by its ID, not by index_, which may date from an earlier state
        // of the list.
        SetListTextLocked(0, kListPlant, Tag(), kDetailName, name);
        SetListTextLocked(0, kListPlant, Tag(), kDetailMemo, memo);
    }
    // The refresh comes after the lock's block, so the forms do not refill while this method holds
    // the engine.
    RefreshForms(2705);
    close();
}

void frmPlantPersonal::InfoAction() {
    BalloonTip::HideBalloon(picBalloon);
    // The type is looked up by the species name on display, since the window keeps no type ID.
    ShowTypeInfo(this, lumarind_api::kListPlantType, lblSpecies->text());
}

}  // namespace ui
