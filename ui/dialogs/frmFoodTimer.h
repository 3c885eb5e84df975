// The automatic feeder's dialog: whether it runs, in how many hours and minutes it feeds next and
// every how many hours after that. The edits stay in the dialog, which shows the clock time of
// the next feeding they give, until OK writes all four settings in one detail.
#pragma once

#include "ui/dialogs/care_dialog.h"

namespace ui {

class frmFoodTimer : public CareDialog {
    Q_OBJECT
  public:
    explicit frmFoodTimer(QWidget* owner);

    // The first call copies the engine's settings into the controls; every call shows the next
    // feeding time that the boxes give from now.
    void PopulateForm() override;

    static constexpr int kMaxHours = 99;
    static constexpr int kMaxMinutes = 59;
    static constexpr int kMaxInterval = 99;

  private:
    void OkAction();

    bool first_fill_ = true;
};

}  // namespace ui
