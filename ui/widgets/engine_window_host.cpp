#include "ui/widgets/engine_window_host.h"

#include <QGuiApplication>
#include <QScreen>

#include "ui/widgets/joined_area.h"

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

std::optional<plat::Bounds> EngineWindowHost::screen() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return std::nullopt;
    return plat::Bounds{0, 0, screen->size().width(), screen->size().height()};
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
            EngineWindowView* widget = widget_of(window);
            if (widget == nullptr) return;
            widget->ShowWindowChange();
        },
        Qt::QueuedConnection);
}

void EngineWindowHost::present(plat::Window window, const plat::Bounds& area) {
    present_all({{window, area}});
}

void EngineWindowHost::present_all(
    const std::vector<std::pair<plat::Window, plat::Bounds>>& areas) {
    // The areas gather until they are shown: one queued call serves every present made before
    // it. The worker hands over a whole pass over the tank at once (it holds its presents back
    // until it rests), so the interface thread wakes once for it.
    {
        const std::lock_guard lock(presents_mutex_);
        const bool queued = !presents_.empty();
        for (const auto& [window, area] : areas)
            presents_[window].emplace_back(area.x, area.y, area.width, area.height);
        if (queued) return;
    }
    QMetaObject::invokeMethod(this, &EngineWindowHost::show_presents, Qt::QueuedConnection);
}

void EngineWindowHost::show_presents() {
    std::map<plat::Window, std::vector<QRect>> presents;
    {
        const std::lock_guard lock(presents_mutex_);
        presents.swap(presents_);
    }
    for (auto& [window, areas] : presents) repaint(window, JoinedArea(std::move(areas)));
}

void EngineWindowHost::attach(plat::Window window, EngineWindowView* widget) {
    widgets_[window] = widget;
}

void EngineWindowHost::detach(plat::Window window) {
    widgets_.erase(window);
}

EngineWindowView* EngineWindowHost::widget_of(plat::Window window) const {
    // An engine window lives inside one of the program's pictures: walk up to it.
    for (plat::Window w = window; w != plat::kNoWindow; w = plat::parent_of(w)) {
        const auto found = widgets_.find(w);
        if (found != widgets_.end()) return found->second;
    }
    return nullptr;
}

void EngineWindowHost::repaint(plat::Window window, QRegion area) {
    EngineWindowView* widget = widget_of(window);
    if (widget == nullptr) return;
    // The area is in `window`'s coordinates; move it into the picture's.
    for (plat::Window w = window; w != widget->window(); w = plat::parent_of(w)) {
        const auto bounds = plat::bounds_of(w);
        if (!bounds) return;
        area.translate(bounds->x, bounds->y);
    }
    widget->ShowArea(area);
}

}  // namespace ui
