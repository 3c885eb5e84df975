// One clutch of eggs of the open aquarium: its name (which the user may change), species, count,
// laying date, birthplace and age. Any number may be open, one per clutch, each knowing its
// clutch only by its ID.
#pragma once

#include <array>

#include "ui/core/info_dialog.h"

class QLabel;
class QLineEdit;

namespace ui {

class BalloonTip;
class ListPictureView;
class PictureButton;

class frmEggPersonalInfo : public InfoDialog {
    Q_OBJECT
  public:
    // The window of the clutch whose ID is `id`; found() is false when no clutch has it.
    frmEggPersonalInfo(QWidget* owner, const QString& id);
    bool found() const { return index_ >= 0; }

    // Everything again from the engine; closes the window when its clutch is gone.
    void PopulateForm() override;
    // Only the details `codes` names; a missing clutch leaves the window as it is.
    void PopulateDetail(const QString& codes) override;

    bool StoreName();
    void InfoAction();
    void InfoNoteAction();
    void ParentInfoAction();

  private:
    int32_t FindEgg() const;
    QString Detail(int32_t detail) const;
    QString EggCountText() const;
    QString AgeText() const;

    int32_t index_ = -1;
    QLineEdit* txtEggName;
    std::array<QLabel*, 6> pnlInfo{};  // 1-5 used, as designed
    ListPictureView* ccPicture;
    PictureButton* OK;
    PictureButton* Cancel;
    PictureButton* Info;
    PictureButton* InfoNote;
    PictureButton* ParentInfo;
    BalloonTip* picBalloon;
};

}  // namespace ui
