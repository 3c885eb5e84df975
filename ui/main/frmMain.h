// The program's main window: menus, the tank picture and the answers to the engine's messages.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

#include "ui/main/menu_rules.h"

class QAction;
class QMenu;

namespace ui {

class EngineSession;
class EngineWindowHost;
class EngineWindowWidget;
class frmSetupTank;

class frmMain : public QMainWindow {
    Q_OBJECT
  public:
    explicit frmMain(EngineWindowHost& host);
    ~frmMain() override;

    EngineWindowWidget* picAquarium() const { return picAquarium_; }
    // The full-screen form's tank picture, given to the engine at registration.
    EngineWindowWidget* picFullScreen() const { return picFullScreen_; }
    // The engine registration the menus and the close request act on (none in tests).
    void set_session(EngineSession* session) { session_ = session; }

    // The caption after an aquarium file was opened; "LUMARIND" when none is.
    void SetAquariumCaption(const QString& file);
    bool AquariumOpen() const;
    void SetMenuBar();
    QAction* MenuItem(const QString& name) const { return items_.value(name); }

    // The answer to engine message `msg` sent or posted to the tank pictures.
    intptr_t SubClassAquarium_WndMessage(uint32_t msg, uintptr_t wp, intptr_t lp);
    // Closes the open aquarium (the engine's request after a failed turn, or the user's).
    void CloseAquariumSub();

  private:
    void BuildMenus();
    QMenu* AddMenu(QMenu* parent, const char* name, const char* caption);
    QAction* AddItem(QMenu* parent, const char* name, const char* caption);
    void RestoreMain();
    intptr_t SetupProgress(uintptr_t step);

    EngineWindowWidget* picAquarium_;
    EngineWindowWidget* picFullScreen_;
    QMenu* mnuPopup_ = nullptr;
    QHash<QString, QAction*> items_;
    QPointer<frmSetupTank> setup_;
    EngineSession* session_ = nullptr;
};

}  // namespace ui
