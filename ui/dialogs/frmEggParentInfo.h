// The parents of a clutch of eggs: names, birthplaces and birth dates; nothing is written.
#pragma once

#include "ui/core/info_dialog.h"

class QLabel;

namespace ui {

class PictureButton;

class frmEggParentInfo : public InfoDialog {
    Q_OBJECT
  public:
    // The parents of the clutch whose ID is `id`; found() is false when no clutch has it.
    frmEggParentInfo(QWidget* owner, const QString& id);
    bool found() const { return found_; }

    // The parents again; closes the window when the clutch is gone.
    void PopulateForm() override;

  private:
    bool found_ = false;
    QLabel* lblMother;
    QLabel* lblMotherBirthPlace;
    QLabel* lblMotherBirthDate;
    QLabel* lblFather;
    QLabel* lblFatherBirthPlace;
    QLabel* lblFatherBirthDate;
    PictureButton* OK;
};

}  // namespace ui
