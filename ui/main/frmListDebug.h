// The testers' window onto the engine's lists: one detail of every item of a chosen list kind,
// each line opening the edit window for that item and detail.
#pragma once

#include "ui/core/info_dialog.h"

class QComboBox;
class QListWidget;
class QPushButton;

namespace ui {

class frmListDebug : public InfoDialog {
    Q_OBJECT
  public:
    explicit frmListDebug(QWidget* owner);

    // Fills both selectors (item data = list kind / detail code) and selects their first entries.
    void PopulateDropDowns();
    // One line per item of the selected kind: the selected detail as the engine gives it.
    void DisplayDetailItems();
    // The edit window for line `row`, modal; the lines are read again once it has closed.
    void EditLine(int row);

  private:
    QComboBox* AquariumSubListType;
    QComboBox* AquariumDetailType;
    QListWidget* DetailList;
    QPushButton* cmdOK;
};

}  // namespace ui
