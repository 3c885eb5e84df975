#include "ui/widgets/balloon_tip.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QScreen>
#include <QWindow>

namespace ui {
namespace {

// 45 twips of padding around the text and a 30-twip margin from the screen's edges.
constexpr int kPadding = 3;
constexpr int kMargin = 2;

QTimer& BalloonTimer() {
    static QTimer timer;
    timer.setSingleShot(true);
    timer.setInterval(BalloonTip::kDelayMs);
    return timer;
}

// The balloon whose timer runs or that is shown.
QPointer<BalloonTip>& CurrentBalloon() {
    static QPointer<BalloonTip> balloon;
    return balloon;
}

}  // namespace

BalloonTip::BalloonTip(QWidget* form) : QLabel(form, Qt::ToolTip | Qt::FramelessWindowHint) {
    setObjectName("picBalloon");
    setStyleSheet("background: #ffffe1; color: black; border: 1px solid black;");
    setAlignment(Qt::AlignCenter);
    hide();
    // Every window that becomes active hides any balloon: a modal window that opens while the
    // mouse rests on a control keeps the control from hearing that the mouse left it.
    static const QMetaObject::Connection on_activation = connect(
        qApp, &QGuiApplication::focusWindowChanged, qApp, [] { HideAnyBalloon(); });
}

void BalloonTip::attach(QWidget* control, const QString& text) {
    control->setProperty("balloonText", text);
    control->installEventFilter(this);
}

bool BalloonTip::eventFilter(QObject* watched, QEvent* event) {
    auto* control = qobject_cast<QWidget*>(watched);
    if (control != nullptr) {
        if (event->type() == QEvent::Enter) Arm(control);
        if (event->type() == QEvent::Leave || event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::Hide) {
            HideBalloon(this);
        }
    }
    return QLabel::eventFilter(watched, event);
}

void BalloonTip::Arm(QWidget* control) {
    QTimer& timer = BalloonTimer();
    if (isVisible() || (timer.isActive() && CurrentBalloon() == this)) return;
    HideAnyBalloon();
    control_ = control;
    setText(control->property("balloonText").toString());
    CurrentBalloon() = this;
    timer.disconnect();
    connect(&timer, &QTimer::timeout, this, &BalloonTip::Reveal);
    timer.start();
}

void BalloonTip::Reveal() {
    // A control hidden meanwhile hears no more of the mouse: no balloon would ever leave it.
    if (control_.isNull() || !control_->isVisible()) return;
    const QFontMetrics metrics(font());
    const QSize size(metrics.horizontalAdvance(text()) + 2 * kPadding,
                     metrics.height() + 2 * kPadding);
    // Above the control, right edges aligned, kept on the screen: a small window such as the
    // toolbar has no room for it inside.
    const QRect c(control_->mapToGlobal(QPoint(0, 0)), control_->size());
    const QRect screen = control_->screen()->geometry();
    const int left =
        std::clamp(c.right() + 1 - size.width(), screen.left() + kMargin,
                   std::max(screen.left() + kMargin, screen.right() + 1 - size.width() - kMargin));
    const int top =
        std::clamp(c.top() - size.height(), screen.top() + kMargin,
                   std::max(screen.top() + kMargin, screen.bottom() + 1 - size.height() - kMargin));
    setGeometry(left, top, size.width(), size.height());
    show();
    raise();
}

void BalloonTip::HideBalloon(BalloonTip* balloon) {
    if (CurrentBalloon() == balloon) {
        BalloonTimer().stop();
        CurrentBalloon() = nullptr;
    }
    if (balloon != nullptr) balloon->hide();
}

bool BalloonTip::Pending(const BalloonTip* balloon) {
    return BalloonTimer().isActive() && CurrentBalloon() == balloon;
}

void BalloonTip::HideAnyBalloon() {
    BalloonTimer().stop();
    if (BalloonTip* balloon = CurrentBalloon()) balloon->hide();
    CurrentBalloon() = nullptr;
}

}  // namespace ui
