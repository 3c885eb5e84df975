// The engine's questions: a warning sign and the text with OK and Cancel.
#pragma once

#include "ui/core/form_dialog.h"

class QLabel;

namespace ui {

class frmError : public FormDialog {
    Q_OBJECT
  public:
    frmError(QWidget* owner, const QString& message);

    // 1 OK (or Enter), 2 Cancel (or Escape), -1 closed by the close box.
    int ChildResult() const { return child_result_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Answer(int result);

    QLabel* ccExclaim;
    QLabel* lblError;
    int child_result_ = -1;
};

}  // namespace ui
