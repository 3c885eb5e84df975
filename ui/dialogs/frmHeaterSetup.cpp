/*
 * Edits the heater's setting through a text box and a slider that follow each other, with a
 * Fahrenheit label beside them. TempTyped carries the box's number to the slider, SliderMoved the
 * slider's to the box, and the event guard stops one from setting off the other. ValidateInfo
 * corrects the box when it loses focus and before storing, and OkAction writes its text to the
 * engine.
 */
#include "ui/dialogs/frmHeaterSetup.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "engine/lumarind_api.h"
#include "ui/core/event_guard.h"
#include "ui/core/form_numbers.h"
#include "ui/core/list_access.h"
#include "ui/widgets/picture_button.h"

namespace ui {
namespace {

using namespace lumarind_api;
// Must match the limits: (36.0 - 16.0) * 10 = 200.
constexpr int kSliderSteps = 200;  // 0.1 degree each, 36.0 at the top

QString Fahrenheit(double celsius) {
    // The product is a double before the division, so nothing is cut off: 25.0 gives 77.0.
    return OneDecimal(celsius * 9 / 5 + 32);
}

// The slider counts downwards because a vertical scroll bar has its minimum at the top: 36.0 is 0,
// 25.0 is 110 and 16.0 is 200. Rounding evens out the small errors of binary fractions.
int SliderAt(double celsius) {
    return RoundHalfEven(kSliderSteps - (celsius - frmHeaterSetup::kLowest) * 10);
}

}  // namespace

frmHeaterSetup::frmHeaterSetup(QWidget* owner)
    : CareDialog(owner, "frmHeaterSetup", tr("ヒーター設定")) {
    setTag(GetListText(0, kListHeater, 0, kDetailId));
    auto* grid = new QGridLayout(this);
    grid->addWidget(AddLabel("Label1", tr("設定温度")), 0, 0, 1, 2);
    auto* celsius = new QHBoxLayout;
    HeaterTempC = AddNumberBox("HeaterTempC", 4, true);
    celsius->addWidget(HeaterTempC);
    celsius->addWidget(AddLabel("lblC(0)", tr("ﾟC")));
    celsius->addStretch();
    grid->addLayout(celsius, 1, 0);
    auto* fahrenheit = new QHBoxLayout;
    HeaterTempF = AddLabel("HeaterTempF", "30.0");
    // Given the box's width so that the two numbers line up.
    HeaterTempF->setFixedWidth(HeaterTempC->width());
    HeaterTempF->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fahrenheit->addWidget(HeaterTempF);
    fahrenheit->addWidget(AddLabel("ssPanel3", tr("ﾟF")));
    fahrenheit->addStretch();
    grid->addLayout(fahrenheit, 2, 0);
    HeaterTempSlider = new QScrollBar(Qt::Vertical, this);
    HeaterTempSlider->setObjectName("HeaterTempSlider");
    HeaterTempSlider->setRange(0, kSliderSteps);
    HeaterTempSlider->setSingleStep(1);
    HeaterTempSlider->setPageStep(10);
    HeaterTempSlider->setMinimumHeight(120);
    HeaterTempSlider->setFocusPolicy(Qt::StrongFocus);
    grid->addWidget(HeaterTempSlider, 0, 1, 4, 1);
    grid->addWidget(AddLabel("lblWaterTemp", tr("現在の水温")), 4, 0, 1, 2);
    WaterTemperature = AddLabel("WaterTemperature", "");
    WaterTemperature->setFont(QFont("Arial", 9));
    grid->addWidget(WaterTemperature, 5, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddInfoButton());
    buttons->addStretch();
    buttons->addWidget(AddButton("OK", "OK"));
    buttons->addWidget(AddButton("Cancel", tr("キャンセル")));
    grid->addLayout(buttons, 6, 0, 1, 2);

    connect(HeaterTempC, &QLineEdit::textChanged, this, &frmHeaterSetup::TempTyped);
    connect(HeaterTempSlider, &QScrollBar::valueChanged, this, &frmHeaterSetup::SliderMoved);
    // Lets eventFilter see when the box loses the focus.
    HeaterTempC->installEventFilter(this);
    connect(Button("OK"), &QPushButton::clicked, this, &frmHeaterSetup::OkAction);
    connect(Button("Cancel"), &QPushButton::clicked, this, &QDialog::reject);
    SetKeys(
        Button("OK"), [this] { OkAction(); }, [this] { reject(); },
        [this] { return ValidateInfo(); });

    PopulateForm();
    setFixedSize(sizeHint());
}

void frmHeaterSetup::PopulateForm() {
    const auto degrees = [](int32_t detail) {
        return OneDecimal(LeadingNumber(GetListText(0, kListWater, kWaterTank, detail)));
    };
    // The water temperature is renewed at every call, the setting is read at the first one only,
    // so a later refresh does not overwrite what the user has entered.
    WaterTemperature->setText(
        tr("%1 ｰC / %2 ｰF").arg(degrees(kDetailWaterCelsius), degrees(kDetailWaterFahrenheit)));
    if (first_fill_) {
        HeaterTempC->setText(
            OneDecimal(LeadingNumber(GetListText(0, kListHeater, 0, kDetailHeaterCelsius))));
        // Has to follow the box: setting the box runs TempTyped, which puts a converted value into
        // this label, and the engine's own Fahrenheit figure then replaces it.
        HeaterTempF->setText(
            OneDecimal(LeadingNumber(GetListText(0, kListHeater, 0, kDetailHeaterFahrenheit))));
        HeaterTempSlider->setValue(SliderAt(LeadingNumber(HeaterTempC->text())));
    }
    first_fill_ = false;
}

// The box sets the label and the slider; its own text stays as typed.
void frmHeaterSetup::TempTyped() {
    EventGuardScope guard;
    if (!guard.entered()) return;
    // The limits apply to the label and the slider only. A "3" typed on the way to "30" shows 60.8
    // and puts the slider at 200, while the box keeps the "3".
    const double celsius = std::clamp(LeadingNumber(HeaterTempC->text()), kLowest, kHighest);
    HeaterTempF->setText(Fahrenheit(celsius));
    HeaterTempSlider->setValue(SliderAt(celsius));
}

void frmHeaterSetup::SliderMoved() {
    EventGuardScope guard;
    if (!guard.entered()) return;
    // The reverse of SliderAt: position 110 gives 36.0 - 11.0 = 25.0. The label is then worked out
    // from the box's text, so both show the same rounded number.
    HeaterTempC->setText(OneDecimal(kHighest - HeaterTempSlider->value() / 10.0));
    HeaterTempF->setText(Fahrenheit(LeadingNumber(HeaterTempC->text())));
}

// The slider and the label from the box's number, without the box following them back.
void frmHeaterSetup::FollowBox() {
    // Held whether or not an outer scope has it already. No limits are applied here, because both
    // callers have made sure of the range first.
    EventGuardScope guard;
    const double celsius = LeadingNumber(HeaterTempC->text());
    HeaterTempSlider->setValue(SliderAt(celsius));
    HeaterTempF->setText(Fahrenheit(celsius));
}

bool frmHeaterSetup::ValidateInfo() {
    const QString text = HeaterTempC->text();
    bool number = false;
    const double typed = text.toDouble(&number);
    const double value = number ? typed : LeadingNumber(text);
    // Only a text that needed no correction passes. "40" becomes "36.0" and "20x" becomes "20.0",
    // and both return false although the box is now valid.
    if (number && value >= kLowest && value <= kHighest) return true;
    {
        EventGuardScope guard;
        HeaterTempC->setText(OneDecimal(std::clamp(value, kLowest, kHighest)));
    }
    FollowBox();
    RefuseInput(HeaterTempC, tr("設定温度は 16.0 から 36.0 ﾟC の間で入力して下さい"));
    return false;
}

bool frmHeaterSetup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == HeaterTempC && event->type() == QEvent::FocusOut && isVisible()) {
        // OK checks the setting itself; leaving the dialog altogether checks nothing.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // Checked from the event loop, after the focus change is complete. With this dialog as
            // its context, the call is dropped if the dialog is destroyed first.
            QTimer::singleShot(0, this, [this] {
                if (ValidateInfo()) FollowBox();
            });
        }
    }
    // The event is passed on in every case, so the box still handles its own loss of focus.
    return CareDialog::eventFilter(watched, event);
}

void frmHeaterSetup::OkAction() {
    // After a correction nothing is stored yet; the user sees the new value and has to confirm
    // again.
    if (!ValidateInfo()) return;
    // The box's text is sent as typed, so "25" is not turned into "25.0". On a refusal the dialog
    // stays open.
    if (!SetListText(0, kListHeater, 0, kDetailHeaterCelsius, HeaterTempC->text())) {
        ReleaseOk();
        return;
    }
    accept();
}

}  // namespace ui
