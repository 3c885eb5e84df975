#include "ui/widgets/engine_window_widget.h"

#include <QBackingStore>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWindow>
#include <algorithm>
#include <array>
#include <vector>

#include "ui/widgets/engine_window_host.h"
#include "ui/widgets/joined_area.h"
#include "ui/widgets/program_pictures.h"

namespace ui {
namespace {

int g_pictures = 0;
// The room a scroll bar takes over the engine's window; the engine counts it into its ranges.
constexpr int kScrollBarExtent = 16;
// The picture's frame: one pixel on each side, around the client area the engine's windows fill.
constexpr int kBorder = 1;
// Pictures are copied in bands of this many rows: Qt copies a larger area on its thread pool,
// which costs more in wake-ups than the copy.
constexpr int kBandRows = 16;

// The format the colour pictures are kept in: the one the paint lands in when it holds opaque
// colours as 32-bit words, so that drawing a picture is a plain copy (another format is converted
// on every paint, on Qt's threads, through a temporary picture).
QImage::Format PictureFormat(QPainter& painter) {
    const QPaintDevice* device = painter.paintEngine()->paintDevice();
    if (device != nullptr && device->devType() == QInternal::Image) {
        const QImage::Format format = static_cast<const QImage*>(device)->format();
        if (format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_ARGB32)
            return format;
    }
    return QImage::Format_RGB32;
}

// The image the paint lands in, when this picture may write opaque colours into it directly (the
// painter has made it its own): a 32-bit image reached from the widget by a whole-pixel shift,
// which is put in `offset`. nullptr otherwise (a grab into a pixmap, a scaled screen).
QImage* DirectTarget(QPainter& painter, QPoint& offset) {
    QPaintDevice* device = painter.paintEngine()->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied &&
        format != QImage::Format_ARGB32)
        return nullptr;
    const QTransform shift = painter.deviceTransform();
    if (shift.type() > QTransform::TxTranslate) return nullptr;
    offset = QPoint(qRound(shift.dx()), qRound(shift.dy()));
    if (offset != QPointF(shift.dx(), shift.dy())) return nullptr;
    return image;
}

// How many rows ahead Convert asks for the memory of the rows it will reach.
constexpr int kRowsAhead = 4;

// Turns `part` of `pixels` into colours in `target`, its corner at `to` (what falls outside
// `target` is left out). The parts are narrow and their rows lie far apart in both pictures, so
// each row would wait for its memory in turn: the rows a few ahead are asked for meanwhile.
void Convert(const plat::Surface& pixels, const std::array<QRgb, 256>& colours, QRect part,
             QImage& target, QPoint to) {
    const QRect landed = QRect(to, part.size()).intersected(target.rect());
    part = QRect(part.topLeft() + (landed.topLeft() - to), landed.size());
    const auto from_row = [&](int row) { return pixels.row(part.top() + row) + part.left(); };
    // One detach for the whole part (scanLine() would look at the sharing on every call).
    uchar* const bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    const auto into_row = [&](int row) {
        return reinterpret_cast<QRgb*>(bits + (landed.top() + row) * stride) + landed.left();
    };
    const int width = part.width();
    for (int row = 0; row < part.height(); ++row) {
        if (row + kRowsAhead < part.height()) {
            __builtin_prefetch(from_row(row + kRowsAhead));
            QRgb* ahead = into_row(row + kRowsAhead);
            __builtin_prefetch(ahead, 1);
            __builtin_prefetch(ahead + width - 1, 1);
        }
        const uint8_t* from = from_row(row);
        QRgb* into = into_row(row);
        for (int x = 0; x < width; ++x) into[x] = colours[from[x]];
    }
}

// A flush sends the window system one request per rectangle of its area, each clipped by the whole
// area: the tank's changed area, some hundred small rectangles a frame, is flushed widened to whole
// cells of this grid, about half as many for a few more pixels.
constexpr int kFlushCellWidth = 32;
constexpr int kFlushCellHeight = 16;

// `area` (in its window, so never left of or above it) widened to whole cells of the flush grid,
// kept inside `bounds`.
QRegion WidenedToFlushCells(const QRegion& area, const QRect& bounds) {
    std::vector<QRect> cells;
    cells.reserve(static_cast<size_t>(area.rectCount()));
    const auto cell_start = [](int v, int cell) { return v / cell * cell; };
    for (const QRect& r : area) {
        const int left = cell_start(r.left(), kFlushCellWidth);
        const int top = cell_start(r.top(), kFlushCellHeight);
        const int right = cell_start(r.right(), kFlushCellWidth) + kFlushCellWidth;
        const int bottom = cell_start(r.bottom(), kFlushCellHeight) + kFlushCellHeight;
        cells.push_back(QRect(left, top, right - left, bottom - top).intersected(bounds));
    }
    return JoinedArea(std::move(cells));
}

// A palette's colours, opaque: the same words in every format the pictures are kept in.
std::array<QRgb, 256> Colours(const plat::Palette& palette) {
    std::array<QRgb, 256> colours;
    for (int i = 0; i < 256; ++i) colours[i] = qRgb(palette[i].r, palette[i].g, palette[i].b);
    return colours;
}

uint16_t ScrollCode(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return plat::kScrollLineBack;
        case QAbstractSlider::SliderSingleStepAdd:
            return plat::kScrollLineAhead;
        case QAbstractSlider::SliderPageStepSub:
            return plat::kScrollPageBack;
        case QAbstractSlider::SliderPageStepAdd:
            return plat::kScrollPageAhead;
        default:
            return plat::kScrollThumbTrack;
    }
}

}  // namespace

EngineWindowWidget::EngineWindowWidget(EngineWindowHost& host, const QString& name, QWidget* parent)
    : QWidget(parent), host_(host), class_name_("LumarindPicture" + std::to_string(++g_pictures)) {
    setObjectName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);
    plat::register_class(
        {class_name_,
         [this](plat::Window, uint32_t message, uintptr_t wparam, intptr_t lparam) -> intptr_t {
             return handler_ ? handler_(message, wparam, lparam) : 0;
         },
         ""});
    // Not yet on the screen: visible once it is shown there.
    window_ = plat::create_window(class_name_, name.toStdString(), plat::kNoWindow, ClientBounds(),
                                  false);
    host_.attach(window_, this);
    horizontal_ = new QScrollBar(Qt::Horizontal, this);
    vertical_ = new QScrollBar(Qt::Vertical, this);
    for (auto [bar, axis] : {std::pair{horizontal_, plat::ScrollAxis::Horizontal},
                             std::pair{vertical_, plat::ScrollAxis::Vertical}}) {
        bar->hide();
        // The engine moves by these steps; the bar shows where the engine stopped.
        bar->setSingleStep(5);
        bar->setPageStep(50);
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, axis](int action) {
            if (action == QAbstractSlider::SliderNoAction) return;
            Scroll(axis, ScrollCode(action), bar->sliderPosition());
        });
        connect(bar, &QAbstractSlider::sliderReleased, this, [this, bar, axis] {
            Scroll(axis, plat::kScrollThumbPosition, bar->sliderPosition());
        });
    }
}

EngineWindowWidget::~EngineWindowWidget() {
    host_.detach(window_);
    plat::destroy_window(window_);
    plat::unregister_class(class_name_);
}

plat::Bounds EngineWindowWidget::ClientBounds() const {
    return {0, 0, std::max(0, width() - 2 * kBorder), std::max(0, height() - 2 * kBorder)};
}

void EngineWindowWidget::ShowArea(const QRegion& area) {
    presented_ = true;
    const QRegion shown = area.translated(kBorder, kBorder);
    const QRegion rest = shown.subtracted(ShowInPlace(shown));
    if (!rest.isEmpty()) update(rest);
}

// A paint of the picture first waits for the window system to finish reading what the last
// flush of the window's backing store uploaded, as the two areas overlap, and each frame of an
// animated tank overlaps the last one (an object's old place is where the last frame put it).
// The engine windows' pixels are turned into colours straight in the backing store's image
// instead, and that part of the store is flushed: the window system reads, at worst, newer
// pixels of the same picture than a flush still waiting asked for, and the flush after it shows
// them all. Only where the store is a plain 32-bit image of the window's own pixels, and where no
// other widget lies over the picture; the rest is left to a paint.
QRegion EngineWindowWidget::ShowInPlace(const QRegion& area) {
    QWidget* top = QWidget::window();
    QBackingStore* store = top->backingStore();
    QWindow* handle = top->windowHandle();
    if (!isVisible() || !updatesEnabled() || store == nullptr || handle == nullptr ||
        !handle->isExposed() || nativeParentWidget() != top)
        return {};
    QPaintDevice* device = store->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image || device->paintingActive())
        return {};
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    // A shared image would be copied on the first write, away from what the store flushes.
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied &&
         format != QImage::Format_ARGB32) ||
        image->devicePixelRatio() != 1.0 || !image->isDetached())
        return {};
    // Scroll bars, and the corner between them, are painted over the engine's window.
    if (horizontal_->isVisible() || vertical_->isVisible()) return {};
    // A moved picture's pixels may have been moved in the window system's copy of the store,
    // which its flushes then show there until a paint goes over them: the picture is painted
    // whole once at its new place.
    const QPoint at = mapTo(top, QPoint());
    if (painted_whole_at_ != at) {
        update();
        return {};
    }
    const QRegion open = Uncovered(at).translated(-at).intersected(area);
    QRegion shown;
    ReadShownWindows([&](plat::Window, QPoint corner, const plat::Surface& pixels,
                         const plat::Palette& palette) {
        const QRegion part =
            open.intersected(QRect(corner, QSize(pixels.width(), pixels.height())));
        const std::array<QRgb, 256> colours = Colours(palette);
        for (const QRect& r : part)
            Convert(pixels, colours, r.translated(-corner), *image, r.topLeft() + at);
        shown += part;
    });
    if (shown.isEmpty()) return {};
    // Every pixel of the store is what the screen shows or is about to: a wider flush shows
    // nothing else there.
    store->flush(WidenedToFlushCells(shown.translated(at), QRect(at, size())), handle);
    if (presented_) {
        presented_ = false;
        emit engineDrawingPainted();
    }
    return shown;
}

void EngineWindowWidget::ReadShownWindows(const ShownWindowReader& read) const {
    for (const plat::Window child : plat::children_of(window_)) {
        const auto bounds = plat::bounds_of(child);
        if (!bounds || !plat::is_visible(child)) continue;
        const QPoint corner(kBorder + bounds->x, kBorder + bounds->y);
        plat::read_surface(child, [&](const plat::Surface& pixels, const plat::Palette& palette) {
            if (pixels.valid()) read(child, corner, pixels, palette);
        });
    }
}

QRegion EngineWindowWidget::Uncovered(QPoint at) const {
    const QWidget* top = QWidget::window();
    QRegion open(QRect(at, size()));
    const auto cover = [&](const QObject* object) {
        const auto* widget = qobject_cast<const QWidget*>(object);
        if (widget != nullptr && widget->isVisible() && !widget->isWindow())
            open -= QRect(widget->mapTo(top, QPoint()), widget->size());
    };
    for (const QObject* child : children()) cover(child);
    // Up to the window: each parent's bounds, and its children stacked above the way down.
    for (const QWidget* w = this; w != top; w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        open &= QRect(parent->mapTo(top, QPoint()), parent->size());
        const QObjectList& siblings = parent->children();
        for (auto it = std::find(siblings.begin(), siblings.end(), w); it != siblings.end(); ++it)
            if (*it != w) cover(*it);
    }
    return open;
}

void EngineWindowWidget::FollowSize() {
    plat::set_bounds(window_, ClientBounds());
}

void EngineWindowWidget::resizeEvent(QResizeEvent* event) {
    FollowSize();
    QWidget::resizeEvent(event);
    SyncScrollBars();
}

void EngineWindowWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QWindow* handle = QWidget::window()->windowHandle();
    if (handle != watched_window_) {
        if (watched_window_ != nullptr) watched_window_->removeEventFilter(this);
        watched_window_ = handle;
        if (handle != nullptr) handle->installEventFilter(this);
    }
    FollowOnScreen();
}

void EngineWindowWidget::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    FollowOnScreen();
}

bool EngineWindowWidget::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == watched_window_ && (type == QEvent::Expose || type == QEvent::WindowStateChange))
        FollowOnScreen();
    return QWidget::eventFilter(watched, event);
}

void EngineWindowWidget::FollowOnScreen() {
    const QWidget* top = QWidget::window();
    const QWindow* handle = top->windowHandle();
    const bool on_screen =
        isVisible() && !top->isMinimized() && handle != nullptr && handle->isExposed();
    if (on_screen == plat::is_visible(window_)) return;
    plat::set_visible(window_, on_screen);
    if (!on_screen) return;
    // Back on the screen: the engine's windows inside paint now (an engine that put its drawing
    // off rebuilds its picture), before this picture shows them.
    for (const plat::Window child : plat::children_of(window_)) {
        plat::invalidate(child, std::nullopt, false);
        plat::update_window(child);
    }
    update();
}

void EngineWindowWidget::SyncCursor() {
    const plat::Window child = ShownChild();
    const auto name = child == plat::kNoWindow ? std::nullopt : plat::cursor_of(child);
    const auto cursor =
        name && !name->empty() ? EngineCursor(QString::fromStdString(*name)) : std::nullopt;
    if (cursor) {
        setCursor(*cursor);
    } else {
        unsetCursor();
    }
}

plat::Window EngineWindowWidget::ShownChild() const {
    for (const plat::Window child : plat::children_of(window_)) {
        if (plat::is_visible(child)) return child;
    }
    return plat::kNoWindow;
}

plat::Window EngineWindowWidget::ChildAt(QPoint& point) const {
    point -= QPoint(kBorder, kBorder);
    for (const plat::Window child : plat::children_of(window_)) {
        const auto bounds = plat::bounds_of(child);
        if (!bounds || !plat::is_visible(child)) continue;
        const QRect area(bounds->x, bounds->y, bounds->width, bounds->height);
        if (!area.contains(point)) continue;
        point -= area.topLeft();
        return child;
    }
    return plat::kNoWindow;
}

void EngineWindowWidget::SendMouse(plat::Window child, QMouseEvent* event, uint32_t message,
                                   QPoint at) const {
    uintptr_t flags = 0;
    if (event->buttons() & Qt::LeftButton) flags |= plat::kButtonLeft;
    if (event->buttons() & Qt::RightButton) flags |= plat::kButtonRight;
    if (event->modifiers() & Qt::ShiftModifier) flags |= plat::kKeyShift;
    if (event->modifiers() & Qt::ControlModifier) flags |= plat::kKeyControl;
    plat::send(child, message, flags, plat::point_lparam(at.x(), at.y()));
}

bool EngineWindowWidget::ForwardMouse(QMouseEvent* event, uint32_t message) {
    QPoint at = event->position().toPoint();
    const plat::Window child = ChildAt(at);
    if (child == plat::kNoWindow) return false;
    if (message != 0) SendMouse(child, event, message, at);
    return true;
}

// Presses and releases over an engine window are its own (a right press there already brought the
// pop-up menu); elsewhere in the picture they go on to the form.
void EngineWindowWidget::mousePressEvent(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    const uint32_t message = button == Qt::LeftButton    ? plat::kMsgLeftButtonDown
                             : button == Qt::RightButton ? plat::kMsgRightButtonDown
                                                         : 0;
    if (button == Qt::LeftButton) {
        QPoint at = event->position().toPoint();
        captured_ = ChildAt(at);
    }
    if (!ForwardMouse(event, message)) event->ignore();
}

void EngineWindowWidget::mouseMoveEvent(QMouseEvent* event) {
    // Only a window that has the mouse hears of moves (Qt reports them while a button is down).
    const auto bounds = plat::bounds_of(captured_);
    if (!bounds) {
        event->ignore();
        return;
    }
    const QPoint at =
        event->position().toPoint() - QPoint(kBorder + bounds->x, kBorder + bounds->y);
    SendMouse(captured_, event, plat::kMsgMouseMove, at);
}

void EngineWindowWidget::mouseReleaseEvent(QMouseEvent* event) {
    const uint32_t message = event->button() == Qt::LeftButton ? plat::kMsgLeftButtonUp : 0;
    const auto bounds = plat::bounds_of(captured_);
    if (message != 0 && bounds) {
        const plat::Window child = captured_;
        captured_ = plat::kNoWindow;
        SendMouse(child, event, message,
                  event->position().toPoint() - QPoint(kBorder + bounds->x, kBorder + bounds->y));
        return;
    }
    if (!ForwardMouse(event, message)) event->ignore();
}

void EngineWindowWidget::Scroll(plat::ScrollAxis axis, uint16_t code, int position) {
    const plat::Window child = ShownChild();
    if (child == plat::kNoWindow) return;
    const uint32_t message =
        axis == plat::ScrollAxis::Horizontal ? plat::kMsgHScroll : plat::kMsgVScroll;
    // The thumb's codes carry its position in the high word.
    const bool thumb = code == plat::kScrollThumbPosition || code == plat::kScrollThumbTrack;
    const uintptr_t wparam =
        code | (thumb ? static_cast<uintptr_t>(static_cast<uint16_t>(position)) << 16 : 0);
    plat::send(child, message, wparam, 0);
    // Only a released thumb moves the tank; the bar goes back to where the engine is.
    if (code != plat::kScrollThumbTrack) SyncScrollBars();
}

void EngineWindowWidget::ShowWindowChange() {
    SyncScrollBars();
    SyncCursor();
    update();
}

void EngineWindowWidget::SyncScrollBars() {
    const plat::Window child = ShownChild();
    const auto bounds = plat::bounds_of(child);
    const auto state = [child](plat::ScrollAxis axis) {
        const auto bar = plat::scroll_bar_of(child, axis);
        return bar && bar->shown && bar->max > bar->min ? bar : std::nullopt;
    };
    const auto h = bounds ? state(plat::ScrollAxis::Horizontal) : std::nullopt;
    const auto v = bounds ? state(plat::ScrollAxis::Vertical) : std::nullopt;
    const int corner_h = v ? kScrollBarExtent : 0;
    const int corner_v = h ? kScrollBarExtent : 0;
    for (auto [bar, shown] : {std::pair{horizontal_, h}, std::pair{vertical_, v}}) {
        bar->setVisible(shown.has_value());
        if (!shown) continue;
        const QSignalBlocker quiet(bar);
        bar->setRange(shown->min, shown->max);
        if (!bar->isSliderDown()) bar->setValue(shown->pos);
    }
    if (h) {
        horizontal_->setGeometry(kBorder + bounds->x,
                                 kBorder + bounds->y + bounds->height - kScrollBarExtent,
                                 bounds->width - corner_h, kScrollBarExtent);
    }
    if (v) {
        vertical_->setGeometry(kBorder + bounds->x + bounds->width - kScrollBarExtent,
                               kBorder + bounds->y, kScrollBarExtent, bounds->height - corner_v);
    }
}

// Only the damaged part of each engine window is turned into colours: its 8-bit pixels go through
// the palette straight into the image the paint lands in when it can (the window's backing store),
// else into the window's colour picture, which is then drawn under the paint's clip.
void EngineWindowWidget::paintEvent(QPaintEvent* event) {
    if (paint_hook_) paint_hook_();
    QPainter painter(this);
    QPoint device_offset;
    QImage* device = DirectTarget(painter, device_offset);
    const QImage::Format format = PictureFormat(painter);
    const QRegion damaged = event->region();
    if (QBackingStore* store = QWidget::window()->backingStore();
        store != nullptr && device != nullptr && device == store->paintDevice()) {
        const QPoint at = mapTo(QWidget::window(), QPoint());
        if (Uncovered(at).translated(-at).subtracted(damaged).isEmpty()) painted_whole_at_ = at;
    }
    struct Shown {
        QPoint at;
        const QImage* picture;
    };
    std::vector<Shown> shown;
    QRegion covered;
    ReadShownWindows([&](plat::Window child, QPoint at, const plat::Surface& pixels,
                         const plat::Palette& palette) {
        const QRect area(at, QSize(pixels.width(), pixels.height()));
        covered += area;
        const std::array<QRgb, 256> colours = Colours(palette);
        if (device != nullptr) {
            for (const QRect& part : damaged.intersected(area))
                Convert(pixels, colours, part.translated(-at), *device,
                        part.topLeft() + device_offset);
            return;
        }
        QImage& picture = pictures_[child];
        if (picture.size() != area.size() || picture.format() != format)
            picture = QImage(area.size(), format);
        for (const QRect& part : damaged.intersected(area))
            Convert(pixels, colours, part.translated(-at), picture, part.topLeft() - at);
        shown.push_back({at, &picture});
    });
    // Keep only the colour pictures of windows still shown.
    std::erase_if(pictures_, [&](const auto& entry) {
        return std::none_of(shown.begin(), shown.end(),
                            [&](const Shown& s) { return s.picture == &entry.second; });
    });
    // The frame and the picture's own white where no engine window lies, then the windows.
    const QRect inside = rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
    const QRegion background = damaged.subtracted(covered);
    for (const QRect& part : background.subtracted(inside))
        painter.fillRect(part, palette().color(QPalette::Mid));
    for (const QRect& part : background.intersected(inside)) painter.fillRect(part, Qt::white);
    // Part by part: Qt would otherwise treat the whole picture under the clip, on several threads.
    // The pictures are opaque, so they are copied over what is there rather than blended.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const Shown& s : shown) {
        for (const QRect& part : damaged.intersected(QRect(s.at, s.picture->size()))) {
            for (int top = part.top(); top <= part.bottom(); top += kBandRows) {
                const QRect band(part.left(), top, part.width(),
                                 std::min(kBandRows, part.bottom() + 1 - top));
                painter.drawImage(band.topLeft(), *s.picture, band.translated(-s.at));
            }
        }
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The corner between two scroll bars is theirs, not the tank's.
    if (horizontal_->isVisible() && vertical_->isVisible()) {
        painter.fillRect(
            QRect(vertical_->x(), horizontal_->y(), vertical_->width(), horizontal_->height()),
            palette().color(QPalette::Window));
    }
    if (presented_ && !covered.isEmpty()) {
        presented_ = false;
        emit engineDrawingPainted();
    }
}

}  // namespace ui
