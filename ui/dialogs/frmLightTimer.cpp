#include "ui/dialogs/frmLightTimer.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "engine/lumarind_api.h"
#include "ui/main/engine_library.h"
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

QString Light(int32_t detail) {
    return GetListText(0, kListLight, 0, detail);
}

QFrame* Line(QWidget* parent, int index) {
    auto* line = new QFrame(parent);
    line->setObjectName(QString("Line1(%1)").arg(index));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

frmLightTimer::frmLightTimer(QWidget* owner)
    : CareDialog(owner, "frmLightTimer", "ライトタイマー"), spin_(new SpinRepeat(this)) {
    setTag(Light(kDetailId));
    auto* grid = new QGridLayout(this);
    PictureButton* onOff = AddSwitch("LightTimerOnOff", "ON", "OFF");
    onOff->setFixedWidth(kSwitchWidth);
    grid->addWidget(onOff, 0, 0, 1, 2, Qt::AlignLeft);
    connect(onOff, &QPushButton::clicked, this, [] { PlayFormSound(kSoundSwitch); });

    grid->addWidget(AddLabel("Label4", "ON作動時間"), 1, 0);
    auto* on = new QHBoxLayout;
    DurationOn = AddSpinBox("DurationOn", "ccOnUp", "ccOnDown");
    on->addWidget(DurationOn);
    on->addWidget(Button("ccOnUp"));
    on->addWidget(Button("ccOnDown"));
    on->addWidget(AddLabel("Label5", "時間"));
    on->addStretch();
    grid->addLayout(on, 1, 1);
    grid->addWidget(AddLabel("Label3", "OFF作動時間"), 2, 0);
    auto* off = new QHBoxLayout;
    DurationOff = AddSpinBox("DurationOff", "ccOffUp", "ccOffDown");
    off->addWidget(DurationOff);
    off->addWidget(Button("ccOffUp"));
    off->addWidget(Button("ccOffDown"));
    off->addWidget(AddLabel("Label6", "時間"));
    off->addStretch();
    grid->addLayout(off, 2, 1);
    grid->addWidget(Line(this, 0), 3, 0, 1, 2);

    grid->addWidget(AddLabel("Label2", "現在のシミュレーション速度"), 4, 0);
    grid->addWidget(AddLabel("lblSimulationSpeed", "1.0"), 4, 1);
    grid->addWidget(Line(this, 1), 5, 0, 1, 2);
    grid->addWidget(AddLabel("Label8", "次回作動日時"), 6, 0, 1, 2);
    grid->addWidget(AddLabel("lblNextActivationDate", ""), 7, 0, 1, 2);
    auto* next = new QHBoxLayout;
    next->addWidget(AddLabel("ccArrow", "→"));
    next->addWidget(AddLabel("lblNextActivationState", ""));
    next->addStretch();
    grid->addLayout(next, 8, 0, 1, 2);
    grid->addWidget(Line(this, 2), 9, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(AddButton("OK", "OK"));
    buttons->addWidget(AddButton("Cancel", "キャンセル"));
    grid->addLayout(buttons, 10, 0, 1, 2);
    connect(Button("OK"), &QPushButton::clicked, this, &frmLightTimer::OkAction);
    connect(Button("Cancel"), &QPushButton::clicked, this, &QDialog::reject);
    SetKeys([this] { OkAction(); }, [this] { reject(); });

    PopulateForm();
    setFixedSize(sizeHint());
}

// A number box with its two spin buttons; letting a button go refreshes the form.
QLineEdit* frmLightTimer::AddSpinBox(const char* name, const char* up, const char* down) {
    QLineEdit* box = AddNumberBox(name, 2);
    for (const bool is_up : {true, false}) {
        PictureButton* button = AddButton(is_up ? up : down, is_up ? "▲" : "▼");
        button->setFixedSize(kSpinButtonSize);
        spin_->attach(
            button, [box, is_up] { box->setText(SpinStep(box->text(), is_up, kMaxHours)); },
            [this] { PopulateForm(); });
    }
    return box;
}

void frmLightTimer::PopulateForm() {
    if (first_fill_) {
        Button("LightTimerOnOff")->setChecked(Light(kDetailLightTimer) == "ON");
        DurationOn->setText(Light(kDetailLitHours));
        DurationOff->setText(Light(kDetailDarkHours));
    }
    findChild<QLabel*>("Label2")->setText(Light(kDetailTimerState));
    findChild<QLabel*>("lblSimulationSpeed")
        ->setText(Light(kDetailSpeed) + " " + QString::fromUtf8("倍"));
    findChild<QLabel*>("lblNextActivationDate")
        ->setText(Light(kDetailTimerNextDate) + " " + Light(kDetailTimerNextTime));
    const QString state = Light(kDetailTimerNextAction);
    findChild<QLabel*>("lblNextActivationState")->setText(state);
    findChild<QLabel*>("ccArrow")->setVisible(!state.isEmpty());
    first_fill_ = false;
}

void frmLightTimer::OkAction() {
    // The engine is sent only hours it can read and would not have to cut.
    for (QLineEdit* box : {DurationOn, DurationOff}) {
        if (!BoxNumber(box->text(), kMaxHours)) {
            RefuseInput(box, QString::fromUtf8("作動時間は 0 から 99 時間の間で入力して下さい"));
            return;
        }
    }
    const EngineSession* session = ListSession();
    // The write lock keeps the worker's turns out from between the three writes.
    if (session == nullptr || session->api().LMGetSignalObject() == 0) {
        ReleaseOk();
        return;
    }
    SetListText(0, kListLight, 0, kDetailLitHours, DurationOn->text());
    SetListText(0, kListLight, 0, kDetailDarkHours, DurationOff->text());
    SetListText(0, kListLight, 0, kDetailLightTimer,
                Button("LightTimerOnOff")->isChecked() ? "ON" : "OFF");
    session->api().LMReleaseSignalObject();
    PlayFormSound(kSoundStored);
    accept();
}

}  // namespace ui
