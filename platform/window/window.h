// Windows, window classes and the messages between threads that own them.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/gfx/palette.h"
#include "platform/gfx/surface.h"

namespace plat {

// A window's handle: a number never reused within the process; 0 is no window.
using Window = uint32_t;
constexpr Window kNoWindow = 0;

// Messages the platform itself delivers; numbers from kMsgUser up belong to the program.
constexpr uint32_t kMsgCreate = 1;   // the window exists; sent once by create_window
constexpr uint32_t kMsgDestroy = 2;  // the window is going; sent once by destroy_window
constexpr uint32_t kMsgSize = 5;     // lparam: point_lparam(new client width, height)
constexpr uint32_t kMsgPaint = 15;   // part of the surface is damaged: begin_paint() tells which
constexpr uint32_t kMsgEraseBackground = 20;  // sent by begin_paint; nonzero: erased (or kept)
constexpr uint32_t kMsgCompacting = 0x41;     // memory is short
constexpr uint32_t kMsgKeyDown = 0x100;       // wparam: the key's code
constexpr uint32_t kMsgHScroll = 0x114;       // wparam: scroll code | thumb position << 16
constexpr uint32_t kMsgVScroll = 0x115;
constexpr uint32_t kMsgMouseMove = 0x200;       // lparam: point_lparam(x, y) in the client
constexpr uint32_t kMsgLeftButtonDown = 0x201;  // wparam: kButton... flags; lparam: the point
constexpr uint32_t kMsgLeftButtonUp = 0x202;
constexpr uint32_t kMsgRightButtonDown = 0x204;
constexpr uint32_t kMsgQueryNewPalette = 0x30F;  // the window comes to the front
constexpr uint32_t kMsgPaletteChanged = 0x311;   // wparam: the window that changed the palette
constexpr uint32_t kMsgUser = 1024;

// Scroll codes (low word of a scroll message's wparam).
constexpr uint16_t kScrollLineBack = 0;   // left or up
constexpr uint16_t kScrollLineAhead = 1;  // right or down
constexpr uint16_t kScrollPageBack = 2;
constexpr uint16_t kScrollPageAhead = 3;
constexpr uint16_t kScrollThumbPosition = 4;  // the thumb was released at the high word
constexpr uint16_t kScrollThumbTrack = 5;     // the thumb is being dragged
constexpr uint16_t kScrollEnd = 8;

// Button and key state flags of mouse messages.
constexpr uintptr_t kButtonLeft = 1;
constexpr uintptr_t kButtonRight = 2;
constexpr uintptr_t kKeyShift = 4;
constexpr uintptr_t kKeyControl = 8;

// Two signed 16-bit coordinates in one lparam: x in the low half, y in the high half.
inline intptr_t point_lparam(int x, int y) {
    return static_cast<intptr_t>(static_cast<uint32_t>(static_cast<uint16_t>(x)) |
                                 (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16));
}
inline int lparam_x(intptr_t lparam) {
    return static_cast<int16_t>(static_cast<uint32_t>(lparam) & 0xFFFF);
}
inline int lparam_y(intptr_t lparam) {
    return static_cast<int16_t>(static_cast<uint32_t>(lparam) >> 16);
}

// A window procedure: (window, message, wparam, lparam) -> the answer to a send.
using WindowProc = std::function<intptr_t(Window, uint32_t, uintptr_t, intptr_t)>;

// A rectangle in the parent's client coordinates (a top-level window: the screen's).
struct Bounds {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Bounds&) const = default;
};

enum class ScrollAxis { Horizontal, Vertical };

struct ScrollBar {
    bool shown = false;
    int min = 0;
    int max = 0;
    int pos = 0;
    bool operator==(const ScrollBar&) const = default;
};

struct WindowClass {
    std::string name;
    WindowProc proc;
    std::string cursor;         // name of the cursor shown over windows of the class
    int background_index = -1;  // palette index the default erase fills with; -1: none
};

// What changed in a window, for the host.
enum class WindowChange { Bounds, Visibility, ScrollBars, Cursor, Destroyed };

// What a program implements to show windows. Every method may be called from any thread (the
// engine's worker presents what it drew), so an implementation hands the work to its own thread.
class WindowHost {
  public:
    virtual ~WindowHost() = default;
    virtual void window_changed(Window window, WindowChange change) = 0;
    // The rectangle (window client coordinates) of the window's surface must be shown again.
    virtual void present(Window window, const Bounds& area) = 0;
    // Many such rectangles at once (a PresentBatch's), to be shown together.
    virtual void present_all(const std::vector<std::pair<Window, Bounds>>& areas) {
        for (const auto& [window, area] : areas) present(window, area);
    }
    // A message arrived for the host's thread: it should call pump_messages() soon.
    virtual void wake() = 0;
    // The size of the screen its windows are shown on; none for a host without a display.
    virtual std::optional<Bounds> screen() const { return std::nullopt; }
};

// Installs the host of the calling thread's windows (nullptr: none); it outlives them.
void set_window_host(WindowHost* host);
// The screen of the calling thread's host; none without a host or a display.
std::optional<Bounds> screen_of_host();

// False when the name is taken or the procedure is empty.
bool register_class(WindowClass window_class);
// False when no such class exists or a window of it still exists.
bool unregister_class(std::string_view name);

// Creates a window owned by the calling thread and sends it kMsgCreate; 0 when the class is not
// registered or the parent does not exist.
Window create_window(std::string_view class_name, std::string_view title, Window parent,
                     const Bounds& bounds, bool visible);
// Destroys the window and its children (children first), each after kMsgDestroy. Only the owner
// thread may destroy a window; false otherwise or for no window. Messages still queued for it are
// dropped (their payloads freed).
bool destroy_window(Window window);

bool is_window(Window window);
Window parent_of(Window window);
// The window's children, oldest first (for a host that shows them inside their parent).
std::vector<Window> children_of(Window window);
std::optional<std::string> class_name_of(Window window);
std::optional<std::string> title_of(Window window);

// State that the host shows. Setters return false for no window and tell the host of a change.
std::optional<Bounds> bounds_of(Window window);
bool set_bounds(Window window, const Bounds& bounds);
bool is_visible(Window window);
bool set_visible(Window window, bool visible);
// Visible, and so is every window it lies in: what it draws can be on the screen.
bool is_shown(Window window);
std::optional<ScrollBar> scroll_bar_of(Window window, ScrollAxis axis);
bool set_scroll_bar(Window window, ScrollAxis axis, const ScrollBar& bar);
std::optional<std::string> cursor_of(Window window);
bool set_cursor(Window window, std::string_view cursor);
// Asks the host to show `area` of the window's surface again (held back while the calling thread
// has a PresentBatch open; nothing for a window that is not shown, see is_shown).
bool present(Window window, const Bounds& area);

// Holds back the presents the calling thread makes while it is open and hands them to the hosts
// together on flush() and when it closes, so that a picture drawn in many small steps reaches the
// screen as one and wakes the host's thread once. A send from the thread flushes first, so that
// its receiver answers over what was drawn. At most one per thread.
class PresentBatch {
  public:
    PresentBatch();
    ~PresentBatch();
    PresentBatch(const PresentBatch&) = delete;
    PresentBatch& operator=(const PresentBatch&) = delete;

    void flush();
    // How long the oldest present held back has waited; zero when none is.
    std::chrono::steady_clock::duration held_for() const;

  private:
    friend bool present(Window window, const Bounds& area);
    std::vector<std::pair<Window, Bounds>> held_;
    std::chrono::steady_clock::time_point first_held_;
};

// Backing surfaces. Every window has an 8-bit surface of its client size (kept, top-left
// aligned, when the window is resized) and a palette. Any thread may draw into it through its
// target: lock() takes the surface's own short lock, unlock(changed) releases it and asks the
// host to present the changed rectangle. The target lives as long as the window; null for no
// window.
SurfaceTarget* surface_target(Window window);
bool set_palette(Window window, const Palette& palette);
// For the host: runs `read` with the window's pixels and palette under the surface's lock (never
// draw or send from inside). False for no window.
bool read_surface(Window window, const std::function<void(const Surface&, const Palette&)>& read);

// Painting. invalidate() adds the area (the whole client area when none) to the window's damage
// and posts one kMsgPaint to its owner; `erase` asks begin_paint to send kMsgEraseBackground.
bool invalidate(Window window, const std::optional<Bounds>& area, bool erase);
struct PaintArea {
    Bounds area;  // empty when nothing was damaged
    bool erase = false;
};
// Takes the damaged area and validates the window (sending kMsgEraseBackground first when an
// erase was asked).
PaintArea begin_paint(Window window);
// Sends kMsgPaint now when the window is damaged; false when it is not (or no window).
bool update_window(Window window);
// Moves the surface's pixels by (dx, dy) and damages the uncovered strips.
bool scroll_window(Window window, int dx, int dy);
// What a procedure returns for the messages it leaves to the system: kMsgPaint validates the
// window, kMsgEraseBackground fills the damaged area with the class's background index (and
// answers 1); everything else answers 0.
intptr_t default_procedure(Window window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// A posted message's payload: freed once, after delivery or when the message is dropped.
using Payload = std::unique_ptr<void, void (*)(void*)>;
inline Payload no_payload() {
    return Payload(nullptr, [](void*) {});
}
// A zero-terminated copy of `text`; the posted message's lparam then points at it.
Payload text_payload(std::string_view text);

// On the owner thread: calls the procedure at once (re-entrant). From another thread: queues the
// call, wakes the owner and blocks until the owner has answered. 0 at once for no window, for a
// window destroyed before its turn came, or when its owner thread has stopped serving.
intptr_t send(Window window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// Queues the message behind every earlier one of the owner thread and returns at once. With a
// payload, lparam is replaced by the payload's address. False (payload freed) when the window
// does not exist or its owner thread has stopped serving.
bool post(Window window, uint32_t message, uintptr_t wparam, intptr_t lparam,
          Payload payload = no_payload());

// Serves the calling thread's queue: waiting sends first, then the posts that were queued when it
// was called. Re-entrant: a procedure may run a nested loop. Returns how many were served.
size_t pump_messages();

// Serves only the sends waiting for the calling thread (posts stay queued); for a thread that
// waits for another one that may be blocked in a send to it. Returns how many were served.
size_t serve_sent_messages();

// Answers now every send from the thread `sender` whose handler the calling thread is running
// (nested handlers included): the sender goes on with `result` while the handler still runs, and
// what the handler returns later is dropped. For a thread that must wait for that sender to end
// from inside such a handler. Returns how many were answered.
size_t reply_early(std::thread::id sender, intptr_t result);

// Blocks until a message waits for the calling thread or `timeout` passes; true when one waits.
bool wait_for_message(std::chrono::milliseconds timeout);

// The calling thread stops serving: waiting senders get 0, queued posts are dropped, and later
// sends and posts to its windows fail at once. A thread that ends stops serving by itself.
void stop_serving();

// Number of windows alive (for tests that look for leaks).
size_t window_count();

}  // namespace plat
