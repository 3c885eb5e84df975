// The event pop-up: an engine event's text with an OK button, or without one for the short
// care events, which close by themselves.
#pragma once

#include <QDialog>

#include <QTimer>
#include "ui/main/loaded_forms.h"

class QLabel;
class QPushButton;

namespace ui {

class PictureButton;

class frmEvent : public QDialog, public LoadedForm {
    Q_OBJECT
  public:
    // `message`: the event code in decimal, "|", the event text.
    frmEvent(QWidget* owner, const QString& message);

    // 1 after OK, -1 when the window closed by itself.
    int ChildResult() const { return child_result_; }
    int FirstPicture() const { return first_picture_; }
    // The index of the picture shown now.
    int Picture() const { return picture_; }
    bool HasOkButton() const { return has_ok_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void PopulateForm(const QString& tag);
    void Tick();
    void ShowPicture();

    PictureButton* ccEvent;
    QLabel* lblEventText;
    QPushButton* OK;
    QTimer Timer;
    int first_picture_ = 0;
    int picture_ = 0;
    int ticks_ = 0;
    bool has_ok_ = true;
    int child_result_ = -1;
};

}  // namespace ui
