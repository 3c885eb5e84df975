// A value shown as a horizontal bar: filled from the left in the fill colour up to the value's
// share of the width, the rest in the remainder colour. A button, so that a form can answer a
// press on it.
#pragma once

#include <QColor>
#include <QPushButton>

namespace ui {

class ValueBar : public QPushButton {
    Q_OBJECT
  public:
    ValueBar(QSize size, QWidget* parent);

    // 1 fills the bar; above 1 the fill covers it all, below 0 only the remainder shows.
    void setValue(float value);
    float value() const { return value_; }
    void setFillColour(QColor colour);
    void setRemainderColour(QColor colour);
    QColor fillColour() const { return fill_; }

    // The fill's right end in pixels for a bar `width` pixels wide: width x value, halves to the
    // even neighbour.
    static int FillPoint(int width, float value);

    QSize sizeHint() const override { return size(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    float value_ = 0;
    QColor fill_ = Qt::black;
    QColor remainder_{230, 230, 230};
};

}  // namespace ui
