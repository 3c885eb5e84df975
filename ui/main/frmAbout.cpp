/*
 * Draws a frameless picture window that serves both as the splash and as the About box; the
 * startup flag picks the role. The constructor fixes the size, lays the version label over the
 * painted background and prepares the timer, which runs only after StartTimer. Painting goes from
 * back to front: picture or gradient, credits, border. The timer, the closing keys and a mouse
 * release end the window through accept. It deletes itself on closing, so it has to be created
 * with new.
 */
#include "ui/main/frmAbout.h"

#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include "ui/core/twips.h"
#include "ui/widgets/program_pictures.h"

namespace ui {
namespace {

constexpr int kWidthTwips = 5700;
constexpr int kHeightTwips = 3615;
constexpr int kSplashMs = 2000;

}  // namespace

QString VersionText() {
    return QString("Version ") + LUMARIND_VERSION;
}

frmAbout::frmAbout(QWidget* owner, bool startup)
    : FormDialog(owner, "frmAbout", "", Qt::Dialog | Qt::FramelessWindowHint),
      credits_(!startup),
      picture_(ProgramPicture("splash.png")) {
    setAttribute(Qt::WA_DeleteOnClose);
    if (startup) setTag("Startup");
    setFixedSize(TwipsToPixels(kWidthTwips), TwipsToPixels(kHeightTwips));
    // The version in the lower two thirds, white with a dark shadow over the picture.
    auto* version = new QLabel(VersionText(), this);
    version->setObjectName("ccVersion");
    // The top third stays free for the title: a window 241 pixels high starts the label at y = 80.
    version->setGeometry(rect().adjusted(0, height() / 3, 0, 0));
    version->setAlignment(Qt::AlignCenter);
    version->setStyleSheet("color: white;");
    // Without this the label would receive the clicks meant to close the window.
    version->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* shadow = new QGraphicsDropShadowEffect(version);
    shadow->setOffset(1, 1);
    shadow->setBlurRadius(0);
    shadow->setColor(QColor(0, 0, 0, 0x90));
    version->setGraphicsEffect(shadow);
    Timer.setInterval(kSplashMs);
    Timer.setSingleShot(true);
    connect(&Timer, &QTimer::timeout, this, &QDialog::accept);
}

bool frmAbout::CreditsShown() const {
    return credits_;
}

// The splash picture holds the title; the credits are written over it. Without the picture the
// title is drawn on a plain water gradient.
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
        // Centres the title in the upper two thirds, so that the version, centred in the lower two
        // thirds, falls below it.
        painter.drawText(area.adjusted(0, 0, 0, -area.height() / 3), Qt::AlignCenter, "LUMARIND");
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(area, picture_);
    }
    if (credits_) {
        // White with a dark shadow, like the version.
        painter.setFont(font());
        const QRect box = area.adjusted(8, 0, -8, -8);
        const int flags = Qt::AlignBottom | Qt::AlignHCenter;
        const QString credits = QString::fromUtf8("© Lumarind");
        painter.setPen(QColor(0, 0, 0, 0x90));
        // The shadow is the same text drawn first, one pixel right and down; drawn second it would
        // cover the white text.
        painter.drawText(box.translated(1, 1), flags, credits);
        painter.setPen(QColor(0xff, 0xff, 0xff));
        painter.drawText(box, flags, credits);
    }
    painter.setPen(QColor(0xff, 0xff, 0xff, 0x60));
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so both are
    // reduced to keep it inside the window.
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
