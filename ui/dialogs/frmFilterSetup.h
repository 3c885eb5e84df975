// The filter dialog: how dirty the filter is, as a percentage and as a grey patch that darkens
// with the dirt (white when clean, black at 100 %), and a button that cleans off 5 % per click.
#pragma once

#include "ui/dialogs/care_dialog.h"

namespace ui {

class frmFilterSetup : public CareDialog {
    Q_OBJECT
  public:
    explicit frmFilterSetup(QWidget* owner);

    // The dirtiness, in the label and the patch.
    void PopulateForm() override;

    // The grey of the patch for a dirtiness in percent: 255 clean, 0 at 100 %.
    static int DirtGrey(double dirtiness);
};

}  // namespace ui
