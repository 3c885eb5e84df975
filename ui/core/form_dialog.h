// What every care and information dialog shares: a dialog the open-form helpers find by name and
// Tag, that hides any balloon when it becomes active, and that takes Enter as its OK (the button
// shown held down while the action runs) and Escape as its Cancel.
#pragma once

#include <QDialog>
#include <functional>

#include "ui/core/loaded_forms.h"

class QAbstractButton;

namespace ui {

class FormDialog : public QDialog, public LoadedForm {
    Q_OBJECT
  public:
    // `name` is the form's name, `caption` its title.
    FormDialog(QWidget* owner, const char* name, const QString& caption, Qt::WindowFlags flags);

  protected:
    // Enter runs `ok` through PressFor(`button`) once `may_ok` (when set) agrees, or `ok` alone
    // when there is no button; Escape runs `cancel`. Without keys set, QDialog takes them.
    void SetKeys(QAbstractButton* button, std::function<void()> ok, std::function<void()> cancel,
                 std::function<bool()> may_ok = {});

    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    QAbstractButton* ok_button_ = nullptr;
    std::function<void()> ok_;
    std::function<void()> cancel_;
    std::function<bool()> may_ok_;
};

// A button run from the keyboard: shown held down and painted, then `work` runs; the button is
// shown released again when its window is still shown afterwards. Nothing runs when the button
// went while its pressed face was painted.
void PressFor(QAbstractButton* button, const std::function<void()>& work);

}  // namespace ui
