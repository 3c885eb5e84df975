// Building blocks of the program's dialogs: the one way their push buttons and spin buttons are
// made, and controls placed at design positions in twips.
#pragma once

#include <QLabel>
#include <QRect>
#include <functional>

#include "ui/core/twips.h"
#include "ui/widgets/picture_button.h"

class QLineEdit;

namespace ui {

class BalloonTip;
class SpinRepeat;

// A picture push button named `name` showing `text` as long as it has no pictures. It is never
// the default button, so Enter reaches the form's own handler; with `tip` set, `balloon` shows it
// over the button.
PictureButton* AddButton(QWidget* parent, const char* name, const QString& text,
                         BalloonTip* balloon = nullptr, const QString& tip = {});
// The same button at `place`.
PictureButton* AddButton(QWidget* parent, const char* name, const QString& text, QRect place);

// Compact spin buttons stand stacked beside a number box; regular ones stand in a row with it.
enum class SpinButtonSize { Compact, Regular };

// A spin button `name` showing ▲ when `up`, else ▼, kept out of the focus chain: `spin` runs
// `step` while it is held and `released` once when it is let go.
PictureButton* AddSpinButton(QWidget* parent, const char* name, bool up, SpinButtonSize size,
                             SpinRepeat& spin, std::function<void()> step,
                             std::function<void()> released);

// A label `name` with `text` at `place` (twips).
QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, QRect place);
// A text box without a border at `place` (twips).
QLineEdit* AddTextBox(QWidget* parent, const char* name, QRect place);

}  // namespace ui
