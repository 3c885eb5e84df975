// Editing one detail of one list item for testers: the new value written through the list
// protocol, or the item removed.
#pragma once

#include <cstdint>

#include "ui/core/info_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {

// What the edit window works on: the list kind, the item's index, the detail code, and the
// texts it shows.
struct ListLine {
    int32_t kind = 0;
    int32_t index = 0;
    int32_t detail = 0;
    QString detail_name;
    QString value;
};

class frmListDetail : public InfoDialog {
    Q_OBJECT
  public:
    frmListDetail(QWidget* owner, ListLine line);

    // Writes the new value; the window closes only when the engine took it.
    void Command1_Click();
    // Asks the engine to remove the item (it asks its own question where it has one) and closes.
    void Command3_Click();

  private:
    ListLine line_;
    QLabel* DetailType;
    QLabel* OldValue;
    QLineEdit* NewValue;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
};

}  // namespace ui
