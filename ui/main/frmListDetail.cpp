/*
 * Edits or removes a single item detail for the debug list. The ListLine given at construction
 * fixes the item for the window's whole life: OK writes the typed text to it, Remove deletes it,
 * and Cancel leaves the engine alone.
 */
#include "ui/main/frmListDetail.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/core/dialog_parts.h"
#include "ui/core/list_access.h"

namespace ui {

frmListDetail::frmListDetail(QWidget* owner, ListLine line)
    : InfoDialog(owner, "frmListDetail", "Edit List Item", 5715, 2085), line_(std::move(line)) {
    QFont face(QString::fromUtf8("ＭＳ ゴシック"));
    face.setPointSizeF(8.25);
    face.setBold(true);
    setFont(face);
    AddLabel(this, "Label1", "Detail Type", Twips(240, 240, 1400, 255));
    // Reads line_, not `line`, whose texts have been moved away by now.
    DetailType = AddLabel(this, "DetailType", line_.detail_name, Twips(1680, 240, 3855, 255));
    AddLabel(this, "Label2", "Old Value", Twips(240, 600, 1400, 255));
    OldValue = AddLabel(this, "OldValue", line_.value, Twips(1680, 600, 3855, 255));
    AddLabel(this, "input", "New Value", Twips(240, 960, 1400, 255));
    NewValue = new QLineEdit(this);
    NewValue->setObjectName("NewValue");
    NewValue->setGeometry(Twips(1680, 960, 3855, 315));
    Command1 = AddButton(this, "Command1", QString::fromUtf8("OK"), Twips(1200, 1560, 975, 375));
    Command1->setDefault(true);
    Command2 = AddButton(this, "Command2", tr("キャンセル"), Twips(2280, 1560, 975, 375));
    Command3 =
        AddButton(this, "Command3", QString::fromUtf8("&Remove"), Twips(3360, 1560, 975, 375));
    connect(Command1, &QPushButton::clicked, this, &frmListDetail::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Command3, &QPushButton::clicked, this, &frmListDetail::Command3_Click);
}

void frmListDetail::Command1_Click() {
    // A refused value leaves the window open with the typed text still in it. The field starts
    // empty, so OK without typing sends an empty text.
    if (SetListText(0, line_.kind, line_.index, line_.detail, NewValue->text())) accept();
}

void frmListDetail::Command3_Click() {
    // The result is not looked at: the window closes either way, and the list behind it shows on
    // its next read whether the item went.
    CallEngine(&EngineApi::RemoveItem, 0, line_.kind, line_.index);
    accept();
}

}  // namespace ui
