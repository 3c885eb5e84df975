// A push button drawn as one of its three pictures: up, down (held down or checked) and disabled.
// Without a complete set of pictures it is an ordinary push button showing its text.
#pragma once

#include <QPixmap>
#include <QPushButton>

namespace ui {

struct ButtonFaces {
    QPixmap up, down, disabled;
    bool complete() const { return !up.isNull() && !down.isNull() && !disabled.isNull(); }
};

class PictureButton : public QPushButton {
    Q_OBJECT
  public:
    PictureButton(const QString& text, QWidget* parent);

    // A complete set replaces the text and the frame; an incomplete one is ignored.
    void setFaces(const ButtonFaces& faces);
    bool hasFaces() const { return faces_.complete(); }
    // The picture the button shows now.
    const QPixmap& currentFace() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ButtonFaces faces_;
};

}  // namespace ui
