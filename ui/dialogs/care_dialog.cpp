/*
 * Builds the controls that equipment dialogs put together, and handles refused input for them. The
 * Add functions name the controls they make, and Button and Box find them again by that name, so a
 * name links a derived form's layout to its later lookups. Spin rows lead back to the virtual
 * PopulateForm, and the information button to the current Tag.
 */
#include "ui/dialogs/care_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include "ui/core/dialog_parts.h"
#include "ui/core/form_numbers.h"
#include "ui/core/form_sound.h"
#include "ui/core/form_text.h"
#include "ui/core/item_forms.h"
#include "ui/widgets/balloon_tip.h"
#include "ui/widgets/number_keys.h"
#include "ui/widgets/picture_button.h"
#include "ui/widgets/spin_repeat.h"

namespace ui {
namespace {

constexpr int32_t kSoundSwitch = 7650;
constexpr int kSwitchWidth = 80;

}  // namespace

CareDialog::CareDialog(QWidget* owner, const char* name, const QString& caption)
    : FormDialog(owner, name, caption,
                 Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                     Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setStyleSheet("QDialog { background: white; }");
    QFont face(QString::fromUtf8("ＭＳ ゴシック"));
    face.setStyleHint(QFont::TypeWriter);
    // Chosen before any box exists, because AddNumberBox measures a '0' in this font.
    setFont(face);
    picBalloon = new BalloonTip(this);
}

// The dialog hides itself only after the forms built on it are gone: their controls must then
// no longer call them (a box that loses the focus on hiding says its editing is finished).
CareDialog::~CareDialog() {
    for (QObject* child : findChildren<QObject*>()) child->blockSignals(true);
}

PictureButton* CareDialog::Button(const char* name) const {
    return findChild<PictureButton*>(name);
}

PictureButton* CareDialog::AddButton(const char* name, const QString& text,
                                     const QString& balloon) {
    PictureButton* button = ui::AddButton(this, name, text, picBalloon, balloon);
    // A click leaves the focus in the box being edited.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

PictureButton* CareDialog::AddSwitch(const char* name, const QString& on, const QString& off,
                                     const QString& balloon) {
    PictureButton* button = AddButton(name, off, balloon);
    button->setCheckable(true);
    // `toggled` also fires when code changes the state, so the text follows a refill as well as a
    // click; a button with faces is left alone.
    connect(button, &QPushButton::toggled, button, [button, on, off](bool checked) {
        if (!button->hasFaces()) button->setText(checked ? on : off);
    });
    return button;
}

QLabel* CareDialog::AddLabel(const char* name, const QString& text) {
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    return label;
}

QLineEdit* CareDialog::AddNumberBox(const char* name, int max_length, bool point) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(fontMetrics().horizontalAdvance('0') * (max_length + 2) + 8);
    FilterNumberKeys(box, max_length, point);
    return box;
}

QHBoxLayout* CareDialog::AddSpinRow(const char* box_name, const char* up, const char* down, int max,
                                    const char* unit, const QString& unit_text) {
    // One repeater serves all spin rows; the first row makes it and the dialog owns it.
    if (spin_ == nullptr) spin_ = new SpinRepeat(this);
    auto* row = new QHBoxLayout;
    QLineEdit* box = AddNumberBox(box_name, 2);
    row->addWidget(box);
    for (const bool is_up : {true, false}) {
        // A step changes only the box's text, and the release goes through the virtual
        // PopulateForm, so a derived form can act on the new number there.
        row->addWidget(AddSpinButton(
            this, is_up ? up : down, is_up, SpinButtonSize::Regular, *spin_,
            [box, is_up, max] { box->setText(SpinStep(box->text(), is_up, max)); },
            [this] { PopulateForm(); }));
    }
    row->addWidget(AddLabel(unit, unit_text));
    return row;
}

PictureButton* CareDialog::AddTimerSwitch(const char* name) {
    PictureButton* button = AddSwitch(name, "ON", "OFF");
    button->setFixedWidth(kSwitchWidth);
    // `clicked` is not emitted by setChecked, so setting the switch from code stays silent.
    connect(button, &QPushButton::clicked, this, [] { PlayFormSound(kSoundSwitch); });
    return button;
}

QFrame* CareDialog::AddLine(const QString& name) {
    auto* line = new QFrame(this);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

PictureButton* CareDialog::AddInfoButton() {
    PictureButton* info = AddButton("Info", tr("概説"), tr("概説"));
    // The Tag is read at the click, so a later setTag is followed.
    connect(info, &QPushButton::clicked, this, [this] {
        BalloonTip::HideBalloon(picBalloon);
        ShowDescription(this, Tag());
    });
    return info;
}

QLineEdit* CareDialog::Box(const char* name) const {
    return findChild<QLineEdit*>(name);
}

QString CareDialog::AgeText(const QString& days) {
    // The number goes to tr as its count, which lets a translation choose singular or plural.
    return FormatCount(days, tr("日", "age unit", static_cast<int>(LeadingNumber(days))));
}

QString CareDialog::EggCountText(const QString& count) {
    return FormatCount(count, tr("個", "egg count unit", static_cast<int>(LeadingNumber(count))));
}

void CareDialog::ReleaseOk() {
    if (PictureButton* ok = Button("OK")) ok->setDown(false);
}

void CareDialog::RefuseInput(QLineEdit* box, const QString& message) {
    // Released first, because the message box blocks until it is answered.
    ReleaseOk();
    QMessageBox::information(this, "LUMARIND", message);
    box->setFocus();
    box->selectAll();
}

bool CareDialog::RefuseNonNumber(std::initializer_list<const char*> boxes) {
    // Stops at the first bad box, so one check gives one message. Each name must belong to a box
    // of this dialog.
    for (const char* name : boxes) {
        QLineEdit* box = Box(name);
        if (!OnlyDigits(box->text())) {
            RefuseInput(box, tr("数字を入力して下さい。"));
            return true;
        }
    }
    return false;
}

QString SpinStep(const QString& text, bool up, int max) {
    const double v = LeadingNumber(text);
    // With `max` 23, up turns both 22 and 30 into 23; down turns 30 into 29, and 1 or 0 into 0.
    const double next = up ? (v < max ? v + 1 : max) : (v > 1 ? v - 1 : 0);
    // The cast drops a fraction: "1.5" stepped up is 2.5, shown as 2.
    return QString::number(static_cast<long long>(next));
}

}  // namespace ui
