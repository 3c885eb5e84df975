#include "ui/main/frmSetupTank.h"

#include <QLabel>
#include <QVBoxLayout>
#include <array>

#include "ui/widgets/program_pictures.h"

namespace ui {
namespace {

constexpr uintptr_t kFirstStep = 2300;
constexpr uintptr_t kLastStep = 2311;
constexpr std::array<const char*, 12> kStepNames = {
    "水槽",     "アクセサリー",     "魚の種類",       "魚卵",
    "個別の魚", "水草の種類",       "個別の水草",     "薬品",
    "餌の設定", "シミュレーション", "アニメーション", ""};

}  // namespace

frmSetupTank::frmSetupTank(QWidget* owner)
    : FormDialog(
          owner, "frmSetupTank", "水槽セットアップ",
          Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet("background: white;");
    auto* sides = new QHBoxLayout(this);
    ccTank = new QLabel(this);
    ccTank->setObjectName("ccTank");
    ccTank->setAlignment(Qt::AlignCenter);
    sides->addWidget(ccTank);
    auto* layout = new QVBoxLayout;
    layout->addWidget(new QLabel(QString::fromUtf8("ただいま水槽を準備しています。"), this));
    layout->addWidget(new QLabel(QString::fromUtf8("少々お待ちください。"), this));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QString::fromUtf8("読み込み中："), this));
    lblLoading = new QLabel(this);
    lblLoading->setObjectName("lblLoading");
    // Room for the longest step name, so that the window keeps its size.
    lblLoading->setMinimumWidth(
        lblLoading->fontMetrics().horizontalAdvance(QString::fromUtf8("シミュレーション")));
    row->addWidget(lblLoading);
    row->addStretch();
    layout->addLayout(row);
    sides->addLayout(layout);
}

int frmSetupTank::Animate(uintptr_t step) {
    if (step >= kFirstStep && step <= kLastStep) {
        lblLoading->setText(QString::fromUtf8(kStepNames[step - kFirstStep]));
        picture_ = static_cast<int>(step - kFirstStep) + 1;
        ccTank->setPixmap(
            ProgramPicture(QString("setup/step-%1.png").arg(picture_, 2, 10, QChar('0'))));
        if (step == kLastStep) {
            close();
            return 1;
        }
    }
    repaint();
    return 1;
}

}  // namespace ui
