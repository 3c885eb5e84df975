// One fish of the open aquarium: its name (which the user may change), species, sex, age, birth,
// life signs as bars, and panels for sickness, death and pregnancy. Any number of these windows
// may be open, one per fish; each knows its fish only by the fish's ID and finds its current
// index again at every refill, since indexes shift as fish come and go.
#pragma once

#include <array>

#include "ui/core/info_dialog.h"

class QFrame;
class QLabel;
class QLineEdit;

namespace ui {

class ListPictureView;
class PictureButton;
class ValueBar;
class BalloonTip;

class frmFishPersonalInfo : public InfoDialog {
    Q_OBJECT
  public:
    // The window of the fish whose ID is `id`; found() is false when no fish has it.
    frmFishPersonalInfo(QWidget* owner, const QString& id);
    bool found() const { return index_ >= 0; }

    // Everything again from the engine; closes the window when its fish is gone.
    void PopulateForm() override;
    // Only the details `codes` names ("210|211"); a missing fish leaves the window as it is.
    void PopulateDetail(const QString& codes) override;
    // The sickness, death and pregnancy panels and the sickness bar.
    void PopulateHealthIcons();

    // The filled part's colour of bar `bar` (0-4 life signs, 5 sickness) at `value` (1 full).
    static QColor BarColour(int bar, float value);

    void OkAction();
    bool StoreName();
    void InfoAction();
    void NotesAction();
    void ParentInfoAction();

  private:
    int32_t FindFish() const;
    QString Detail(int32_t detail) const;
    QString AgeText() const;
    void SetGraph(int bar, const QString& number);

    int32_t index_ = -1;
    QLineEdit* txtFishName;
    std::array<QLabel*, 10> pnlInfo{};  // 1-9 used, as designed
    std::array<ValueBar*, 6> ccGraph{};
    std::array<QLabel*, 6> lblGraphNum{};
    QFrame* pnlLifeSignsFishInfo;
    QFrame* pnlSickFish;
    QFrame* pnlDeathInfo;
    QFrame* pnlPregnantFish;
    QFrame* pnlPregnantLocation;
    ListPictureView* ccPicture;
    PictureButton* OK;
    PictureButton* Cancel;
    PictureButton* Info;
    PictureButton* Notes;
    PictureButton* ParentInfo;
    BalloonTip* picBalloon;
};

}  // namespace ui
