// Building blocks of the program's dialogs: the one way their push buttons are made, and
// controls placed at design positions in twips.
#pragma once

#include <QLabel>
#include <QRect>

#include "ui/core/twips.h"
#include "ui/widgets/picture_button.h"

class QLineEdit;

namespace ui {

class BalloonTip;

// A picture push button named `name` showing `text` as long as it has no pictures. It is never
// the default button, so Enter reaches the form's own handler; with `tip` set, `balloon` shows it
// over the button.
PictureButton* AddButton(QWidget* parent, const char* name, const QString& text,
                         BalloonTip* balloon = nullptr, const char* tip = nullptr);
// The same button at `place`.
PictureButton* AddButton(QWidget* parent, const char* name, const QString& text, QRect place);

// A label `name` with `text` at `place` (twips).
QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, QRect place);
// A text box without a border at `place` (twips).
QLineEdit* AddTextBox(QWidget* parent, const char* name, QRect place);

}  // namespace ui
