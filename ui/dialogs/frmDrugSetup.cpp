/*
 * Shows the medicines in the engine's drug list and sends a dose of the chosen one back to the
 * engine. PopulateForm copies the list into the widget and selects the first row; that selection
 * runs SelectRow, which shows the stock and pictures and puts the amount back to 0. Typing an
 * amount runs AmountChanged, which switches OK on or off, and OkAction writes the amount to the
 * engine. Widget rows are passed on as engine rows, so the widget has to be refilled when the
 * engine's list changes.
 */
#include "ui/dialogs/frmDrugSetup.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "ui/core/dialog_parts.h"
#include "ui/core/event_guard.h"
#include "ui/core/form_numbers.h"
#include "ui/core/item_forms.h"
#include "ui/core/list_access.h"
#include "ui/core/list_picture_view.h"
#include "ui/core/twips.h"
#include "ui/dialogs/stock_items.h"
#include "ui/widgets/balloon_tip.h"
#include "ui/widgets/number_keys.h"
#include "ui/widgets/picture_button.h"

namespace ui {
namespace {

using namespace lumarind_api;

QString DrugText(int row, int32_t detail) {
    return GetListText(0, kListDrug, row, detail);
}

}  // namespace

frmDrugSetup::frmDrugSetup(QWidget* owner)
    : FormDialog(owner, "frmDrugSetup", tr("薬品設定"),
                 Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setStyleSheet("QDialog { background: white; }");
    setFont(QFont(QString::fromUtf8("ＭＳ ゴシック")));
    // Made before the buttons, because add_button below hands it to AddButton.
    picBalloon = new BalloonTip(this);

    auto* grid = new QGridLayout(this);
    // There are 1440 twips to an inch, so at 96 dpi 1800 x 1200 twips come to 120 x 80 pixels.
    ccPicture = new ListPictureView(QSize(TwipsToPixels(1800), TwipsToPixels(1200)), this);
    ccPicture->setObjectName("ccPicture");
    grid->addWidget(ccPicture, 0, 0, 3, 1);
    const auto add_label = [&](const char* name, const QString& text, int row, int column) {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        grid->addWidget(label, row, column);
        return label;
    };
    add_label("lblRemaining", tr("残  量："), 0, 1);
    lblRemainingAmount = add_label("lblRemainingAmount", "", 0, 2);
    lblRemainingAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    add_label("lblml1(0)", "ml", 0, 3);
    add_label("Label1", tr("投入量："), 1, 1);
    AddAmount = new QLineEdit("0", this);
    AddAmount->setObjectName("AddAmount");
    AddAmount->setAlignment(Qt::AlignRight);
    AddAmount->setFixedWidth(TwipsToPixels(800));
    AddAmount->installEventFilter(this);
    // This works on typed keys; pasted text can still be something else, so OkAction checks the
    // digits again.
    FilterNumberKeys(AddAmount, 4);
    grid->addWidget(AddAmount, 1, 2);
    add_label("lblml1(1)", "ml", 1, 3);
    ccDrugPicture = new ListPictureView(QSize(TwipsToPixels(600), TwipsToPixels(600)), this);
    ccDrugPicture->setObjectName("ccDrugPicture");
    grid->addWidget(ccDrugPicture, 2, 1, 1, 3, Qt::AlignCenter);
    DrugList = new QListWidget(this);
    DrugList->setObjectName("DrugList");
    DrugList->setFixedHeight(TwipsToPixels(1200));
    grid->addWidget(DrugList, 3, 0, 1, 4);

    auto* row = new QHBoxLayout;
    const auto add_button = [&](const char* name, const QString& face, const QString& balloon) {
        PictureButton* button = AddButton(this, name, face, picBalloon, balloon);
        row->addWidget(button);
        return button;
    };
    Info = add_button("Info", tr("概説"), tr("概説"));
    DrugDelete = add_button("DrugDelete", tr("消去"), tr("消去"));
    DrugNew = add_button("DrugNew", tr("取り込み"), tr("取り込み"));
    row->addStretch();
    OK = add_button("OK", tr("投入"), tr("薬品投入"));
    Cancel = add_button("Cancel", tr("閉じる"), {});
    grid->addLayout(row, 4, 0, 1, 4);
    OK->setEnabled(false);

    connect(DrugList, &QListWidget::currentRowChanged, this, &frmDrugSetup::SelectRow);
    connect(AddAmount, &QLineEdit::textChanged, this, &frmDrugSetup::AmountChanged);
    connect(OK, &QPushButton::clicked, this, &frmDrugSetup::OkAction);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Info, &QPushButton::clicked, this, &frmDrugSetup::InfoAction);
    connect(DrugDelete, &QPushButton::clicked, this, &frmDrugSetup::DeleteAction);
    connect(DrugNew, &QPushButton::clicked, this, &frmDrugSetup::ImportAction);
    // The last function reports the state of OK, so the key can follow the same rule as a click on
    // the button.
    SetKeys(
        OK, [this] { OkAction(); }, [this] { reject(); }, [this] { return OK->isEnabled(); });
    // Last, because it writes to the widgets made above and relies on the currentRowChanged
    // connection to run SelectRow for the first row.
    PopulateForm();
}

void frmDrugSetup::Open(QWidget* owner) {
    // The form is a child of `owner` and could be destroyed with it during the modal run. The
    // QPointer is then null and the delete below does nothing.
    const QPointer<frmDrugSetup> form = new frmDrugSetup(owner);
    ShowChildForm(owner, form, true);
    delete form.data();
}

void frmDrugSetup::PopulateForm() {
    {
        // Holds off AmountChanged during the refill. SelectRow does not ask the guard; its own
        // range check turns away the row -1 of an emptied list.
        EventGuardScope guard;
        DrugList->clear();
        const int32_t count = ListCount(0, kListDrug);
        for (int32_t i = 0; i < count; ++i) {
            auto* item = new QListWidgetItem(DrugText(i, kDetailName), DrugList);
            // The engine's ID stays with the item, so that InfoAction can name the medicine
            // without asking the engine by row.
            item->setData(Qt::UserRole,
                          static_cast<int32_t>(LeadingNumber(DrugText(i, kDetailId))));
        }
    }
    AddAmount->setText("0");
    const bool any = DrugList->count() > 0;
    if (!any) {
        lblRemainingAmount->clear();
        // Row -1 stands for no medicine, so that the pictures do not go on naming a row that is
        // gone.
        ccPicture->setItem(0, kListDrug, -1, kPictureDisplay);
        ccDrugPicture->setItem(0, kListDrug, -1, kPictureDrugKind);
    } else {
        lblRemainingAmount->setText(DrugText(0, kDetailStock));
        // After the refill no row is current, so this sends currentRowChanged and SelectRow does
        // the rest, including switching OK off.
        DrugList->setCurrentRow(0);
    }
    AddAmount->setEnabled(any);
    Info->setEnabled(any);
    DrugDelete->setEnabled(any);
    if (!any) OK->setEnabled(false);
}

void frmDrugSetup::SelectRow(int row) {
    // Checked against the engine's count and not the widget's, because the reads below go to the
    // engine's list.
    if (row < 0 || row >= ListCount(0, kListDrug)) return;
    lblRemainingAmount->setText(DrugText(row, kDetailStock));
    {
        // Without the guard this reset would run AmountChanged in the middle of the row change. OK
        // is therefore switched off by hand below.
        EventGuardScope guard;
        AddAmount->setText("0");
    }
    ccPicture->setItem(0, kListDrug, row, kPictureDisplay);
    ccDrugPicture->setItem(0, kListDrug, row, kPictureDrugKind);
    OK->setEnabled(false);
}

void frmDrugSetup::AmountChanged() {
    EventGuardScope guard;
    // Not entered means that PopulateForm or SelectRow is changing the form itself, and OK is then
    // left to them.
    if (!guard.entered()) return;
    const int row = DrugList->currentRow();
    if (row < 0 || row >= DrugList->count()) return;
    // A dose of 0 cannot be given: "0" switches OK off, "25" switches it on. The stock is not
    // compared here.
    OK->setEnabled(LeadingNumber(AddAmount->text()) != 0);
}

// Compares the two texts as numbers. With 120 left and 200 typed, 120 >= 200 fails, the box
// becomes "120" and the result is false; an amount equal to the stock passes. The new text runs
// AmountChanged, so a cut to "0" also switches OK off.
bool frmDrugSetup::ValidateInfo() {
    if (LeadingNumber(lblRemainingAmount->text()) >= LeadingNumber(AddAmount->text())) return true;
    AddAmount->setText(lblRemainingAmount->text());
    return false;
}

// Runs from the button and from the key set in the constructor. The key can come while the box
// still has the focus, before ValidateInfo has cut the amount.
void frmDrugSetup::OkAction() {
    BalloonTip::HideBalloon(picBalloon);
    // The amount goes as it stands, also above the stock (the engine doses at most what is left);
    // only a pasted text that is no number is refused.
    if (!OnlyDigits(AddAmount->text())) {
        QMessageBox::information(this, "LUMARIND", tr("数字を入力して下さい。"));
        AddAmount->setFocus();
        AddAmount->selectAll();
        return;
    }
    // A refused dose (the engine busy) keeps the dialog open with the amount as it is.
    if (SetListText(0, kListDrug, DrugList->currentRow(), kDetailAddAmount, AddAmount->text()))
        accept();
}

void frmDrugSetup::InfoAction() {
    BalloonTip::HideBalloon(picBalloon);
    const QListWidgetItem* item = DrugList->currentItem();
    // With no current item the ID "0" is passed.
    ShowDescription(this,
                    item != nullptr ? QString::number(item->data(Qt::UserRole).toInt()) : "0");
}

void frmDrugSetup::DeleteAction() {
    BalloonTip::HideBalloon(picBalloon);
    RemoveStockItem(this, kListDrug, DrugList->currentRow());
    // Refills whatever became of the removal, so the first row is selected and the amount is 0
    // afterwards.
    PopulateForm();
}

void frmDrugSetup::ImportAction() {
    BalloonTip::HideBalloon(picBalloon);
    // Kept before the import dialog opens, since a PopulateForm in the meantime would move the
    // selection to the first row.
    const int row = DrugList->currentRow();
    ShowNamedFormModal("frmImportFilesDialog", this, "Medication");
    ChooseRowAgain(DrugList, row);
}

bool frmDrugSetup::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the box cuts the amount to the remaining amount.
    if (watched == AddAmount && event->type() == QEvent::FocusOut) ValidateInfo();
    // The event is passed on, so the line edit still does its own focus handling. Qt also sends
    // FocusOut when another window becomes active, so the cut happens then too.
    return QDialog::eventFilter(watched, event);
}

}  // namespace ui
