// A picture that holds engine windows: a platform window of the interface thread that follows
// the widget's size and hands the messages it receives to the owner's handler.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "platform/window/window.h"

namespace ui {

class EngineWindowHost;

class EngineWindowWidget : public QWidget {
    Q_OBJECT
  public:
    // (message, wparam, lparam) -> the answer to a send.
    using Handler = std::function<intptr_t(uint32_t, uintptr_t, intptr_t)>;

    EngineWindowWidget(EngineWindowHost& host, const QString& name, QWidget* parent = nullptr);
    ~EngineWindowWidget() override;

    // The platform window that the engine is given as this picture.
    plat::Window window() const { return window_; }
    // Receives every message sent or posted to window() (nothing while unset).
    void set_handler(Handler handler) { handler_ = std::move(handler); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    EngineWindowHost& host_;
    std::string class_name_;
    plat::Window window_ = plat::kNoWindow;
    Handler handler_;
};

}  // namespace ui
