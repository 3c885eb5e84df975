// One accessory's window: its name, description and picture. It knows its accessory by ID and
// closes when a refill no longer finds it.
#pragma once

#include "ui/core/info_dialog.h"

class QLabel;
class QPlainTextEdit;

namespace ui {

class ListPictureView;

class frmAccInfo : public InfoDialog {
    Q_OBJECT
  public:
    // `id`: the accessory's ID.
    frmAccInfo(QWidget* owner, const QString& id);
    void PopulateForm() override;

    QLabel* pnlAccName;
    QPlainTextEdit* pnlDescription;
    ListPictureView* ccPicture;
};

}  // namespace ui
