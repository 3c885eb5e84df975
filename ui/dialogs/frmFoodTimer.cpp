#include "ui/dialogs/frmFoodTimer.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "engine/lumarind_api.h"
#include "ui/main/engine_library.h"
#include "ui/main/form_helpers.h"
#include "ui/main/form_sound.h"
#include "ui/main/list_access.h"
#include "ui/widgets/picture_button.h"
#include "ui/widgets/spin_repeat.h"

namespace ui {
namespace {

using namespace lumarind_api;
constexpr int32_t kSoundSwitch = 7650;
constexpr int32_t kSoundStored = 29727;
constexpr QSize kSpinButtonSize(26, 24);
constexpr int kSwitchWidth = 80;

QString Feeder(int32_t detail) {
    return GetListText(0, kListAutoFeeder, 0, detail);
}

// The engine's clock time of the feeding `minutes` and `hours` from now; empty when it gives none.
QString NextFeedingTime(const QString& minutes, const QString& hours) {
    const EngineSession* session = ListSession();
    if (session == nullptr || session->api().Calculate_Next_Feeding_Time == nullptr) return {};
    const QByteArray input = (minutes + "|" + hours).toLatin1();
    char output[kFeedingTimeOutputSize] = {};
    session->api().Calculate_Next_Feeding_Time(input.constData(), output);
    return QString::fromStdString(TrimNul(std::string_view(output, sizeof output), sizeof output));
}

QFrame* Line(QWidget* parent, const char* name) {
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

frmFoodTimer::frmFoodTimer(QWidget* owner)
    : CareDialog(owner, "frmFoodTimer", "タイマーの設定"), spin_(new SpinRepeat(this)) {
    setTag(Feeder(kDetailId));
    auto* grid = new QGridLayout(this);
    PictureButton* onOff = AddSwitch("TimerOnOff", "ON", "OFF");
    onOff->setFixedWidth(kSwitchWidth);
    grid->addWidget(onOff, 0, 0, 1, 2, Qt::AlignLeft);
    connect(onOff, &QPushButton::clicked, this, [] { PlayFormSound(kSoundSwitch); });

    grid->addWidget(AddLabel("lblAddIn", "次回作動時間"), 1, 0);
    auto* addIn = new QHBoxLayout;
    AddInHours = AddSpinBox("AddInHours", "ccAddInHourUp", "ccAddInHourDown", kMaxHours);
    addIn->addWidget(AddInHours);
    addIn->addWidget(Button("ccAddInHourUp"));
    addIn->addWidget(Button("ccAddInHourDown"));
    addIn->addWidget(AddLabel("Label2", "時間"));
    AddInMinutes = AddSpinBox("AddInMinutes", "ccAddInMinUp", "ccAddInMinDown", kMaxMinutes);
    addIn->addWidget(AddInMinutes);
    addIn->addWidget(Button("ccAddInMinUp"));
    addIn->addWidget(Button("ccAddInMinDown"));
    addIn->addWidget(AddLabel("Label3", "分後"));
    grid->addLayout(addIn, 1, 1);
    grid->addWidget(Line(this, "Line1"), 2, 0, 1, 2);

    grid->addWidget(AddLabel("lblInterval", "作動間隔"), 3, 0);
    auto* interval = new QHBoxLayout;
    Interval = AddSpinBox("Interval", "ccAddIntervalUp", "ccAddIntervalDown", kMaxInterval);
    interval->addWidget(Interval);
    interval->addWidget(Button("ccAddIntervalUp"));
    interval->addWidget(Button("ccAddIntervalDown"));
    interval->addWidget(AddLabel("Label4", "時間"));
    interval->addStretch();
    grid->addLayout(interval, 3, 1);
    grid->addWidget(Line(this, "Line2"), 4, 0, 1, 2);

    grid->addWidget(AddLabel("lblSetTime", "次回作動時刻"), 5, 0);
    SetTime = AddLabel("SetTime", "");
    grid->addWidget(SetTime, 5, 1);
    grid->addWidget(Line(this, "Line3"), 6, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(AddButton("OK", "OK"));
    buttons->addWidget(AddButton("Cancel", "キャンセル"));
    grid->addLayout(buttons, 7, 0, 1, 2);
    connect(Button("OK"), &QPushButton::clicked, this, &frmFoodTimer::OkAction);
    connect(Button("Cancel"), &QPushButton::clicked, this, &QDialog::reject);
    SetKeys([this] { OkAction(); }, [this] { reject(); });

    PopulateForm();
    setFixedSize(sizeHint());
}

// A number box with its two spin buttons; leaving the box or letting a button go shows the next
// feeding time again.
QLineEdit* frmFoodTimer::AddSpinBox(const char* name, const char* up, const char* down, int max) {
    QLineEdit* box = AddNumberBox(name, 2);
    connect(box, &QLineEdit::editingFinished, this, &frmFoodTimer::PopulateForm);
    for (const bool is_up : {true, false}) {
        PictureButton* button = AddButton(is_up ? up : down, is_up ? "▲" : "▼");
        button->setFixedSize(kSpinButtonSize);
        spin_->attach(
            button, [box, is_up, max] { box->setText(SpinStep(box->text(), is_up, max)); },
            [this] { PopulateForm(); });
    }
    return box;
}

void frmFoodTimer::PopulateForm() {
    if (first_fill_) {
        Button("TimerOnOff")->setChecked(Feeder(kDetailFeederOn) == "ON");
        AddInHours->setText(Feeder(kDetailFeederHours));
        AddInMinutes->setText(Feeder(kDetailFeederMinutes));
        Interval->setText(Feeder(kDetailFeederInterval));
    }
    SetTime->setText(NextFeedingTime(AddInMinutes->text(), AddInHours->text()));
    first_fill_ = false;
}

void frmFoodTimer::OkAction() {
    // The engine is sent only numbers it can read and would not have to cut.
    struct Check {
        QLineEdit* box;
        int max;
        const char* message;
    };
    const Check checks[] = {
        {AddInHours, kMaxHours, "次回作動時間は 0 から 99 時間の間で入力して下さい"},
        {AddInMinutes, kMaxMinutes, "次回作動時間の分は 0 から 59 分の間で入力して下さい"},
        {Interval, kMaxInterval, "作動間隔は 0 から 99 時間の間で入力して下さい"},
    };
    for (const Check& check : checks) {
        if (!BoxNumber(check.box->text(), check.max)) {
            RefuseInput(check.box, QString::fromUtf8(check.message));
            return;
        }
    }
    const QString text = QString(Button("TimerOnOff")->isChecked() ? "ON" : "OFF") + "|" +
                         AddInMinutes->text() + "|" + AddInHours->text() + "|" + Interval->text();
    if (!SetListText(0, kListAutoFeeder, 0, kDetailFeederSettings, text)) {
        ReleaseOk();
        return;
    }
    PlayFormSound(kSoundStored);
    accept();
}

}  // namespace ui
