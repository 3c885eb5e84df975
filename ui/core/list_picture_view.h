// An item's picture as the engine draws it (ListPicture), shown in a fixed-size box. The picture
// is drawn again from the engine when the item changes or when asked to, never at every paint and
// never inside one.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "engine/lumarind_api.h"

namespace ui {

class ListPictureView : public QWidget {
    Q_OBJECT
  public:
    // A box of `size` pixels showing nothing (white) until an item is set.
    ListPictureView(QSize size, QWidget* parent);

    // Shows the picture of `picture_kind` of the item; an index below 0 shows white.
    void setItem(int32_t source, int32_t kind, int32_t index,
                 int32_t picture_kind = lumarind_api::kPictureDisplay);
    // The same for an item whose index may shift (fish come and go): `index` is asked for the
    // item's index each time the picture is drawn.
    using IndexLookup = std::function<int32_t()>;
    void setItem(int32_t source, int32_t kind, IndexLookup index,
                 int32_t picture_kind = lumarind_api::kPictureDisplay);
    // Draws the picture again once the events waiting now are handled (the item's looks may have
    // changed).
    void redraw();

    // The picture as it is shown now (drawn first when pending).
    const QImage& picture();

    QSize sizeHint() const override { return size(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void QueueDraw();
    void Draw();

    QImage image_;
    int32_t source_ = 0;
    int32_t kind_ = 0;
    IndexLookup index_;
    int32_t picture_kind_ = lumarind_api::kPictureDisplay;
    bool pending_ = true;
    bool draw_queued_ = false;
};

}  // namespace ui
