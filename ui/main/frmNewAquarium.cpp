/*
 * Asks for a tank size and a file name and packs both into one text for the caller. A preset
 * chosen in the list fills the two boxes, and typing in a box moves the list to the custom entry.
 * The event filter limits what can be typed, and the range is checked when a box loses focus, on
 * Enter and again in OkAction. OkAction then asks for a file until one is accepted or the save
 * dialog is cancelled.
 */
#include "ui/main/frmNewAquarium.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include "ui/core/event_guard.h"
#include "ui/core/form_numbers.h"
#include "ui/core/save_file_name.h"
#include "ui/main/replace_tank.h"

namespace ui {
namespace {

QString AskSaveName(QWidget* owner) {
    return QFileDialog::getSaveFileName(
        owner, QString(), SaveDialogStart(frmNewAquarium::tr("名称未設定.lmn")),
        AquariumFileFilter(), nullptr,
        // The replace question is the program's own, saying what the file holds.
        QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
}

// The frame a window manager puts around `window` (its title bar and borders); nothing while the
// window has not been shown.
QSize FrameOf(const QWidget* window) {
    // A default QSize is invalid, and that is what the caller tests with isValid() to move on to
    // its next source. A visible window without any frame gives the same answer as a hidden one.
    if (window == nullptr || !window->isVisible()) return {};
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    return frame.width() > 0 || frame.height() > 0 ? frame : QSize();
}

// The largest tank whose main window (`owner`) fits the screen's available area, the screen less
// its panels: the window adds its frame, its menu bar and the tank picture's border of a pixel
// on each side, as it sizes itself around the tank. Before the main window was first shown, the
// frame of the window the user works in (the welcome window) stands in for its own.
QSize TankFittingScreen(QWidget* owner, const QWidget* dialog) {
    const QWidget* main = owner != nullptr ? owner->window() : nullptr;
    const QRect area = (main != nullptr ? main : dialog)->screen()->availableGeometry();
    QSize frame = FrameOf(main);
    if (!frame.isValid()) frame = FrameOf(QApplication::activeWindow());
    // Last resort when neither window has a measurable frame: the style's own title bar height and
    // border width.
    if (!frame.isValid()) {
        const QStyle* style = dialog->style();
        const int border = style->pixelMetric(QStyle::PM_DefaultFrameWidth);
        frame = QSize(2 * border, style->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * border);
    }
    const auto* window = qobject_cast<const QMainWindow*>(main);
    const int menu = window != nullptr ? window->menuBar()->sizeHint().height() : 0;
    // With 1920 by 1040 available, a 2 by 30 frame and a 22-pixel menu bar, the tank may be 1916
    // by 986.
    return {area.width() - frame.width() - 2, area.height() - frame.height() - menu - 2};
}

}  // namespace

frmNewAquarium::frmNewAquarium(QWidget* owner)
    : FormDialog(owner, "frmNewAquarium", tr("新規水槽"),
                 Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setStyleSheet("QDialog { background: white; }");
    ask_file_name = AskSaveName;
    confirm_replace = ConfirmReplaceTank;

    // "Current screen": the largest tank that the main window shows whole on this screen.
    const QSize fitting = TankFittingScreen(owner, this);
    // The list index is also the index into this table, so the order matters. SizeTyped relies on
    // the custom entry being the last one, at index 8; until something is typed it offers the same
    // size as entry 0.
    sizes_ = {{{fitting.width(), fitting.height(), QT_TR_NOOP("現在のモニター")},
               {512, 342, "512 * 342 pixels"},
               {512, 384, "512 * 384 pixels"},
               {640, 480, "640 * 480 pixels"},
               {832, 624, "832 * 624 pixels"},
               {1024, 768, "1024 * 768 pixels"},
               {1152, 870, "1152 * 870 pixels"},
               {1920, 1035, "HDTV"},
               {fitting.width(), fitting.height(), QT_TR_NOOP("カスタム")}}};

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("水槽サイズ"), this), 0, 0);
    cmbAquariumSize = new QComboBox(this);
    cmbAquariumSize->setObjectName("cmbAquariumSize");
    grid->addWidget(cmbAquariumSize, 0, 1, 1, 2);
    const auto add_side = [&](int row, const QString& label, const char* name) {
        grid->addWidget(new QLabel(label, this), row, 0);
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        box->installEventFilter(this);
        grid->addWidget(box, row, 1);
        grid->addWidget(new QLabel("Pixels", this), row, 2);
        // textEdited is emitted for the user's typing but not for setText, so filling the boxes
        // from a preset does not switch the list to the custom entry.
        connect(box, &QLineEdit::textEdited, this, &frmNewAquarium::SizeTyped);
        return box;
    };
    txtHeight = add_side(1, tr("縦"), "txtHeight");
    txtWidth = add_side(2, tr("横"), "txtWidth");
    OK = new QPushButton("OK", this);
    OK->setObjectName("OK");
    Cancel = new QPushButton(tr("キャンセル"), this);
    Cancel->setObjectName("Cancel");
    // Without auto-default, Enter on a focused button is passed on to keyPressEvent, which checks
    // both sides first, instead of clicking that button.
    OK->setAutoDefault(false);
    Cancel->setAutoDefault(false);
    grid->addWidget(OK, 3, 1);
    grid->addWidget(Cancel, 3, 2);
    connect(OK, &QPushButton::clicked, this, &frmNewAquarium::OkAction);
    connect(Cancel, &QPushButton::clicked, this, &frmNewAquarium::CancelAction);

    {
        EventGuardScope guard;
        for (const Size& size : sizes_) cmbAquariumSize->addItem(tr(size.caption));
        cmbAquariumSize->setCurrentIndex(0);
        txtWidth->setText(QString::number(sizes_[0].width));
        txtHeight->setText(QString::number(sizes_[0].height));
    }
    // activated is emitted for the user's choice only. When SizeTyped selects entry 8 from code,
    // SizeChosen is not run and the number being typed is not overwritten.
    connect(cmbAquariumSize, &QComboBox::activated, this, &frmNewAquarium::SizeChosen);
}

void frmNewAquarium::SizeChosen(int index) {
    EventGuardScope guard;
    if (!guard.entered() || index < 0 || index >= static_cast<int>(sizes_.size())) return;
    txtWidth->setText(QString::number(sizes_[index].width));
    txtHeight->setText(QString::number(sizes_[index].height));
}

void frmNewAquarium::SizeTyped() {
    EventGuardScope guard;
    if (guard.entered() && cmbAquariumSize->currentIndex() != 8)
        cmbAquariumSize->setCurrentIndex(8);
}

// Returning true swallows a key before the box sees it, and returning false lets the box handle
// it. Of the keys, only digits, Backspace, Enter, Escape and Tab get through, so arrows and
// shortcuts do nothing in these boxes.
bool frmNewAquarium::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box == nullptr) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Backspace) return false;
        const QString text = key->text();
        const bool digit = text.size() == 1 && text[0] >= '0' && text[0] <= '9';
        // Enter and Escape belong to the form.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            key->key() == Qt::Key_Escape || key->key() == Qt::Key_Tab ||
            key->key() == Qt::Key_Backtab) {
            return false;
        }
        if (!digit) return true;
        // Four digits are enough for the largest side, 2000. A fifth is dropped, unless text is
        // selected, since the digit then replaces it.
        return box->text().size() == 4 && !box->hasSelectedText();
    }
    if (event->type() == QEvent::FocusIn) {
        // Delayed until the event loop runs again, because the mouse press that gave the focus
        // would otherwise clear the selection.
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    } else if (event->type() == QEvent::FocusOut && isVisible()) {
        // Leaving the dialog altogether (Cancel, Escape) does not check the side.
        auto* focus = static_cast<QFocusEvent*>(event);
        // A context menu or another window taking the focus is not leaving the box. The message
        // box of CheckSide takes it too, and must not start a second check.
        if (focus->reason() != Qt::PopupFocusReason &&
            focus->reason() != Qt::ActiveWindowFocusReason && !Cancel->underMouse()) {
            // The check may open a message box and move the focus, so it waits until the current
            // focus change is finished. With this as its context, the call is dropped if the
            // dialog is destroyed first.
            QTimer::singleShot(0, this, [this, box] {
                if (box == txtWidth) CheckWidth();
                if (box == txtHeight) CheckHeight();
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Returns false even though the box now holds a valid number, so that the user sees the changed
// side before going on. A typed 120 becomes 250 and 3000 becomes 2000; both limits themselves are
// accepted.
bool frmNewAquarium::CheckSide(QLineEdit* box, const QString& message) {
    const double value = LeadingNumber(box->text());
    if (value >= kMinSide && value <= kMaxSide) return true;
    {
        EventGuardScope guard;
        box->setText(QString::number(value < kMinSide ? kMinSide : kMaxSide));
    }
    QMessageBox::information(this, "LUMARIND", message);
    box->setFocus();
    return false;
}

bool frmNewAquarium::CheckWidth() {
    return CheckSide(txtWidth, tr("タンクの横幅を 250 pixel以上 2000 pixel以下に設定して下さい"));
}

bool frmNewAquarium::CheckHeight() {
    return CheckSide(txtHeight, tr("タンクの縦幅を 250 pixel以上 2000 pixel以下に設定して下さい"));
}

void frmNewAquarium::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        CancelAction();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Both checks run before either result is tested, so two bad sides are corrected in one
        // go; joining the calls with && would skip the second.
        const bool height_ok = CheckHeight();
        const bool width_ok = CheckWidth();
        if (height_ok && width_ok) OkAction();
        return;
    }
    FormDialog::keyPressEvent(event);
}

void frmNewAquarium::OkAction() {
    // Checked again here: a side typed and confirmed with the mouse never left its box.
    const bool height_ok = CheckHeight();
    const bool width_ok = CheckWidth();
    if (!height_ok || !width_ok) return;
    // An empty name has two meanings here. From the save dialog it means cancelled and leads back
    // to this form with the sizes kept; from CheckSaveFileName it means the name was not accepted,
    // and the save dialog opens again.
    for (;;) {
        const QString chosen = ask_file_name(this);
        if (chosen.isEmpty()) return;
        const QString name = CheckSaveFileName(this, chosen, ".lmn", [this](const QString& file) {
            return confirm_replace(this, file);
        });
        if (name.isEmpty()) continue;
        // Height is checked first but width is written first: a 640 by 480 tank gives the name
        // followed by "|640|480".
        child_result_ = name + "|" + txtWidth->text() + "|" + txtHeight->text();
        accept();
        return;
    }
}

void frmNewAquarium::CancelAction() {
    // Cancel and Escape both come through here, so the caller reads an empty answer after either.
    child_result_.clear();
    reject();
}

}  // namespace ui
