/*
 * Fills a list from the engine and opens the window of the chosen entry. Derived classes supply
 * the kind through ListKind and the window through Open; OK, Enter and a double-click all pass
 * through Choose. The ID stored with each entry at filling time is what Choose later hands on.
 */
#include "ui/dialogs/item_list_form.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/core/dialog_parts.h"
#include "ui/core/list_access.h"
#include "ui/core/twips.h"

namespace ui {

// Leaves the list empty: ListKind is pure virtual and cannot be called until the derived object
// exists, so PopulateForm has to run later.
ItemListForm::ItemListForm(QWidget* owner, const char* name, const QString& caption,
                           const QString& tag, const char* list_name, bool with_cancel)
    : InfoDialog(owner, name, caption, tag) {
    auto* column = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(list_name);
    list_->setFixedSize(TwipsToPixels(2200), TwipsToPixels(2700));
    column->addWidget(list_);
    auto* buttons = new QHBoxLayout;
    OK = AddButton(this, "OK", "OK");
    buttons->addWidget(OK);
    if (with_cancel) {
        QPushButton* cancel = AddButton(this, "Cancel", tr("キャンセル"));
        buttons->addWidget(cancel);
        connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    }
    column->addLayout(buttons);
    connect(OK, &QPushButton::clicked, this, &ItemListForm::Choose);
    connect(list_, &QListWidget::itemDoubleClicked, this, &ItemListForm::Choose);
    SetKeys(
        OK, [this] { Choose(); }, [this] { close(); });
}

void ItemListForm::PopulateForm() {
    const int32_t kind = ListKind();
    list_->clear();
    // A kind without items gives -1 or 0: no entry.
    const int32_t count = kind != 0 ? ListCount(0, kind) : -1;
    for (int32_t i = 0; i < count; ++i) {
        auto* entry = new QListWidgetItem(GetListText(0, kind, i, lumarind_api::kDetailName));
        entry->setData(Qt::UserRole,
                       ItemIdNumber(GetListText(0, kind, i, lumarind_api::kDetailId)));
        list_->addItem(entry);
    }
    const bool any = list_->count() > 0;
    if (any) list_->setCurrentRow(0);
    OK->setEnabled(any);
}

void ItemListForm::Choose() {
    const int row = list_->currentRow();
    // Enter can arrive with an empty list, where no row is current.
    if (row < 0) return;
    // The row is the item's position when the list was filled; the ID comes from the entry itself,
    // without asking the engine again.
    Open(row, QString::number(list_->item(row)->data(Qt::UserRole).toInt()));
}

}  // namespace ui
