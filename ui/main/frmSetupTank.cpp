#include "ui/main/frmSetupTank.h"

#include <QLabel>
#include <QVBoxLayout>
#include <array>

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
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      LoadedForm(this) {
    setObjectName("frmSetupTank");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8("水槽セットアップ"));
    setStyleSheet("background: white;");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8("ただいま水槽を準備しています。"), this));
    layout->addWidget(new QLabel(QString::fromUtf8("少々お待ちください。"), this));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QString::fromUtf8("読み込み中："), this));
    lblLoading = new QLabel(this);
    lblLoading->setObjectName("lblLoading");
    row->addWidget(lblLoading);
    layout->addLayout(row);
}

int frmSetupTank::Animate(uintptr_t step) {
    if (step >= kFirstStep && step <= kLastStep) {
        lblLoading->setText(QString::fromUtf8(kStepNames[step - kFirstStep]));
        picture_ = static_cast<int>(step - kFirstStep) + 1;
        if (step == kLastStep) {
            close();
            return 1;
        }
    }
    repaint();
    return 1;
}

}  // namespace ui
