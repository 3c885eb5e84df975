// The description of a food, feeder, medicine, heater, filter, light or water item, shown by the
// care dialogs' information buttons: the kind that holds the ID gives the caption.
#pragma once

#include "ui/core/info_dialog.h"

class QPlainTextEdit;
class QPushButton;

namespace ui {

class frmGenericInfo : public InfoDialog {
    Q_OBJECT
  public:
    // `id`: the item's ID.
    frmGenericInfo(QWidget* owner, const QString& id);
    // The caption and text of the first kind holding the ID; nothing found leaves the window
    // without caption and empty.
    void PopulateForm() override;

    QPlainTextEdit* Memo;
    QPushButton* OK;
};

}  // namespace ui
