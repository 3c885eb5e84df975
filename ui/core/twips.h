// Forms are designed in twips: positions and sizes from the design in the program's pixels.
#pragma once

#include <QRect>

#include "ui/core/form_numbers.h"

namespace ui {

// Forms are designed at 15 twips per logical pixel.
constexpr int kTwipsPerPixel = 15;
inline int TwipsToPixels(double twips) {
    return RoundHalfEven(twips / kTwipsPerPixel);
}

// A rectangle given in twips, in logical pixels.
inline QRect Twips(int x, int y, int width, int height) {
    return QRect(TwipsToPixels(x), TwipsToPixels(y), TwipsToPixels(width), TwipsToPixels(height));
}

}  // namespace ui
