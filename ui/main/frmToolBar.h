// The toolbar: a small floating window whose seven buttons repeat the main window's most used
// commands, with balloon tips and a remembered position.
#pragma once

#include <QDialog>

#include "ui/core/loaded_forms.h"

class QAction;
class QMainWindow;
class QMenu;
class QPushButton;
class QString;

namespace ui {

class BalloonTip;
class EngineSession;

// The main window as the toolbar sees it: the menu items whose checks the buttons show, the
// engine registration and the commands the buttons repeat.
class ToolBarOwner {
  public:
    // The window itself: the toolbar's owner, placed inside its client corner.
    virtual QMainWindow* MainWindow() = 0;
    virtual QAction* MenuItem(const QString& name) const = 0;
    virtual EngineSession* session() const = 0;
    virtual void mnuSound_Click() = 0;
    virtual void mnuDisplayFullscreen_Click() = 0;
    virtual void mnuMenuBar_Click() = 0;
    virtual void mnuNames_Click() = 0;

  protected:
    ~ToolBarOwner() = default;
};

class frmToolBar : public QDialog, public LoadedForm {
    Q_OBJECT
  public:
    explicit frmToolBar(ToolBarOwner* main);

    // Button states and enabled flags from the main window's menus and the engine.
    void PopulateForm() override;
    QPushButton* Button(const char* name) const;
    // The pop-up list of the fish: their names, a separator, "全て開く" and "全て閉じる".
    QMenu* FishPopup() const { return mnuFishPopup; }
    // Fills the pop-up list from the engine: false (nothing to show) without fish.
    bool FillFishPopup();
    // Opens the information windows of all fish that have none, tiled over the screen.
    void OpenAllFish();

    // Placed at the saved position (or inside the main window's corner) when first shown.
    void setVisible(bool visible) override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // A tool button: the dialogs' push button, out of the focus chain, showing its pictures.
    QPushButton* AddToolButton(const char* name, const QString& face, const char* picture,
                               const QString& balloon, bool two_state);
    void PlaceFromSettings();
    void ccLightOnOff_Click();
    void ccFishInfo_Click();
    bool OpenAllFishSub(const QString& id, QPoint place);
    static int16_t FoodToAdd();

    ToolBarOwner* main_;
    QMainWindow* window_;
    BalloonTip* picBalloon;
    QMenu* mnuFishPopup;
    bool placed_ = false;
};

}  // namespace ui
