// The light dialog: the lamp and its switch, which switches the lamp at once; its timer button
// opens the light timer dialog.
#pragma once

#include "ui/dialogs/care_dialog.h"

namespace ui {

class frmLightSetup : public CareDialog {
    Q_OBJECT
  public:
    explicit frmLightSetup(QWidget* owner);

    // The switch and the lamp picture from the lamp.
    void PopulateForm() override;

  private:
    void LightSwitchClick();
    void ShowLamp(bool lit);
};

}  // namespace ui
