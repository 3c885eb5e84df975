/*
 * Shows the lamp timer's settings and its next switch, and writes the settings back on OK. The
 * constructor builds the controls and then calls PopulateForm, which reads the light entry through
 * Light(). Later refills leave the switch and the two hour boxes alone, so a refresh does not undo
 * what the user is typing. OkAction checks the texts, takes the engine's write lock, stores the
 * values and closes the dialog.
 */
#include "ui/dialogs/frmLightTimer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "engine/lumarind_api.h"
#include "ui/core/engine_library.h"
#include "ui/core/form_sound.h"
#include "ui/core/list_access.h"
#include "ui/widgets/picture_button.h"

namespace ui {
namespace {

using namespace lumarind_api;
constexpr int32_t kSoundStored = 29727;

// Reads item 0 of the light list, the same item OkAction writes to.
QString Light(int32_t detail) {
    return GetListText(0, kListLight, 0, detail);
}

// Only "%1" is replaced, and the 1 in "Line1" is plain text: LineName(2) gives "Line1(2)".
QString LineName(int index) {
    return QString("Line1(%1)").arg(index);
}

}  // namespace

frmLightTimer::frmLightTimer(QWidget* owner)
    : CareDialog(owner, "frmLightTimer", tr("ライトタイマー")) {
    setTag(Light(kDetailId));
    auto* grid = new QGridLayout(this);
    grid->addWidget(AddTimerSwitch("LightTimerOnOff"), 0, 0, 1, 2, Qt::AlignLeft);

    grid->addWidget(AddLabel("Label4", tr("ON作動時間")), 1, 0);
    QHBoxLayout* on =
        AddSpinRow("DurationOn", "ccOnUp", "ccOnDown", kMaxHours, "Label5", tr("時間"));
    on->addStretch();
    grid->addLayout(on, 1, 1);
    grid->addWidget(AddLabel("Label3", tr("OFF作動時間")), 2, 0);
    QHBoxLayout* off =
        AddSpinRow("DurationOff", "ccOffUp", "ccOffDown", kMaxHours, "Label6", tr("時間"));
    off->addStretch();
    grid->addLayout(off, 2, 1);
    grid->addWidget(AddLine(LineName(0)), 3, 0, 1, 2);

    grid->addWidget(AddLabel("Label2", tr("現在のシミュレーション速度")), 4, 0);
    grid->addWidget(AddLabel("lblSimulationSpeed", "1.0"), 4, 1);
    grid->addWidget(AddLine(LineName(1)), 5, 0, 1, 2);
    grid->addWidget(AddLabel("Label8", tr("次回作動日時")), 6, 0, 1, 2);
    grid->addWidget(AddLabel("lblNextActivationDate", ""), 7, 0, 1, 2);
    auto* next = new QHBoxLayout;
    next->addWidget(AddLabel("ccArrow", "→"));
    next->addWidget(AddLabel("lblNextActivationState", ""));
    next->addStretch();
    grid->addLayout(next, 8, 0, 1, 2);
    grid->addWidget(AddLine(LineName(2)), 9, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddInfoButton());
    buttons->addStretch();
    buttons->addWidget(AddButton("OK", "OK"));
    buttons->addWidget(AddButton("Cancel", tr("キャンセル")));
    grid->addLayout(buttons, 10, 0, 1, 2);
    connect(Button("OK"), &QPushButton::clicked, this, &frmLightTimer::OkAction);
    connect(Button("Cancel"), &QPushButton::clicked, this, &QDialog::reject);
    SetKeys(
        Button("OK"), [this] { OkAction(); }, [this] { reject(); });

    // The fill finds its controls by name, so it has to come after all of them are built. It also
    // has to come before sizeHint(), so that the fixed size is measured with the real texts in
    // place.
    PopulateForm();
    setFixedSize(sizeHint());
}

void frmLightTimer::PopulateForm() {
    if (first_fill_) {
        Button("LightTimerOnOff")->setChecked(Light(kDetailLightTimer) == "ON");
        Box("DurationOn")->setText(Light(kDetailLitHours));
        Box("DurationOff")->setText(Light(kDetailDarkHours));
    }
    // This label starts with a fixed caption and takes the timer's state text from here on. The
    // names looked up here must match those given in the constructor, as the result is used
    // directly.
    findChild<QLabel*>("Label2")->setText(Light(kDetailTimerState));
    findChild<QLabel*>("lblSimulationSpeed")
        ->setText(tr("%1 倍", "simulation speed").arg(Light(kDetailSpeed)));
    findChild<QLabel*>("lblNextActivationDate")
        ->setText(Light(kDetailTimerNextDate) + " " + Light(kDetailTimerNextTime));
    const QString state = Light(kDetailTimerNextAction);
    findChild<QLabel*>("lblNextActivationState")->setText(state);
    // With no next action the state text is empty, and the arrow would point at nothing.
    findChild<QLabel*>("ccArrow")->setVisible(!state.isEmpty());
    first_fill_ = false;
}

void frmLightTimer::OkAction() {
    // The hours go as they stand: the engine bounds them and reads an empty box as 0. Only a
    // pasted text that is no number is refused.
    if (RefuseNonNumber({"DurationOn", "DurationOff"})) return;
    {
        // The write lock keeps the worker's turns out from between the three writes.
        const EngineWriteLock lock;
        // Without the lock nothing is written, and the dialog stays open with the user's edits.
        if (!lock.held()) {
            ReleaseOk();
            return;
        }
        SetListText(0, kListLight, 0, kDetailLitHours, Box("DurationOn")->text());
        SetListText(0, kListLight, 0, kDetailDarkHours, Box("DurationOff")->text());
        SetListText(0, kListLight, 0, kDetailLightTimer,
                    Button("LightTimerOnOff")->isChecked() ? "ON" : "OFF");
    }
    // The block above has ended, so the engine's lock is already released while the sound starts
    // and the dialog closes.
    PlayFormSound(kSoundStored);
    accept();
}

}  // namespace ui
