/*
 * Shows one type out of a drop-down list that mirrors an engine list. PopulateForm rebuilds the
 * entries and ends in Chosen, which a choice by the user reaches too; Chosen lets the derived
 * class show the details and sets the picture. Entries must keep the engine's order, because their
 * index is used as the engine's index.
 */
#include "ui/dialogs/type_info_form.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "ui/core/list_access.h"
#include "ui/core/list_picture_view.h"
#include "ui/core/twips.h"

namespace ui {

TypeInfoForm::TypeInfoForm(QWidget* owner, const char* name, const QString& caption,
                           const QString& id, int32_t kind, const char* list_name)
    : InfoDialog(owner, name, caption, id), kind_(kind), request_(id) {
    types_ = new QComboBox(this);
    types_->setObjectName(list_name);
    types_->setEditable(false);
    ccPicture = new ListPictureView(QSize(TwipsToPixels(1245), TwipsToPixels(1245)), this);
    ccPicture->setObjectName("ccPicture");
    // This signal comes only from the user's choice, so PopulateForm has to call Chosen itself.
    connect(types_, &QComboBox::activated, this, &TypeInfoForm::Chosen);
    SetKeys(
        nullptr, [this] { close(); }, [this] { close(); });
}

void TypeInfoForm::ShowRequest(const QString& id) {
    request_ = id;
    PopulateForm();
}

void TypeInfoForm::PopulateForm() {
    using namespace lumarind_api;
    int32_t kept = -1;
    if (types_->count() > 0) {
        // The ID is read before clear() discards it. Its index is searched anew, since the type
        // may have moved within the engine's list.
        const QString shown = QString::number(types_->currentData().toInt());
        kept = FindListItem(shown, kind_, kDetailId);
        if (kept == -1) {
            // The type shown is no longer in the tank.
            close();
            return;
        }
    }
    if (request_ != Tag()) {
        setTag(request_);
        kept = -1;
    }
    // Clearing and adding entries changes the current index; the blocker keeps those steps from
    // sending signals.
    const QSignalBlocker quiet(types_);
    types_->clear();
    const int32_t count = ListCount(0, kind_);
    for (int32_t i = 0; i < count; ++i) {
        types_->addItem(GetListText(0, kind_, i, kDetailName),
                        ItemIdNumber(GetListText(0, kind_, i, kDetailId)));
    }
    if (types_->count() > 0) {
        if (kept == -1) kept = FindListItem(Tag(), kind_, kDetailId);
        // The list may have changed since the search: an index past its end shows the first.
        if (kept < 0 || kept >= types_->count()) kept = 0;
        types_->setCurrentIndex(kept);
        Chosen(kept);
    }
    request_.clear();
}

void TypeInfoForm::Chosen(int index) {
    // A combo box without a selection has index -1, which is no engine item.
    if (index < 0) return;
    ShowType(index);
    ccPicture->setItem(0, kind_, index);
}

}  // namespace ui
