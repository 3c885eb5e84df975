/*
 * Converts between typed text and numbers for form fields, keeping no state between calls. Text
 * without a leading number and values outside the unit range come back as 0, so a caller cannot
 * tell them from a real 0.
 */
#include "ui/core/form_numbers.h"

#include <algorithm>
#include <cmath>

namespace ui {

double ClampUnit(double value) {
    return value < 0 || value > 1 ? 0 : value;
}

QString OneDecimal(double value) {
    return QString::number(value, 'f', 1);
}

double LeadingNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed[end] == '-' || trimmed[end] == '+')) ++end;
    // Digits with at most one decimal point: "25..", typed, is 25.
    bool point = false;
    // Stops at the first other character, so "1e3" gives 1 and "1.2.3" gives 1.2.
    while (end < trimmed.size() && (trimmed[end].isDigit() || (trimmed[end] == '.' && !point))) {
        point = point || trimmed[end] == '.';
        ++end;
    }
    bool ok = false;
    const double value = trimmed.left(end).toDouble(&ok);
    return ok ? value : 0;
}

bool OnlyDigits(const QString& text) {
    // Empty text passes, as all_of is true for an empty range; signs, points and full-width digits
    // do not.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

int RoundHalfEven(double value) {
    // 2.5 becomes 2 and 3.5 becomes 4.
    return static_cast<int>(std::nearbyint(value));  // the default rounding mode: halves to even
}

}  // namespace ui
