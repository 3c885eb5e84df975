// The credits: a small window without caption that shows ten slides, four seconds each, and
// closes by itself after the last; a click, Enter or Escape closes it at once.
#pragma once

#include <QAbstractButton>
#include <QTimer>

#include "ui/core/form_dialog.h"

namespace ui {

// The slide picture filling the credits window; its value (1 to 10) selects the slide.
class CreditsSlides : public QAbstractButton {
    Q_OBJECT
  public:
    static constexpr int kSlides = 10;
    explicit CreditsSlides(QWidget* parent);

    int value() const { return value_; }
    void setValue(int value);
    // The size of every slide's picture.
    static QSize PictureSize();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int value_ = 1;
};

class frmTessoCredits : public FormDialog {
    Q_OBJECT
  public:
    static constexpr int kSlideMs = 4000;
    // `message` is the child message, unused (the registered forms' maker passes it).
    frmTessoCredits(QWidget* owner, const QString& message);

    // One tick of the slide timer: the next slide, or the window closes after the last.
    void Timer_Timer();
    int Slide() const { return ccCredits->value(); }
    bool SlidesRunning() const { return Timer.isActive(); }
    int SlideInterval() const { return Timer.interval(); }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    CreditsSlides* ccCredits;
    QTimer Timer;
};

}  // namespace ui
