// The memo of a fish or of an egg, edited in a small modal window.
#pragma once

#include "ui/core/info_dialog.h"

class QPlainTextEdit;

namespace ui {

class PictureButton;

class frmFishPersonalNote : public InfoDialog {
    Q_OBJECT
  public:
    // The memo of the fish or, failing that, the egg whose ID is `id`; found() is false when
    // neither has it.
    frmFishPersonalNote(QWidget* owner, const QString& id);
    bool found() const { return found_; }

    // The stored memo back into the box; closes the window when its item is gone.
    void PopulateForm() override;
    // Stores the memo into the fish, else the egg, with the ID: true (and the window closes)
    // when one took it.
    bool StoreMemo();

  private:
    bool found_ = false;
    QPlainTextEdit* Memo;
    PictureButton* OK;
    PictureButton* Cancel;
};

}  // namespace ui
