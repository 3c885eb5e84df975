// Window registry, per-thread message queues and the send/post protocol between threads.
#include "platform/window/window.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/diagnostics.h"
#include "platform/window/window_surface.h"

namespace plat {
namespace {

// Keeps one process-wide registry of windows and classes and gives each thread that needs one its
// own message queue. A window belongs to the thread that created it, and its procedure runs there:
// a send from elsewhere is queued and blocks until answered, while a post is queued and returns.
// Damage gathers in the window's record until begin_paint takes it, and drawn areas go to the
// owner's host through present, at once or gathered in a batch. Functions copy what they need out
// of the registry and release its lock before calling procedures or hosts, since those calls may
// come back here and lock it again.
struct SentCall {
    std::thread::id sender;
    Window target;
    uint32_t message;
    uintptr_t wparam;
    intptr_t lparam;
    // Both done and result are guarded by the mutex of the receiving queue, not by one of their
    // own. Whoever sets done first decides the answer; serve and reply_early both check it before
    // they write.
    bool done = false;
    intptr_t result = 0;
    std::condition_variable answered;
};

struct PostedMessage {
    Window target;
    uint32_t message;
    uintptr_t wparam;
    intptr_t lparam;
    // Owns the memory that lparam points at when a payload was given, so it has to live until the
    // procedure has returned.
    Payload payload;
};

// The queue of one thread that owns windows. Its mutex guards every field.
struct ThreadQueue {
    std::mutex mutex;
    std::condition_variable arrived;
    bool serving = true;
    WindowHost* host = nullptr;
    std::deque<std::shared_ptr<SentCall>> sends;
    std::deque<PostedMessage> posts;
};

struct WindowRecord {
    std::string class_name;
    // Shared with the class and with calls in progress, so a procedure that destroys its own
    // window keeps running on a live function object.
    std::shared_ptr<const WindowProc> proc;
    std::string title;
    Window parent = kNoWindow;
    // Compared by address with the calling thread's queue to decide whether a call can be made
    // directly. It also keeps the queue and its mutex alive for senders after the owner thread has
    // ended.
    std::shared_ptr<ThreadQueue> owner;
    Bounds bounds;
    bool visible = false;
    ScrollBar horizontal;
    ScrollBar vertical;
    std::string cursor;
    int background_index = -1;
    std::shared_ptr<WindowSurface> surface;
    // The damaged area (client coordinates) waiting for a paint, and whether it is to be erased.
    Rect damage;
    bool erase = false;
    // True from the invalidate that posts kMsgPaint until begin_paint takes the damage.
    // Invalidations in between only widen the damage, so ten of them in a row cost one message.
    bool paint_posted = false;
    Rect erasing;  // the area a kMsgEraseBackground sent by begin_paint is about
};

struct ClassRecord {
    std::shared_ptr<const WindowProc> proc;
    std::string cursor;
    int background_index = -1;
};

// Every window and class of the process; the mutex is never held while a procedure runs.
struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, ClassRecord> classes;
    std::unordered_map<Window, WindowRecord> windows;
    // Counts up with each window created. Other code relies on the order: children_of sorts by
    // handle to get creation order.
    Window next = 0x100;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

// Stops the queue: senders are answered 0, posts are dropped outside the queue's lock and the
// queue's windows cease to exist (without messages: nobody serves them any more).
void close_queue(const std::shared_ptr<ThreadQueue>& owner) {
    {
        auto& reg = registry();
        std::lock_guard guard(reg.mutex);
        std::erase_if(reg.windows, [&](const auto& entry) { return entry.second.owner == owner; });
    }
    ThreadQueue& queue = *owner;
    // Declared outside the locked block so that the payload deleters run after the mutex is
    // released.
    std::deque<PostedMessage> dropped;
    {
        std::lock_guard guard(queue.mutex);
        // Cleared under the same lock that send and post take to check it. A send therefore either
        // got into the queue before this point and is answered below, or sees false and returns 0
        // without waiting.
        queue.serving = false;
        for (auto& call : queue.sends) {
            call->done = true;
            call->result = 0;
            call->answered.notify_all();
        }
        queue.sends.clear();
        dropped.swap(queue.posts);
    }
}

struct QueueHolder {
    std::shared_ptr<ThreadQueue> queue;
    // Runs when the thread ends. After stop_serving the pointer is null and there is nothing left
    // to close.
    ~QueueHolder() {
        if (queue) close_queue(queue);
    }
};

thread_local QueueHolder t_queue;

// Creates the queue on first use. Code that compares t_queue.queue directly sees null in a thread
// without a queue, which matches no window because create_window gives every record a real owner.
ThreadQueue& my_queue() {
    if (!t_queue.queue) t_queue.queue = std::make_shared<ThreadQueue>();
    return *t_queue.queue;
}

// The procedure and owner of a live window, copied out of the registry.
struct Target {
    std::shared_ptr<const WindowProc> proc;
    std::shared_ptr<ThreadQueue> owner;
};

// Returns copies of the shared pointers, so the caller can use them without the registry lock even
// if another thread removes the window meanwhile.
std::optional<Target> find_target(Window window) {
    auto& reg = registry();
    std::lock_guard guard(reg.mutex);
    const auto it = reg.windows.find(window);
    if (it == reg.windows.end()) return std::nullopt;
    return Target{it->second.proc, it->second.owner};
}

bool owned_by_me(Window window) {
    const auto target = find_target(window);
    return target && target->owner.get() == t_queue.queue.get();
}

// Calls the procedure when the window still exists and belongs to the calling thread.
intptr_t dispatch(Window window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    const auto target = find_target(window);
    if (!target || target->owner.get() != t_queue.queue.get()) return 0;
    return (*target->proc)(window, message, wparam, lparam);
}

WindowHost* host_of(const std::shared_ptr<ThreadQueue>& queue) {
    std::lock_guard guard(queue->mutex);
    return queue->host;
}

void tell_host(Window window, WindowChange change) {
    const auto target = find_target(window);
    if (!target) return;
    // The host is called with neither the registry nor the queue locked, so it may query the
    // window from inside window_changed.
    if (WindowHost* host = host_of(target->owner)) host->window_changed(window, change);
}

// Applies `change` to a live window's record under the registry lock, then tells its host.
template <typename F>
bool change_window(Window window, WindowChange what, F&& change) {
    {
        auto& reg = registry();
        std::lock_guard guard(reg.mutex);
        const auto it = reg.windows.find(window);
        if (it == reg.windows.end()) return false;
        // The callback returns whether it altered the record. An equal value still counts as
        // success for the caller, because false is kept for a window that does not exist.
        if (!change(it->second)) return true;  // nothing changed: the host is not bothered
    }
    tell_host(window, what);
    return true;
}

// Runs `read` under the registry lock and returns its result by value. The callback must not call
// anything that looks up a window, because std::mutex cannot be locked twice by one thread.
template <typename T, typename F>
std::optional<T> read_window(Window window, F&& read) {
    auto& reg = registry();
    std::lock_guard guard(reg.mutex);
    const auto it = reg.windows.find(window);
    if (it == reg.windows.end()) return std::nullopt;
    return read(it->second);
}

}  // namespace

void set_window_host(WindowHost* host) {
    auto& queue = my_queue();
    std::lock_guard guard(queue.mutex);
    queue.host = host;
}

std::optional<Bounds> screen_of_host() {
    ThreadQueue& queue = my_queue();
    const WindowHost* host = nullptr;
    {
        std::lock_guard guard(queue.mutex);
        host = queue.host;
    }
    return host != nullptr ? host->screen() : std::nullopt;
}

bool register_class(WindowClass window_class) {
    if (!window_class.proc || window_class.name.empty()) return false;
    auto& reg = registry();
    std::lock_guard guard(reg.mutex);
    if (reg.classes.count(window_class.name) != 0) return false;
    // The name is copied while the procedure and cursor are moved, so the key does not depend on
    // the order in which the arguments are evaluated.
    reg.classes.emplace(
        window_class.name,
        ClassRecord{std::make_shared<const WindowProc>(std::move(window_class.proc)),
                    std::move(window_class.cursor), window_class.background_index});
    return true;
}

bool unregister_class(std::string_view name) {
    auto& reg = registry();
    std::lock_guard guard(reg.mutex);
    const auto it = reg.classes.find(std::string(name));
    if (it == reg.classes.end()) return false;
    // Scans the live windows by class name, so a class can go only after its last window is gone.
    for (const auto& [handle, record] : reg.windows) {
        if (record.class_name == name) return false;
    }
    reg.classes.erase(it);
    return true;
}

Window create_window(std::string_view class_name, std::string_view title, Window parent,
                     const Bounds& bounds, bool visible) {
    // Makes sure the thread has a queue before t_queue.queue is stored as the owner below.
    my_queue();
    Window window = kNoWindow;
    {
        auto& reg = registry();
        std::lock_guard guard(reg.mutex);
        const auto cls = reg.classes.find(std::string(class_name));
        if (cls == reg.classes.end()) return kNoWindow;
        if (parent != kNoWindow && reg.windows.count(parent) == 0) return kNoWindow;
        window = reg.next++;
        WindowRecord record;
        record.class_name = std::string(class_name);
        record.proc = cls->second.proc;
        record.title = std::string(title);
        record.parent = parent;
        record.owner = t_queue.queue;
        record.bounds = bounds;
        record.visible = visible;
        // Cursor and background are copied from the class, so a later set_cursor changes this
        // window and leaves the class and its other windows alone.
        record.cursor = cls->second.cursor;
        record.background_index = cls->second.background_index;
        record.surface = std::make_shared<WindowSurface>(
            [window](const Rect& changed) {
                present(window, Bounds{changed.left, changed.top, changed.width(), changed.height()});
            },
            bounds.width, bounds.height);
        reg.windows.emplace(window, std::move(record));
    }
    // Sent after the record is in the registry and the lock is released, so the procedure can
    // already use the handle with the other functions here. Its answer is ignored.
    dispatch(window, kMsgCreate, 0, 0);
    return window;
}

bool destroy_window(Window window) {
    // Collect the window and its descendants, parents before children.
    std::vector<Window> doomed;
    {
        auto& reg = registry();
        std::lock_guard guard(reg.mutex);
        const auto it = reg.windows.find(window);
        if (it == reg.windows.end()) return false;
        if (it->second.owner != t_queue.queue) {
            report_fault("window destroyed by a thread that does not own it");
            return false;
        }
        doomed.push_back(window);
        // The list grows while it is walked, which gives a breadth-first search. With A holding B
        // and B holding C it becomes A, B, C, and the reverse walk below destroys C, then B, then
        // A. It is indexed because push_back may move the elements.
        for (size_t i = 0; i < doomed.size(); ++i) {
            for (const auto& [handle, record] : reg.windows) {
                if (record.parent == doomed[i]) doomed.push_back(handle);
            }
        }
    }
    auto& queue = my_queue();
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        const Window gone = *it;
        // The window is still registered here, so its procedure can read its title, bounds and
        // surface for the last time.
        dispatch(gone, kMsgDestroy, 0, 0);
        // Fetched separately because tell_host finds the host through the window's record, which
        // is gone by the time Destroyed is reported.
        WindowHost* host = host_of(t_queue.queue);
        {
            auto& reg = registry();
            std::lock_guard guard(reg.mutex);
            reg.windows.erase(gone);
        }
        std::deque<PostedMessage> dropped;
        {
            std::lock_guard guard(queue.mutex);
            // The stable partition keeps the remaining posts in the order they were queued. Those
            // for the destroyed window move to the back, then into `dropped`, and are freed once
            // the lock is released.
            auto keep =
                std::stable_partition(queue.posts.begin(), queue.posts.end(),
                                      [&](const PostedMessage& m) { return m.target != gone; });
            std::move(keep, queue.posts.end(), std::back_inserter(dropped));
            queue.posts.erase(keep, queue.posts.end());
        }
        if (host) host->window_changed(gone, WindowChange::Destroyed);
    }
    return true;
}

bool is_window(Window window) {
    return find_target(window).has_value();
}

Window parent_of(Window window) {
    return read_window<Window>(window, [](const WindowRecord& r) { return r.parent; })
        .value_or(kNoWindow);
}

std::vector<Window> children_of(Window window) {
    std::vector<Window> children;
    auto& reg = registry();
    std::lock_guard guard(reg.mutex);
    for (const auto& [handle, record] : reg.windows) {
        if (record.parent == window) children.push_back(handle);
    }
    // Handles grow with every window made, so their order is the order of creation.
    std::sort(children.begin(), children.end());
    return children;
}

std::optional<std::string> class_name_of(Window window) {
    return read_window<std::string>(window, [](const WindowRecord& r) { return r.class_name; });
}

std::optional<std::string> title_of(Window window) {
    return read_window<std::string>(window, [](const WindowRecord& r) { return r.title; });
}

std::optional<Bounds> bounds_of(Window window) {
    return read_window<Bounds>(window, [](const WindowRecord& r) { return r.bounds; });
}

bool set_bounds(Window window, const Bounds& bounds) {
    bool resized = false;
    Bounds before;
    const bool exists = change_window(window, WindowChange::Bounds, [&](WindowRecord& r) {
        if (r.bounds == bounds) return false;
        // Noted inside the callback, so a pure move or an unchanged rectangle sends no kMsgSize
        // and damages nothing.
        resized = r.bounds.width != bounds.width || r.bounds.height != bounds.height;
        before = r.bounds;
        r.bounds = bounds;
        r.surface->resize(bounds.width, bounds.height);
        return true;
    });
    if (resized) {
        // A grown surface has nothing in its new strips yet: the owner is asked to paint them.
        if (bounds.width > before.width)
            invalidate(window, Bounds{before.width, 0, bounds.width - before.width, bounds.height},
                       true);
        if (bounds.height > before.height)
            invalidate(window,
                       Bounds{0, before.height, bounds.width, bounds.height - before.height}, true);
        // The owner hears of its new size at once; another thread's change reaches it in order.
        const intptr_t size = point_lparam(bounds.width, bounds.height);
        // Another thread posts instead of sending, so it does not block on the owner while
        // resizing the window.
        if (owned_by_me(window))
            dispatch(window, kMsgSize, 0, size);
        else
            post(window, kMsgSize, 0, size);
    }
    return exists;
}

bool is_visible(Window window) {
    return read_window<bool>(window, [](const WindowRecord& r) { return r.visible; })
        .value_or(false);
}

bool is_shown(Window window) {
    auto& reg = registry();
    std::lock_guard guard(reg.mutex);
    // Walks up the parents under one lock, so the whole chain is judged at one moment. A hidden or
    // vanished ancestor gives false, and so does kNoWindow, for which the loop does not run at
    // all.
    for (Window w = window; w != kNoWindow;) {
        const auto it = reg.windows.find(w);
        if (it == reg.windows.end() || !it->second.visible) return false;
        w = it->second.parent;
    }
    return window != kNoWindow;
}

bool set_visible(Window window, bool visible) {
    return change_window(window, WindowChange::Visibility, [&](WindowRecord& r) {
        if (r.visible == visible) return false;
        r.visible = visible;
        return true;
    });
}

std::optional<ScrollBar> scroll_bar_of(Window window, ScrollAxis axis) {
    return read_window<ScrollBar>(window, [&](const WindowRecord& r) {
        return axis == ScrollAxis::Horizontal ? r.horizontal : r.vertical;
    });
}

bool set_scroll_bar(Window window, ScrollAxis axis, const ScrollBar& bar) {
    return change_window(window, WindowChange::ScrollBars, [&](WindowRecord& r) {
        ScrollBar& slot = axis == ScrollAxis::Horizontal ? r.horizontal : r.vertical;
        if (slot == bar) return false;
        slot = bar;
        return true;
    });
}

std::optional<std::string> cursor_of(Window window) {
    return read_window<std::string>(window, [](const WindowRecord& r) { return r.cursor; });
}

bool set_cursor(Window window, std::string_view cursor) {
    return change_window(window, WindowChange::Cursor, [&](WindowRecord& r) {
        if (r.cursor == cursor) return false;
        r.cursor = std::string(cursor);
        return true;
    });
}

namespace {
// The batch open on this thread, or null. It is thread-local, so present can add to it without a
// lock and drawing by other threads is not held back.
thread_local PresentBatch* t_present_batch = nullptr;

void deliver_present(const Target& target, Window window, const Bounds& area) {
    if (WindowHost* host = host_of(target.owner)) host->present(window, area);
}
}  // namespace

bool present(Window window, const Bounds& area) {
    const auto target = find_target(window);
    if (!target) return false;
    // What cannot be seen is not shown: a window shown again is repainted whole by its host.
    if (!is_shown(window)) return true;
    if (PresentBatch* batch = t_present_batch) {
        // The time is taken only for the first area after a flush, so held_for measures the oldest
        // one waiting.
        if (batch->held_.empty()) batch->first_held_ = std::chrono::steady_clock::now();
        batch->held_.emplace_back(window, area);
        return true;
    }
    deliver_present(*target, window, area);
    return true;
}

PresentBatch::PresentBatch() {
    t_present_batch = this;
}

PresentBatch::~PresentBatch() {
    flush();
    t_present_batch = nullptr;
}

void PresentBatch::flush() {
    if (held_.empty()) return;
    std::vector<std::pair<Window, Bounds>> held;
    // Emptied before any host is called, so a present made from inside a host goes into a fresh
    // list instead of changing the one being walked.
    held.swap(held_);
    // Each host gets its windows' areas in one call (a window destroyed meanwhile has nothing
    // left to show).
    std::map<WindowHost*, std::vector<std::pair<Window, Bounds>>> by_host;
    for (const auto& [window, area] : held) {
        const auto target = find_target(window);
        // Visibility was checked when the area was held, but the window may have been hidden or
        // destroyed since, so it is checked again.
        if (!target || !is_shown(window)) continue;
        if (WindowHost* host = host_of(target->owner)) by_host[host].emplace_back(window, area);
    }
    for (const auto& [host, areas] : by_host) host->present_all(areas);
}

std::chrono::steady_clock::duration PresentBatch::held_for() const {
    if (held_.empty()) return {};
    return std::chrono::steady_clock::now() - first_held_;
}

SurfaceTarget* surface_target(Window window) {
    return read_window<WindowSurface*>(window,
                                       [](const WindowRecord& r) { return r.surface.get(); })
        .value_or(nullptr);
}

namespace {

// Returns shared ownership, so the surface stays valid while it is used outside the registry lock,
// even if the window is destroyed meanwhile.
std::shared_ptr<WindowSurface> surface_of(Window window) {
    return read_window<std::shared_ptr<WindowSurface>>(
               window, [](const WindowRecord& r) { return r.surface; })
        .value_or(nullptr);
}

Rect client_rect(const WindowRecord& r) {
    return {0, 0, r.bounds.width, r.bounds.height};
}

// Gives the bounding box, which can cover more than the two areas: 0,0 to 10,10 with 50,50 to
// 60,60 becomes 0,0 to 60,60. Empty areas are skipped, as otherwise an empty damage at the origin
// would stretch the result to the top-left corner.
Rect united(const Rect& a, const Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

void set_erasing(Window window, const Rect& area) {
    auto& reg = registry();
    std::lock_guard guard(reg.mutex);
    const auto it = reg.windows.find(window);
    if (it != reg.windows.end()) it->second.erasing = area;
}

}  // namespace

bool set_palette(Window window, const Palette& palette) {
    const auto surface = surface_of(window);
    if (!surface) return false;
    surface->set_palette(palette);
    return true;
}

bool read_surface(Window window, const std::function<void(const Surface&, const Palette&)>& read) {
    const auto surface = surface_of(window);
    if (!surface) return false;
    surface->read(read);
    return true;
}

bool invalidate(Window window, const std::optional<Bounds>& area, bool erase) {
    bool post_paint = false;
    {
        auto& reg = registry();
        std::lock_guard guard(reg.mutex);
        const auto it = reg.windows.find(window);
        if (it == reg.windows.end()) return false;
        WindowRecord& r = it->second;
        const Rect whole = client_rect(r);
        const Rect asked =
            area ? Rect{area->x, area->y, area->x + area->width, area->y + area->height} : whole;
        // Clips the request to the client area. In a window 100 wide, x 90 with width 20 leaves 90
        // to 100; a request wholly outside leaves nothing and posts no paint.
        const Rect damaged = intersect(asked, whole);
        if (damaged.empty()) return true;
        r.damage = united(r.damage, damaged);
        r.erase = r.erase || erase;
        post_paint = !r.paint_posted;
        r.paint_posted = true;
    }
    // Posted after the block ends because post looks the window up and takes the registry lock
    // again.
    if (post_paint) post(window, kMsgPaint, 0, 0);
    return true;
}

PaintArea begin_paint(Window window) {
    PaintArea paint;
    {
        auto& reg = registry();
        std::lock_guard guard(reg.mutex);
        const auto it = reg.windows.find(window);
        if (it == reg.windows.end()) return paint;
        WindowRecord& r = it->second;
        const Rect d = r.damage;
        paint.area = Bounds{d.left, d.top, d.width(), d.height()};
        paint.erase = r.erase;
        // Damage and flags are reset before the erase message goes out, so an invalidate made from
        // its handler starts new damage and posts a new kMsgPaint instead of being lost.
        r.damage = Rect{};
        r.erase = false;
        r.paint_posted = false;
    }
    if (paint.erase && paint.area.width > 0) {
        // The erase handler finds the area to clear where default_procedure looks for it.
        const Rect area{paint.area.x, paint.area.y, paint.area.x + paint.area.width,
                        paint.area.y + paint.area.height};
        set_erasing(window, area);
        send(window, kMsgEraseBackground, 0, 0);
        // Cleared again so that a later kMsgEraseBackground sent outside begin_paint applies to
        // the whole client area.
        set_erasing(window, Rect{});
    }
    return paint;
}

bool update_window(Window window) {
    const bool damaged = read_window<bool>(window, [](const WindowRecord& r) {
                             return !r.damage.empty();
                         }).value_or(false);
    // A kMsgPaint posted earlier stays in the queue. If this send has already taken the damage,
    // begin_paint returns an empty area when that one arrives, unless new damage has come in.
    if (damaged) send(window, kMsgPaint, 0, 0);
    return damaged;
}

bool scroll_window(Window window, int dx, int dy) {
    const auto size = read_window<Rect>(window, client_rect);
    const auto surface = surface_of(window);
    if (!size || !surface) return false;
    surface->scroll(dx, dy);
    const Rect whole = *size;
    if (dx != 0) {
        // A shift to the right uncovers the left edge, one to the left uncovers the right edge: in
        // a window 100 wide, dx -5 gives the strip from 95 to 100. A shift larger than the window
        // is clipped by invalidate.
        const Rect strip = dx > 0 ? Rect{0, 0, dx, whole.bottom}
                                  : Rect{whole.right + dx, 0, whole.right, whole.bottom};
        invalidate(window, Bounds{strip.left, strip.top, strip.width(), strip.height()}, true);
    }
    if (dy != 0) {
        const Rect strip = dy > 0 ? Rect{0, 0, whole.right, dy}
                                  : Rect{0, whole.bottom + dy, whole.right, whole.bottom};
        invalidate(window, Bounds{strip.left, strip.top, strip.width(), strip.height()}, true);
    }
    // The whole client area is shown again, not just the strips, because the remaining pixels have
    // moved too.
    present(window, Bounds{0, 0, whole.width(), whole.height()});
    return true;
}

intptr_t default_procedure(Window window, uint32_t message, uintptr_t, intptr_t) {
    if (message == kMsgPaint) {
        // The returned area is ignored, but the call matters: it clears the damage and
        // paint_posted, without which later invalidations would post no further paint.
        begin_paint(window);
        return 0;
    }
    if (message != kMsgEraseBackground) return 0;
    struct Erase {
        Rect area;
        int index;
        std::shared_ptr<WindowSurface> surface;
    };
    const auto erase = read_window<Erase>(window, [](const WindowRecord& r) {
        // Everything needed is copied out in one locked read, and the surface is held by shared
        // pointer, so the fill runs without the registry lock.
        return Erase{r.erasing.empty() ? client_rect(r) : r.erasing, r.background_index, r.surface};
    });
    if (!erase || erase->index < 0) return 0;
    erase->surface->fill(erase->area, static_cast<uint8_t>(erase->index));
    present(window,
            Bounds{erase->area.left, erase->area.top, erase->area.width(), erase->area.height()});
    return 1;
}

Payload text_payload(std::string_view text) {
    // One byte more than the text for the terminator: five characters take six bytes, an empty
    // text takes one. The deleter casts back to char* because memory from new[] must be freed with
    // delete[] on its real type.
    auto* copy = new char[text.size() + 1];
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return Payload(copy, [](void* p) { delete[] static_cast<char*>(p); });
}

intptr_t send(Window window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    const auto target = find_target(window);
    if (!target) return 0;
    // A thread sending to its own window must call directly: if it queued the call, it would block
    // waiting for itself.
    if (target->owner.get() == t_queue.queue.get()) {
        return (*target->proc)(window, message, wparam, lparam);
    }
    if (t_present_batch != nullptr) t_present_batch->flush();
    ThreadQueue& queue = *target->owner;
    auto call = std::make_shared<SentCall>();
    call->sender = std::this_thread::get_id();
    call->target = window;
    call->message = message;
    call->wparam = wparam;
    call->lparam = lparam;
    WindowHost* host = nullptr;
    {
        std::lock_guard guard(queue.mutex);
        if (!queue.serving) return 0;
        queue.sends.push_back(call);
        host = queue.host;
    }
    queue.arrived.notify_all();
    if (host) host->wake();
    std::unique_lock guard(queue.mutex);
    // The wait releases the queue's mutex, and the predicate is tested before sleeping, so an
    // answer given before this line is not missed. This thread does not serve its own queue while
    // it waits.
    call->answered.wait(guard, [&] { return call->done; });
    return call->result;
}

bool post(Window window, uint32_t message, uintptr_t wparam, intptr_t lparam, Payload payload) {
    const auto target = find_target(window);
    if (!target) return false;
    // The address is taken before the payload is moved into the queue; the move hands over
    // ownership but leaves the memory where it is.
    if (payload) lparam = reinterpret_cast<intptr_t>(payload.get());
    ThreadQueue& queue = *target->owner;
    WindowHost* host = nullptr;
    {
        std::lock_guard guard(queue.mutex);
        if (!queue.serving) return false;
        queue.posts.push_back(PostedMessage{window, message, wparam, lparam, std::move(payload)});
        host = queue.host;
    }
    queue.arrived.notify_all();
    if (host) host->wake();
    return true;
}

namespace {

// The sends the calling thread's handlers are running, innermost last.
thread_local std::vector<std::shared_ptr<SentCall>> t_handling;

// Serves sends first, then at most `post_budget` posts.
size_t serve(size_t post_budget) {
    ThreadQueue& queue = my_queue();
    size_t served = 0;
    for (;;) {
        std::shared_ptr<SentCall> call;
        std::optional<PostedMessage> posted;
        {
            std::lock_guard guard(queue.mutex);
            // Checked again on every turn, so a send that arrives while posts are being served
            // goes ahead of the remaining posts.
            if (!queue.sends.empty()) {
                call = std::move(queue.sends.front());
                queue.sends.pop_front();
            } else if (post_budget > 0 && !queue.posts.empty()) {
                posted.emplace(std::move(queue.posts.front()));
                queue.posts.pop_front();
                --post_budget;
            } else {
                return served;
            }
        }
        ++served;
        if (call) {
            // Recorded for the time the handler runs so that reply_early can find the call. The
            // queue's mutex is free during dispatch, which lets other threads queue messages and
            // the handler pump again.
            t_handling.push_back(call);
            const intptr_t result =
                dispatch(call->target, call->message, call->wparam, call->lparam);
            t_handling.pop_back();
            std::lock_guard guard(queue.mutex);
            // The sender has already continued with the result from reply_early, so the handler's
            // own return value is discarded.
            if (call->done) continue;  // answered early
            call->result = result;
            call->done = true;
            call->answered.notify_all();
        } else {
            dispatch(posted->target, posted->message, posted->wparam, posted->lparam);
        }
    }
}

}  // namespace

size_t pump_messages() {
    ThreadQueue& queue = my_queue();
    size_t post_budget = 0;
    {
        std::lock_guard guard(queue.mutex);
        // Fixing the number up front keeps a handler that posts to its own thread from holding the
        // loop forever: with three posts waiting, a fourth added by a handler stays for the next
        // call.
        post_budget = queue.posts.size();
    }
    return serve(post_budget);
}

size_t serve_sent_messages() {
    return serve(0);
}

bool wait_for_message(std::chrono::milliseconds timeout) {
    ThreadQueue& queue = my_queue();
    std::unique_lock guard(queue.mutex);
    // Returns at once if something is already queued. It serves nothing itself, so the caller
    // still has to pump.
    return queue.arrived.wait_for(guard, timeout,
                                  [&] { return !queue.sends.empty() || !queue.posts.empty(); });
}

size_t reply_early(std::thread::id sender, intptr_t result) {
    ThreadQueue& queue = my_queue();
    std::lock_guard guard(queue.mutex);
    size_t answered = 0;
    for (const auto& call : t_handling) {
        // Calls already answered are skipped, so a second reply_early neither changes their result
        // nor counts them again.
        if (call->sender != sender || call->done) continue;
        call->result = result;
        call->done = true;
        call->answered.notify_all();
        ++answered;
    }
    return answered;
}

void stop_serving() {
    if (!t_queue.queue) return;
    close_queue(t_queue.queue);
    // Letting go of the closed queue means that a later call needing one, such as create_window,
    // starts a fresh queue. That queue has no host until set_window_host is called again.
    t_queue.queue.reset();
}

size_t window_count() {
    auto& reg = registry();
    std::lock_guard guard(reg.mutex);
    return reg.windows.size();
}

}  // namespace plat
