// The key filter of the forms' number boxes: backspace always passes; any other typed character
// is dropped while the box holds exactly `full_length` characters and nothing is selected, and
// otherwise unless it is a digit (or ".", when `decimal_point`). Keys that type nothing or a
// control character (Enter, Escape, Tab, the arrows) are left to the box and the form.
#pragma once

class QKeyEvent;
class QLineEdit;

namespace ui {

bool DropTypedKey(const QLineEdit& box, const QKeyEvent& key, int full_length, bool decimal_point);

}  // namespace ui
