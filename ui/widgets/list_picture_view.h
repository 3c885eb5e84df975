// A picture drawn by the engine: one of a list item's pictures (ListPicture), fetched again at
// every paint so that it always shows the item as the engine holds it. A row below 0 shows white.
#pragma once

#include <QWidget>
#include <cstdint>

namespace ui {

class ListPictureView : public QWidget {
    Q_OBJECT
  public:
    ListPictureView(int32_t kind, int32_t picture_kind, QSize size, QWidget* parent);

    // The item shown (source 0); the view repaints.
    void setItem(int32_t index);
    int32_t item() const { return index_; }
    // The picture as drawn at the view's size.
    QImage Picture() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int32_t kind_;
    int32_t picture_kind_;
    int32_t index_ = -1;
};

}  // namespace ui
