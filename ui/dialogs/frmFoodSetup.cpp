/*
 * Edits how many spoonfuls of each food a feeding drops, with the engine's food list as the single
 * store of the amounts. PopulateForm fills the list, SelectRow shows one food, and AmountChanged
 * or SpinReleased writes a changed amount back. Both then call CheckTotal, which reads all amounts
 * again and enables or disables feeding. An event guard is held whenever code sets the amount box,
 * so that its change signal is not taken for the user's typing.
 */
#include "ui/dialogs/frmFoodSetup.h"

#include <QBoxLayout>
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
#include "ui/dialogs/frmFoodTimer.h"
#include "ui/dialogs/stock_items.h"
#include "ui/widgets/balloon_tip.h"
#include "ui/widgets/number_keys.h"
#include "ui/widgets/picture_button.h"
#include "ui/widgets/spin_repeat.h"

namespace ui {
namespace {

using namespace lumarind_api;

// Sent to RefreshForms when feeding becomes possible or impossible, and after a deletion.
constexpr int kToolbarChange = 2712;
// Limits the spin buttons only; a typed amount goes to the engine, which may refuse it.
constexpr int kMostSpoonfuls = 99;

// The row in FoodList serves directly as the engine's list index, so the two must stay in the same
// order; PopulateForm adds the foods by ascending index for that reason.
QString FoodText(int row, int32_t detail) {
    return GetListText(0, kListFood, row, detail);
}

QString Spoonfuls(int total) {
    return frmFoodSetup::tr("%n 杯", "spoonfuls of food", total);
}

QString Remaining(int row) {
    return FoodText(row, kDetailStock) + " mg";
}

// The sum of all amounts, rounded to a whole number after each addition.
int TotalAmount() {
    // Rounding at each step can differ from rounding the sum: three amounts of 0.4 give 0 each
    // time and a total of 0, although they add up to 1.2.
    int total = 0;
    const int32_t count = ListCount(0, kListFood);
    for (int32_t i = 0; i < count; ++i) {
        total = RoundHalfEven(total + LeadingNumber(FoodText(i, kDetailAddAmount)));
    }
    return total;
}

}  // namespace

frmFoodSetup::frmFoodSetup(QWidget* owner)
    : FormDialog(owner, "frmFoodSetup", tr("餌の設定"),
                 Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setStyleSheet("QDialog { background: white; }");
    setFont(QFont(QString::fromUtf8("ＭＳ ゴシック")));
    // Both are created before the buttons, because add_spin and add_button below hand them on.
    picBalloon = new BalloonTip(this);
    timSpin = new SpinRepeat(this);

    auto* grid = new QGridLayout(this);
    ccPicture = new ListPictureView(QSize(TwipsToPixels(1800), TwipsToPixels(1200)), this);
    ccPicture->setObjectName("ccPicture");
    grid->addWidget(ccPicture, 0, 0, 4, 1);
    const auto add_label = [&](const char* name, const QString& text, int row, int column,
                               int span = 1) {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        grid->addWidget(label, row, column, 1, span);
        return label;
    };
    add_label("lblName(0)", tr("種類："), 0, 1);
    pnlInfo0 = add_label("pnlInfo(0)", "", 0, 2, 3);
    add_label("lblName(1)", tr("残量："), 1, 1);
    pnlInfo1 = add_label("pnlInfo(1)", "", 1, 2, 3);
    ccFoodPicture = new ListPictureView(QSize(TwipsToPixels(600), TwipsToPixels(600)), this);
    ccFoodPicture->setObjectName("ccFoodPicture");
    grid->addWidget(ccFoodPicture, 2, 1, 1, 4, Qt::AlignCenter);
    add_label("lblName(2)", tr("投入する量："), 3, 1);
    AmountToAdd = new QLineEdit(this);
    AmountToAdd->setObjectName("AmountToAdd");
    AmountToAdd->setAlignment(Qt::AlignRight);
    AmountToAdd->setFixedWidth(TwipsToPixels(600));
    FilterNumberKeys(AmountToAdd, 3);
    grid->addWidget(AmountToAdd, 3, 2);
    auto* spins = new QVBoxLayout;
    spins->setSpacing(0);
    const auto add_spin = [&](const char* name, bool up) {
        // The step callback changes just the number in the box; the release callback stores it.
        // Holding the button therefore does not write to the engine at every step.
        PictureButton* button = AddSpinButton(
            this, name, up, SpinButtonSize::Compact, *timSpin,
            [this, up] { SpinStep(up ? 1 : -1); }, [this] { SpinReleased(); });
        spins->addWidget(button);
        return button;
    };
    ccAmountUp = add_spin("ccAmountUp", true);
    ccAmountDown = add_spin("ccAmountDown", false);
    grid->addLayout(spins, 3, 3);
    add_label("lblName(3)", tr("杯"), 3, 4);
    FoodList = new QListWidget(this);
    FoodList->setObjectName("FoodList");
    FoodList->setFixedHeight(TwipsToPixels(1200));
    grid->addWidget(FoodList, 4, 0, 1, 5);
    auto* total = new QHBoxLayout;
    auto* lblTotal = new QLabel(tr("合計投入量"), this);
    lblTotal->setObjectName("lblName(4)");
    total->addWidget(lblTotal);
    TotalAddAmount = new QLabel(this);
    TotalAddAmount->setObjectName("TotalAddAmount");
    total->addWidget(TotalAddAmount);
    total->addStretch();
    grid->addLayout(total, 5, 0, 1, 5);

    auto* row = new QHBoxLayout;
    const auto add_button = [&](const char* name, const QString& face, const QString& balloon) {
        PictureButton* button = AddButton(this, name, face, picBalloon, balloon);
        row->addWidget(button);
        return button;
    };
    Feed = add_button("Feed", tr("投入"), tr("餌の投入"));
    Timer = add_button("Timer", tr("タイマー"), tr("タイマーの設定"));
    Info = add_button("Info", tr("概説"), tr("概説"));
    Delete = add_button("Delete", tr("消去"), tr("消去"));
    Import = add_button("Import", tr("取り込み"), tr("取り込み"));
    grid->addLayout(row, 6, 0, 1, 5);

    // The signals are connected before the first PopulateForm, so the handlers already run during
    // that fill and have to cope with it.
    connect(FoodList, &QListWidget::currentRowChanged, this, &frmFoodSetup::SelectRow);
    connect(AmountToAdd, &QLineEdit::textChanged, this, &frmFoodSetup::AmountChanged);
    connect(Feed, &QPushButton::clicked, this, &frmFoodSetup::FeedAction);
    connect(Timer, &QPushButton::clicked, this, &frmFoodSetup::TimerAction);
    connect(Info, &QPushButton::clicked, this, &frmFoodSetup::InfoAction);
    connect(Delete, &QPushButton::clicked, this, &frmFoodSetup::DeleteAction);
    connect(Import, &QPushButton::clicked, this, &frmFoodSetup::ImportAction);
    SetKeys(
        Feed, [this] { FeedAction(); }, [this] { close(); }, [this] { return Feed->isEnabled(); });
    PopulateForm();
}

// The lambda builds the form for ShowFormOnce. The form has no other keeper than its owner, so
// WA_DeleteOnClose frees it as soon as it is closed.
void frmFoodSetup::Open(QWidget* owner) {
    ShowFormOnce(
        owner, "frmFoodSetup",
        [owner] {
            auto* form = new frmFoodSetup(owner);
            form->setAttribute(Qt::WA_DeleteOnClose);
            return form;
        },
        false);
}

void frmFoodSetup::PopulateForm() {
    {
        EventGuardScope guard;
        FoodList->clear();
        const int32_t count = ListCount(0, kListFood);
        for (int32_t i = 0; i < count; ++i) {
            auto* item = new QListWidgetItem(FoodText(i, kDetailName), FoodList);
            // Keeps the food's ID with its row, so that InfoAction can pass it on without asking
            // the engine again.
            item->setData(Qt::UserRole,
                          static_cast<int32_t>(LeadingNumber(FoodText(i, kDetailId))));
        }
    }
    const bool any = FoodList->count() > 0;
    for (QWidget* control : {static_cast<QWidget*>(AmountToAdd), static_cast<QWidget*>(ccAmountUp),
                             static_cast<QWidget*>(ccAmountDown), static_cast<QWidget*>(Delete),
                             static_cast<QWidget*>(Info)}) {
        control->setEnabled(any);
    }
    // Without any food the details are emptied and the amount shows 0; the guard keeps that 0 from
    // being handled as an edit.
    if (!any) {
        pnlInfo0->clear();
        pnlInfo1->clear();
        EventGuardScope guard;
        AmountToAdd->setText("0");
        ccPicture->setItem(0, kListFood, -1, kPictureDisplay);
        ccFoodPicture->setItem(0, kListFood, -1, kPictureFoodType);
    } else {
        // SelectRow is called as well because setCurrentRow emits nothing when row 0 is already
        // current, and the details would then stay old.
        FoodList->setCurrentRow(0);
        SelectRow(0);
    }
    // Feed is set directly here, without refreshing the other forms; DeleteAction does that itself
    // after calling this method.
    const int total = TotalAmount();
    TotalAddAmount->setText(Spoonfuls(total));
    Feed->setEnabled(total != 0);
}

// Also runs with -1 when the list loses its current row, for example on being cleared; such rows
// are ignored and the details stay as they are.
void frmFoodSetup::SelectRow(int row) {
    if (row < 0 || row >= FoodList->count()) return;
    pnlInfo0->setText(FoodText(row, kDetailFoodTypeName));
    pnlInfo1->setText(Remaining(row));
    {
        // Without the guard, setText would start AmountChanged, which would write the amount just
        // read straight back to the engine.
        EventGuardScope guard;
        AmountToAdd->setText(FoodText(row, kDetailAddAmount));
    }
    ccPicture->setItem(0, kListFood, row, kPictureDisplay);
    ccFoodPicture->setItem(0, kListFood, row, kPictureFoodType);
}

// Acts only on a change: a total of 0 with Feed enabled disables it, a total of 3 with Feed
// disabled enables it, and a total of 3 with Feed enabled leaves it alone. The amounts come from
// the engine, so a new one must be stored before this call.
void frmFoodSetup::CheckTotal() {
    const int total = TotalAmount();
    TotalAddAmount->setText(Spoonfuls(total));
    // The toolbar's feed button follows whenever feeding becomes offered or withdrawn.
    if ((total == 0) == Feed->isEnabled()) {
        Feed->setEnabled(total != 0);
        RefreshForms(kToolbarChange);
    }
}

// Without the caller's guard this setText would start AmountChanged again and send the amount back
// to the engine.
void frmFoodSetup::ShowAmountInForce(int row) {
    AmountToAdd->setText(FoodText(row, kDetailAddAmount));
}

// Runs at every change of the box's text, but returns at once while another scope holds the guard,
// as when SelectRow or SpinStep sets the text.
void frmFoodSetup::AmountChanged() {
    EventGuardScope guard;
    if (!guard.entered()) return;
    const int row = FoodList->currentRow();
    if (row < 0 || row >= ListCount(0, kListFood)) return;
    // The engine answers every amount as not taken, kept or refused, so the box always shows the
    // amount in force afterwards.
    const QString amount = QString::number(static_cast<int>(LeadingNumber(AmountToAdd->text())));
    if (!SetListText(0, kListFood, row, kDetailAddAmount, amount)) ShowAmountInForce(row);
    CheckTotal();
}

// Holding the guard keeps AmountChanged out, so the new number stays in the box until SpinReleased
// stores it. At 99 a step up and at 0 a step down change nothing.
void frmFoodSetup::SpinStep(int change) {
    EventGuardScope guard;
    int value = static_cast<int>(LeadingNumber(AmountToAdd->text()));
    if (change > 0 && value < kMostSpoonfuls) ++value;
    if (change < 0 && value > 0) --value;
    AmountToAdd->setText(QString::number(value));
    // Paints at once instead of waiting for the event loop, so each step is seen while the button
    // is held.
    AmountToAdd->repaint();
}

// Stores the number the steps have reached in one write. The guard's scope ends before CheckTotal,
// so the guard is no longer held here if other forms are refreshed.
void frmFoodSetup::SpinReleased() {
    const int row = FoodList->currentRow();
    {
        EventGuardScope guard;
        if (!SetListText(0, kListFood, row, kDetailAddAmount, AmountToAdd->text()))
            ShowAmountInForce(row);
    }
    CheckTotal();
}

void frmFoodSetup::FeedAction() {
    BalloonTip::HideBalloon(picBalloon);
    // The engine shows its own messages and the feeding notice.
    CallEngine(&EngineApi::AddFood);
    // The stock is read again after the engine call, so the label shows what is left of the chosen
    // food.
    const int row = FoodList->currentRow();
    if (row >= 0) pnlInfo1->setText(Remaining(row));
}

void frmFoodSetup::TimerAction() {
    BalloonTip::HideBalloon(picBalloon);
    // A second timer dialog is refused while one is loaded.
    if (IsFormLoaded("frmFoodTimer")) {
        QMessageBox::information(this, "LUMARIND", "Error");
        return;
    }
    // This function deletes the dialog after ShowChildForm returns. Should the dialog be destroyed
    // before that, the QPointer is null and the delete does nothing.
    const QPointer<frmFoodTimer> timer = new frmFoodTimer(this);
    ShowChildForm(this, timer, true);
    delete timer.data();
}

void frmFoodSetup::InfoAction() {
    BalloonTip::HideBalloon(picBalloon);
    // With no current row the ID passed on is "0".
    const QListWidgetItem* item = FoodList->currentItem();
    ShowDescription(this,
                    item != nullptr ? QString::number(item->data(Qt::UserRole).toInt()) : "0");
}

void frmFoodSetup::DeleteAction() {
    BalloonTip::HideBalloon(picBalloon);
    RemoveStockItem(this, kListFood, FoodList->currentRow());
    // The list is rebuilt whether or not a food was removed, and the first row is chosen again.
    PopulateForm();
    RefreshForms(kToolbarChange);
}

void frmFoodSetup::ImportAction() {
    BalloonTip::HideBalloon(picBalloon);
    // Remembered before the import dialog opens, because a PopulateForm in the meantime would move
    // the choice to row 0.
    const int row = FoodList->currentRow();
    ShowNamedFormModal("frmImportFilesDialog", this, "Food");
    ChooseRowAgain(FoodList, row);
}

}  // namespace ui
