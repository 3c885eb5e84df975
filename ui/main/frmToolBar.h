// The toolbar: a small floating window whose seven buttons repeat the main window's most used
// commands, with balloon tips and a remembered position.
#pragma once

#include <QDialog>

#include "ui/main/loaded_forms.h"

class QPushButton;

namespace ui {

class BalloonTip;
class frmMain;

class frmToolBar : public QDialog, public LoadedForm {
    Q_OBJECT
  public:
    explicit frmToolBar(frmMain* main);

    // Button states and enabled flags from the main window's menus and the engine.
    void PopulateForm() override;
    QPushButton* Button(const char* name) const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    QPushButton* AddButton(const char* name, const char* face, const char* balloon, bool two_state);
    void PlaceFromSettings();
    void ccLightOnOff_Click();
    static int16_t FoodToAdd();

    frmMain* main_;
    BalloonTip* picBalloon;
    bool placed_ = false;
};

}  // namespace ui
