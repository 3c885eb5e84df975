/*
 * Draws a push button from pictures once it has a complete set; until then its size and painting
 * are QPushButton's own.
 */
#include "ui/widgets/picture_button.h"

#include <QPainter>

namespace ui {

PictureButton::PictureButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void PictureButton::setFaces(const ButtonFaces& faces) {
    if (!faces.complete()) return;
    faces_ = faces;
    setText(QString());
    setFlat(true);
    // The size hint now comes from the up picture, so the layout has to ask for it again.
    updateGeometry();
    update();
}

const QPixmap& PictureButton::currentFace() const {
    // Tested first, so a checked button that is disabled still shows the disabled picture.
    if (!isEnabled()) return faces_.disabled;
    return isDown() || isChecked() ? faces_.down : faces_.up;
}

QSize PictureButton::sizeHint() const {
    if (!hasFaces()) return QPushButton::sizeHint();
    return faces_.up.deviceIndependentSize().toSize();
}

void PictureButton::paintEvent(QPaintEvent* event) {
    if (!hasFaces()) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawPixmap(rect(), currentFace());
}

}  // namespace ui
