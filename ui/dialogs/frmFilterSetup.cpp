/*
 * Shows how dirty the filter is and lets the user clean it. No copy of the dirtiness is kept: the
 * label's refill and the patch's paint each read the text from the engine. The Clean button calls
 * the engine and then PopulateForm, which sets the label and queues the patch's repaint.
 */
#include "ui/dialogs/frmFilterSetup.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <algorithm>

#include "engine/lumarind_api.h"
#include "ui/core/engine_library.h"
#include "ui/core/form_numbers.h"
#include "ui/core/list_access.h"
#include "ui/widgets/balloon_tip.h"
#include "ui/widgets/picture_button.h"

namespace ui {
namespace {

using namespace lumarind_api;

QString Dirtiness() {
    return GetListText(0, kListFilter, 0, kDetailFilterDirtiness);
}

// The patch: filled with the grey of the filter's dirtiness as the engine holds it now.
class DirtPatch : public QWidget {
  public:
    explicit DirtPatch(QWidget* parent) : QWidget(parent) {
        setObjectName("ccFilterDirtiness");
        setFixedSize(48, 48);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        const int grey = frmFilterSetup::DirtGrey(LeadingNumber(Dirtiness()));
        QPainter(this).fillRect(rect(), QColor(grey, grey, grey));
    }
};

}  // namespace

frmFilterSetup::frmFilterSetup(QWidget* owner)
    : CareDialog(owner, "frmFilterSetup", tr("フィルター設定")) {
    setTag(GetListText(0, kListFilter, 0, kDetailId));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new DirtPatch(this), 0, 0, 2, 1);
    auto* info = new QHBoxLayout;
    info->addWidget(AddLabel("lblName(1)", tr("汚染度：")));
    info->addWidget(AddLabel("pnlInfo(1)", "25 %"));
    info->addStretch();
    grid->addLayout(info, 0, 1);
    grid->addWidget(AddButton("Clean", tr("洗浄"), tr("5％洗浄")), 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddInfoButton());
    buttons->addStretch();
    buttons->addWidget(AddButton("OK", "OK"));
    grid->addLayout(buttons, 2, 0, 1, 2);

    connect(Button("Clean"), &QPushButton::clicked, this, [this] {
        BalloonTip::HideBalloon(picBalloon);
        // The engine reports its own failures; the dialog shows the dirt it holds afterwards.
        CallEngine(&EngineApi::CleanFilter);
        PopulateForm();
    });
    connect(Button("OK"), &QPushButton::clicked, this, &QDialog::accept);
    SetKeys(
        Button("OK"), [this] { accept(); }, [this] { reject(); });

    // Filled before the size is fixed, so that the size hint is measured with the engine's text
    // and not with the "25 %" put in as a start.
    PopulateForm();
    setFixedSize(sizeHint());
}

void frmFilterSetup::PopulateForm() {
    findChild<QLabel*>("pnlInfo(1)")->setText(Dirtiness() + " %");
    // update() only queues a paint; the grey is worked out when paintEvent runs.
    findChild<QWidget*>("ccFilterDirtiness")->update();
}

// At 40 % the grey is 255 - 102 = 153. The clamp keeps the result valid for QColor when the
// percentage is out of range: 110 gives 255 - 280.5, which is below zero and becomes 0.
int frmFilterSetup::DirtGrey(double dirtiness) {
    return std::clamp(RoundHalfEven(255 - dirtiness * 2.55), 0, 255);
}

}  // namespace ui
