/*
 * Keeps only an item's index and has the engine draw its pixels anew at each paint, so a changed
 * item needs no more than a repaint.
 */
#include "ui/widgets/list_picture_view.h"

#include <QImage>
#include <QPainter>

#include "ui/main/list_access.h"

namespace ui {

ListPictureView::ListPictureView(int32_t kind, int32_t picture_kind, QSize size, QWidget* parent)
    : QWidget(parent), kind_(kind), picture_kind_(picture_kind) {
    setFixedSize(size);
}

void ListPictureView::setItem(int32_t index) {
    index_ = index;
    update();
}

QImage ListPictureView::Picture() const {
    QImage image(size(), QImage::Format_ARGB32);
    // A new QImage's pixels are uninitialised; the white is also all that shows for an index below
    // 0.
    image.fill(Qt::white);
    if (index_ >= 0 && !image.isNull()) {
        CallEngine(&EngineApi::ListPicture, 0, kind_, index_, picture_kind_,
                   reinterpret_cast<uint32_t*>(image.bits()), image.width(), image.height(),
                   static_cast<int32_t>(image.bytesPerLine()));
    }
    return image;
}

void ListPictureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, Picture());
}

}  // namespace ui
