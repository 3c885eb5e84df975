/*
 * Shows the progress of a tank's set-up as a picture and a step name. The caller drives it by
 * passing step numbers to Animate, which turns each into an index that selects both. The window
 * keeps no timer of its own, and the last step closes it.
 */
#include "ui/main/frmSetupTank.h"

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "ui/widgets/program_pictures.h"

namespace ui {
namespace {

constexpr uintptr_t kFirstStep = 2300;
constexpr uintptr_t kLastStep = 2311;
// Indexed by step number less kFirstStep, so the order and the count must match the range above.
// The last name is empty because that step closes the window.
constexpr std::array<const char*, 12> kStepNames = {
    QT_TRANSLATE_NOOP("ui::frmSetupTank", "水槽"),
    QT_TRANSLATE_NOOP("ui::frmSetupTank", "アクセサリー"),
    QT_TRANSLATE_NOOP("ui::frmSetupTank", "魚の種類"),
    QT_TRANSLATE_NOOP("ui::frmSetupTank", "魚卵"),
    QT_TRANSLATE_NOOP("ui::frmSetupTank", "個別の魚"),
    QT_TRANSLATE_NOOP("ui::frmSetupTank", "水草の種類"),
    QT_TRANSLATE_NOOP("ui::frmSetupTank", "個別の水草"),
    QT_TRANSLATE_NOOP("ui::frmSetupTank", "薬品"),
    QT_TRANSLATE_NOOP("ui::frmSetupTank", "餌の設定"),
    QT_TRANSLATE_NOOP("ui::frmSetupTank", "シミュレーション"),
    QT_TRANSLATE_NOOP("ui::frmSetupTank", "アニメーション"),
    ""};

}  // namespace

frmSetupTank::frmSetupTank(QWidget* owner)
    : FormDialog(
          owner, "frmSetupTank", tr("水槽セットアップ"),
          Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    // The window deletes itself once closed, so a pointer to it must not be used after the last
    // step.
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet("background: white;");
    auto* sides = new QHBoxLayout(this);
    ccTank = new QLabel(this);
    ccTank->setObjectName("ccTank");
    ccTank->setAlignment(Qt::AlignCenter);
    sides->addWidget(ccTank);
    auto* layout = new QVBoxLayout;
    layout->addWidget(new QLabel(tr("ただいま水槽を準備しています。"), this));
    layout->addWidget(new QLabel(tr("少々お待ちください。"), this));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("読み込み中："), this));
    lblLoading = new QLabel(this);
    lblLoading->setObjectName("lblLoading");
    // Room for the longest step name, so that the window keeps its size.
    int widest = 0;
    for (const char* step : kStepNames)
        widest = std::max(widest, lblLoading->fontMetrics().horizontalAdvance(tr(step)));
    lblLoading->setMinimumWidth(widest);
    row->addWidget(lblLoading);
    row->addStretch();
    layout->addLayout(row);
    sides->addLayout(layout);
}

// Step 2304 gives index 4, the fifth name and "setup/step-05.png". A number outside the range
// changes nothing and only redraws the window.
int frmSetupTank::Animate(uintptr_t step) {
    if (step >= kFirstStep && step <= kLastStep) {
        lblLoading->setText(tr(kStepNames[step - kFirstStep]));
        picture_ = static_cast<int>(step - kFirstStep) + 1;
        ccTank->setPixmap(
            ProgramPicture(QString("setup/step-%1.png").arg(picture_, 2, 10, QChar('0'))));
        if (step == kLastStep) {
            close();
            return 1;
        }
    }
    // repaint draws at once, whereas update would wait for the event loop to run again.
    repaint();
    return 1;
}

}  // namespace ui
