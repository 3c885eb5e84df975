// A picture that holds engine windows: a platform window of the interface thread that follows
// the widget's size and hands the messages it receives to the owner's handler. The engine's
// windows inside it are shown from their 8-bit surfaces, with their scroll bars, and get the
// mouse presses made over them.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/window/window.h"
#include "ui/widgets/engine_window_host.h"

class QScrollBar;
class QWindow;

namespace ui {

class EngineWindowWidget : public QWidget, public EngineWindowView {
    Q_OBJECT
  public:
    // (message, wparam, lparam) -> the answer to a send.
    using Handler = std::function<intptr_t(uint32_t, uintptr_t, intptr_t)>;

    EngineWindowWidget(EngineWindowHost& host, const QString& name, QWidget* parent = nullptr);
    ~EngineWindowWidget() override;

    // The platform window that the engine is given as this picture.
    plat::Window window() const override { return window_; }
    // Receives every message sent or posted to window() (nothing while unset).
    void set_handler(Handler handler) { handler_ = std::move(handler); }
    // Runs before each paint (the owner asks the engine to show its tank here).
    void set_paint_hook(std::function<void()> hook) { paint_hook_ = std::move(hook); }
    // Repaints `area` of window() (in its coordinates, inside the frame).
    void ShowArea(const QRegion& area) override;
    // Gives window() the widget's size now (a hidden widget hears of its resize only when shown).
    void FollowSize();
    // Shows the scroll bars of the engine window inside, as that window's state says.
    void SyncScrollBars();
    // Shows the cursor of the engine window inside (the engine's own cursor pictures), or the
    // ordinary arrow when it names none that is installed.
    void SyncCursor();
    void ShowWindowChange() override;

  signals:
    // A paint showed the engine's drawing: an area the engine presented, in an engine window
    // shown here (runs that save a picture of the program wait for it).
    void engineDrawingPainted();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Hears the exposure and the state of the window this picture lies in.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // The area inside the frame, which window() covers.
    plat::Bounds ClientBounds() const;
    // Shows what it can of `area` (picture coordinates) without a paint; the part shown.
    QRegion ShowInPlace(const QRegion& area);
    // The part of the picture that no other widget covers, in its window's coordinates.
    QRegion Uncovered(QPoint at) const;
    // Calls `read` with each shown engine window that has pixels, its corner in the widget, its
    // pixels and its palette, while they are read.
    using ShownWindowReader =
        std::function<void(plat::Window, QPoint, const plat::Surface&, const plat::Palette&)>;
    void ReadShownWindows(const ShownWindowReader& read) const;
    // The shown engine window under `point` (picture coordinates), with `point` made its own.
    plat::Window ChildAt(QPoint& point) const;
    plat::Window ShownChild() const;
    // Sends `message` (0: none) to the engine window under the mouse; false when there is none.
    bool ForwardMouse(QMouseEvent* event, uint32_t message);
    // Sends `message` to `child` with the mouse's place in it, inside or not.
    void SendMouse(plat::Window child, QMouseEvent* event, uint32_t message, QPoint at) const;
    void Scroll(plat::ScrollAxis axis, uint16_t code, int position);
    // window() is visible while this picture can be seen: shown, in a window that is neither
    // minimised nor covered up by the system. An engine puts off drawing what cannot be seen.
    void FollowOnScreen();

    EngineWindowHost& host_;
    std::string class_name_;
    plat::Window window_ = plat::kNoWindow;
    Handler handler_;
    std::function<void()> paint_hook_;
    QWindow* watched_window_ = nullptr;
    QScrollBar* horizontal_;
    QScrollBar* vertical_;
    // The engine window the left button went down on: it has the mouse until the button is
    // released, so that it can follow a drag out of itself.
    plat::Window captured_ = plat::kNoWindow;
    // Each shown engine window's pixels in colours, brought up to date where a paint needs them.
    std::map<plat::Window, QImage> pictures_;
    // The engine presented an area that no paint has shown yet.
    bool presented_ = false;
    // Where in its window the picture was when a paint last went over all of it that no other
    // widget covers, in the window's backing store: only there may ShowInPlace flush the store.
    std::optional<QPoint> painted_whole_at_;
};

}  // namespace ui
