// The one window of a type list (fish species, plant types): a drop-down list of every type and
// the chosen type's details and picture. Asked again for a type, it switches to it only when the
// request differs from the ID it keeps in its Tag; a refill by a change notice keeps the shown
// type, and closes the window when that type is gone.
#pragma once

#include <cstdint>

#include "ui/core/info_dialog.h"

class QComboBox;

namespace ui {

class ListPictureView;

class TypeInfoForm : public InfoDialog {
    Q_OBJECT
  public:
    // Refills the list and shows the requested type, or the one shown before, or the first.
    void PopulateForm() override;
    void ShowRequest(const QString& id) override;

    QComboBox* Types() const { return types_; }
    ListPictureView* Picture() const { return ccPicture; }

  protected:
    // The window for list `kind`, its drop-down list named `list_name`; `id` is the type asked for
    // (may be empty). Derived forms add their controls, then call PopulateForm.
    TypeInfoForm(QWidget* owner, const char* name, const QString& caption, const QString& id,
                 int32_t kind, const char* list_name);

    // Shows the details of the type at `index` (the entry chosen).
    virtual void ShowType(int32_t index) = 0;
    int32_t kind() const { return kind_; }

    QComboBox* types_;
    ListPictureView* ccPicture;

  private:
    void Chosen(int index);

    const int32_t kind_;
    // The ID the last request asked for, weighed against the Tag by the next refill (empty for a
    // refill by a change notice).
    QString request_;
};

}  // namespace ui
