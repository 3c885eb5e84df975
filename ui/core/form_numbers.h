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
// True when `text` holds nothing but the digits 0-9 (an empty text too): what a whole-number box's
// keys can type. Anything else was pasted, and the engine would read it as 0.
bool OnlyDigits(const QString& text);
// Nearest whole number, halves to the even neighbour.
int RoundHalfEven(double value);

}  // namespace ui
