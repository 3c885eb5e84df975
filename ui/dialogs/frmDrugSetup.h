// The medication dialog: the medicines the aquarium holds, the remaining amount of the chosen one,
// and a dose of it into the tank (or into the water change while one is open).
#pragma once

#include "ui/core/form_dialog.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ui {

class BalloonTip;
class ListPictureView;

class frmDrugSetup : public FormDialog {
    Q_OBJECT
  public:
    explicit frmDrugSetup(QWidget* owner);

    // The menu's action: the dialog modally over `owner`.
    static void Open(QWidget* owner);

    void PopulateForm() override;
    // Cuts the amount to the remaining amount: false when it had to cut.
    bool ValidateInfo();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void SelectRow(int row);
    void AmountChanged();
    void OkAction();
    void InfoAction();
    void DeleteAction();
    void ImportAction();

    ListPictureView* ccPicture;
    ListPictureView* ccDrugPicture;
    QLabel* lblRemainingAmount;
    QLineEdit* AddAmount;
    QListWidget* DrugList;
    QPushButton* OK;
    QPushButton* Cancel;
    QPushButton* Info;
    QPushButton* DrugDelete;
    QPushButton* DrugNew;
    BalloonTip* picBalloon;
};

}  // namespace ui
