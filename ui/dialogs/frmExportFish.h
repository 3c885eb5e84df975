// The export dialog: one fish (Tag "frmExportFish") or one laid clutch (Tag "frmExportEggs") of
// the open aquarium is written into a fish file chosen in a Save dialog; the engine moves it out
// of the tank.
#pragma once

#include <QString>
#include <array>
#include <functional>

#include "ui/dialogs/care_dialog.h"

class QLabel;
class QListWidget;

namespace ui {

class frmExportFish : public CareDialog {
    Q_OBJECT
  public:
    // `message` is "frmExportFish" or "frmExportEggs"; any other leaves the form inert.
    frmExportFish(QWidget* owner, const QString& message);

    // Fills the list with the names of the tank's fish (or laid clutches) and selects the first.
    void PopulateForm() override;
    // The export of the selected entry (the button, a double-click, Enter).
    void ExportAction();

    // The Save dialog; replaceable so that tests can answer it. Empty: cancelled.
    std::function<QString(QWidget*)> ask_file_name;

  private:
    // 2 for fish, 4 for eggs, 0 for an unknown Tag.
    int Kind() const;
    void EntryChosen();

    QListWidget* AquariumFishList;
    std::array<QLabel*, 3> pnlInfo{};
    QLabel* ccPicture;
};

}  // namespace ui
