#include "ui/core/list_picture_view.h"

#include <QPainter>
#include <QTimer>

#include "ui/core/list_access.h"

namespace ui {

ListPictureView::ListPictureView(QSize size, QWidget* parent)
    : QWidget(parent), image_(size, QImage::Format_RGB32) {
    setFixedSize(size);
    image_.fill(Qt::white);
}

void ListPictureView::setItem(int32_t source, int32_t kind, int32_t index, int32_t picture_kind) {
    setItem(source, kind, IndexLookup([index] { return index; }), picture_kind);
}

void ListPictureView::setItem(int32_t source, int32_t kind, IndexLookup index,
                              int32_t picture_kind) {
    source_ = source;
    kind_ = kind;
    index_ = std::move(index);
    picture_kind_ = picture_kind;
    redraw();
}

void ListPictureView::redraw() {
    pending_ = true;
    QueueDraw();
}

// The engine is asked on the next turn of the event loop, never inside a paint: it may answer
// with an alert, whose modal box cannot open while the window is being painted. A box not on
// screen waits for its first paint.
void ListPictureView::QueueDraw() {
    if (draw_queued_) return;
    draw_queued_ = true;
    QTimer::singleShot(0, this, [this] {
        draw_queued_ = false;
        if (!pending_ || !isVisible()) return;
        Draw();
        update();
    });
}

const QImage& ListPictureView::picture() {
    if (pending_) Draw();
    return image_;
}

void ListPictureView::Draw() {
    pending_ = false;
    image_.fill(Qt::white);
    const int32_t index = index_ ? index_() : -1;
    if (index >= 0) DrawListPicture(source_, kind_, index, picture_kind_, image_);
}

void ListPictureView::paintEvent(QPaintEvent*) {
    if (pending_) QueueDraw();
    QPainter painter(this);
    painter.drawImage(rect(), image_);
    // A thin frame, so that a white picture still shows where it is.
    painter.setPen(QColor(160, 160, 160));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace ui
