// The plant-type window: every plant type of the tank in a drop-down list, the chosen one's
// scientific name, description and picture. Its Tag follows the choice.
#pragma once

#include "ui/dialogs/type_info_form.h"

class QLabel;
class QPlainTextEdit;

namespace ui {

class frmPlantType : public TypeInfoForm {
    Q_OBJECT
  public:
    // `id`: the plant type asked for (empty: the first).
    frmPlantType(QWidget* owner, const QString& id);

    QLabel* lblScientific;
    QPlainTextEdit* Memo;

  protected:
    void ShowType(int32_t index) override;
};

}  // namespace ui
