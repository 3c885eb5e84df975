// The Qt side of the platform's window host: messages sent or posted to the interface thread's
// windows are served from Qt's event loop, nested modal loops included.
#pragma once

#include <QObject>
#include <QRegion>
#include <atomic>
#include <map>
#include <mutex>
#include <vector>

#include "platform/window/window.h"

namespace ui {

// A picture of the program that shows an engine window (and its children); it attaches itself
// to the host for that window.
class EngineWindowView {
  public:
    virtual plat::Window window() const = 0;
    // Repaints `area` of window() (in its coordinates, inside the frame).
    virtual void ShowArea(const QRegion& area) = 0;
    // A window shown here changed: its scroll bars, its cursor and the whole picture anew.
    virtual void ShowWindowChange() = 0;

  protected:
    ~EngineWindowView() = default;
};

// Installed for the thread that constructs it (the interface thread) and removed by its
// destructor. Calls from other threads (the engine's worker) only queue work for Qt's loop; the
// worker never touches a widget.
class EngineWindowHost : public QObject, public plat::WindowHost {
    Q_OBJECT
  public:
    EngineWindowHost();
    ~EngineWindowHost() override;

    void window_changed(plat::Window window, plat::WindowChange change) override;
    void present(plat::Window window, const plat::Bounds& area) override;
    void present_all(const std::vector<std::pair<plat::Window, plat::Bounds>>& areas) override;
    void wake() override;
    std::optional<plat::Bounds> screen() const override;

    // The widget that shows `window` (and its child windows); nullptr: none.
    void attach(plat::Window window, EngineWindowView* widget);
    // The host installed for the interface thread (nullptr: none).
    static EngineWindowHost* installed();
    void detach(plat::Window window);

  private:
    void pump();
    // Repaints the areas presented since the last call.
    void show_presents();
    void repaint(plat::Window window, QRegion area);
    EngineWindowView* widget_of(plat::Window window) const;

    std::atomic<bool> pump_queued_{false};
    std::map<plat::Window, EngineWindowView*> widgets_;
    // Areas presented (any thread) and not yet repainted, by window; a call to show_presents()
    // is queued while this is not empty. Kept as plain rectangles: joining them into a region is
    // the interface thread's work, not the presenting worker's.
    std::mutex presents_mutex_;
    std::map<plat::Window, std::vector<QRect>> presents_;
};

}  // namespace ui
