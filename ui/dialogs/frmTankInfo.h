// The tank window: the aquarium's name, creation date and size, and its simulation speed (0.0 to
// 100.0 times real time), typed or set with a slider and stored on OK.
#pragma once

#include "ui/core/info_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace ui {

class frmTankInfo : public InfoDialog {
    Q_OBJECT
  public:
    explicit frmTankInfo(QWidget* owner);
    ~frmTankInfo() override;

    void PopulateForm() override;
    // A speed above 100 becomes "100.0" (false); the slider follows the text without rewriting it.
    bool ValidateInfo();
    // Stores the speed as typed; closes when the engine took it, else stays open. A text that is
    // no speed (empty, ".", two points) is refused with a message and not sent.
    void OkAction();

    QLabel* lblName;
    QLabel* lblTankName;
    QLabel* lblCreationTitle;
    QLabel* lblCreationDate;
    QLabel* Sizecm;
    QLabel* Sizepixels;
    QLineEdit* SimulationSpeed;
    QScrollBar* SimulationSpeedSlider;
    QPushButton* OK;
    QPushButton* Cancel;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void SliderMoved(int value);
    void MoveSlider();
};

}  // namespace ui
