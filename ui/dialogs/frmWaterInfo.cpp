/*
 * Builds the gauge window and keeps it in step with the engine's water details, each addressed by
 * a number from 600 to 615. kWaterBars ties a gauge's position to its detail code, scale and unit,
 * and that position also indexes the bars and their panels. A reading goes first into a label of a
 * hidden panel, and the bar's fill is then computed from that label's text, so both show the same
 * value. Pressing a bar reveals its panel; a release hides every panel.
 */
#include "ui/dialogs/frmWaterInfo.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/core/form_numbers.h"
#include "ui/core/form_text.h"
#include "ui/core/list_access.h"
#include "ui/core/twips.h"
#include "ui/widgets/value_bar.h"

namespace ui {
namespace {

// One gauge. A reading is divided by `full` to get the filled part, so `full` must not be zero.
// From row 1 on, `detail` must equal the row's index plus 602, because PopulateDetail works out
// the bar from the code that way.
struct WaterBar {
    const char* caption;
    double full;  // the value of a full bar
    int32_t detail;
    const char* units;
};

// Row by row from the top; the temperature bar shows Celsius. Only the temperature's caption and
// unit are translated: the other captions and units are chemical signs and English words.
constexpr std::array<WaterBar, frmWaterInfo::kBars> kWaterBars = {{
    {QT_TRANSLATE_NOOP("ui::frmWaterInfo", "Temp (ﾟC)"), 50.0, 601,
     QT_TRANSLATE_NOOP("ui::frmWaterInfo", "ﾟC")},
    {"pH", 14.0, 603, ""},
    {"GH", 20.0, 604, ""},
    {"O2", 10.0, 605, "mg/l"},
    {"CO2", 100.0, 606, "mg/l"},
    {"HNO3", 100.0, 607, "mg/l"},
    {"NH3", 10.0, 608, "mg/l"},
    {"Cl", 20.0, 609, "mg/l"},
    {"Mg", 300.0, 610, "mg/l"},
    {"Ca", 300.0, 611, "mg/l"},
    {"Protein", 100.0, 612, "mg/l"},
    {"Carbohydrate", 100.0, 613, "mg/l"},
    {"Fat", 100.0, 614, "mg/l"},
    {"Vitamin", 100.0, 615, "mg/l"},
}};

const QColor kBarColour(102, 102, 204);
const QColor kRemainderColour(192, 192, 192);
const QColor kGround(192, 192, 192);

QLabel* SmallLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont small = label->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    label->setFont(small);
    return label;
}

}  // namespace

frmWaterInfo::frmWaterInfo(QWidget* owner)
    : InfoDialog(owner, "frmWaterInfo", tr("水質情報"),
                 GetListText(0, lumarind_api::kListWater, lumarind_api::kWaterTank,
                             lumarind_api::kDetailId)) {
    setStyleSheet(QString("QDialog { background: %1; }").arg(kGround.name()));
    auto* column = new QVBoxLayout(this);
    auto* volume = new QFrame(this);
    volume->setObjectName("pnlVolume");
    volume->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* volume_row = new QHBoxLayout(volume);
    auto* volume_caption = new QLabel(tr("水量"), volume);
    volume_caption->setObjectName("lblVolume1");
    lblWaterVolume = new QLabel(volume);
    lblWaterVolume->setObjectName("lblWaterVolume");
    volume_row->addWidget(volume_caption);
    volume_row->addWidget(lblWaterVolume, 1, Qt::AlignRight);
    column->addWidget(volume);

    auto* rows = new QGridLayout;
    rows->setVerticalSpacing(1);
    const QSize bar_size(TwipsToPixels(1995), TwipsToPixels(135));
    // Gauge i takes two grid rows: its caption across three columns in row 2 * i, then the lower
    // end, the bar and the full value below. CO2, at i = 4, uses rows 8 and 9.
    for (int i = 0; i < kBars; ++i) {
        const WaterBar& row = kWaterBars[i];
        rows->addWidget(SmallLabel(tr(row.caption), this), 2 * i, 0, 1, 3);
        rows->addWidget(SmallLabel("0.0", this), 2 * i + 1, 0);
        ccGraph[i] = new ValueBar(bar_size, this);
        ccGraph[i]->setObjectName(QString("ccGraph(%1)").arg(i));
        ccGraph[i]->setFillColour(kBarColour);
        ccGraph[i]->setRemainderColour(kRemainderColour);
        rows->addWidget(ccGraph[i], 2 * i + 1, 1);
        rows->addWidget(SmallLabel(OneDecimal(row.full), this), 2 * i + 1, 2);
        connect(ccGraph[i], &ValueBar::pressed, this, [this, i] { ShowPopupPanel(i); });
        connect(ccGraph[i], &ValueBar::released, this, &frmWaterInfo::HidePopupPanel);

        // The panels float over the form beside their bar, hidden until a bar is pressed.
        pnlPopUp[i] = new QFrame(this);
        pnlPopUp[i]->setObjectName(QString("pnlPopUp(%1)").arg(i));
        pnlPopUp[i]->setFrameStyle(QFrame::Panel | QFrame::Raised);
        // The panel lies over other widgets of the form, which would show through without a filled
        // background.
        pnlPopUp[i]->setAutoFillBackground(true);
        auto* lines = new QVBoxLayout(pnlPopUp[i]);
        lines->setContentsMargins(4, 2, 4, 2);
        // Panel 0 gets two lines, numbered 1 and 2. The others get a single line, which PanelText
        // finds by its type, so a second label in one of them would make that search ambiguous.
        for (int line = i == 0 ? 1 : 0; line <= (i == 0 ? 2 : 0); ++line) {
            auto* text = new QLabel(pnlPopUp[i]);
            lines->addWidget(text);
            if (i == 0) {
                text->setObjectName(QString("pnlPopUpMsg(%1)").arg(line));
                pnlPopUpMsg[line] = text;
            }
        }
        pnlPopUp[i]->hide();
    }
    SetKeys(
        nullptr, [this] { close(); }, [this] { close(); });
    column->addLayout(rows);
    PopulateForm();
}

// Only `decimals` 1 reformats the number: "25.37" becomes "25.4". The 3 passed for the panels
// leaves the engine's text as it is. Empty units still add the blank.
QString frmWaterInfo::FormatWaterValue(int32_t detail, const QString& units, int decimals) {
    const QString text = GetListText(0, lumarind_api::kListWater, lumarind_api::kWaterTank, detail);
    const QString value = decimals == 1 ? QString::number(LeadingNumber(text), 'f', 1) : text;
    return value + " " + units;
}

QLabel* frmWaterInfo::PanelText(int bar) const {
    return pnlPopUp[bar]->findChild<QLabel*>();
}

void frmWaterInfo::ShowVolume() {
    lblWaterVolume->setText(FormatWaterValue(600, tr(" litres"), 1));
}

void frmWaterInfo::ShowCelsius() {
    pnlPopUpMsg[1]->setText(FormatWaterValue(601, tr("ﾟC"), 3));
    // LeadingNumber reads the number in front of the unit: "25 ﾟC" gives 25 / 50.0, a fill of 0.5.
    ccGraph[0]->setValue(ClampUnit(LeadingNumber(pnlPopUpMsg[1]->text()) / kWaterBars[0].full));
}

// Fahrenheit is a detail of its own in the engine, not converted from Celsius here, and moves no
// bar.
void frmWaterInfo::ShowFahrenheit() {
    pnlPopUpMsg[2]->setText(FormatWaterValue(602, tr("ﾟF"), 3));
}

void frmWaterInfo::ShowBar(int bar) {
    const WaterBar& row = kWaterBars[bar];
    QLabel* text = PanelText(bar);
    text->setText(FormatWaterValue(row.detail, tr(row.units), 3));
    ccGraph[bar]->setValue(ClampUnit(LeadingNumber(text->text()) / row.full));
    pnlPopUp[bar]->adjustSize();
}

void frmWaterInfo::PopulateForm() {
    ShowVolume();
    ShowCelsius();
    ShowFahrenheit();
    pnlPopUp[0]->adjustSize();
    for (int bar = 1; bar < kBars; ++bar) ShowBar(bar);
}

void frmWaterInfo::PopulateDetail(const QString& codes) {
    QString rest = codes;
    // SplitHead takes one code off the front of `rest` each time, which ends the loop. For
    // "601|605", 601 refreshes Celsius with its bar and 605 calls ShowBar(3), the O2 row; codes
    // outside 600 to 615 are passed over.
    while (!rest.isEmpty()) {
        const int code = RoundHalfEven(LeadingNumber(SplitHead(rest, '|')));
        if (code == 600) {
            ShowVolume();
        } else if (code == 601) {
            ShowCelsius();
        } else if (code == 602) {
            ShowFahrenheit();
        } else if (code >= 603 && code <= 615) {
            ShowBar(code - 602);
        }
    }
    pnlPopUp[0]->adjustSize();
}

void frmWaterInfo::ShowPopupPanel(int bar) {
    QFrame* panel = pnlPopUp[bar];
    panel->adjustSize();
    // Beside the bar, inside the window.
    const QRect at = ccGraph[bar]->geometry();
    // Bar and panel are both children of the form, so their coordinates compare directly. In a
    // window 300 wide, a panel 80 wide for a bar centred at 250 moves left to 220.
    QPoint corner(at.center().x(), at.bottom() + 1);
    corner.setX(std::min(corner.x(), width() - panel->width()));
    corner.setY(std::min(corner.y(), height() - panel->height()));
    panel->move(corner);
    panel->raise();
    panel->show();
}

void frmWaterInfo::HidePopupPanel() {
    for (QFrame* panel : pnlPopUp) {
        if (panel->isVisible()) panel->hide();
    }
}

// A release that reaches the form itself also clears the panels, before the base class handles it.
void frmWaterInfo::mouseReleaseEvent(QMouseEvent* event) {
    HidePopupPanel();
    InfoDialog::mouseReleaseEvent(event);
}

}  // namespace ui
