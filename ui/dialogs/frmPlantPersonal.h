// One plant's window: its name and memo, which the user may change, its type and picture. It
// knows its plant by ID and closes when a refill no longer finds it.
#pragma once

#include <cstdint>

#include "ui/core/info_dialog.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ui {

class BalloonTip;
class ListPictureView;

class frmPlantPersonal : public InfoDialog {
    Q_OBJECT
  public:
    // The window of the plant whose ID is `id`; found() is false when no plant has it.
    frmPlantPersonal(QWidget* owner, const QString& id);
    bool found() const { return index_ >= 0; }

    void PopulateForm() override;
    // Stores name and memo together under the engine's write lock and closes; stays open when the
    // lock is refused or a text holds characters the engine cannot store.
    void OkAction();
    // Opens the plant type's window.
    void InfoAction();

    QLineEdit* txtPlantName;
    QLabel* lblSpecies;
    QPlainTextEdit* Memo;
    ListPictureView* ccPicture;
    QPushButton* OK;
    QPushButton* Cancel;
    QPushButton* Info;

    static constexpr int kNameBytes = 31;
    static constexpr int kMemoBytes = 255;

  private:
    int32_t index_ = -1;
    BalloonTip* picBalloon;
};

}  // namespace ui
