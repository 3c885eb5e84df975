// The plants of a plant file, brought into the open aquarium one at a time.
#pragma once

#include "ui/dialogs/import_item_dialog.h"

class QLabel;

namespace ui {

class frmImportPlants : public ImportItemDialog {
    Q_OBJECT
  public:
    // `message` is "import handle,file name".
    frmImportPlants(QWidget* owner, const QString& message);

    // The file's plants; the first chosen.
    void PopulateForm() override;

  private:
    void EntryChosen(int row) override;
    void ImportEntry(int row) override;

    QLabel* lblFileName;
    QLabel* lblSpecies;
    QLabel* lblSize;
};

}  // namespace ui
