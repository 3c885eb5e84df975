// One accessory's window: its name, description and picture. It knows its accessory by ID and
// closes when a refill no longer finds it.
#pragma once

#include <cstdint>

#include "ui/core/info_dialog.h"

class QLabel;
class QPlainTextEdit;

namespace ui {

class ListPictureView;

class frmAccInfo : public InfoDialog {
    Q_OBJECT
  public:
    // The window of the accessory whose ID is `id`; found() is false when no accessory has it.
    frmAccInfo(QWidget* owner, const QString& id);
    bool found() const { return index_ >= 0; }
    void PopulateForm() override;

    QLabel* pnlAccName;
    QPlainTextEdit* pnlDescription;
    ListPictureView* ccPicture;

  private:
    int32_t index_ = -1;
};

}  // namespace ui
