// The family tree of one fish (its ID text is the Tag): hosts the engine's tree window, which
// shows the fish's ancestors above it and its children below, scrolled with its own bars.
#pragma once

#include "ui/core/info_dialog.h"

namespace ui {

class EngineWindowWidget;
class PictureButton;

class frmFamilyTree : public InfoDialog {
    Q_OBJECT
  public:
    frmFamilyTree(QWidget* owner, const QString& id);
    ~frmFamilyTree() override;
    // Whether the engine shows the tree; without it the dialog is not shown.
    bool found() const { return opened_; }

    // Closes the dialog once its fish has left the tank.
    void PopulateForm() override;
    EngineWindowWidget* picture() const { return picFamilyTree; }

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void CloseTree();

    bool opened_ = false;
    bool tree_closed_ = false;
    EngineWindowWidget* picFamilyTree;
    PictureButton* OK;
};

}  // namespace ui
