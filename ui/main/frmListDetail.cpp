#include "ui/main/frmListDetail.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/core/dialog_parts.h"
#include "ui/core/list_access.h"

namespace ui {
namespace {

QPushButton* AddCommand(QWidget* parent, const char* name, const char* text, int left) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setGeometry(Twips(left, 1560, 975, 375));
    return button;
}

}  // namespace

frmListDetail::frmListDetail(QWidget* owner, ListLine line)
    : FormDialog(owner, "frmListDetail", "Edit List Item", {}), line_(std::move(line)) {
    SetUpInfoDialog(this, 5715, 2085);
    QFont face(QString::fromUtf8("ＭＳ ゴシック"));
    face.setPointSizeF(8.25);
    face.setBold(true);
    setFont(face);
    AddLabel(this, "Label1", "Detail Type", Twips(240, 240, 1400, 255));
    DetailType = AddLabel(this, "DetailType", line_.detail_name, Twips(1680, 240, 3855, 255));
    AddLabel(this, "Label2", "Old Value", Twips(240, 600, 1400, 255));
    OldValue = AddLabel(this, "OldValue", line_.value, Twips(1680, 600, 3855, 255));
    AddLabel(this, "input", "New Value", Twips(240, 960, 1400, 255));
    NewValue = new QLineEdit(this);
    NewValue->setObjectName("NewValue");
    NewValue->setGeometry(Twips(1680, 960, 3855, 315));
    Command1 = AddCommand(this, "Command1", "OK", 1200);
    Command1->setDefault(true);
    Command2 = AddCommand(this, "Command2", "キャンセル", 2280);
    Command3 = AddCommand(this, "Command3", "&Remove", 3360);
    connect(Command1, &QPushButton::clicked, this, &frmListDetail::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Command3, &QPushButton::clicked, this, &frmListDetail::Command3_Click);
}

void frmListDetail::Command1_Click() {
    if (SetListText(0, line_.kind, line_.index, line_.detail, NewValue->text())) accept();
}

void frmListDetail::Command3_Click() {
    CallEngine(&EngineApi::RemoveItem, 0, line_.kind, line_.index);
    accept();
}

}  // namespace ui
