#include "ui/main/frmAbout.h"

#include <QKeyEvent>
#include <QPainter>

#include "ui/main/form_helpers.h"

namespace ui {
namespace {

constexpr int kWidthTwips = 5700;
constexpr int kHeightTwips = 3615;
constexpr int kSplashMs = 2000;

}  // namespace

frmAbout::frmAbout(QWidget* owner, bool startup)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), LoadedForm(this), credits_(!startup) {
    setObjectName("frmAbout");
    setAttribute(Qt::WA_DeleteOnClose);
    if (startup) setTag("Startup");
    setFixedSize(TwipsToPixels(kWidthTwips), TwipsToPixels(kHeightTwips));
    Timer.setInterval(kSplashMs);
    Timer.setSingleShot(true);
    connect(&Timer, &QTimer::timeout, this, &QDialog::accept);
}

bool frmAbout::CreditsShown() const {
    return credits_;
}

// The splash is drawn here: the program has no splash, version or credits pictures yet.
void frmAbout::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = rect();
    QLinearGradient water(area.topLeft(), area.bottomLeft());
    water.setColorAt(0, QColor(0x1c, 0x6e, 0xa4));
    water.setColorAt(1, QColor(0x06, 0x23, 0x3d));
    painter.fillRect(area, water);
    painter.setPen(QColor(0xff, 0xff, 0xff));
    QFont title = font();
    title.setPointSizeF(title.pointSizeF() * 3);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(area.adjusted(0, 0, 0, -area.height() / 3), Qt::AlignCenter, "LUMARIND");
    QFont small = font();
    painter.setFont(small);
    painter.drawText(area.adjusted(0, area.height() / 3, 0, 0), Qt::AlignCenter, "Version 1.1");
    if (credits_) {
        painter.drawText(area.adjusted(8, 0, -8, -8), Qt::AlignBottom | Qt::AlignHCenter,
                         QString::fromUtf8("© Lumarind"));
    }
    painter.setPen(QColor(0xff, 0xff, 0xff, 0x60));
    painter.drawRect(area.adjusted(0, 0, -1, -1));
}

void frmAbout::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAbout::mouseReleaseEvent(QMouseEvent* event) {
    accept();
    QDialog::mouseReleaseEvent(event);
}

}  // namespace ui
