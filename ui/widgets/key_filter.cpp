/*
 * Judges a single key press from the key and the box's present text, and changes neither; true
 * means the caller should drop the key.
 */
#include "ui/widgets/key_filter.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace ui {

bool DropTypedKey(const QLineEdit& box, const QKeyEvent& key, int full_length, bool decimal_point) {
    if (key.key() == Qt::Key_Backspace) return false;
    const QString text = key.text();
    if (text.isEmpty() || text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7f) return false;
    // Typing replaces a selection, so a full box with selected text still goes on to the digit
    // test.
    if (box.text().size() == full_length && !box.hasSelectedText()) return true;
    const QChar typed = text.at(0);
    const bool digit = text.size() == 1 && typed >= '0' && typed <= '9';
    const bool point = text.size() == 1 && typed == '.' && decimal_point;
    return !digit && !point;
}

}  // namespace ui
