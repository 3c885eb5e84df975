// What every information window shares besides the form dialog's keys: a fixed-size white dialog.
// Those laid out by Qt's layouts delete themselves when closed, their Tag the ID they were asked
// for; those laid out at design positions in twips have the dialog font at 12 pixels.
#pragma once

#include "ui/core/form_dialog.h"
#include "ui/widgets/picture_button.h"

namespace ui {

class InfoDialog : public FormDialog {
    Q_OBJECT
  public:
    // `name` is the form's name, `caption` its title; the Tag is the ID the window was asked for.
    InfoDialog(QWidget* owner, const char* name, const QString& caption, const QString& tag);
    // A window laid out at design positions, `width_twips` x `height_twips`.
    InfoDialog(QWidget* owner, const char* name, const QString& caption, int width_twips,
               int height_twips);
};

// The number an item ID carries, as the lists keep it beside each entry.
int32_t ItemIdNumber(const QString& id);

}  // namespace ui
