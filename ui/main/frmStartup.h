// The welcome window shown when the program starts without an aquarium: New, Open or Quit.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <functional>

#include "ui/core/loaded_forms.h"

class QPainter;
class QPushButton;

namespace ui {

class frmMain;

class frmStartup : public QDialog, public LoadedForm {
    Q_OBJECT
  public:
    // `quit`: ends the program (the engine unregistered); called by Quit and Escape.
    frmStartup(frmMain* main, std::function<void()> quit);

    void ccNew_Click();
    void ccOpen_Click();
    void ccQuit_Click();
    // The installed welcome picture is the background; without it the window draws its title.
    bool PictureShown() const { return !picture_.isNull(); }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void HandOverToMain();
    void DrawTitle(QPainter& painter);

    frmMain* main_;
    std::function<void()> quit_;
    bool handed_over_ = false;
    QPixmap picture_;
};

}  // namespace ui
