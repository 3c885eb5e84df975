// Building blocks of the program's dialogs: controls placed at design positions in twips and the
// look the information windows share.
#pragma once

#include <QLabel>
#include <QRect>

#include "ui/core/twips.h"
#include "ui/widgets/picture_button.h"

class QDialog;
class QLineEdit;

namespace ui {

// The information windows' look: white, the dialog font, no help button, a fixed size.
void SetUpInfoDialog(QDialog* form, int width_twips, int height_twips);

// A label `name` with `text` at `place` (twips).
QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, QRect place);
// A text box without a border at `place` (twips).
QLineEdit* AddTextBox(QWidget* parent, const char* name, QRect place);
// A picture push button with `text` as long as it has no pictures; Enter never clicks it.
PictureButton* AddButton(QWidget* parent, const char* name, const QString& text, QRect place);

}  // namespace ui
