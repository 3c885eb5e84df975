#include "ui/dialogs/frmChangeWater.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "ui/core/dialog_parts.h"
#include "ui/core/form_numbers.h"
#include "ui/core/form_text.h"
#include "ui/core/item_forms.h"
#include "ui/core/list_access.h"
#include "ui/core/twips.h"
#include "ui/dialogs/frmDrugSetup.h"
#include "ui/widgets/balloon_tip.h"
#include "ui/widgets/number_keys.h"
#include "ui/widgets/picture_button.h"
#include "ui/widgets/spin_repeat.h"

namespace ui {
namespace {

using namespace lumarind_api;

// Room for the rounding of a product such as 200 x 0.01 when it is compared with its text.
constexpr double kSlack = 1e-6;

struct Bar {
    int32_t detail;
    double full_scale;
    const char* unit;
    const char* name;
};

// Bars 0-6 stand in the left column, 7-12 in the right.
constexpr std::array<Bar, frmChangeWater::kBars> kBarTable = {{
    {603, 14, "", QT_TRANSLATE_NOOP("ui::frmChangeWater", "pH")},
    {604, 20, "", QT_TRANSLATE_NOOP("ui::frmChangeWater", "GH")},
    {605, 10, "mg/l", QT_TRANSLATE_NOOP("ui::frmChangeWater", "酸素")},
    {606, 100, "mg/l", QT_TRANSLATE_NOOP("ui::frmChangeWater", "二酸化炭素")},
    {607, 100, "mg/l", QT_TRANSLATE_NOOP("ui::frmChangeWater", "硝酸")},
    {608, 10, "mg/l", QT_TRANSLATE_NOOP("ui::frmChangeWater", "アンモニア")},
    {609, 20, "mg/l", QT_TRANSLATE_NOOP("ui::frmChangeWater", "塩素")},
    {610, 300, "mg/l", QT_TRANSLATE_NOOP("ui::frmChangeWater", "マグネシウム")},
    {611, 300, "mg/l", QT_TRANSLATE_NOOP("ui::frmChangeWater", "カルシウム")},
    {612, 100, "mg/l", QT_TRANSLATE_NOOP("ui::frmChangeWater", "タンパク質")},
    {613, 100, "mg/l", QT_TRANSLATE_NOOP("ui::frmChangeWater", "炭水化物")},
    {614, 100, "mg/l", QT_TRANSLATE_NOOP("ui::frmChangeWater", "脂肪")},
    {615, 100, "mg/l", QT_TRANSLATE_NOOP("ui::frmChangeWater", "ビタミン")},
}};

// Brushes of the rows (now, new water, result) and of a bar's unfilled part.
const std::array<QColor, 3> kRowColours = {QColor(102, 102, 204), QColor(255, 102, 153),
                                           QColor(0, 204, 153)};
const QColor kUnfilled(192, 192, 192);

double WaterValue(int32_t item, int32_t detail) {
    return LeadingNumber(GetListText(0, kListWater, item, detail));
}

// The least new water: 1 % of the tank's volume rounded up to a tenth of a litre.
QString LeastVolumeText(double volume) {
    const double lowest = volume * 0.01;
    const QString text = OneDecimal(lowest);
    return lowest > text.toDouble() + kSlack ? OneDecimal(lowest + 0.1) : text;
}

// The most new water: 90 % of the tank's volume rounded down to a tenth.
QString MostVolumeText(double volume) {
    const double highest = volume * 0.9;
    const QString text = OneDecimal(highest);
    return highest < text.toDouble() - kSlack ? OneDecimal(highest - 0.1) : text;
}

// One chemical bar: three stripes, rows 0-2 from the top, each filled to its row's fraction.
class ChemicalBar : public QWidget {
  public:
    ChemicalBar(const frmChangeWater* form, int bar, QWidget* parent)
        : QWidget(parent), form_(form), bar_(bar) {
        setFixedSize(TwipsToPixels(1500), TwipsToPixels(225));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const double w = width();
        const double h = height();
        for (int row = 0; row < 3; ++row) {
            const int top = RoundHalfEven(h * row / 3);
            const int bottom = RoundHalfEven(h * (row + 1) / 3);
            const int filled = RoundHalfEven(w * form_->Fraction(row, bar_));
            painter.fillRect(QRect(0, top, filled, bottom - top), kRowColours[row]);
            painter.fillRect(QRect(filled, top, width() - filled, bottom - top), kUnfilled);
        }
    }

  private:
    const frmChangeWater* form_;
    int bar_;
};

// The end of a water change whose dialog went while the engine refused it (it was waiting for
// an answer of ours): asked again until the engine takes it, so that medicine dosed afterwards
// goes into the tank. A new dialog's begin starts the change over and stops the asking.
QTimer& PendingEnd() {
    static QTimer* timer = [] {
        auto* t = new QTimer(QCoreApplication::instance());
        t->setInterval(frmChangeWater::kEndRetryMs);
        QObject::connect(t, &QTimer::timeout, t, [t] {
            if (ListSession() == nullptr ||
                CallEngine(&EngineApi::ChangeWater, kWaterChangeEnd) == 1) {
                t->stop();
            }
        });
        return t;
    }();
    return *timer;
}

}  // namespace

frmChangeWater::frmChangeWater(QWidget* owner)
    : FormDialog(owner, "frmChangeWater", tr("水換え設定"),
                 Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setStyleSheet("QDialog { background: white; }");
    setFont(QFont(QString::fromUtf8("ＭＳ ゴシック")));
    BuildControls();
    started_ = CallEngine(&EngineApi::ChangeWater, kWaterChangeBegin) == 1;
    if (!started_) return;
    PendingEnd().stop();
    setTag(GetListText(0, kListWater, kWaterNew, kDetailId));
    PopulateForm();
}

void frmChangeWater::Open(QWidget* owner) {
    const QPointer<frmChangeWater> form = new frmChangeWater(owner);
    // A refused start closes the dialog again at once, without a message.
    if (form->started()) ShowChildForm(owner, form, true);
    delete form.data();
}

void frmChangeWater::BuildControls() {
    picBalloon = new BalloonTip(this);
    timSpin = new SpinRepeat(this);
    auto* grid = new QGridLayout(this);
    const auto add_heading = [&](const char* name, const QString& text, int column) {
        auto* heading = new PictureButton(text, this);
        heading->setObjectName(name);
        heading->setFocusPolicy(Qt::NoFocus);
        heading->setFlat(true);
        grid->addWidget(heading, 0, column);
    };
    add_heading("ccCurrent", tr("現在"), 1);
    add_heading("ccAdd", tr("追加"), 2);
    add_heading("ccResult", tr("結果"), 3);
    const auto add_panel = [&](const char* name, int row, int column) {
        auto* panel = new QLabel(this);
        panel->setObjectName(name);
        panel->setAlignment(Qt::AlignCenter);
        panel->setMinimumWidth(TwipsToPixels(1200));
        grid->addWidget(panel, row, column);
        return panel;
    };
    // A box with its two spin buttons; the up button's step is +0.1, the down button's -0.1.
    const auto add_box = [&](const char* name, const char* up, const char* down, int row) {
        auto* box = new QLineEdit("0", this);
        box->setObjectName(name);
        box->setAlignment(Qt::AlignRight);
        box->setFixedWidth(TwipsToPixels(900));
        box->installEventFilter(this);
        FilterNumberKeys(box, 4, true);
        auto* cell = new QHBoxLayout;
        cell->setSpacing(1);
        cell->addWidget(box);
        auto* buttons = new QVBoxLayout;
        buttons->setSpacing(0);
        for (const bool is_up : {true, false}) {
            const double change = is_up ? 0.1 : -0.1;
            buttons->addWidget(AddSpinButton(
                this, is_up ? up : down, is_up, SpinButtonSize::Compact, *timSpin,
                [this, box, change] { Spin(box, change); },
                [this, box] {
                    WriteBox(box);
                    PopulateForm();
                }));
        }
        cell->addLayout(buttons);
        grid->addLayout(cell, row, 2);
        return box;
    };
    auto* lblVolume = new QLabel(tr("水量(Liter)"), this);
    lblVolume->setObjectName("lblVolume");
    grid->addWidget(lblVolume, 1, 0);
    pnlCurrVolume = add_panel("pnlCurrVolume", 1, 1);
    AddVolume = add_box("AddVolume", "ccVolumeUp", "ccVolumeDown", 1);
    pnlResultVolume = add_panel("pnlResultVolume", 1, 3);
    auto* label1 = new QLabel(tr("水温(ﾟC/ﾟF)"), this);
    label1->setObjectName("Label1");
    grid->addWidget(label1, 2, 0);
    pnlCurrTemperature = add_panel("pnlCurrTemperature", 2, 1);
    AddTemperature = add_box("AddTemperature", "ccTempUp", "ccTempDown", 2);
    pnlResultTemperature = add_panel("pnlResultTemperature", 2, 3);

    // The names of the bars (ccLabels) beside the bars, in two columns.
    auto* bars = new QGridLayout;
    bars->setHorizontalSpacing(6);
    bars->setVerticalSpacing(4);
    for (int bar = 0; bar < kBars; ++bar) {
        const int row = bar < 7 ? bar : bar - 7;
        const int column = bar < 7 ? 0 : 2;
        auto* name = new QLabel(tr(kBarTable[bar].name), this);
        name->setStyleSheet("font-size: 10px;");
        bars->addWidget(name, row, column);
        auto* graph = new ChemicalBar(this, bar, this);
        graph->setObjectName(QString("ccBarGraph(%1)").arg(bar));
        graph->installEventFilter(this);
        bars->addWidget(graph, row, column + 1);
        ccBarGraph[bar] = graph;
    }
    grid->addLayout(bars, 3, 0, 1, 4);

    auto* row = new QHBoxLayout;
    const auto add_button = [&](const char* name, const QString& face, const QString& balloon) {
        PictureButton* button = AddButton(this, name, face, picBalloon, balloon);
        row->addWidget(button);
        return button;
    };
    apbMedication = add_button("apbMedication", tr("薬品"), tr("薬品投入"));
    apbInfo = add_button("apbInfo", tr("概説"), tr("概説"));
    row->addStretch();
    OK = add_button("OK", "OK", tr("水交換"));
    Cancel = add_button("Cancel", tr("キャンセル"), {});
    grid->addLayout(row, 4, 0, 1, 4);
    connect(OK, &QPushButton::clicked, this, &frmChangeWater::OkAction);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(apbMedication, &QPushButton::clicked, this, &frmChangeWater::MedicationAction);
    connect(apbInfo, &QPushButton::clicked, this, &frmChangeWater::InfoAction);
    SetKeys(
        OK, [this] { OkAction(); }, [this] { reject(); });

    // The value pop-up: a bar's three values while the mouse is held on it.
    pnlPopUp = new QFrame(this);
    pnlPopUp->setObjectName("pnlPopUp");
    pnlPopUp->setFrameShape(QFrame::Panel);
    pnlPopUp->setFrameShadow(QFrame::Raised);
    pnlPopUp->setAutoFillBackground(true);
    auto* popup = new QVBoxLayout(pnlPopUp);
    popup->setContentsMargins(3, 3, 3, 3);
    popup->setSpacing(1);
    for (int i = 0; i < 3; ++i) {
        pnlPopUpMsg[i] = new QLabel(pnlPopUp);
        pnlPopUpMsg[i]->setObjectName(QString("pnlPopUpMsg(%1)").arg(i));
        pnlPopUpMsg[i]->setAlignment(Qt::AlignRight);
        pnlPopUpMsg[i]->setStyleSheet(
            QString("background: #c0c0c0; font-size: 9px; color: %1;").arg(kRowColours[i].name()));
        popup->addWidget(pnlPopUpMsg[i]);
    }
    pnlPopUp->hide();
}

void frmChangeWater::PopulateVolume() {
    const double volume = WaterValue(kWaterTank, kDetailWaterVolume);
    pnlCurrVolume->setText(OneDecimal(volume));
    // A new-water volume outside 1..90 % of the tank is shown as the 1 % minimum, rounded up.
    const double lowest = volume * 0.01;
    double add = WaterValue(kWaterNew, kDetailWaterVolume);
    if (add < lowest || add > volume * 0.9) add = lowest;
    QString text = OneDecimal(add);
    if (lowest > text.toDouble() + kSlack) text = OneDecimal(add + 0.1);
    AddVolume->setText(text);
    pnlResultVolume->setText(OneDecimal(WaterValue(kWaterResult, kDetailWaterVolume)));
}

void frmChangeWater::PopulateTemperature() {
    const auto both = [](int32_t item) {
        return OneDecimal(WaterValue(item, kDetailWaterCelsius)) + " / " +
               OneDecimal(WaterValue(item, kDetailWaterFahrenheit));
    };
    pnlCurrTemperature->setText(both(kWaterTank));
    AddTemperature->setText(OneDecimal(WaterValue(kWaterNew, kDetailWaterCelsius)));
    pnlResultTemperature->setText(both(kWaterResult));
}

void frmChangeWater::PopulateBar(int bar) {
    const Bar& b = kBarTable[bar];
    for (int row = 0; row < 3; ++row) {
        fractions_[row][bar] =
            static_cast<float>(ClampUnit(WaterValue(row, b.detail) / b.full_scale));
    }
    ccBarGraph[bar]->update();
}

void frmChangeWater::PopulateForm() {
    PopulateVolume();
    PopulateTemperature();
    for (int bar = 0; bar < kBars; ++bar) PopulateBar(bar);
}

void frmChangeWater::PopulateDetail(const QString& codes) {
    QString rest = codes;
    while (!rest.isEmpty()) {
        const int code = SplitHead(rest, '|').toInt();
        if (code == kDetailWaterVolume) {
            PopulateVolume();
        } else if (code == kDetailWaterCelsius || code == kDetailWaterFahrenheit) {
            PopulateTemperature();
        } else if (code >= kBarTable.front().detail && code <= kBarTable.back().detail) {
            PopulateBar(code - kBarTable.front().detail);
        }
    }
}

void frmChangeWater::CheckAndUpdateVolume(double add_volume) {
    const double volume = WaterValue(kWaterTank, kDetailWaterVolume);
    if (volume * 0.01 > add_volume) {
        AddVolume->setText(LeastVolumeText(volume));
    } else if (add_volume > volume * 0.9) {
        AddVolume->setText(MostVolumeText(volume));
    } else {
        AddVolume->setText(OneDecimal(add_volume));
    }
}

void frmChangeWater::CheckAndUpdateTemp(double add_temp) {
    if (add_temp < kLowestTemp) {
        AddTemperature->setText(OneDecimal(kLowestTemp));
    } else if (add_temp > kHighestTemp) {
        AddTemperature->setText(OneDecimal(kHighestTemp));
    } else {
        AddTemperature->setText(OneDecimal(add_temp));
    }
}

void frmChangeWater::Spin(QLineEdit* box, double step) {
    const double value = LeadingNumber(box->text()) + step;
    if (box == AddVolume) {
        CheckAndUpdateVolume(value);
    } else {
        CheckAndUpdateTemp(value);
    }
    box->repaint();
}

void frmChangeWater::WriteBox(QLineEdit* box) {
    // A refused write is not looked at: the refill shows what the engine kept.
    SetListText(0, kListWater, kWaterNew,
                box == AddVolume ? kDetailWaterVolume : kDetailWaterCelsius, box->text());
}

void frmChangeWater::BoxLeft(QLineEdit* box) {
    if (!isVisible()) return;
    // The box's leading number ("50.5.1" is 50.5); a text without one reads as 0.
    const double value = LeadingNumber(box->text());
    const double volume = WaterValue(kWaterTank, kDetailWaterVolume);
    bool inside = false;
    if (box == AddVolume) {
        inside = value >= volume * 0.01 - kSlack && value <= volume * 0.9 + kSlack;
        CheckAndUpdateVolume(value);
    } else {
        inside = value >= kLowestTemp && value <= kHighestTemp;
        CheckAndUpdateTemp(value);
    }
    // Input outside the range (a text that is no number among it) is never written as typed: the
    // box takes the nearest limit, which is written, and the user is told the range.
    WriteBox(box);
    PopulateForm();
    if (inside) return;
    const QString message = box == AddVolume
                                ? tr("新しい水の量は %1 ～ %2 リットルの範囲で入力して下さい")
                                      .arg(LeastVolumeText(volume), MostVolumeText(volume))
                                : tr("新しい水の水温は %1 ～ %2 ℃の範囲で入力して下さい")
                                      .arg(OneDecimal(kLowestTemp), OneDecimal(kHighestTemp));
    QMessageBox::information(this, "LUMARIND", message);
}

bool frmChangeWater::eventFilter(QObject* watched, QEvent* event) {
    if (watched == AddVolume || watched == AddTemperature) {
        auto* box = static_cast<QLineEdit*>(watched);
        if (event->type() == QEvent::FocusOut) {
            // Leaving the dialog altogether (Cancel, Escape, another window) writes nothing.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
                !Cancel->underMouse()) {
                QTimer::singleShot(0, this, [this, box] { BoxLeft(box); });
            }
        }
        return QDialog::eventFilter(watched, event);
    }
    const auto bar = std::find(ccBarGraph.begin(), ccBarGraph.end(), watched);
    if (bar != ccBarGraph.end()) {
        const auto type = event->type();
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            ShowPopUp(static_cast<int>(bar - ccBarGraph.begin()));
        } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
            HidePopUp();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmChangeWater::ShowPopUp(int bar) {
    const Bar& b = kBarTable[bar];
    for (int row = 0; row < 3; ++row) {
        QString text = QString::number(fractions_[row][bar] * b.full_scale, 'f', 3) + " ";
        if (row == 2) text += QString::fromUtf8(b.unit);
        pnlPopUpMsg[row]->setText(text);
    }
    pnlPopUp->adjustSize();
    const QRect at = ccBarGraph[bar]->geometry();
    const QPoint corner = ccBarGraph[bar]->parentWidget()->mapTo(this, at.topLeft());
    pnlPopUp->move(corner.x() + (at.width() - pnlPopUp->width()) / 2,
                   corner.y() + (at.height() - pnlPopUp->height()) / 2);
    pnlPopUp->raise();
    pnlPopUp->show();
}

void frmChangeWater::HidePopUp() {
    pnlPopUp->move(pnlPopUp->x(), height() + TwipsToPixels(100));
    pnlPopUp->hide();
}

void frmChangeWater::OkAction() {
    BalloonTip::HideBalloon(picBalloon);
    // A refused commit keeps the dialog open so that the user can press OK again.
    if (CallEngine(&EngineApi::ChangeWater, kWaterChangeCommit) == 1) accept();
}

void frmChangeWater::done(int result) {
    // Every close ends the water change; while the engine refuses, the dialog stays. A forced
    // close (the aquarium closing, the program ending) hides the dialog first: it has tried once
    // already and goes, leaving the end to be asked again.
    if (CallEngine(&EngineApi::ChangeWater, kWaterChangeEnd) != 1) {
        if (isVisible()) return;
        if (started_) PendingEnd().start();
    }
    started_ = false;
    QDialog::done(result);
}

void frmChangeWater::MedicationAction() {
    BalloonTip::HideBalloon(picBalloon);
    frmDrugSetup::Open(this);
}

void frmChangeWater::InfoAction() {
    BalloonTip::HideBalloon(picBalloon);
    ShowDescription(this, Tag());
}

}  // namespace ui
