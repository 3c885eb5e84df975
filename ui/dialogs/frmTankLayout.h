// The tank layout dialog: hosts the engine's layout editor, with a rubbish bin to drop plants,
// accessories, the tank's own gravel or backdrop on, and OK (apply) and Cancel.
#pragma once

#include "ui/core/info_dialog.h"

namespace ui {

class BalloonTip;
class EngineWindowWidget;
class PictureButton;

class frmTankLayout : public InfoDialog {
    Q_OBJECT
  public:
    explicit frmTankLayout(QWidget* owner);
    ~frmTankLayout() override;
    // Whether the engine opened its editor; without it the dialog is not shown.
    bool opened() const { return opened_; }
    // Whether the bin is shown highlighted (an item dragged over it).
    bool binHighlighted() const { return bin_highlighted_; }

    // Applies the plan: true (and the dialog closes) when the engine took it.
    bool ApplyLayout();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    intptr_t EditorMessage(uint32_t message, uintptr_t wparam, intptr_t lparam);
    void SetBin(bool highlighted);
    // Closes the engine's editor: false when the engine refused.
    bool CloseEditor();

    bool opened_ = false;
    bool editor_closed_ = false;
    bool bin_highlighted_ = false;
    EngineWindowWidget* picTank;
    PictureButton* ccTrash;
    PictureButton* OK;
    PictureButton* Cancel;
    BalloonTip* picBalloon;
};

}  // namespace ui
