// Numbers as the forms read them from text and show them: leading numbers, one decimal, rounding.
#pragma once

#include <QString>

namespace ui {

// 0 outside 0..1, else the value.
double ClampUnit(double value);
// The leading number of a text ("12px" -> 12); 0 when it starts with none.
double LeadingNumber(const QString& text);
// The value with one decimal ("26.0"), as the dialogs show water values and settings.
QString OneDecimal(double value);
// Nearest whole number, halves to the even neighbour.
int RoundHalfEven(double value);

}  // namespace ui
