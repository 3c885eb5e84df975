// Typing into a dialog's number box: backspace always goes through; any other character is
// dropped when the box already holds `max_length` characters and nothing is selected; otherwise
// only the digits (and ".", when `point` is set) go through. Keys that type nothing (Enter,
// Escape, Tab, the arrows) are left to the box and the form.
#pragma once

class QLineEdit;

namespace ui {

void FilterNumberKeys(QLineEdit* box, int max_length, bool point = false);

}  // namespace ui
