// What every information window shares besides the form dialog's keys: a fixed-size white dialog
// that deletes itself when closed, its Tag the ID it was asked for.
#pragma once

#include "ui/core/form_dialog.h"

class QPushButton;

namespace ui {

class InfoDialog : public FormDialog {
    Q_OBJECT
  public:
    // `name` is the form's name, `caption` its title; the Tag is the ID the window was asked for.
    InfoDialog(QWidget* owner, const char* name, const char* caption, const QString& tag);

  protected:
    // A push button named `name`: no default button, so Enter reaches the form's own handler.
    QPushButton* AddButton(const char* name, const char* caption);
};

// The number an item ID carries, as the lists keep it beside each entry.
int32_t ItemIdNumber(const QString& id);

}  // namespace ui
