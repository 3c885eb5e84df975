// Auto-repeat of spin buttons: pressing one with the left mouse button runs its step at once, the
// next after 500 ms and then one every 50 ms while it is held; letting it go stops the repeat and
// runs its release action once. One timer serves all the buttons of a form.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <map>

class QAbstractButton;

namespace ui {

class SpinRepeat : public QObject {
    Q_OBJECT
  public:
    explicit SpinRepeat(QObject* parent);

    // `step` runs at each step of `button`, `released` once when it is let go.
    void attach(QAbstractButton* button, std::function<void()> step,
                std::function<void()> released);

    // The button held now (nullptr when none).
    QAbstractButton* held() const { return held_; }
    // The timer of the repeat (timSpin).
    const QTimer& timer() const { return timSpin; }

    static constexpr int kFirstRepeatMs = 500;
    static constexpr int kRepeatMs = 50;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Actions {
        std::function<void()> step;
        std::function<void()> released;
    };
    void Step();
    void Release();

    std::map<QAbstractButton*, Actions> buttons_;
    QPointer<QAbstractButton> held_;
    QTimer timSpin;
};

}  // namespace ui
