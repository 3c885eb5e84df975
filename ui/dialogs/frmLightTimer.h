// The light timer dialog: hours on, hours off and whether the timer runs, with the simulation
// speed the timer runs at and the date, time and direction of the next switch. The edits stay in
// the dialog until OK stores the three settings together under the engine's write lock.
#pragma once

#include "ui/dialogs/care_dialog.h"

namespace ui {

class frmLightTimer : public CareDialog {
    Q_OBJECT
  public:
    explicit frmLightTimer(QWidget* owner);

    // The first call copies the timer's settings into the controls; every call shows the speed
    // line and the next switch again.
    void PopulateForm() override;

    static constexpr int kMaxHours = 99;

  private:
    void OkAction();

    bool first_fill_ = true;
};

}  // namespace ui
