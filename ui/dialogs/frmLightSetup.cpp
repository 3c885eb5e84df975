#include "ui/dialogs/frmLightSetup.h"

#include <QGridLayout>

#include "engine/lumarind_api.h"
#include "ui/core/list_access.h"
#include "ui/core/loaded_forms.h"
#include "ui/dialogs/frmLightTimer.h"
#include "ui/widgets/balloon_tip.h"
#include "ui/widgets/picture_button.h"

namespace ui {
namespace {

using namespace lumarind_api;
constexpr int kLampSide = 72;

}  // namespace

frmLightSetup::frmLightSetup(QWidget* owner) : CareDialog(owner, "frmLightSetup", tr("照明設定")) {
    auto* grid = new QGridLayout(this);
    PictureButton* lamp = AddButton("LightPicture", "");
    lamp->setFixedSize(kLampSide, kLampSide);
    grid->addWidget(lamp, 0, 0, 2, 1);
    grid->addWidget(AddSwitch("LightSwitch", "ON", "OFF", tr("スイッチ")), 0, 1);
    grid->addWidget(AddButton("LightTimer", tr("タイマー"), tr("ライトタイマー")), 1, 1);
    grid->addWidget(AddButton("OK", "OK"), 2, 0, 1, 2, Qt::AlignRight);

    connect(Button("LightSwitch"), &QPushButton::clicked, this, &frmLightSetup::LightSwitchClick);
    connect(lamp, &QPushButton::clicked, this, [this] { BalloonTip::HideBalloon(picBalloon); });
    connect(Button("LightTimer"), &QPushButton::clicked, this, [this] {
        BalloonTip::HideBalloon(picBalloon);
        frmLightTimer timer(this);
        ShowChildForm(this, &timer, true);
    });
    connect(Button("OK"), &QPushButton::clicked, this, &QDialog::accept);
    SetKeys(
        Button("OK"), [this] { accept(); }, [this] { reject(); });

    PopulateForm();
    setFixedSize(sizeHint());
}

void frmLightSetup::PopulateForm() {
    const bool lit = GetListText(0, kListLight, 0, kDetailLamp) == "ON";
    Button("LightSwitch")->setChecked(lit);
    ShowLamp(lit);
}

// Dark or lit: the lamp shows its state as a word on a dark or a bright button.
void frmLightSetup::ShowLamp(bool lit) {
    PictureButton* lamp = Button("LightPicture");
    lamp->setText(lit ? tr("点灯") : tr("消灯"));
    lamp->setStyleSheet(lit ? "QPushButton { background: #ffe680; color: black; }"
                            : "QPushButton { background: #404040; color: white; }");
}

// The switch has already flipped; the lamp follows it, and a write the engine refused puts the
// switch back (the lamp picture keeps the new state until the next fill).
void frmLightSetup::LightSwitchClick() {
    BalloonTip::HideBalloon(picBalloon);
    PictureButton* light_switch = Button("LightSwitch");
    const bool on = light_switch->isChecked();
    ShowLamp(on);
    if (!SetListText(0, kListLight, 0, kDetailLamp, on ? "ON" : "OFF"))
        light_switch->setChecked(!on);
    RefreshForms(2712);
}

}  // namespace ui
