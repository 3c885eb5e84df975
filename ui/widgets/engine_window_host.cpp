#include "ui/widgets/engine_window_host.h"

#include "ui/widgets/engine_window_widget.h"

namespace ui {

namespace {
EngineWindowHost* g_installed = nullptr;
}  // namespace

EngineWindowHost::EngineWindowHost() {
    plat::set_window_host(this);
    g_installed = this;
}

EngineWindowHost::~EngineWindowHost() {
    plat::set_window_host(nullptr);
    if (g_installed == this) g_installed = nullptr;
}

EngineWindowHost* EngineWindowHost::installed() {
    return g_installed;
}

void EngineWindowHost::wake() {
    // One queued pump serves everything waiting; more wakes before it runs add nothing.
    if (pump_queued_.exchange(true)) return;
    QMetaObject::invokeMethod(this, &EngineWindowHost::pump, Qt::QueuedConnection);
}

void EngineWindowHost::pump() {
    pump_queued_.store(false);
    plat::pump_messages();
}

void EngineWindowHost::window_changed(plat::Window window, plat::WindowChange change) {
    if (change == plat::WindowChange::Destroyed) return;
    // The picture holding the window shows it, its scroll bars and its cursor anew (a moved or
    // shrunken window also uncovers the picture around it).
    QMetaObject::invokeMethod(
        this,
        [this, window] {
            EngineWindowWidget* widget = widget_of(window);
            if (widget == nullptr) return;
            widget->SyncScrollBars();
            widget->SyncCursor();
            widget->update();
        },
        Qt::QueuedConnection);
}

void EngineWindowHost::present(plat::Window window, const plat::Bounds& area) {
    QMetaObject::invokeMethod(
        this, [this, window, area] { repaint(window, area); }, Qt::QueuedConnection);
}

void EngineWindowHost::attach(plat::Window window, EngineWindowWidget* widget) {
    widgets_[window] = widget;
}

void EngineWindowHost::detach(plat::Window window) {
    widgets_.erase(window);
}

EngineWindowWidget* EngineWindowHost::widget_of(plat::Window window) const {
    // An engine window lives inside one of the program's pictures: walk up to it.
    for (plat::Window w = window; w != plat::kNoWindow; w = plat::parent_of(w)) {
        const auto found = widgets_.find(w);
        if (found != widgets_.end()) return found->second;
    }
    return nullptr;
}

void EngineWindowHost::repaint(plat::Window window, plat::Bounds area) {
    EngineWindowWidget* widget = widget_of(window);
    if (widget == nullptr) return;
    // The area is in `window`'s coordinates; move it into the picture's.
    for (plat::Window w = window; w != widget->window(); w = plat::parent_of(w)) {
        const auto bounds = plat::bounds_of(w);
        if (!bounds) return;
        area.x += bounds->x;
        area.y += bounds->y;
    }
    widget->update(area.x, area.y, area.width, area.height);
}

}  // namespace ui
