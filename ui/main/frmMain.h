// The program's main window: menus, the tank picture, full screen, opening, creating and closing
// aquariums, and the answers to the engine's messages.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

#include "ui/core/loaded_forms.h"
#include "ui/main/frmToolBar.h"
#include "ui/main/menu_rules.h"

class QAction;
class QMenu;

namespace ui {

class EngineSession;
class EngineWindowHost;
class EngineWindowWidget;
class frmMaxMain;
class frmSetupTank;

class frmMain : public QMainWindow, public ToolBarOwner {
    Q_OBJECT
  public:
    explicit frmMain(EngineWindowHost& host);
    ~frmMain() override;

    EngineWindowWidget* picAquarium() const { return picAquarium_; }
    frmMaxMain* MaxMain() const { return maxMain_; }
    // The full-screen form's tank picture, given to the engine at registration.
    EngineWindowWidget* picFullScreen() const;
    // The engine registration the menus act on (none: every engine call fails).
    // It is also the registration the engine's lists are read through.
    void set_session(EngineSession* session);
    EngineSession* session() const override { return session_; }
    QMainWindow* MainWindow() override { return this; }

    // The caption for an open aquarium file ("LUMARIND - " and its upper-case title); "LUMARIND"
    // for an empty name.
    void SetAquariumCaption(const QString& file);
    bool AquariumOpen() const;
    void SetMenuBar();
    QAction* MenuItem(const QString& name) const override { return items_.value(name); }
    QMenu* PopupMenu() const { return mnuPopup_; }

    // The open tank's size in pixels; 70 % of the screen when there is none.
    QSize TankSize() const;
    // Sizes and centres the window around the tank; in full screen only lays the picture out.
    void SizeMainWindow();
    // Lays the tank picture out in the client area, centred, at most the client's size; tells the
    // engine the window state and shows the tank in the picture.
    void PopulateForm();
    // Asks the engine to show the tank in the main window's picture (1) or the full-screen
    // form's (0), sized to it.
    void ShowNormalTank(int mode);

    // The answer to engine message `msg` sent or posted to the tank pictures.
    intptr_t SubClassAquarium_WndMessage(uint32_t msg, uintptr_t wp, intptr_t lp);

    bool OpenAquarium(const QString& file);
    // `text`: "file|width|height" as the new-aquarium dialog answers.
    void NewAquarium(QString text);
    void CloseAquariumSub();

    void mnuNewAquarium_Click();
    void mnuOpenAquarium_Click();
    void mnuDisplayFullscreen_Click() override;
    void mnuMenuBar_Click() override;
    void mnuSound_Click() override;
    void mnuNames_Click() override;
    void mnuToolbar_Click();
    void mnuAboutLumarind_Click();
    // The import's file dialog with every kind.
    void ShowImportFiles();
    // The development menu "&Demonstrate" (test_menu.cpp).
    void mnuFileRegister_Click();
    void mnuFileUnregister_Click();
    void mnuTestFishName_Click();

    // The file dialogs; replaceable so that tests can answer them. Empty: cancelled.
    std::function<QString(QWidget*)> ask_open_aquarium;
    // (owner, save) -> the ledger file chosen for the engine.
    std::function<QString(QWidget*, bool)> ask_ledger_file;
    // Makes the About window; set by the program (nothing: the item does nothing).
    std::function<QWidget*(QWidget*)> make_about;
    // Called once the main form has unloaded (the program ends).
    std::function<void()> on_unload;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void BuildMenus();
    // Builds the development menu before the help menu and shows as much of it as the per-user
    // setting asks for; it stays so while the program runs.
    void BuildTestMenu(QAction* before);
    void ShowTestEvent(int code, const QString& text);
    void SendTestCommand(int code);
    QMenu* AddMenu(QMenu* parent, const QString& name, const char* caption);
    QAction* AddItem(QMenu* parent, const QString& name, const char* caption);
    void AddLibraryItems(QMenu* library, const QString& prefix);
    intptr_t SetupProgress(uintptr_t step);
    intptr_t LedgerFile(bool save, intptr_t lp);
    bool ToolbarMemory();
    // Asks the engine to close the tank; a tank left open gets its toolbar back when `toolbar`
    // (it was shown before the forms were unloaded). KeptByKeeper: the
    // keeper declined a question of the engine's while it closed (a failed save, and they chose
    // to keep the tank open); Refused: the engine refused for another reason (its lock busy).
    enum class CloseOutcome { Closed, KeptByKeeper, Refused };
    CloseOutcome CloseTank(bool toolbar);
    void ShowPopup();
    void OwnLoadedFormsBy(QWidget* owner);
    // Opens a dialog of the care menu, modal, owned by this window.
    template <class Form>
    void ShowModal() {
        Form form(this);
        ShowChildForm(this, &form, true);
    }
    // The export dialog for fish ("frmExportFish") or eggs ("frmExportEggs").
    void ShowExport(const QString& message);

    QWidget* client_;
    EngineWindowWidget* picAquarium_;
    frmMaxMain* maxMain_;
    QMenu* mnuPopup_ = nullptr;
    QHash<QString, QAction*> items_;
    QPointer<frmSetupTank> setup_;
    // True while the aquarium being set up is a new one (its first set-up plays a sound).
    bool creatingAquarium_ = false;
    // The engine's questions the keeper has answered with anything but OK.
    int questionsDeclined_ = 0;
    EngineSession* session_ = nullptr;
};

}  // namespace ui
