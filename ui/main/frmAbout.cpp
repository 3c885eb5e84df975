#include "ui/main/frmAbout.h"

#include <QKeyEvent>
#include <QPainter>

#include "ui/core/twips.h"
#include "ui/widgets/program_pictures.h"

namespace ui {
namespace {

constexpr int kWidthTwips = 5700;
constexpr int kHeightTwips = 3615;
constexpr int kSplashMs = 2000;

}  // namespace

frmAbout::frmAbout(QWidget* owner, bool startup)
    : FormDialog(owner, "frmAbout", "", Qt::Dialog | Qt::FramelessWindowHint),
      credits_(!startup),
      picture_(ProgramPicture("splash.png")) {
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

// The splash picture holds the title; the version and credits are written over it. Without the
// picture the title is drawn on a plain water gradient.
void frmAbout::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = rect();
    if (picture_.isNull()) {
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
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(area, picture_);
    }
    painter.setFont(font());
    const auto write = [&](const QRect& box, int flags, const QString& text) {
        painter.setPen(QColor(0, 0, 0, 0x90));
        painter.drawText(box.translated(1, 1), flags, text);
        painter.setPen(QColor(0xff, 0xff, 0xff));
        painter.drawText(box, flags, text);
    };
    write(area.adjusted(0, area.height() / 3, 0, 0), Qt::AlignCenter, "Version 1.1");
    if (credits_) {
        write(area.adjusted(8, 0, -8, -8), Qt::AlignBottom | Qt::AlignHCenter,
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
    FormDialog::keyPressEvent(event);
}

void frmAbout::mouseReleaseEvent(QMouseEvent* event) {
    accept();
    QDialog::mouseReleaseEvent(event);
}

}  // namespace ui
