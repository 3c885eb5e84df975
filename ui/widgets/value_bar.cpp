#include "ui/widgets/value_bar.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace ui {

ValueBar::ValueBar(QSize size, QWidget* parent) : QPushButton(parent) {
    setFixedSize(size);
    setFocusPolicy(Qt::NoFocus);
}

void ValueBar::setValue(float value) {
    value_ = value;
    update();
}

void ValueBar::setFillColour(QColor colour) {
    fill_ = colour;
    update();
}

void ValueBar::setRemainderColour(QColor colour) {
    remainder_ = colour;
    update();
}

int ValueBar::FillPoint(int width, float value) {
    // The default rounding mode: halves to even, as the forms round.
    return static_cast<int>(
        std::nearbyint(static_cast<double>(width) * static_cast<double>(value)));
}

void ValueBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const int fill = FillPoint(w, value_);
    // The remainder from the fill point on, then the fill from the left edge; a fill point
    // outside the bar leaves one of them empty.
    const int remainder_from = std::max(fill, 0);
    if (remainder_from < w) painter.fillRect(remainder_from, 0, w - remainder_from, h, remainder_);
    const int fill_to = std::min(fill, w);
    if (fill_to > 0) painter.fillRect(0, 0, fill_to, h, fill_);
}

}  // namespace ui
