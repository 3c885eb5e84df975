/*
 * Shows the tank's data and edits its simulation speed, held both as text and as a slider position
 * in tenths. The text is what counts: OkAction sends it to the engine, and the slider is a second
 * way to write it. SliderMoved carries slider changes to the text and MoveSlider carries text to
 * the slider, with an event guard to stop the two from answering each other. ValidateInfo lowers
 * too high a speed when the field loses focus or a key is about to trigger OK.
 */
#include "ui/dialogs/frmTankInfo.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>

#include "ui/core/dialog_parts.h"
#include "ui/core/event_guard.h"
#include "ui/core/form_numbers.h"
#include "ui/core/list_access.h"
#include "ui/core/twips.h"
#include "ui/widgets/number_keys.h"

namespace ui {
namespace {

constexpr double kMaxSpeed = 100.0;
// The longest speed the user types without selecting ("99.9").
constexpr int kTypedLength = 4;

QString TankDetail(int32_t detail) {
    return GetListText(0, lumarind_api::kListTank, 0, detail);
}

// Digits with at most one decimal point, within the speed's range. The engine would read any
// other text as 0.0, which stops the simulation.
bool IsSpeed(const QString& text) {
    // The pattern takes "5", "5.", ".5" and "99.9", and turns down an empty text, ".", "1.2.3" and
    // "-1". The upper limit is tested separately, so "100.0" passes and "100.1" does not.
    static const QRegularExpression number("^(\\d+\\.?\\d*|\\.\\d+)$");
    return number.match(text).hasMatch() && text.toDouble() <= kMaxSpeed;
}

}  // namespace

frmTankInfo::frmTankInfo(QWidget* owner)
    : InfoDialog(owner, "frmTankInfo", tr("水槽情報"), QString()) {
    auto* grid = new QGridLayout(this);
    lblName = new QLabel(tr("名  前："), this);
    lblName->setObjectName("lblName");
    lblTankName = new QLabel(this);
    lblTankName->setObjectName("lblTankName");
    lblCreationTitle = new QLabel(tr("作成日："), this);
    lblCreationTitle->setObjectName("lblCreationTitle");
    lblCreationDate = new QLabel(this);
    lblCreationDate->setObjectName("lblCreationDate");
    Sizecm = new QLabel(this);
    Sizecm->setObjectName("Sizecm");
    Sizepixels = new QLabel(this);
    Sizepixels->setObjectName("Sizepixels");
    grid->addWidget(lblName, 0, 0);
    grid->addWidget(lblTankName, 0, 1, 1, 3);
    grid->addWidget(lblCreationTitle, 1, 0);
    grid->addWidget(lblCreationDate, 1, 1, 1, 3);
    grid->addWidget(new QLabel(tr("サイズ："), this), 2, 0);
    grid->addWidget(Sizecm, 2, 1, 1, 3);
    grid->addWidget(Sizepixels, 3, 1, 1, 3);
    grid->addWidget(new QLabel(tr("シミュレーション速度設定"), this), 4, 0, 1, 4);
    grid->addWidget(new QLabel(tr("現在速度"), this), 5, 0);
    SimulationSpeed = new QLineEdit(this);
    SimulationSpeed->setObjectName("SimulationSpeed");
    SimulationSpeed->setFixedWidth(TwipsToPixels(800));
    FilterNumberKeys(SimulationSpeed, kTypedLength, true);
    // The filter lets eventFilter see the field lose focus, which is when typed text is validated.
    SimulationSpeed->installEventFilter(this);
    grid->addWidget(SimulationSpeed, 5, 1);
    grid->addWidget(new QLabel(tr("倍"), this), 5, 2);
    SimulationSpeedSlider = new QScrollBar(Qt::Horizontal, this);
    SimulationSpeedSlider->setObjectName("SimulationSpeedSlider");
    // One step is a tenth of the speed, so 1000 stands for 100.0 and a page step of 10 moves it by
    // 1.0.
    SimulationSpeedSlider->setRange(0, 1000);
    SimulationSpeedSlider->setPageStep(10);
    grid->addWidget(SimulationSpeedSlider, 6, 0, 1, 4);
    OK = AddButton(this, "OK", "OK");
    Cancel = AddButton(this, "Cancel", tr("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    grid->addLayout(buttons, 7, 0, 1, 4);
    setFixedWidth(TwipsToPixels(4620));
    connect(SimulationSpeedSlider, &QScrollBar::valueChanged, this, &frmTankInfo::SliderMoved);
    connect(OK, &QPushButton::clicked, this, &frmTankInfo::OkAction);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The last function decides whether the OK key may act. When ValidateInfo has just lowered the
    // speed it returns false, so the user sees the new value before storing it.
    SetKeys(
        OK, [this] { OkAction(); }, [this] { reject(); }, [this] { return ValidateInfo(); });
    PopulateForm();
}

frmTankInfo::~frmTankInfo() {
    // The box outlives this part of the form while the widgets are torn down.
    SimulationSpeed->removeEventFilter(this);
}

void frmTankInfo::PopulateForm() {
    using namespace lumarind_api;
    lblTankName->setText(TankDetail(kDetailName));
    const QString created = TankDetail(kDetailTankCreated);
    lblCreationDate->setText(created);
    // Without a date the name line stands alone at the top.
    lblCreationDate->setVisible(!created.isEmpty());
    lblCreationTitle->setVisible(!created.isEmpty());
    Sizecm->setText(tr("%1 cm(h) x %2 cm(w)")
                        .arg(TankDetail(kDetailTankHeightCm), TankDetail(kDetailTankWidthCm)));
    Sizepixels->setText(
        tr("%1 pixels(h) x %2 pixels(w)")
            .arg(TankDetail(kDetailTankHeightPixels), TankDetail(kDetailTankWidthPixels)));
    // The text is set first because the slider's position is worked out from it. The move may call
    // SliderMoved, which is harmless here: a speed of 2.5 sets the slider to 25, and that writes
    // "2.5" again.
    SimulationSpeed->setText(OneDecimal(LeadingNumber(TankDetail(kDetailSpeed))));
    SimulationSpeedSlider->setValue(RoundHalfEven(LeadingNumber(SimulationSpeed->text()) * 10));
}

void frmTankInfo::SliderMoved(int value) {
    EventGuardScope guard;
    // The guard is not entered when MoveSlider caused the change, and the text then stays as
    // typed. The cast keeps the tenths: 25 gives 2.5, where whole-number division would give 2.
    if (guard.entered()) SimulationSpeed->setText(OneDecimal(static_cast<float>(value) / 10));
}

void frmTankInfo::MoveSlider() {
    // The guard must live until setValue returns, because valueChanged runs SliderMoved inside
    // that call. Typed "2.34" puts the slider at 23, and without the guard the text would turn
    // into "2.3".
    EventGuardScope guard;
    SimulationSpeedSlider->setValue(RoundHalfEven(LeadingNumber(SimulationSpeed->text()) * 10));
}

bool frmTankInfo::ValidateInfo() {
    bool valid = true;
    // Only the upper limit is handled here: "250" becomes "100.0" and the slider goes to 1000.
    // Whether the text is a number at all is left to IsSpeed in OkAction.
    if (LeadingNumber(SimulationSpeed->text()) > kMaxSpeed) {
        SimulationSpeed->setText(OneDecimal(kMaxSpeed));
        valid = false;
    }
    MoveSlider();
    return valid;
}

void frmTankInfo::OkAction() {
    if (!IsSpeed(SimulationSpeed->text())) {
        QMessageBox::information(this, "LUMARIND",
                                 tr("シミュレーション速度は 0.0 から 100.0 の間で入力して下さい"));
        // With the whole text selected, the next key typed replaces the refused speed.
        SimulationSpeed->setFocus();
        SimulationSpeed->selectAll();
        return;
    }
    // The engine checks the range itself and says so when it refuses.
    if (SetListText(0, lumarind_api::kListTank, 0, lumarind_api::kDetailSpeed,
                    SimulationSpeed->text())) {
        // The dialog closes only after a successful store, so a refused speed stays in the field
        // to be corrected.
        accept();
    }
}

bool frmTankInfo::eventFilter(QObject* watched, QEvent* event) {
    // The result is not needed, as the text is already corrected. The event still goes on to the
    // base class, so the field handles its loss of focus as usual.
    if (watched == SimulationSpeed && event->type() == QEvent::FocusOut) ValidateInfo();
    return InfoDialog::eventFilter(watched, event);
}

}  // namespace ui
