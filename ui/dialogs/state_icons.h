// The small pictures the fish window marks a state with: sick, dead, pregnant.
#pragma once

#include <QRect>

class QLabel;
class QWidget;

namespace ui {

enum class StateIcon { Sick, Dead, Pregnant };

// A label `name` showing the icon, filling `place` (pixels).
QLabel* AddStateIcon(QWidget* parent, const char* name, StateIcon icon, QRect place);

}  // namespace ui
