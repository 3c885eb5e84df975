// The food dialog: the foods the aquarium holds and, for each, how many spoonfuls one feeding
// drops; feeding at once, the automatic feeder, a food's description, deleting and importing.
// The engine keeps the amounts: every change of the amount box is written at once. Modeless.
#pragma once

#include "ui/core/form_dialog.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ui {

class BalloonTip;
class ListPictureView;
class SpinRepeat;

class frmFoodSetup : public FormDialog {
    Q_OBJECT
  public:
    explicit frmFoodSetup(QWidget* owner);

    // The menu's action: the dialog beside the tank, or the one already open brought forward.
    static void Open(QWidget* owner);

    void PopulateForm() override;
    // The total of all amounts and, with it, whether feeding is offered.
    void CheckTotal();

  private:
    void SelectRow(int row);
    void AmountChanged();
    void SpinStep(int change);
    void SpinReleased();
    // The amount in force for the chosen food back into the box (the guard held by the caller).
    void ShowAmountInForce(int row);
    void FeedAction();
    void TimerAction();
    void InfoAction();
    void DeleteAction();
    void ImportAction();

    ListPictureView* ccPicture;
    ListPictureView* ccFoodPicture;
    QLabel* pnlInfo0;
    QLabel* pnlInfo1;
    QLineEdit* AmountToAdd;
    QPushButton* ccAmountUp;
    QPushButton* ccAmountDown;
    QListWidget* FoodList;
    QLabel* TotalAddAmount;
    QPushButton* Feed;
    QPushButton* Timer;
    QPushButton* Info;
    QPushButton* Delete;
    QPushButton* Import;
    BalloonTip* picBalloon;
    SpinRepeat* timSpin;
};

}  // namespace ui
