// The progress window shown while the engine sets up an aquarium.
#pragma once

#include "ui/core/form_dialog.h"

class QLabel;

namespace ui {

class frmSetupTank : public FormDialog {
    Q_OBJECT
  public:
    explicit frmSetupTank(QWidget* owner);

    // Shows set-up step `step` (2300-2311); the last one closes the window. Always 1.
    int Animate(uintptr_t step);
    // The step's picture shown now, 1-12 (0 before the first step).
    int StepPicture() const { return picture_; }

  private:
    QLabel* ccTank;
    QLabel* lblLoading;
    int picture_ = 0;
};

}  // namespace ui
