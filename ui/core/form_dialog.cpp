/*
 * Routes Enter and Escape to the actions given to SetKeys and leaves other keys to QDialog. Enter
 * passes the optional check first, then goes through PressFor when a button is set. The actions
 * may close or destroy the dialog, so nothing here touches its members after they have run.
 */
#include "ui/core/form_dialog.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

#include "ui/widgets/balloon_tip.h"

namespace ui {

FormDialog::FormDialog(QWidget* owner, const char* name, const QString& caption,
                       Qt::WindowFlags flags)
    : QDialog(owner, flags), LoadedForm(this) {
    setObjectName(name);
    setWindowTitle(caption);
}

void FormDialog::SetKeys(QAbstractButton* button, std::function<void()> ok,
                         std::function<void()> cancel, std::function<bool()> may_ok) {
    ok_button_ = button;
    ok_ = std::move(ok);
    cancel_ = std::move(cancel);
    may_ok_ = std::move(may_ok);
}

void FormDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && cancel_) {
        cancel_();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && ok_) {
        // A refusal still uses up the key, so QDialog does not act on Enter either.
        if (may_ok_ && !may_ok_()) return;
        // A copy: the action may end the dialog.
        const std::function<void()> ok = ok_;
        if (ok_button_ != nullptr) {
            PressFor(ok_button_, ok);
        } else {
            ok();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

void FormDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        BalloonTip::HideAnyBalloon();
        unsetCursor();
    }
    QDialog::changeEvent(event);
}

void PressFor(QAbstractButton* button, const std::function<void()>& work) {
    // Turns null if the button is destroyed, which can happen both while events are processed and
    // inside `work`.
    const QPointer<QAbstractButton> held(button);
    button->setDown(true);
    button->repaint();
    // Lets the pressed face reach the screen before `work`, which may keep the event loop waiting.
    QCoreApplication::processEvents();
    if (held.isNull()) return;
    work();
    if (!held.isNull() && held->window()->isVisible()) held->setDown(false);
}

}  // namespace ui
