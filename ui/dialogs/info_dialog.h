// What every information window shares: a fixed-size white dialog that deletes itself when closed,
// is found by name and Tag among the loaded forms, hides any balloon when it becomes active, and
// pushes a button visibly for Enter.
#pragma once

#include <QDialog>
#include <functional>

#include "ui/main/loaded_forms.h"

class QPushButton;

namespace ui {

class InfoDialog : public QDialog, public LoadedForm {
    Q_OBJECT
  public:
    // `name` is the form's name, `caption` its title; the Tag is the ID the window was asked for.
    InfoDialog(QWidget* owner, const char* name, const char* caption, const QString& tag);

  protected:
    void changeEvent(QEvent* event) override;
    // A push button named `name`: no default button, so Enter reaches the form's own handler.
    QPushButton* AddButton(const char* name, const char* caption);
    // Shows `button` pressed, lets the pending events run (the pressed face is drawn), runs
    // `work` and releases the button again if the window is still there.
    static void PressFor(QPushButton* button, const std::function<void()>& work);
};

// The number an item ID carries, as the lists keep it beside each entry.
int32_t ItemIdNumber(const QString& id);

}  // namespace ui
