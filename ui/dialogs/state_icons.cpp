/*
 * Paints small state pictures in code and puts them on labels. AddStateIcon passes the label's
 * size to Draw, which scales its shapes as fractions of that size, so the picture fits without
 * being stretched.
 */
#include "ui/dialogs/state_icons.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ui {
namespace {

QPixmap Draw(StateIcon icon, QSize size) {
    QPixmap picture(size);
    // A new pixmap's content is undefined, so it is cleared before painting.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // One pixel is kept free on each side so that the outline is not cut off at the edge.
    const QRectF box = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 1, -1, -1);
    const double w = box.width();
    const double h = box.height();
    switch (icon) {
        case StateIcon::Sick: {
            // A green cross on a pale disc.
            painter.setPen(QPen(QColor(0, 128, 64), 1));
            painter.setBrush(QColor(220, 255, 230));
            painter.drawEllipse(box);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 160, 80));
            // Both bars are centred: 0.4 + 0.2 + 0.4 and 0.18 + 0.64 + 0.18 each make 1. In a box
            // 20 wide the upright bar covers 8 to 12 from its left edge.
            painter.drawRect(QRectF(box.x() + w * 0.4, box.y() + h * 0.18, w * 0.2, h * 0.64));
            painter.drawRect(QRectF(box.x() + w * 0.18, box.y() + h * 0.4, w * 0.64, h * 0.2));
            break;
        }
        case StateIcon::Dead: {
            // A grey headstone.
            painter.setPen(QPen(QColor(80, 80, 80), 1));
            painter.setBrush(QColor(170, 170, 170));
            QPainterPath stone;
            stone.moveTo(box.x() + w * 0.2, box.bottom());
            stone.lineTo(box.x() + w * 0.2, box.y() + h * 0.4);
            // Starts at the left end of the ellipse, at height 0.4, where the line before it
            // stopped, and runs clockwise over the top to the right side.
            stone.arcTo(QRectF(box.x() + w * 0.2, box.y(), w * 0.6, h * 0.8), 180, -180);
            stone.lineTo(box.x() + w * 0.8, box.bottom());
            stone.closeSubpath();
            painter.drawPath(stone);
            break;
        }
        case StateIcon::Pregnant: {
            // Three orange eggs.
            painter.setPen(QPen(QColor(180, 90, 0), 1));
            painter.setBrush(QColor(255, 190, 90));
            // The lower centres are 0.4 of the width apart and the radius is 0.22, so the eggs
            // overlap slightly; the top one is drawn last and lies in front.
            const double r = w * 0.22;
            for (const QPointF centre :
                 {QPointF(0.3, 0.65), QPointF(0.7, 0.65), QPointF(0.5, 0.3)}) {
                painter.drawEllipse(QPointF(box.x() + w * centre.x(), box.y() + h * centre.y()), r,
                                    r);
            }
            break;
        }
    }
    return picture;
}

}  // namespace

QLabel* AddStateIcon(QWidget* parent, const char* name, StateIcon icon, QRect place) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setPixmap(Draw(icon, place.size()));
    return label;
}

}  // namespace ui
