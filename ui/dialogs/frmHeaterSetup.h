// The heater dialog: the setting between 16.0 and 36.0 degrees Celsius as a text box and a
// vertical slider that follow each other, the same in Fahrenheit, and the water's present
// temperature. OK writes the setting.
#pragma once

#include "ui/dialogs/care_dialog.h"

class QScrollBar;

namespace ui {

class frmHeaterSetup : public CareDialog {
    Q_OBJECT
  public:
    explicit frmHeaterSetup(QWidget* owner);

    // The water temperature; on the first call also the heater's setting.
    void PopulateForm() override;
    // Bounds the setting to 16.0..36.0 (and puts a text that is no number right); false, with
    // the reason told, when it had to.
    bool ValidateInfo();

    static constexpr double kLowest = 16.0;
    static constexpr double kHighest = 36.0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void TempTyped();
    void SliderMoved();
    void FollowBox();
    void OkAction();

    QLineEdit* HeaterTempC;
    QLabel* HeaterTempF;
    QScrollBar* HeaterTempSlider;
    QLabel* WaterTemperature;
    bool first_fill_ = true;
};

}  // namespace ui
