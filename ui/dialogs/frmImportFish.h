// The fish and eggs of a fish file, brought into the open aquarium one at a time.
#pragma once

#include <array>

#include "ui/dialogs/import_item_dialog.h"

class QLabel;

namespace ui {

class frmImportFish : public ImportItemDialog {
    Q_OBJECT
  public:
    // `message` is "import handle,file name".
    frmImportFish(QWidget* owner, const QString& message);

    // The file's fish, then its eggs; the first chosen.
    void PopulateForm() override;

  private:
    void EntryChosen(int row) override;
    void ImportEntry(int row) override;

    std::array<QLabel*, 4> pnlInfo{};
    QLabel* sexOrCount_;
};

}  // namespace ui
