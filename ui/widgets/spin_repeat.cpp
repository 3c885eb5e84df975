/*
 * Takes over the mouse buttons of the attached buttons through an event filter. A left press
 * records the held button and runs its first step, the shared timer runs the following ones, and
 * the release stops the timer before the release action runs.
 */
#include "ui/widgets/spin_repeat.h"

#include <QAbstractButton>
#include <QMouseEvent>

namespace ui {

SpinRepeat::SpinRepeat(QObject* parent) : QObject(parent) {
    connect(&timSpin, &QTimer::timeout, this, &SpinRepeat::Step);
}

void SpinRepeat::attach(QAbstractButton* button, std::function<void()> step,
                        std::function<void()> released) {
    buttons_[button] = {std::move(step), std::move(released)};
    button->setAutoRepeat(false);
    button->installEventFilter(this);
    connect(button, &QObject::destroyed, this, [this, button] { buttons_.erase(button); });
}

bool SpinRepeat::eventFilter(QObject* watched, QEvent* event) {
    auto* button = static_cast<QAbstractButton*>(watched);
    const auto type = event->type();
    // The second press of a quick pair arrives as a double click, and has to step like the first.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && button->isEnabled()) {
            held_ = button;
            button->setDown(true);
            Step();
        }
        return true;
    }
    if (type == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && held_ == button) {
            button->setDown(false);
            Release();
        }
        return true;
    }
    return false;
}

void SpinRepeat::Step() {
    // An idle timer means the press itself, an active one a timeout: steps fall at about 0, 500,
    // 550 and 600 ms.
    if (timSpin.isActive()) {
        timSpin.setInterval(kRepeatMs);
    } else {
        timSpin.setInterval(kFirstRepeatMs);
        timSpin.start();
    }
    const auto found = buttons_.find(held_.data());
    if (found != buttons_.end() && found->second.step) found->second.step();
}

void SpinRepeat::Release() {
    timSpin.stop();
    const auto found = buttons_.find(held_.data());
    // Cleared before the action runs, so held() is already null inside it.
    held_ = nullptr;
    if (found != buttons_.end() && found->second.released) found->second.released();
}

}  // namespace ui
