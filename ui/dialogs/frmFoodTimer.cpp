/*
 * Edits the automatic feeder's settings in the boxes and sends them to the engine in one piece.
 * PopulateForm copies the settings in once and afterwards recomputes just the next feeding time,
 * which the engine works out from the hours and minutes in the boxes. OkAction checks the boxes,
 * joins them into one text and closes the dialog only when the engine takes it.
 */
#include "ui/dialogs/frmFoodTimer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "engine/lumarind_api.h"
#include "ui/core/engine_library.h"
#include "ui/core/form_sound.h"
#include "ui/core/form_text.h"
#include "ui/core/list_access.h"
#include "ui/widgets/picture_button.h"

namespace ui {
namespace {

using namespace lumarind_api;
// Played only after the engine has taken the settings.
constexpr int32_t kSoundStored = 29727;

// Reads from entry 0 of the feeder list, the same entry OkAction writes to.
QString Feeder(int32_t detail) {
    return GetListText(0, kListAutoFeeder, 0, detail);
}

// The engine's clock time of the feeding `minutes` and `hours` from now; empty when it gives none.
QString NextFeedingTime(const QString& minutes, const QString& hours) {
    // Minutes come before hours: 2 hours and 30 minutes become "30|2". The named QByteArray keeps
    // the pointer from constData valid during the call.
    const QByteArray input = (minutes + "|" + hours).toLatin1();
    // Zeroed first, so that a call which writes nothing leaves no stray characters to be shown.
    char output[kFeedingTimeOutputSize] = {};
    CallEngineWithoutAquarium(&EngineApi::Calculate_Next_Feeding_Time, input.constData(), output);
    return QString::fromStdString(TrimNul(std::string_view(output, sizeof output), sizeof output));
}

}  // namespace

frmFoodTimer::frmFoodTimer(QWidget* owner)
    : CareDialog(owner, "frmFoodTimer", tr("タイマーの設定")) {
    setTag(Feeder(kDetailId));
    auto* grid = new QGridLayout(this);
    grid->addWidget(AddTimerSwitch("TimerOnOff"), 0, 0, 1, 2, Qt::AlignLeft);

    grid->addWidget(AddLabel("lblAddIn", tr("次回作動時間")), 1, 0);
    QHBoxLayout* addIn = AddSpinRow("AddInHours", "ccAddInHourUp", "ccAddInHourDown", kMaxHours,
                                    "Label2", tr("時間"));
    // The minutes row is nested in the hours row, so both share one grid cell.
    addIn->addLayout(AddSpinRow("AddInMinutes", "ccAddInMinUp", "ccAddInMinDown", kMaxMinutes,
                                "Label3", tr("分後")));
    grid->addLayout(addIn, 1, 1);
    grid->addWidget(AddLine("Line1"), 2, 0, 1, 2);

    grid->addWidget(AddLabel("lblInterval", tr("作動間隔")), 3, 0);
    QHBoxLayout* interval = AddSpinRow("Interval", "ccAddIntervalUp", "ccAddIntervalDown",
                                       kMaxInterval, "Label4", tr("時間"));
    interval->addStretch();
    grid->addLayout(interval, 3, 1);
    grid->addWidget(AddLine("Line2"), 4, 0, 1, 2);

    grid->addWidget(AddLabel("lblSetTime", tr("次回作動時刻")), 5, 0);
    grid->addWidget(AddLabel("SetTime", ""), 5, 1);
    grid->addWidget(AddLine("Line3"), 6, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddInfoButton());
    buttons->addStretch();
    buttons->addWidget(AddButton("OK", "OK"));
    buttons->addWidget(AddButton("Cancel", tr("キャンセル")));
    grid->addLayout(buttons, 7, 0, 1, 2);
    // Leaving a box shows the next feeding time again.
    for (const char* box : {"AddInHours", "AddInMinutes", "Interval"}) {
        // By now first_fill_ is false, so this call recomputes the time and leaves the typed
        // values alone.
        connect(Box(box), &QLineEdit::editingFinished, this, &frmFoodTimer::PopulateForm);
    }
    connect(Button("OK"), &QPushButton::clicked, this, &frmFoodTimer::OkAction);
    connect(Button("Cancel"), &QPushButton::clicked, this, &QDialog::reject);
    SetKeys(
        Button("OK"), [this] { OkAction(); }, [this] { reject(); });

    PopulateForm();
    // The size is fixed after the fill, so that it allows for the feeding time's text.
    setFixedSize(sizeHint());
}

void frmFoodTimer::PopulateForm() {
    if (first_fill_) {
        Button("TimerOnOff")->setChecked(Feeder(kDetailFeederOn) == "ON");
        Box("AddInHours")->setText(Feeder(kDetailFeederHours));
        Box("AddInMinutes")->setText(Feeder(kDetailFeederMinutes));
        Box("Interval")->setText(Feeder(kDetailFeederInterval));
    }
    // The label is looked up by its object name, so "SetTime" must stay the same here and in the
    // constructor.
    findChild<QLabel*>("SetTime")->setText(
        NextFeedingTime(Box("AddInMinutes")->text(), Box("AddInHours")->text()));
    first_fill_ = false;
}

void frmFoodTimer::OkAction() {
    // The boxes go as they stand: the engine bounds hours, minutes and interval and reads an
    // empty box as 0. Only a pasted text that is no number is refused.
    if (RefuseNonNumber({"AddInHours", "AddInMinutes", "Interval"})) return;
    // The order is state, minutes, hours, interval: switched on, first in 1 hour 30 minutes, then
    // every 12 hours gives "ON|30|1|12".
    const QString text = QString(Button("TimerOnOff")->isChecked() ? "ON" : "OFF") + "|" +
                         Box("AddInMinutes")->text() + "|" + Box("AddInHours")->text() + "|" +
                         Box("Interval")->text();
    // A refusal leaves the dialog open with the edits in place; ReleaseOk is called so that OK can
    // be used again.
    if (!SetListText(0, kListAutoFeeder, 0, kDetailFeederSettings, text)) {
        ReleaseOk();
        return;
    }
    PlayFormSound(kSoundStored);
    accept();
}

}  // namespace ui
