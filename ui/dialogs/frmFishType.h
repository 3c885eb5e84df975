// The species window: every fish species of the tank in a drop-down list, the chosen one's
// scientific name, genre, habitat, description and picture.
#pragma once

#include "ui/dialogs/type_info_form.h"

class QLabel;
class QPlainTextEdit;

namespace ui {

class frmFishType : public TypeInfoForm {
    Q_OBJECT
  public:
    // `id`: the species asked for (empty: the first).
    frmFishType(QWidget* owner, const QString& id);

    QLabel* lblScientific;
    QLabel* lblGenre;
    QLabel* lblHabitat;
    QPlainTextEdit* Memo;

  protected:
    void ShowType(int32_t index) override;
};

}  // namespace ui
