// Naming a fish that has just hatched. The engine's worker waits inside its request while this
// window is open, holding the engine's write lock: everything here reads and writes the naming
// record, which needs no lock, and never asks for the write lock.
#pragma once

#include "ui/core/info_dialog.h"

class QLabel;
class QLineEdit;

namespace ui {

class ListPictureView;
class PictureButton;

class frmFishName : public InfoDialog {
    Q_OBJECT
  public:
    explicit frmFishName(QWidget* owner);

    // The answer for the engine: 1 the name was stored, 2 cancelled, -1 closed any other way.
    int ChildResult() const { return child_result_; }

    // Fills the window from the naming record.
    void PopulateForm() override;
    // Stores the name into the naming record: true (and the window closes) when it was taken.
    bool StoreName();
    void CancelAction();

  private:
    QLabel* lblSpecies;
    QLabel* lblSex;
    QLabel* lblMother;
    QLabel* lblFather;
    QLabel* lblEggName;
    QLineEdit* txtFishName;
    ListPictureView* ccPicture;
    PictureButton* OK;
    PictureButton* Cancel;
    int child_result_ = -1;
};

}  // namespace ui
