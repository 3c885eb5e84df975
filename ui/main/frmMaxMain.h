// The full-screen form: a borderless window over the whole screen that holds the engine's
// full-screen tank picture while the main window's menu bar is switched off.
#pragma once

#include <QWidget>
#include <functional>

namespace ui {

class EngineWindowHost;
class EngineWindowWidget;

class frmMaxMain : public QWidget {
    Q_OBJECT
  public:
    explicit frmMaxMain(EngineWindowHost& host);

    EngineWindowWidget* picAquarium() const { return picAquarium_; }
    // Lays the tank picture out in the form: a tank of `tank` pixels, centred, or the whole form
    // where it is larger. The caption follows the main window's.
    void PopulateForm(QSize tank, const QString& caption);
    // Called once the picture has been laid out (and whenever a resize of the shown form moves
    // it), so that the engine's window follows the picture.
    void set_layout_handler(std::function<void()> handler) { on_layout_ = std::move(handler); }

    // Any key: the main window's menu-bar toggle. Right button released: its pop-up menu.
    void set_key_handler(std::function<void()> handler) { on_key_ = std::move(handler); }
    void set_popup_handler(std::function<void()> handler) { on_popup_ = std::move(handler); }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void LayOut();
    void ApplicationStateChanged(Qt::ApplicationState state);

    EngineWindowWidget* picAquarium_;
    QSize tank_;
    std::function<void()> on_layout_;
    std::function<void()> on_key_;
    std::function<void()> on_popup_;
};

}  // namespace ui
