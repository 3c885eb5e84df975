// Balloon tips: a control's help text shown in a small pale-yellow box above it after the mouse
// has rested on it for two seconds; one balloon at a time in the whole program.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace ui {

class BalloonTip : public QLabel {
    Q_OBJECT
  public:
    // A hidden balloon of `form` (it goes with the form).
    explicit BalloonTip(QWidget* form);

    // Shows `text` for `control` (a child of the balloon's form) once the mouse has rested on it.
    void attach(QWidget* control, const QString& text);

    // The balloon of `form` hidden, its pending timer stopped.
    static void HideBalloon(BalloonTip* balloon);
    // Whatever balloon is pending or shown, hidden.
    static void HideAnyBalloon();
    // Whether `balloon` waits for the mouse to rest long enough (its delay runs).
    static bool Pending(const BalloonTip* balloon);
    static constexpr int kDelayMs = 2000;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Arm(QWidget* control);
    void Reveal();

    QPointer<QWidget> control_;
};

}  // namespace ui
